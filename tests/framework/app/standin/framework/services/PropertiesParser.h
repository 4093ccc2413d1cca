#pragma once
#include <string>
namespace Vesk { class VeskAppBase; class Buffer; class PropertiesParser { public: explicit PropertiesParser(VeskAppBase*); bool ParseFromBuffer(Buffer&); std::string ErrorText(); }; }
