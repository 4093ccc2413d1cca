#pragma once
#include <windows.h>
#include "framework/app/MusicInterface.h"
namespace Vesk { class FModMusicInterface : public MusicInterface { public: explicit FModMusicInterface(HWND); }; }
