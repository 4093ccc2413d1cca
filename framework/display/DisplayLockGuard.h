// Holds a display's lock for a block when there is a display. Pictures made
// before the display exists have nothing to race with; once it exists, the
// main thread rebuilds every registered picture under this lock when the
// screen mode changes, so another thread that reads a picture's pixels holds
// it too.
#pragma once

#include <memory>

#include "framework/display/DDInterface.h"
#include "framework/services/CriticalLock.h"

namespace Vesk
{

class DisplayLockGuard
{
public:
    explicit DisplayLockGuard(DDInterface* theDisplay)
    {
        if (theDisplay)
            mGuard.reset(new CriticalLockGuard(theDisplay->mDisplayLock));
    }

private:
    std::unique_ptr<CriticalLockGuard> mGuard;
};

} // namespace Vesk
