// A frame drawn in bands must hold the very bytes of the same frame drawn
// whole: turned, stretched and mirrored pictures, fills and text cut by band
// edges, on a black ground and over a copied layer, at 32 and 16 bits.
#include "tests/game/shell/FrameFixture.h"

#include <cctype>
#include <cstring>
#include <functional>

#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/BandedDraw.h"
#include "game/shell/LayerCache.h"
#include "game/shell/ObjString.h"

using namespace ShellTests;

namespace
{
const int kWidth = kFrameWidth, kHeight = kFrameHeight;

// The parameter is the frame's depth in bits.
class BandedDrawTest : public FrameTest, public ::testing::WithParamInterface<int>
{
public:
    void SetUp() override
    {
        FrameTest::SetUp();
        OpenDisplay(GetParam(), false);
        mLayer = PatternPicture(kWidth, kHeight, 0xFF000000u);
    }
    void TearDown() override
    {
        delete mLayer;
        FrameTest::TearDown();
    }

    // theObj's strip's top-left corner at (theX, theY) of the frame.
    void PlaceAt(ObjBase* theObj, float theX, float theY, float theDepth)
    {
        theObj->SetParam(PARAM_X, theX + theObj->mStrip->GetCellWidth() / 2 - mApp->mWidth * 0.5f);
        theObj->SetParam(PARAM_Y, theY + theObj->mStrip->GetCellHeight() / 2 - mApp->mHeight * 0.5f);
        theObj->SetParam(PARAM_DEPTH, theDepth);
    }
    ObjBase* Place(Anim* theStrip, float theX, float theY, float theDepth)
    {
        ObjBase* obj = Make(nullptr, theStrip);
        PlaceAt(obj, theX, theY, theDepth);
        return obj;
    }
    BarPanel* Bar(const Vesk::Rect& theBar, const Vesk::Color& theColour, float theDepth)
    {
        BarPanel* bar = new BarPanel();
        bar->SetParent(nullptr, nullptr);
        bar->mStrip = PatternStrip(12, 9);
        bar->Activate(bar, false);
        bar->mBar = theBar;
        bar->mShare = 0.6f;
        bar->mShareColour = theColour;
        PlaceAt(bar, (float)theBar.mX + 3, (float)theBar.mY + 2, theDepth);
        return bar;
    }
    // A text whose glyphs are cells of one patterned picture, with its caret
    // at theCaret (-1 none).
    ObjString* Text(const char* theText, float theX, float theY, float theDepth, int theCaret)
    {
        Anim* font = PatternStrip(16 * 9, 16 * 14);
        font->mFrameCount = 256;
        for (int c = 0; c < 256; ++c)
        {
            int x = (c % 16) * 9, y = (c / 16) * 14;
            font->mFrames[c] = {x, y, x + 8, y + 13, 9, 14};
        }
        ObjString* text = new ObjString();
        text->SetParent(nullptr, nullptr);
        text->SetFont(font);
        text->CreateText(theText, true, 0);
        text->Activate(text, false);
        text->SetParam(PARAM_X, theX - mApp->mWidth * 0.5f);
        text->SetParam(PARAM_Y, theY - mApp->mHeight * 0.5f);
        text->SetParam(PARAM_DEPTH, theDepth);
        text->SetCaret(theCaret);
        return text;
    }

    // The frame's bytes, row after row.
    std::vector<uint8_t> FrameBytes()
    {
        Vesk::DDImage* frame = mDisplay->GetFrameImage();
        std::vector<uint8_t> bytes;
        if (!frame->AcquireSurfaceLock())
            return bytes;
        const DDSURFACEDESC& desc = frame->mSurfaceDesc;
        size_t row = (size_t)frame->mWidth * (desc.ddpfPixelFormat.dwRGBBitCount / 8);
        for (int y = 0; y < frame->mHeight; ++y)
        {
            const uint8_t* line = (const uint8_t*)desc.lpSurface + (size_t)desc.lPitch * (size_t)y;
            bytes.insert(bytes.end(), line, line + row);
        }
        frame->ReleaseSurfaceLock();
        return bytes;
    }
    void Scribble()
    {
        Vesk::Graphics g(mDisplay->GetFrameImage());
        g.SetColor(Vesk::Color(255, 0, 255));
        g.FillRectangle(0, 0, kWidth, kHeight);
    }
    std::function<void(Vesk::Graphics*)> Ground(bool theLayer)
    {
        return [this, theLayer](Vesk::Graphics* g)
        {
            if (theLayer)
                g->DrawImageAt(mLayer, 0, 0);
            else
            {
                g->SetColor(Vesk::gBlackColor);
                g->FillRectangle(0, 0, kWidth, kHeight);
            }
        };
    }
    // The next frame's list collected; the states of its objects.
    std::vector<ObjDrawState> NextFrame()
    {
        SceneTick(++mFrame);
        SceneCollectForDraw();
        SceneBeforeDraw();
        std::vector<ObjDrawState> states;
        CaptureDrawStates(states);
        return states;
    }
    // The ground and the list drawn whole one after the other over a
    // scribble; the frame's bytes.
    std::vector<uint8_t> DrawnWhole(bool theLayer)
    {
        Scribble();
        Vesk::Graphics whole(mDisplay->GetFrameImage());
        Ground(theLayer)(&whole);
        for (int i = 0; i < gDrawCount; ++i)
            gDrawList[i]->Draw(&whole);
        return FrameBytes();
    }
    // The scene drawn whole and in bands of theRows rows; both frames' bytes
    // and how many objects were drawn in bands.
    int DrawBoth(bool theLayer, int theRows, std::vector<uint8_t>& theWhole, std::vector<uint8_t>& theBanded)
    {
        std::vector<ObjDrawState> states = NextFrame();
        theWhole = DrawnWhole(theLayer);
        Scribble();
        Vesk::Graphics frame(mDisplay->GetFrameImage());
        int banded = mBands.Draw(&frame, states, 0, (int)states.size(), Ground(theLayer), theRows);
        theBanded = FrameBytes();
        SceneDrawDone();
        return banded;
    }

    Vesk::DDImage* mLayer = nullptr;
    BandedDraw mBands;
    int mFrame = 0;
};

struct Scene
{
    const char* mName;
    bool mLayer;        // over a copied layer, else a black ground
    int mBandedObjects; // how many lead the list and are drawn in bands
    std::function<void(BandedDrawTest&)> mBuild;
};

std::vector<Scene> AllScenes()
{
    return {
        {"turned, stretched and mirrored pictures", true, 7,
         [](BandedDrawTest& s)
         {
             ObjBase* turned = s.Place(s.PatternStrip(90, 60), 40, 20.41f, 1);
             turned->SetParam(PARAM_ROTATION, 0.3f);
             turned->SetParam(PARAM_SCALE_X, 1.7f);
             ObjBase* rays = s.Place(s.PatternStrip(120, 120), 150, 30.2f, 2);
             rays->SetParam(PARAM_ROTATION, -1.1f);
             rays->SetParam(PARAM_SCALE_X, 1.3f);
             rays->SetParam(PARAM_SCALE_Y, 1.3f);
             // A fog picture stretched across the whole frame, off whole pixels.
             ObjBase* fog = s.Place(s.PatternStrip(161, 33), 0.37f, 95.6f, 3);
             fog->SetParam(PARAM_SCALE_X, 2.0f);
             fog->SetParam(PARAM_SCALE_Y, 1.9f);
             fog->SetParam(PARAM_ALPHA, 0.7f);
             ObjBase* mirrored = s.Place(s.PatternStrip(33, 17), 200.29f, 60, 4);
             mirrored->SetParam(PARAM_SCALE_X, -1.37f);
             mirrored->SetParam(PARAM_SCALE_Y, 4.1f);
             ObjBase* glow = s.Place(s.PatternStrip(50, 70), 100, 150.5f, 5);
             glow->SetAdditive();
             glow->SetParam(PARAM_ROTATION, 0.05f);
             // Reaching out of the frame at the bottom and the left.
             ObjBase* low = s.Place(s.PatternStrip(80, 40), -20.5f, 215.3f, 6);
             low->SetParam(PARAM_ROTATION, 0.2f);
             s.Place(s.PatternStrip(64, 64), 250, 170, 7);
         }},
        {"fills over and under pictures", false, 5,
         [](BandedDrawTest& s)
         {
             s.Bar(Vesk::Rect(10, 28, 300, 9), Vesk::Color(40, 200, 90, 255), 1);
             ObjBase* turned = s.Place(s.PatternStrip(60, 60), 60, 10.5f, 2);
             turned->SetParam(PARAM_ROTATION, 0.7f);
             s.Bar(Vesk::Rect(50, 60, 120, 70), Vesk::Color(200, 30, 90, 128), 3);
             s.Bar(Vesk::Rect(-10, 127, 400, 2), Vesk::Color(250, 250, 0, 200), 4);
             s.Bar(Vesk::Rect(280, 100, 30, 139), Vesk::Color(0, 90, 250, 90), 5);
         }},
        {"text over pictures, and pictures over it", true, 2,
         [](BandedDrawTest& s)
         {
             ObjBase* turned = s.Place(s.PatternStrip(90, 90), 70, 40.3f, 1);
             turned->SetParam(PARAM_ROTATION, 0.5f);
             s.Bar(Vesk::Rect(0, 60, 320, 8), Vesk::Color(20, 20, 20, 160), 2);
             s.Text("Band edges", 40, 64.5f, 3, 2);
             ObjBase* over = s.Place(s.PatternStrip(40, 100), 90, 30.7f, 4);
             over->SetParam(PARAM_SCALE_Y, 1.6f);
         }},
        {"text without a caret, a drawing of its own all the same", true, 1,
         [](BandedDrawTest& s)
         {
             s.Bar(Vesk::Rect(0, 120, 320, 12), Vesk::Color(20, 20, 20, 160), 1);
             ObjString* text = s.Text("In bands", 100, 126.5f, 2, -1);
             text->SetParam(PARAM_SCALE_Y, 1.5f);
             text->SetParam(PARAM_ROTATION, 0.1f);
         }},
        {"hidden (unlisted), faded out and off-frame objects", false, 4,
         [](BandedDrawTest& s)
         {
             s.Place(s.PatternStrip(30, 30), 10, 10, 1)->SetHidden(true);
             s.Place(s.PatternStrip(30, 30), 50, 60, 2)->SetParam(PARAM_ALPHA, 0);
             s.Place(s.PatternStrip(30, 30), 500, 60, 3);
             s.Place(s.PatternStrip(30, 30), 40, -100, 4);
             s.Place(s.PatternStrip(300, 220), 9.5f, 9.5f, 5)->SetParam(PARAM_ALPHA, 0.5f);
         }},
    };
}
} // namespace

TEST_P(BandedDrawTest, BandsDrawTheBytesOfTheWholeDrawing)
{
    for (const Scene& scene : AllScenes())
    {
        SCOPED_TRACE(scene.mName);
        delete gSceneRoot;
        InitScene(mApp);
        scene.mBuild(*this);
        std::vector<uint8_t> whole, banded;
        for (int rows : {1, 7, 32, 64})
        {
            SCOPED_TRACE(rows);
            int cut = DrawBoth(scene.mLayer, rows, whole, banded);
            ASSERT_FALSE(whole.empty());
            ASSERT_EQ(whole.size(), banded.size());
            EXPECT_EQ(cut, scene.mBandedObjects);
            size_t first = 0;
            while (first < whole.size() && whole[first] == banded[first])
                ++first;
            size_t row = whole.size() / kHeight;
            EXPECT_EQ(first, whole.size())
                << "first difference at row " << first / row << ", byte " << first % row;
        }
        if (GetParam() == 32)
        {
            std::vector<uint32_t> pixels(whole.size() / 4);
            memcpy(pixels.data(), banded.data(), whole.size());
            for (uint32_t& pixel : pixels)
                pixel |= 0xFF000000u;
            std::string name = scene.mName;
            for (char& c : name)
                c = std::isalnum((unsigned char)c) ? c : '_';
            WritePicture(std::string(QUOBBLE_BINARY_DIR) + "/look/banded-" + name, kWidth, kHeight, pixels);
        }
    }
}

// Bands cost every picture reaching them a set-up: left to itself the frame
// is drawn in them only where its pictures cover it twice over.
TEST_P(BandedDrawTest, OnlyPicturesCoveringTheFrameTwiceOverAreDrawnInBands)
{
    ObjBase* fog[3];
    for (int i = 0; i < 3; ++i)
    {
        fog[i] = Place(PatternStrip(160, 120), 80 + 0.5f * (float)i, 60.3f, 1 + (float)i);
        fog[i]->SetParam(PARAM_SCALE_X, 2);
        fog[i]->SetParam(PARAM_SCALE_Y, 2);
        fog[i]->SetParam(PARAM_ALPHA, 0.6f);
    }
    std::vector<uint8_t> whole, banded;
    EXPECT_EQ(DrawBoth(true, 0, whole, banded), 3);
    EXPECT_EQ(whole, banded);
    fog[1]->SetHidden(true);
    fog[2]->SetHidden(true);
    EXPECT_EQ(DrawBoth(true, 0, whole, banded), 0);
    EXPECT_EQ(whole, banded);
}

// Like the main menu: a backdrop kept in the layer, large rays turning and
// fog drifting over it, so each frame is drawn whole, and in bands; through
// the layer cache each equals the scene drawn straight.
TEST_P(BandedDrawTest, FramesThroughTheLayerCacheEqualTheSceneDrawnStraightWhileRaysTurn)
{
    Place(PatternStrip(kWidth, kHeight), 0, 0, 0)->SetParam(PARAM_ALPHA, 1);
    ObjBase* rays[3];
    for (int i = 0; i < 3; ++i)
    {
        rays[i] = Place(PatternStrip(200, 200), 60 + 0.3f * (float)i, 20.6f, 1 + (float)i);
        rays[i]->SetParam(PARAM_SCALE_X, 1.4f);
        rays[i]->SetParam(PARAM_SCALE_Y, 1.4f);
    }
    ObjBase* fog = Place(PatternStrip(161, 40), 0, 150.5f, 4);
    fog->SetParam(PARAM_SCALE_X, 2.1f);
    LayerCache cache;
    for (int frame = 1; frame <= 12; ++frame)
    {
        for (int i = 0; i < 3; ++i)
            rays[i]->SetParam(PARAM_ROTATION, 0.05f * (float)(frame * (i + 1)));
        fog->SetParam(PARAM_X, fog->mParams[PARAM_X] + 0.37f);
        std::vector<ObjDrawState> states = NextFrame();
        Scribble();
        Vesk::Graphics g(mDisplay->GetFrameImage());
        cache.Draw(&g, states, kWidth, kHeight);
        std::vector<uint8_t> cached = FrameBytes();
        EXPECT_EQ(cached, DrawnWhole(false)) << "frame " << frame;
        SceneDrawDone();
    }
    // The pictures go while the application still knows the display.
    cache.Reset();
}

INSTANTIATE_TEST_SUITE_P(Depths, BandedDrawTest, ::testing::Values(32, 16),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return std::to_string(info.param) + "Bits"; });
