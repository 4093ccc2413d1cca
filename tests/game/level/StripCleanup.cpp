// Strips stay loaded for the whole run, as in the game; at the end of the
// test program they are destroyed so the leak check sees only real leaks.
#include "game/shell/Anim.h"

#include <gtest/gtest.h>

namespace
{
class StripCleanup : public testing::Environment
{
public:
    void TearDown() override
    {
        while (!gStripList.empty())
            gStripList.back()->Delete();
    }
};

testing::Environment* const gStripCleanup = testing::AddGlobalTestEnvironment(new StripCleanup);
} // namespace
