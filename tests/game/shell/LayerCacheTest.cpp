// The layer of unchanged objects must never change what a frame shows: each
// frame drawn through the cache equals the same scene drawn straight into
// the frame, while the run above the layer grows, holds and shrinks again;
// in software and on the 3D device's screen.
#include "tests/game/shell/FrameFixture.h"

#include <cstring>
#include <random>

#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/LayerCache.h"

using namespace ShellTests;

namespace
{
const int kWidth = kFrameWidth, kHeight = kFrameHeight;

// With the parameter true, the display draws through its 3D device.
class LayerCacheTest : public FrameTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        OpenDisplay(32, GetParam());
    }
    void TearDown() override
    {
        // the strips' pictures go while the application still knows the
        // display, so a 3D one forgets their textures
        mCache.Reset();
        mStraight.reset();
        FrameTest::TearDown();
    }

    // An object of theStrip with its top-left corner at (theX, theY) of the frame.
    ObjBase* Place(Anim* theStrip, int theX, int theY, float theDepth)
    {
        ObjBase* obj = Make(nullptr, theStrip);
        obj->SetParam(PARAM_X, (float)theX + theStrip->GetCellWidth() / 2 - mApp->mWidth * 0.5f);
        obj->SetParam(PARAM_Y, (float)theY + theStrip->GetCellHeight() / 2 - mApp->mHeight * 0.5f);
        obj->SetParam(PARAM_DEPTH, theDepth);
        return obj;
    }

    std::vector<uint32_t> FramePixels()
    {
        if (mDisplay->mIs3D)
        {
            // the device's screen, once its scene is done
            mDisplay->mD3DInterface->FinishScene();
            std::vector<uint32_t> pixels;
            DDSURFACEDESC desc = {};
            desc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
            if (mDisplay->mDrawSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
                return pixels;
            for (int y = 0; y < kHeight; ++y)
            {
                const uint32_t* row = (const uint32_t*)((const uint8_t*)desc.lpSurface + y * desc.lPitch);
                pixels.insert(pixels.end(), row, row + kWidth);
            }
            mDisplay->mDrawSurface->Unlock(nullptr);
            return pixels;
        }
        Vesk::DDImage* frame = mDisplay->GetFrameImage();
        const uint32_t* bits = frame->GetPixels();
        return std::vector<uint32_t>(bits, bits + (size_t)frame->mWidth * frame->mHeight);
    }

    // Draws frame theFrame through the cache and straight; both pictures.
    void DrawBoth(int theFrame, std::vector<uint32_t>& theCached, std::vector<uint32_t>& theDirect)
    {
        SceneTick(theFrame);
        SceneCollectForDraw();
        SceneBeforeDraw();
        std::vector<ObjDrawState> states;
        CaptureDrawStates(states);
        Vesk::Graphics g(mDisplay->GetFrameImage());
        mCache.Draw(&g, states, kWidth, kHeight);
        theCached = FramePixels();
        if (mFrameLeftAlone && !mDisplay->mIs3D)
        {
            // drawn straight into a picture of its own: the frame keeps what
            // the cache left there
            if (mStraight == nullptr)
                mStraight.reset(mDisplay->CreateFrameLayer());
            Vesk::Graphics direct(mStraight.get());
            direct.SetColor(Vesk::gBlackColor);
            direct.FillRectangle(0, 0, kWidth, kHeight);
            for (int i = 0; i < gDrawCount; ++i)
                gDrawList[i]->Draw(&direct);
            const uint32_t* bits = mStraight->GetPixels();
            theDirect.assign(bits, bits + (size_t)kWidth * kHeight);
            SceneDrawDone();
            return;
        }
        Vesk::Graphics direct(mDisplay->GetFrameImage());
        direct.SetColor(Vesk::gBlackColor);
        direct.FillRectangle(0, 0, kWidth, kHeight);
        for (int i = 0; i < gDrawCount; ++i)
            gDrawList[i]->Draw(&direct);
        theDirect = FramePixels();
        // What the display draws over the frame before the next one (the
        // pointer, windows above the game) is no part of it.
        direct.SetColor(Vesk::Color(255, 0, 255));
        direct.FillRectangle(0, 0, kWidth, kHeight);
        SceneDrawDone();
    }

    // Frame theFrame drawn through the cache equals the scene drawn straight.
    ::testing::AssertionResult FrameMatches(int theFrame)
    {
        std::vector<uint32_t> cached, direct;
        DrawBoth(theFrame, cached, direct);
        if (cached.size() == direct.size() && cached == direct)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "frame " << theFrame << " (" << cached.size() << " and "
                                             << direct.size() << " pixels)";
    }

    // A backdrop and theCount opaque 20 x 20 tiles over it, 12 a row,
    // theRowStep pixels apart down.
    std::vector<ObjBase*> PlaceTiles(int theCount, int theRowStep)
    {
        Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
        std::vector<ObjBase*> tiles;
        for (int i = 0; i < theCount; ++i)
            tiles.push_back(Place(Strip(20, 20, 0xFF000000u | (uint32_t)(i * 0x050301)), (i % 12) * 24,
                                  (i / 12) * theRowStep, 1 + (float)i));
        return tiles;
    }
    static void ToggleAlpha(ObjBase* theObj)
    {
        theObj->SetParam(PARAM_ALPHA, theObj->mParams[PARAM_ALPHA] == 1 ? 0.6f : 1);
    }

    // Movers over a layer and under turned, stretched and shifted pictures,
    // 48 frames each equal to the scene drawn straight.
    void DamagedFrames();

    // A pattern turned, stretched across and off whole pixels down.
    ObjBase* PlaceTurned(int theX, int theY, float theDepth)
    {
        ObjBase* turned = Place(PatternStrip(90, 60), theX, theY, theDepth);
        turned->SetParam(PARAM_ROTATION, 0.3f);
        turned->SetParam(PARAM_SCALE_X, 1.7f);
        turned->SetParam(PARAM_Y, turned->mParams[PARAM_Y] + 0.41f);
        return turned;
    }

    // A pattern stretched theScaleY times down, 1.37 across, off whole pixels.
    ObjBase* PlaceStretched(int theX, int theY, float theDepth, float theScaleY)
    {
        ObjBase* stretched = Place(PatternStrip(33, 17), theX, theY, theDepth);
        stretched->SetParam(PARAM_SCALE_Y, theScaleY);
        stretched->SetParam(PARAM_SCALE_X, 1.37f);
        stretched->SetParam(PARAM_X, stretched->mParams[PARAM_X] + 0.29f);
        return stretched;
    }

    LayerCache mCache;
    // Nothing but the cache writes into the frame between two frames (in
    // software): only what changed is copied there.
    bool mFrameLeftAlone = false;
    std::unique_ptr<Vesk::DDImage> mStraight;
};

// A marker lies above the backdrop and 40 tiles and under 40 more, which
// overlap it: it changes every other frame for a while (the run stops at it),
// then holds (the run takes in the tiles above it), then moves on.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhileTheRunGrowsAndShrinks)
{
    Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
    float depth = 1;
    for (int i = 0; i < 40; ++i, ++depth)
        Place(Strip(14, 10, 0xFF000000u | (uint32_t)(i * 0x050301)), (i % 8) * 40, (i / 8) * 40, depth);
    ObjBase* marker = Place(Strip(30, 30, 0xC0E0C020), 100, 100, depth++);
    for (int i = 0; i < 40; ++i, ++depth)
        Place(Strip(16, 16, 0x80FF2080u + (uint32_t)i), 90 + (i % 10) * 6, 90 + (i / 10) * 8, depth);
    for (int frame = 1; frame <= 40; ++frame)
    {
        bool moving = frame < 12 || frame >= 30;
        if (moving && frame % 2 == 0)
            marker->SetParam(PARAM_ALPHA, marker->mParams[PARAM_ALPHA] == 1 ? 0.5f : 1);
        if (frame >= 30)
            marker->SetParam(PARAM_X, marker->mParams[PARAM_X] + 3);
        ASSERT_TRUE(FrameMatches(frame));
    }
}

// Once the run is in the layer, objects come under it, go from it and
// change places in it; each frame still equals the scene drawn straight.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightAsObjectsComeGoAndChangePlaces)
{
    Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
    std::vector<ObjBase*> tiles;
    for (int i = 0; i < 60; ++i)
        tiles.push_back(Place(Strip(20, 20, 0xA0000000u | (uint32_t)(i * 0x040307)), (i % 12) * 24,
                              (i / 12) * 24, 10 + (float)i));
    std::vector<ObjBase*> pieces;
    for (int frame = 1; frame <= 40; ++frame)
    {
        if (frame >= 10 && frame < 20) // a rope grows under the tiles, a piece a frame
            pieces.push_back(Place(Strip(8, 8, 0xFFE0E0E0), 30 + (frame - 10) * 9, 50, 1 + frame * 0.01f));
        if (frame == 22) // a tile in the middle goes
            tiles[25]->SetHidden(true);
        if (frame == 26) // two overlapping tiles swap places in the order
        {
            tiles[13]->SetParam(PARAM_DEPTH, 14.5f);
            tiles[14]->SetParam(PARAM_DEPTH, 13.5f);
        }
        if (frame == 30)
            for (ObjBase* piece : pieces)
                piece->SetHidden(true);
        ASSERT_TRUE(FrameMatches(frame));
    }
}

// Above the layer, objects move, fade, come, go and change places every
// frame, overlapping each other and reaching past the frame's edges; only
// the damaged parts of the kept frame are drawn again, and each frame still
// equals the scene drawn straight.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhereOnlyTheDamageIsDrawnAgain)
{
    DamagedFrames();
}

// The same frames where nothing else writes into the frame between two: the
// kept frame is copied there only where it was drawn again.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhenOnlyTheDamageIsCopiedIntoTheFrame)
{
    mFrameLeftAlone = true;
    DamagedFrames();
}

void LayerCacheTest::DamagedFrames()
{
    Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
    for (int i = 0; i < 40; ++i)
        Place(Strip(14, 10, 0xFF000000u | (uint32_t)(i * 0x050301)), (i % 8) * 40, (i / 8) * 40, 1 + (float)i);
    struct Mover
    {
        int x, y, size;
        uint32_t colour;
        int dx, dy;
    };
    const Mover kMovers[] = {
        {4, 4, 12, 0xC0E0C020, -1, 0},                // into the left edge
        {kWidth - 20, 100, 16, 0x80FF2080, 1, 0},     // out past the right edge
        {150, kHeight - 14, 10, 0xFF20E0E0, 0, 1},    // out past the bottom
        {200, 2, 20, 0x6040FF40, 2, -1},              // over the top edge
        {100, 100, 30, 0xA0FFFFFF, 0, 0},             // still, under the next one
        {110, 108, 18, 0x90FF0000, 0, 0},             // still, over it
        {40, 150, 6, 0x80FFFFFF, 3, -2},              // across the turned picture's edges
        {170, 10, 5, 0x80FFFFFF, 1, 4},               // along the stretched one's
        {230, 60, 7, 0x80000000, -4, 1},
    };
    // Still pictures over the movers, turned, stretched or off whole pixels,
    // which the damage reaches: drawn cut at a rectangle's edge they would
    // fill some pixels otherwise.
    PlaceTurned(70, 70, 200);
    PlaceStretched(180, 20, 200.5f, 9.3f);
    ObjBase* shifted = Place(PatternStrip(40, 40), 20, 180, 201); // by part of a pixel
    shifted->SetParam(PARAM_X, shifted->mParams[PARAM_X] + 0.63f);
    shifted->SetParam(PARAM_Y, shifted->mParams[PARAM_Y] + 0.37f);
    std::vector<ObjBase*> movers;
    float depth = 100;
    for (const Mover& m : kMovers)
        movers.push_back(Place(Strip(m.size, m.size, m.colour), m.x, m.y, depth++));
    ObjBase* fader = Place(Strip(24, 24, 0xFFFFE000), 60, 160, depth++);
    ObjBase* visitor = nullptr;
    for (int frame = 1; frame <= 48; ++frame)
    {
        for (size_t i = 0; i < movers.size(); ++i)
        {
            movers[i]->SetParam(PARAM_X, movers[i]->mParams[PARAM_X] + (float)kMovers[i].dx);
            movers[i]->SetParam(PARAM_Y, movers[i]->mParams[PARAM_Y] + (float)kMovers[i].dy);
        }
        fader->SetParam(PARAM_ALPHA, (float)(frame % 5) / 4);
        if (frame == 12) // comes over the overlapping pair
            visitor = Place(Strip(26, 26, 0x7020A0FF), 104, 96, 103.5f);
        if (frame == 20) // the still pair changes places
        {
            movers[4]->SetParam(PARAM_DEPTH, 105.5f);
            movers[5]->SetParam(PARAM_DEPTH, 104.5f);
        }
        if (frame == 28)
            visitor->SetHidden(true);
        if (frame == 36) // a layer tile changes under the movers
            gDrawList[10]->SetParam(PARAM_ALPHA, 0.5f);
        ASSERT_TRUE(FrameMatches(frame));
    }
}

// Still turned, stretched and shifted pictures lie in the layer over tiles
// that change now and then: a patch of a tile's box reaches under part of
// such a picture, and each frame still equals the scene drawn straight.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhenAPatchReachesUnderATurnedPicture)
{
    std::vector<ObjBase*> tiles = PlaceTiles(48, 24);
    PlaceTurned(40, 20, 100);
    PlaceStretched(180, 10, 101, 4.3f);
    for (int frame = 1; frame <= 40; ++frame)
    {
        if (frame % 8 == 0) // tiles under the pictures' edges change
            for (int i : {3, 13, 19, 26, 32})
                ToggleAlpha(tiles[i]);
        ASSERT_TRUE(FrameMatches(frame));
    }
}

// Tiles far apart in the layer change in the same frame, one of them under
// a stretched picture: each is patched in a rectangle of its own, and each
// frame equals the scene drawn straight.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhenTilesFarApartChangeAtOnce)
{
    std::vector<ObjBase*> tiles = PlaceTiles(60, 40);
    PlaceStretched(250, 170, 100, 1.6f);
    const std::vector<std::vector<int>> kChanges = {{0, 59}, {11, 48}, {0, 11, 48, 59}, {5}, {58, 0}, {}, {59, 30, 12}};
    for (int frame = 1; frame <= 28; ++frame)
    {
        if (frame >= 8)
            for (int i : kChanges[(size_t)frame % kChanges.size()])
                ToggleAlpha(tiles[(size_t)i]);
        ASSERT_TRUE(FrameMatches(frame));
    }
}

// Drawings of their own that tell their box: a fill of the whole frame with
// a turned picture, a bar panel in the layer under tiles and one above it,
// their bars filling and moving, and one that draws only its strip; each
// frame equals the scene drawn straight, and a bar's change damages only
// around the bar, not the whole frame, even beside a given-up picture that
// is not drawn.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhereDrawingsOfTheirOwnTellTheirBoxes)
{
    Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
    auto MakePanel = [&](int theX, int theY, float theDepth) {
        BarPanel* panel = new BarPanel();
        panel->SetParent(nullptr, nullptr);
        panel->mStrip = Strip(30, 12, 0x80E0E0FF);
        panel->Activate(panel, false);
        panel->SetParam(PARAM_X, (float)theX + 15 - mApp->mWidth * 0.5f);
        panel->SetParam(PARAM_Y, (float)theY + 6 - mApp->mHeight * 0.5f);
        panel->SetParam(PARAM_DEPTH, theDepth);
        panel->mBar = Vesk::Rect(theX - 20, theY + 14, 70, 8);
        return panel;
    };
    // Like the loading screen kept under a level: a fill of the whole frame,
    // with a turned picture, which a patch must not cut.
    BarPanel* ground = MakePanel(0, 0, 0.5f);
    ground->mBar = Vesk::Rect(0, 0, kWidth, kHeight);
    ground->mShare = 0.6f;
    ground->mStrip = PatternStrip(40, 30);
    ground->SetParam(PARAM_X, 150 - mApp->mWidth * 0.5f);
    ground->SetParam(PARAM_Y, 55 - mApp->mHeight * 0.5f);
    ground->SetParam(PARAM_ROTATION, 0.4f);
    ground->SetParam(PARAM_SCALE_X, 1.6f);
    BarPanel* under = MakePanel(60, 60, 1);
    BarPanel* plain = MakePanel(200, 150, 2);
    plain->mBar = Vesk::Rect();
    for (int i = 0; i < 40; ++i)
        Place(Strip(14, 10, 0xA0000000u | (uint32_t)(i * 0x050301)), (i % 8) * 40, (i / 8) * 40, 10 + (float)i);
    BarPanel* over = MakePanel(180, 100, 100);
    for (int frame = 1; frame <= 40; ++frame)
    {
        if (frame % 6 == 0)
            under->mShare = under->mShare >= 1 ? 0 : under->mShare + 0.25f;
        if (frame % 7 == 0) // a tile over the turned picture's edge
            gDrawList[16]->SetParam(PARAM_ALPHA, gDrawList[16]->mParams[PARAM_ALPHA] == 1 ? 0.5f : 1);
        over->mShare = (float)(frame % 9) / 8;
        if (frame == 20) // the bar moves off the panel's strip
            over->mBar.mX += 25;
        ASSERT_TRUE(FrameMatches(frame));
    }

    // The damage of a bar's change, found as the next frame would.
    SceneCollectForDraw();
    std::vector<ObjDrawState> before, after;
    CaptureDrawStates(before);
    under->mShare = 0.1f;
    CaptureDrawStates(after);
    Vesk::Rect bounds(0, 0, kWidth, kHeight);
    FrameDamage damage;
    ASSERT_TRUE(damage.Find(before, after, (int)after.size(), 0, 0, bounds));
    EXPECT_GT(damage.Area(), 0);
    EXPECT_LE(damage.Area(), 100 * 20);
    // A strip whose picture was given up comes back when drawn, unseen by
    // the states: only a drawing that leaves its strip undrawn is followed.
    plain->mStrip->mPictureReleased = true;
    EXPECT_FALSE(damage.Find(before, after, (int)after.size(), 0, 0, bounds));
    plain->mReadsStrip = false;
    EXPECT_TRUE(damage.Find(before, after, (int)after.size(), 0, 0, bounds));
    plain->mStrip->mPictureReleased = false;
    // A drawing that cannot tell its box may reach anywhere.
    under->mTellsBox = false;
    CaptureDrawStates(before);
    under->mShare = 0.6f;
    CaptureDrawStates(after);
    EXPECT_FALSE(damage.Find(before, after, (int)after.size(), 0, 0, bounds));
    SceneDrawDone();
}

// A mover's damage reaching a turned, a stretched and a shifted picture
// stays around the mover where pictures are cut exactly (the software
// path's rectangles), and grows over each picture it meets where they are
// not (the 3D screen's); the frames equal the scene drawn straight.
TEST_P(LayerCacheTest, DamageGrowsOverTheTurnedPicturesItMeetsOnlyWhereTheyAreNotCutExactly)
{
    Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
    ObjBase* turned = PlaceTurned(70, 70, 10);
    ObjBase* stretched = PlaceStretched(200, 30, 11, 5.1f);
    ObjBase* shifted = Place(PatternStrip(40, 40), 20, 180, 12);
    shifted->SetParam(PARAM_X, shifted->mParams[PARAM_X] + 0.63f);
    const int kSize = 12;
    ObjBase* mover = Place(Strip(kSize, kSize, 0xC0E0C020), 58, 90, 20);
    const float kSteps[][2] = {{0, 0}, {1, 0}, {140, -40}, {1, 1}, {-175, 100}, {0, 1}, {150, 60}};
    int stepsMeeting = 0;
    for (const auto& step : kSteps)
    {
        mover->SetParam(PARAM_X, mover->mParams[PARAM_X] + step[0]);
        mover->SetParam(PARAM_Y, mover->mParams[PARAM_Y] + step[1]);
        ASSERT_TRUE(FrameMatches(1));
        SceneCollectForDraw();
        std::vector<ObjBase*> order(gDrawList, gDrawList + gDrawCount);
        std::vector<ObjDrawState> before, after;
        CaptureDrawStates(before);
        mover->SetParam(PARAM_X, mover->mParams[PARAM_X] + 1);
        CaptureDrawStates(after);
        for (bool exactly : {true, false})
        {
            FrameDamage damage;
            damage.SetPicturesCutExactly(exactly);
            ASSERT_TRUE(damage.Find(before, after, (int)after.size(), 0, 0, Vesk::Rect(0, 0, kWidth, kHeight)));
            int64_t found = damage.Area();
            damage.Close(0);
            if (exactly)
            {
                EXPECT_EQ(damage.Area(), found);
                EXPECT_LE(damage.Area(), (kSize + 6) * (kSize + 6) * 2);
                continue;
            }
            // Each picture the mover's box meets is taken in whole.
            int met = 0;
            for (ObjBase* picture : {turned, stretched, shifted})
            {
                size_t i = (size_t)(std::find(order.begin(), order.end(), picture) - order.begin());
                float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
                ASSERT_TRUE(FrameDamage::AddDrawnBox(after[i], 0, 0, box));
                Vesk::Rect drawn = FrameDamage::BoxPixels(box).Intersection(Vesk::Rect(0, 0, kWidth, kHeight));
                bool meets = false;
                for (const Vesk::Rect& rect : damage.Rects())
                    if (damage.Touches((int)i, rect))
                    {
                        EXPECT_EQ(rect.Intersection(drawn), drawn);
                        meets = true;
                    }
                met += meets;
            }
            EXPECT_EQ(met > 0, damage.Area() > found);
            stepsMeeting += met > 0;
        }
        SceneDrawDone();
        mover->SetParam(PARAM_X, mover->mParams[PARAM_X] - 1);
    }
    EXPECT_GE(stepsMeeting, 4);
    EXPECT_LT(stepsMeeting, 7);
}

// Hundreds of boxes change at once: a border of tiles, like the pipes round
// the field, a cloud of specks, like a burst of particles, and tiles strewn
// over the whole frame. The damage is found, holds every pixel of every
// changed box, and stays near what the boxes cover, not around them all.
TEST_P(LayerCacheTest, HundredsOfChangedBoxesBecomeAFewRectanglesThatHoldThemAll)
{
    Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> places; // tiles' top-left corners
        int size;
        int64_t mostArea;
    };
    std::vector<Case> cases(3);
    cases[0] = {"border", {}, 10, 20000};
    for (int x = 0; x + 10 <= kWidth; x += 10)
        for (int y : {0, kHeight - 10})
            cases[0].places.push_back({x, y});
    for (int y = 10; y + 10 < kHeight; y += 10)
        for (int x : {0, kWidth - 10})
            cases[0].places.push_back({x, y});
    std::mt19937 random(7);
    cases[1] = {"cloud", {}, 4, 70 * 70};
    for (int i = 0; i < 300; ++i)
        cases[1].places.push_back({100 + (int)(random() % 60), 80 + (int)(random() % 60)});
    cases[2] = {"strewn", {}, 6, kWidth * kHeight};
    for (int i = 0; i < 200; ++i)
        cases[2].places.push_back({(int)(random() % (kWidth - 6)), (int)(random() % (kHeight - 6))});
    float depth = 1;
    for (const Case& c : cases)
    {
        std::vector<ObjBase*> tiles;
        for (const auto& place : c.places)
            tiles.push_back(Place(Strip(c.size, c.size, 0xC0A0E040), place.first, place.second, depth++));
        SceneTick(1);
        SceneCollectForDraw();
        std::vector<ObjDrawState> before, after;
        CaptureDrawStates(before);
        for (ObjBase* tile : tiles) // fade, and the specks move a pixel
        {
            ToggleAlpha(tile);
            if (c.size == 4)
                tile->SetParam(PARAM_X, tile->mParams[PARAM_X] + 1);
        }
        CaptureDrawStates(after);
        Vesk::Rect bounds(0, 0, kWidth, kHeight);
        FrameDamage damage;
        ASSERT_TRUE(damage.Find(before, after, (int)after.size(), 0, 0, bounds)) << c.name;
        EXPECT_LE(damage.Area(), c.mostArea) << c.name;
        std::vector<char> covered((size_t)kWidth * kHeight, 0);
        for (const Vesk::Rect& rect : damage.Rects())
            for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
                for (int x = rect.mX; x < rect.mX + rect.mWidth; ++x)
                    covered[(size_t)y * kWidth + x] = 1;
        int uncovered = 0;
        for (const std::vector<ObjDrawState>* states : {&before, &after})
            for (size_t i = 1; i < states->size(); ++i)
            {
                float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
                ASSERT_TRUE(FrameDamage::AddDrawnBox((*states)[i], 0, 0, box));
                Vesk::Rect drawn = FrameDamage::BoxPixels(box).Intersection(bounds);
                for (int y = drawn.mY; y < drawn.mY + drawn.mHeight; ++y)
                    for (int x = drawn.mX; x < drawn.mX + drawn.mWidth; ++x)
                        uncovered += !covered[(size_t)y * kWidth + x];
            }
        EXPECT_EQ(uncovered, 0) << c.name;
        SceneDrawDone();
        for (ObjBase* tile : tiles)
            tile->SetHidden(true);
    }
}

// A border of a hundred and more tiles in the layer, like the pipes round
// the field, changes at once every few frames, under movers and beside a
// turned picture: in software the layer is patched along the border alone,
// not made again (the 3D screen's patch is one rectangle around them, each
// of its rectangles being a compose); each frame equals the scene drawn
// straight.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhenABorderOfManyLayerTilesChanges)
{
    Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
    std::vector<ObjBase*> border;
    float depth = 1;
    for (int x = 0; x + 10 <= kWidth; x += 8)
        border.push_back(Place(Strip(10, 10, 0xFF000000u | (uint32_t)(x * 0x030201)), x, 0, depth++));
    for (int y = 8; y + 10 <= kHeight; y += 8)
        border.push_back(Place(Strip(10, 10, 0xFF000000u | (uint32_t)(y * 0x010305)), 0, y, depth++));
    ASSERT_GT(border.size(), 64u);
    PlaceTurned(120, 80, depth++);
    ObjBase* mover = Place(Strip(16, 16, 0x80FF2080), 40, 40, 500);
    int patched = 0;
    for (int frame = 1; frame <= 30; ++frame)
    {
        mover->SetParam(PARAM_X, mover->mParams[PARAM_X] + 3);
        bool change = frame >= 8 && frame % 3 == 0;
        if (change)
            for (ObjBase* tile : border)
                ToggleAlpha(tile);
        ASSERT_TRUE(FrameMatches(frame));
        if (change && !GetParam())
        {
            const LayerCache::Report& report = mCache.LastReport();
            EXPECT_EQ(report.mLayer, LayerCache::LAYER_PATCHED) << "frame " << frame;
            EXPECT_LE(report.mPatchArea * 4, kWidth * kHeight) << "frame " << frame;
            patched += report.mLayer == LayerCache::LAYER_PATCHED;
        }
    }
    EXPECT_EQ(patched > 0, !GetParam());
}

// Like a level's puffs of smoke among the pipes: over a backdrop and 60
// still tiles lie a few turned puffs that change every frame, then 30 tiles
// over them, some overlapping them, and a sign above those that a mover
// crosses. In software the leading tiles are kept
// apart (the under-layer) and the patches copy them; the steps below change
// what it holds in each of the ways it follows. Each frame equals the scene
// drawn straight.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhileTheLayerUnderChangingPuffsIsKeptApart)
{
    std::vector<ObjBase*> tiles = PlaceTiles(60, 20);
    std::vector<ObjBase*> puffs;
    for (int i = 0; i < 5; ++i)
    {
        puffs.push_back(Place(PatternStrip(18, 18), 40 + i * 45, 60 + (i % 2) * 30, 100 + (float)i));
        puffs.back()->SetParam(PARAM_ROTATION, 0.2f * (float)i);
    }
    std::vector<ObjBase*> over;
    for (int i = 0; i < 30; ++i)
        over.push_back(Place(Strip(12, 12, 0xC0000000u | (uint32_t)(i * 0x070503)), 30 + (i % 10) * 27,
                             50 + (i / 10) * 35, 200 + (float)i));
    // A sign right above the layer, still once the layer is made, that the
    // mover then crosses.
    ObjBase* sign = Place(PatternStrip(40, 20), 60, 195, 450);
    ObjBase* mover = Place(Strip(16, 16, 0x80FF2080), 10, 200, 500);
    ObjBase* extra = nullptr;
    enum Step
    {
        STILL,       // only the puffs and the mover change
        LAST_STILL,  // the first puffs hold, the last ones change
        TILE_FADES,  // a tile under the puffs changes too
        TILE_MOVES,  // a tile moves, out from under a puff
        TILE_HIDES,  // a tile goes: the under-layer is given up
        TILE_SHOWS,  // it comes back, and one more tile comes in among them
        TILES_FADE,  // most tiles change at once
    };
    struct Case
    {
        int frame;
        Step step;
        int under; // the objects the under-layer then holds in software
    };
    // The backdrop and 60 tiles are the 61 leading objects; a puff is 1 + 60 + i.
    const Case kCases[] = {
        {1, STILL, 0},       {2, STILL, 0},      {3, STILL, 0},       {4, STILL, 0},       {5, LAST_STILL, 63},
        {6, LAST_STILL, 63}, {7, STILL, 61},     {8, STILL, 61},      {9, TILE_FADES, 61}, {10, STILL, 61},
        {11, TILE_MOVES, 61}, {12, TILE_MOVES, 61}, {13, STILL, 61},  {14, TILE_HIDES, 0}, {15, STILL, 60},
        {16, TILE_SHOWS, 0}, {17, STILL, 62},    {18, TILES_FADE, 62}, {19, STILL, 62},   {20, STILL, 62},
    };
    for (const Case& c : kCases)
    {
        int frame = c.frame;
        if (frame >= 5)
            for (size_t i = c.step == LAST_STILL ? 2 : 0; i < puffs.size(); ++i)
            {
                puffs[i]->SetParam(PARAM_ROTATION, puffs[i]->mParams[PARAM_ROTATION] + 0.13f);
                puffs[i]->SetParam(PARAM_ALPHA, 0.5f + 0.05f * (float)(frame % 9));
            }
        mover->SetParam(PARAM_X, mover->mParams[PARAM_X] + 5);
        if (frame <= 3)
            sign->SetParam(PARAM_X, sign->mParams[PARAM_X] + 1);
        if (c.step == TILE_FADES)
            ToggleAlpha(tiles[14]);
        if (c.step == TILE_MOVES)
            tiles[15]->SetParam(PARAM_Y, tiles[15]->mParams[PARAM_Y] + 7);
        if (c.step == TILE_HIDES)
            tiles[30]->SetHidden(true);
        if (c.step == TILE_SHOWS)
        {
            tiles[30]->SetHidden(false);
            extra = Place(Strip(9, 9, 0xFFE0E0E0), 120, 70, 50.5f);
        }
        if (c.step == TILES_FADE)
            for (size_t i = 0; i < tiles.size(); i += 2)
                ToggleAlpha(tiles[i]);
        ASSERT_TRUE(FrameMatches(frame));
        EXPECT_EQ(mCache.LastReport().mUnder, GetParam() ? 0 : c.under) << "frame " << frame;
    }
    ASSERT_NE(extra, nullptr);
}

// A picture over a third of the frame slides a pixel a frame above the
// layer: in software the kept frame is drawn again only there, not whole (on
// the 3D screen, whole); each frame equals the scene drawn straight.
TEST_P(LayerCacheTest, FramesEqualTheSceneDrawnStraightWhereAThirdOfTheFrameIsDamaged)
{
    Place(Strip(kWidth, kHeight, 0xFF304050), 0, 0, 0);
    for (int i = 0; i < 40; ++i)
        Place(Strip(14, 10, 0xFF000000u | (uint32_t)(i * 0x050301)), (i % 8) * 40, (i / 8) * 40, 1 + (float)i);
    ObjBase* sheet = Place(PatternStrip(170, 150), 20, 40, 100);
    int byDamage = 0;
    for (int frame = 1; frame <= 12; ++frame)
    {
        sheet->SetParam(PARAM_X, sheet->mParams[PARAM_X] + 1);
        ASSERT_TRUE(FrameMatches(frame));
        const LayerCache::Report& report = mCache.LastReport();
        if (frame > 3) // once the layer and the kept frame are made
        {
            EXPECT_GT(report.mDamageArea * 4, kWidth * kHeight) << "frame " << frame;
            EXPECT_EQ(report.mWhole, GetParam()) << "frame " << frame;
        }
        byDamage += !report.mWhole;
    }
    EXPECT_EQ(byDamage > 0, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(SoftwareAnd3D, LayerCacheTest, ::testing::Bool());
} // namespace
