// The logo screen: the maker's logo alone for a partner name of zero or one
// character, the partner's logo after it otherwise, and the logo's sound.
#include "tests/game/frontend/ScreenFixture.h"

#include <cstring>

#include "game/frontend/Kelvex.h"

TEST_F(ScreenFixture, LogoScreenShowsThePartnerLogoOnlyForARealName)
{
    struct Case
    {
        const char* mPartner;
        int mFrames;
    } cases[] = {{"", 303}, {"x", 303}, {"images/init/loadscreen", 303 + 190}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPartner);
        std::strcpy(mApp->mPartnerImage, c.mPartner);
        int soundsBefore = mSounds->PlaysOf(38);
        Kelvex* logo = new Kelvex();
        EXPECT_EQ(logo->mPartnerPending, std::strlen(c.mPartner) > 1);
        int frames = 0;
        bool leaving = false;
        while (!logo->IsDone() && frames < 1000)
        {
            Tick();
            ++frames;
            leaving = leaving || logo->mLogoState == LOGO_LEAVING;
        }
        EXPECT_NEAR(frames, c.mFrames, 3);
        EXPECT_TRUE(leaving);
        EXPECT_EQ(mSounds->PlaysOf(38), soundsBefore + 1);
        delete logo;
    }
}
