// The keyboard hooks of the developer keys; with no debug facilities
// installed no key is taken.
#include "framework/app/VeskAppBase.h"

namespace Vesk
{

bool VeskAppBase::SwallowsAltKey(int theChar)
{
    (void)theChar;
    return false;
}

bool VeskAppBase::OnDebugKey(int theKey)
{
    (void)theKey;
    return false;
}

bool VeskAppBase::OnDebugKeyImmediate(int theKey, bool ctrlDown, bool altDown)
{
    (void)theKey;
    (void)ctrlDown;
    (void)altDown;
    return false;
}

} // namespace Vesk
