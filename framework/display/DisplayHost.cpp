#include "framework/display/DisplayHost.h"

namespace Vesk
{

DisplayHost* gDisplayHost = nullptr;

} // namespace Vesk
