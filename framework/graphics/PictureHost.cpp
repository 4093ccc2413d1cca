#include "framework/graphics/PictureHost.h"

namespace Vesk
{

PictureHost* gPictureHost = nullptr;

} // namespace Vesk
