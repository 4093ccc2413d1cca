// The shared-picture map: one entry per name whatever its case, made once,
// deleted at the update after its last use.
#include "AppFixture.h"

#include "framework/display/DDImage.h"
#include "framework/graphics/SharedImageHandle.h"

namespace
{
class Pictures : public AppEnvironment
{
};
} // namespace

TEST_F(Pictures, SharedPicturesLiveWhileUsed)
{
    TestBaseApp app;
    bool isNew = false;
    {
        Vesk::SharedImageHandle first = app.FindSharedImage("!Scratch", "v", &isNew);
        EXPECT_TRUE(isNew);
        ASSERT_NE(first.GetImage(), nullptr); // '!' makes an empty picture, no file
        Vesk::SharedImageHandle second = app.FindSharedImage("!SCRATCH", "V", &isNew);
        EXPECT_FALSE(isNew);
        EXPECT_EQ(second.GetImage(), first.GetImage());
        EXPECT_EQ(app.mSharedImageMap.size(), 1u);
    }
    // Released by all: still there until the next update.
    EXPECT_TRUE(app.mSharedImagesDirty);
    EXPECT_EQ(app.mSharedImageMap.size(), 1u);
    {
        Vesk::SharedImageHandle again = app.FindSharedImage("!scratch", "v", &isNew);
        EXPECT_FALSE(isNew);
        app.TickUpdate();
        EXPECT_EQ(app.mSharedImageMap.size(), 1u);
    }
    app.TickUpdate();
    EXPECT_TRUE(app.mSharedImageMap.empty());

    Vesk::SharedImageHandle missing = app.FindSharedImage("images/none", "", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(missing.GetImage(), nullptr);
}
