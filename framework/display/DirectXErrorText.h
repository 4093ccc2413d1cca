// The symbolic name of a DirectDraw, Direct3D 7 or DirectSound result code,
// for error texts; any code without a name comes back in hexadecimal.
#pragma once

#include <cstdint>
#include <string>

namespace Vesk
{
std::string DirectXErrorText(int32_t theResult);
}
