#pragma once
#include <windows.h>
#include "framework/app/MusicInterface.h"
namespace Vesk { class BassMusicInterface : public MusicInterface { public: explicit BassMusicInterface(HWND); }; }
