#include "framework/widgets/WidgetHost.h"

namespace Vesk
{

WidgetHost* gWidgetHost = nullptr;

} // namespace Vesk
