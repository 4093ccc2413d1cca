// One frame of the effects drawn with the sample content's particle strip:
// presets, star streams, a fireball and firework rockets in flight over a
// dark ground.
// The frame is written as effects-frame.png beside the test program.
#include <memory>
#include <string>
#include <vector>

#include "EffectSceneFixture.h"
#include "SampleContent.h"
#include "TargetBug.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/shell/FireBall.h"
#include "game/shell/FireWorks.h"
#include "game/shell/StarStream.h"

using namespace ShellTests;

namespace
{
const int kWidth = 1920, kHeight = 1200;
const uint32_t kGround = 0xFF141830;

struct Spot
{
    int mPreset;
    float mX, mY;
    int mFirstFrame,
        mEvery; // fired from mFirstFrame on, every mEvery frames (0: once)
};

// Summed red, green and blue in a box around a virtual-space point, less
// what the plain ground gives there.
long Light(Vesk::MemoryImage& thePicture, float theX, float theY, int theHalf)
{
    const uint32_t* pixels = thePicture.GetPixels();
    long sum = 0;
    for (int y = (int)theY + 600 - theHalf; y < (int)theY + 600 + theHalf; ++y)
        for (int x = (int)theX + 960 - theHalf; x < (int)theX + 960 + theHalf; ++x)
        {
            uint32_t p = pixels[y * kWidth + x], g = kGround;
            for (int shift = 0; shift <= 16; shift += 8)
                sum += (long)((p >> shift) & 0xFF) - (long)((g >> shift) & 0xFF);
        }
    return sum;
}
} // namespace

class EffectsFrameTest : public EffectSceneTest
{
protected:
    void SetUp() override
    {
        EffectSceneTest::SetUp();
        mFolder = std::make_unique<FolderScope>("effects");
        ASSERT_TRUE(LinkSamplePictures());
        LoadParticleStrip();
        ASSERT_NE(gParticleStrip, nullptr);
        ASSERT_EQ(gParticleStrip->mFrameCount, 8);
        LoadFireBallStrip();
        ASSERT_NE(gFireBallStrip, nullptr);
        BugObj::ClearRegistry();
    }
    void TearDown() override
    {
        // Leaves the strip list and the bug registry as they were.
        Anim* loaded[] = {gParticleStrip, gFireBallStrip};
        EffectSceneTest::TearDown();
        for (Anim* strip : loaded)
            if (strip)
                strip->Delete();
        gFireBallStrip = nullptr;
        BugObj::ClearRegistry();
        mFolder.reset();
    }
    std::unique_ptr<FolderScope> mFolder;
};

TEST_F(EffectsFrameTest, PresetsStreamsAndFireworksInFlight)
{
    const Spot spots[] = {
        {1, -600, -330, 120, 0}, {3, -200, -330, 110, 0}, {4, 200, -330, 100, 2}, {5, 600, -330, 100, 0},
        {6, -600, 60, 100, 12},  {8, -200, 60, 120, 1},   {11, 200, 60, 90, 0},   {12, 600, 60, 120, 0},
        {13, 600, 330, 110, 0},  {10, -300, 330, 60, 1},
    };
    ObjBase* owner = Make();
    owner->CreateEffectSet();
    std::vector<ObjBase*> holders;
    for (const Spot& s : spots)
    {
        // One holder per spot, so every preset fires at its own place.
        ObjBase* holder = Make(owner);
        holder->SetParam(PARAM_X, s.mX);
        holder->SetParam(PARAM_Y, s.mY);
        holder->CreateEffectSet();
        holder->mEffectSet->CreatePreset(s.mPreset, 0, 200);
        holders.push_back(holder);
    }
    ObjBase* glow = Make(owner);
    glow->SetParam(PARAM_X, -600);
    glow->SetParam(PARAM_Y, 360);
    glow->CreateEffectSet();
    glow->mEffectSet->CreatePreset2(0);

    new TargetBug(420, -120);
    new TargetBug(-700, -500); // still alive after the fireball's kill
    FireBall* ball = new FireBall();
    ball->SetParam(PARAM_DEPTH, 300);
    FireWorks* early = new FireWorks();
    FireWorks* late = new FireWorks();
    std::vector<StarStream*> stars;
    for (int kind = 1; kind <= 5; ++kind)
        stars.push_back(new StarStream(kind));
    SeedGameRandom(93136753);
    for (int frame = 1; frame <= 150; ++frame)
    {
        if (frame == 1)
            FireWorks::Launch(early, -50, 300);
        if (frame == 90)
            for (int k = 0; k < 5; ++k)
                StarStream::Launch(stars[k], -80 + 40 * k, 420, 60 + 15 * k);
        if (frame == 80)
            FireWorks::Launch(late, 250, 550);
        if (frame == 115)
            FireBall::Launch(ball, -450, 520);
        if (frame == 100)
            glow->mEffectSet->FirePreset2(0, 0);
        for (size_t i = 0; i < holders.size(); ++i)
        {
            const Spot& s = spots[i];
            bool fires = frame == s.mFirstFrame ||
                         (s.mEvery > 0 && frame > s.mFirstFrame && (frame - s.mFirstFrame) % s.mEvery == 0);
            if (fires)
                holders[i]->mEffectSet->FirePreset(s.mPreset, 0, 0, nullptr);
        }
        Tick();
    }

    Vesk::MemoryImage screen;
    screen.CreateEmpty(kWidth, kHeight);
    Vesk::Graphics g(&screen);
    g.SetColor(Vesk::Color(kGround));
    g.FillRectangle(0, 0, kWidth, kHeight);
    SceneDraw(&g);
    ImageLib::Image out(kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        out.mBits[i] = screen.GetPixels()[i] | 0xFF000000;
    ASSERT_TRUE(
        ImageLib::SavePNG(std::string(QUOBBLE_BINARY_DIR) + "/tests/game/shell/effects-frame.png", &out));

    // Every effect lights its place; the ground elsewhere stays as it was.
    for (const Spot& s : spots)
        EXPECT_GT(Light(screen, s.mX, s.mY, 60), 5000) << "preset " << s.mPreset;
    EXPECT_GT(Light(screen, -600, 360, 60), 5000) << "rising glow";
    EXPECT_EQ(Light(screen, -850, -520, 60), 0);
    EXPECT_TRUE(ball->mActive);
    EXPECT_FALSE(ball->mBurst);
    EXPECT_FALSE(early->mRising);
    EXPECT_TRUE(late->mRising);
    for (StarStream* star : stars)
        EXPECT_TRUE(star->mActive);
}
