// Which path each drawing operation of a surface picture takes: a spy
// picture notes the surface routines and software changes it sees, a spy
// renderer notes the Direct3D calls, and an injected Blt failure that gets
// used up shows a blit. Also: one current copy of the picture through
// alternating surface and software draws.
#include "SurfaceFixture.h"

#include <functional>
#include <string>

#include "framework/display/D3DInterface.h"
#include "framework/raster/TriangleRoutines.h"
#include "framework/raster/TriVertex.h"
#include "framework/services/FloatMatrix3.h"

using namespace Vesk;

namespace
{
std::vector<std::string>* gLog = nullptr;

void Note(const std::string& theEvent)
{
    if (gLog != nullptr)
        gLog->push_back(theEvent);
}

class SpyImage : public DDImage
{
public:
    explicit SpyImage(DDInterface* theDisplay) : DDImage(theDisplay) {}

    void SurfaceFillRectangle(const Rect& r, const Color& c) override
    {
        Note("SurfaceFillRectangle");
        DDImage::SurfaceFillRectangle(r, c);
    }
    void SurfaceFillRectangleAdditive(const Rect& r, const Color& c) override
    {
        Note("SurfaceFillRectangleAdditive");
        DDImage::SurfaceFillRectangleAdditive(r, c);
    }
    void SurfaceDrawImage(Image* i, int x, int y, const Rect& s, const Color& c) override
    {
        Note("SurfaceDrawImage");
        DDImage::SurfaceDrawImage(i, x, y, s, c);
    }
    void SurfaceDrawImageAdditive(Image* i, int x, int y, const Rect& s, const Color& c) override
    {
        Note("SurfaceDrawImageAdditive");
        DDImage::SurfaceDrawImageAdditive(i, x, y, s, c);
    }
    void SurfaceDrawImageMirrored(Image* i, int x, int y, const Rect& s, const Color& c) override
    {
        Note("SurfaceDrawImageMirrored");
        DDImage::SurfaceDrawImageMirrored(i, x, y, s, c);
    }
    void SurfaceDrawImageMirroredAdditive(Image* i, int x, int y, const Rect& s, const Color& c) override
    {
        Note("SurfaceDrawImageMirroredAdditive");
        DDImage::SurfaceDrawImageMirroredAdditive(i, x, y, s, c);
    }
    void SurfaceDrawLine(double a, double b, double c, double d, const Color& k) override
    {
        Note("SurfaceDrawLine");
        DDImage::SurfaceDrawLine(a, b, c, d, k);
    }
    void SurfaceDrawLineAdditive(double a, double b, double c, double d, const Color& k) override
    {
        Note("SurfaceDrawLineAdditive");
        DDImage::SurfaceDrawLineAdditive(a, b, c, d, k);
    }
    void SurfaceDrawSmoothLine(double a, double b, double c, double d, const Color& k) override
    {
        Note("SurfaceDrawSmoothLine");
        DDImage::SurfaceDrawSmoothLine(a, b, c, d, k);
    }
    void SurfaceDrawSmoothLineAdditive(double a, double b, double c, double d, const Color& k) override
    {
        Note("SurfaceDrawSmoothLineAdditive");
        DDImage::SurfaceDrawSmoothLineAdditive(a, b, c, d, k);
    }
    void MarkBitsChanged() override
    {
        Note("software");
        DDImage::MarkBitsChanged();
    }
};

class SpyRenderer : public D3DInterface
{
public:
    void DrawImage(MemoryImage*, float, float, const Rect&, const Color&, int, bool linear) override
    {
        Note(linear ? "d3d:DrawImage linear" : "d3d:DrawImage");
    }
    void DrawImageMirrored(MemoryImage*, float, float, const Rect&, const Color&, int) override
    {
        Note("d3d:DrawImageMirrored");
    }
    void DrawImageClipped(MemoryImage*, float, float, const Rect&, const Rect&, const Color&, int) override
    {
        Note("d3d:DrawImageClipped");
    }
    void DrawImageStretched(const Rect&, const Rect&, MemoryImage*, const Rect&, const Color&, int, bool,
                            bool mirrored) override
    {
        Note(mirrored ? "d3d:DrawImageStretched mirrored" : "d3d:DrawImageStretched");
    }
    void DrawImageRotated(MemoryImage*, float, float, const Rect&, const Color&, int, float, float, const Rect&,
                          double) override
    {
        Note("d3d:DrawImageRotated");
    }
    void DrawImageTransformed(MemoryImage*, const Rect*, const Color&, int, const Rect&, const FloatMatrix3&, bool,
                              float, float, bool centered) override
    {
        Note(centered ? "d3d:DrawImageTransformed centred" : "d3d:DrawImageTransformed");
    }
    void DrawLine(const Color&, int, double, double, double, double) override { Note("d3d:DrawLine"); }
    void FillRectangle(const Rect&, const Color&, int) override { Note("d3d:FillRectangle"); }
    void FillPolygon(const int*, int, const Rect*, const Color&, int, int, int) override
    {
        Note("d3d:FillPolygon");
    }
    void DrawTexturedTriangles(const TriVertex*, int, const Color&, int, MemoryImage*, float, float, bool) override
    {
        Note("d3d:DrawTexturedTriangles");
    }
};

enum Condition
{
    OPAQUE,   // a plain opaque picture
    KEYED,    // transparent, keyed by its top-left pixel
    ALPHA,    // partly transparent: never gets a surface
    MODE3D,   // an opaque picture while the display draws in 3D
    CURSOR,   // a cursor save area while the display draws in 3D
    SCREEN3D, // the display's frame picture in 3D
    CONDITIONS
};

struct Sources
{
    DDImage* mSurfaceSource; // opaque, with a surface
    MemoryImage* mAlphaSource;
};

using Operation = std::function<void(Image& theDest, const Sources& theSources)>;

struct Row
{
    const char* mName;
    Operation mOperation;
    const char* mPaths[CONDITIONS];
};

const Color kTint(200, 100, 50);
const Rect kClip(0, 0, 8, 8);

const TriVertex kTriangle[3] = {{1, 1, 0, 0, 0}, {6, 1, 1, 0, 0}, {1, 6, 0, 1, 0}};

const Row kRows[] = {
    {"FillRectangle",
     [](Image& d, const Sources&) { d.FillRectangle(Rect(1, 1, 3, 3), gWhiteColor, DRAW_MODE_NORMAL); },
     {"SurfaceFillRectangle", "SurfaceFillRectangle", "software", "software", "software", "d3d:FillRectangle"}},
    {"FillRectangleAdditive",
     [](Image& d, const Sources&) { d.FillRectangle(Rect(1, 1, 3, 3), gWhiteColor, DRAW_MODE_ADDITIVE); },
     {"SurfaceFillRectangleAdditive", "SurfaceFillRectangleAdditive", "software", "software", "software",
      "d3d:FillRectangle"}},
    {"DiagonalLine", [](Image& d, const Sources&) { d.DrawLine(1, 1, 5, 3, gWhiteColor, DRAW_MODE_NORMAL); },
     {"SurfaceDrawLine", "software", "software", "software", "software", "d3d:DrawLine"}},
    {"DiagonalLineAdditive",
     [](Image& d, const Sources&) { d.DrawLine(1, 1, 5, 3, gWhiteColor, DRAW_MODE_ADDITIVE); },
     {"SurfaceDrawLineAdditive", "software", "software", "software", "software", "d3d:DrawLine"}},
    // a flat line is a one-pixel fill, routed as a fill
    {"FlatLine", [](Image& d, const Sources&) { d.DrawLine(5.9, 3.7, 2.2, 3.7, gWhiteColor, DRAW_MODE_NORMAL); },
     {"SurfaceFillRectangle", "SurfaceFillRectangle", "software", "software", "software", "d3d:DrawLine"}},
    {"SmoothLine", [](Image& d, const Sources&) { d.DrawSmoothLine(1, 1, 5, 3, gWhiteColor, DRAW_MODE_NORMAL); },
     {"SurfaceDrawSmoothLine", "software", "software", "software", "software", "d3d:DrawLine"}},
    {"SmoothLineAdditive",
     [](Image& d, const Sources&) { d.DrawSmoothLine(1, 1, 5, 3, gWhiteColor, DRAW_MODE_ADDITIVE); },
     {"SurfaceDrawSmoothLineAdditive", "software", "software", "software", "software", "d3d:DrawLine"}},
    {"ImageAt",
     [](Image& d, const Sources& s) {
         d.DrawImageAt(s.mSurfaceSource, 1, 1, Rect(0, 0, 4, 4), gWhiteColor, DRAW_MODE_NORMAL);
     },
     {"SurfaceDrawImage blit", "SurfaceDrawImage blit", "software", "software", "SurfaceDrawImage blit", "blit"}},
    {"ImageAtTinted",
     [](Image& d, const Sources& s) {
         d.DrawImageAt(s.mSurfaceSource, 1, 1, Rect(0, 0, 4, 4), kTint, DRAW_MODE_NORMAL);
     },
     {"SurfaceDrawImage", "SurfaceDrawImage", "software", "software", "SurfaceDrawImage", "d3d:DrawImage"}},
    {"ImageAtPartlyTransparent",
     [](Image& d, const Sources& s) {
         d.DrawImageAt(s.mAlphaSource, 1, 1, Rect(0, 0, 4, 4), gWhiteColor, DRAW_MODE_NORMAL);
     },
     {"SurfaceDrawImage", "SurfaceDrawImage", "software", "software", "SurfaceDrawImage", "d3d:DrawImage"}},
    {"ImageAtAdditive",
     [](Image& d, const Sources& s) {
         d.DrawImageAt(s.mSurfaceSource, 1, 1, Rect(0, 0, 4, 4), gWhiteColor, DRAW_MODE_ADDITIVE);
     },
     {"SurfaceDrawImageAdditive", "SurfaceDrawImageAdditive", "software", "software", "SurfaceDrawImageAdditive",
      "d3d:DrawImage"}},
    {"ImageAtSubpixel",
     [](Image& d, const Sources& s) {
         d.DrawImageAtSubpixel(s.mAlphaSource, 1.5f, 1.5f, Rect(0, 0, 4, 4), kClip, gWhiteColor, DRAW_MODE_NORMAL);
     },
     {"surface", "surface", "software", "software", "software", "d3d:DrawImage linear"}},
    {"ImageAtSubpixelHalfClipped",
     [](Image& d, const Sources& s) {
         d.DrawImageAtSubpixel(s.mAlphaSource, 6.5f, 1.5f, Rect(0, 0, 4, 4), kClip, gWhiteColor, DRAW_MODE_NORMAL);
     },
     {"surface", "surface", "software", "software", "software", "d3d:DrawImageClipped"}},
    {"ImageAtSubpixelOutside",
     [](Image& d, const Sources& s) {
         d.DrawImageAtSubpixel(s.mAlphaSource, 20.0f, 1.5f, Rect(0, 0, 4, 4), kClip, gWhiteColor,
                               DRAW_MODE_NORMAL);
     },
     {"nothing", "nothing", "nothing", "nothing", "nothing", "nothing"}},
    {"Rotated",
     [](Image& d, const Sources& s) {
         d.DrawImageRotated(s.mAlphaSource, 2, 2, Rect(0, 0, 4, 4), kClip, gWhiteColor, DRAW_MODE_NORMAL, 0.5, 2, 2);
     },
     {"surface", "surface", "software", "software", "software", "d3d:DrawImageRotated"}},
    // a quick stretch tests no condition on the picture
    {"QuickStretch",
     [](Image& d, const Sources& s) {
         d.DrawImageStretched(s.mSurfaceSource, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), kClip, gWhiteColor,
                              DRAW_MODE_NORMAL, true);
     },
     {"blit", "blit", "software", "blit", "blit", "d3d:DrawImageStretched"}},
    {"QuickStretchTinted",
     [](Image& d, const Sources& s) {
         d.DrawImageStretched(s.mSurfaceSource, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), kClip, kTint,
                              DRAW_MODE_NORMAL, true);
     },
     {"surface", "surface", "software", "surface", "surface", "d3d:DrawImageStretched"}},
    // the smooth stretch lands through this picture's own DrawImageAt
    {"SmoothStretch",
     [](Image& d, const Sources& s) {
         d.DrawImageStretched(s.mSurfaceSource, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), kClip, kTint,
                              DRAW_MODE_NORMAL, false);
     },
     {"SurfaceDrawImage", "software", "software", "software", "software", "d3d:DrawImageStretched"}},
    {"Mirrored",
     [](Image& d, const Sources& s) {
         d.DrawImageMirrored(s.mAlphaSource, 1, 1, Rect(0, 0, 4, 4), gWhiteColor, DRAW_MODE_NORMAL);
     },
     {"SurfaceDrawImageMirrored", "SurfaceDrawImageMirrored", "nothing", "SurfaceDrawImageMirrored",
      "SurfaceDrawImageMirrored", "d3d:DrawImageMirrored"}},
    {"MirroredAdditive",
     [](Image& d, const Sources& s) {
         d.DrawImageMirrored(s.mAlphaSource, 1, 1, Rect(0, 0, 4, 4), gWhiteColor, DRAW_MODE_ADDITIVE);
     },
     {"SurfaceDrawImageMirroredAdditive", "SurfaceDrawImageMirroredAdditive", "nothing",
      "SurfaceDrawImageMirroredAdditive", "SurfaceDrawImageMirroredAdditive", "d3d:DrawImageMirrored"}},
    {"StretchedMirrored",
     [](Image& d, const Sources& s) {
         d.DrawImageStretchedMirrored(s.mSurfaceSource, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), kClip, gWhiteColor,
                                      DRAW_MODE_NORMAL, false);
     },
     {"surface", "surface", "nothing", "surface", "surface", "d3d:DrawImageStretched mirrored"}},
    {"Transformed",
     [](Image& d, const Sources& s) {
         FloatMatrix3 m;
         m.SetIdentity();
         d.DrawImageTransformed(s.mAlphaSource, 4, 4, m, kClip, gWhiteColor, DRAW_MODE_NORMAL, Rect(0, 0, 4, 4),
                                true);
     },
     {"surface", "surface", "software", "surface", "surface", "d3d:DrawImageTransformed centred"}},
    {"Triangles",
     [](Image& d, const Sources& s) {
         d.DrawTexturedTriangles(s.mAlphaSource, kTriangle, 1, kClip, gWhiteColor, DRAW_MODE_NORMAL, 0, 0, false);
     },
     {"surface", "surface", "software", "surface", "surface", "d3d:DrawTexturedTriangles"}},
    {"Coverage",
     [](Image& d, const Sources&) {
         static const unsigned char kMask[4] = {255, 255, 255, 255};
         Span aSpan = {2, 1, 4};
         d.FillSpansWithCoverage(&aSpan, 1, gWhiteColor, DRAW_MODE_NORMAL, kMask, 1, 2, 4, 0);
     },
     {"surface", "surface", "software", "surface", "surface", "d3d:DrawImage"}},
    {"Polygon",
     [](Image& d, const Sources&) {
         static const int kPoints[6] = {1, 1, 6, 1, 1, 6};
         EXPECT_EQ(d.FillPolygon(kPoints, 3, kClip, gWhiteColor, DRAW_MODE_NORMAL, 0, 0, false),
                   DDImage::IsImageOn3DScreen(&d));
     },
     {"nothing", "nothing", "nothing", "nothing", "nothing", "d3d:FillPolygon"}},
};

class Routing : public SurfaceTest::SurfaceFixture
{
protected:
    std::unique_ptr<SpyImage> Spy(const std::vector<uint32_t>& thePixels)
    {
        auto anImage = std::make_unique<SpyImage>(mDisplay.get());
        anImage->SetPixels(thePixels.data(), 8, 8, true);
        return anImage;
    }

    // What the operation did to theDest, as the spies saw it.
    static std::string Paths(const std::vector<std::string>& theLog, bool blitted, const DDImage* theSpy)
    {
        std::string aPaths;
        for (const std::string& anEvent : theLog)
            aPaths += (aPaths.empty() ? "" : " ") + anEvent;
        if (blitted)
            aPaths += aPaths.empty() ? "blit" : " blit";
        if (aPaths.empty() && theSpy != nullptr && theSpy->mBits == nullptr && theSpy->mSurface != nullptr)
            aPaths = "surface";
        return aPaths.empty() ? "nothing" : aPaths;
    }
};
}

TEST_F(Routing, EachOperationTakesItsPath)
{
    InitTriangleRoutineTable();
    Ready(DDrawHost::DESKTOP_32);
    delete mDisplay->mD3DInterface;
    mDisplay->mD3DInterface = new SpyRenderer;
    auto aSurfaceSource = Picture(std::vector<uint32_t>(16, 0xFF336699), 4);
    ASSERT_TRUE(aSurfaceSource->BuildSurface());
    std::vector<uint32_t> anAlpha(16, 0xFF8040C0);
    anAlpha[5] = 0x80FFFFFF;
    MemoryImage anAlphaSource(nullptr);
    anAlphaSource.SetPixels(anAlpha.data(), 4, 4, true);
    Sources aSources = {aSurfaceSource.get(), &anAlphaSource};

    for (const Row& aRow : kRows)
        for (int c = 0; c < CONDITIONS; ++c)
        {
            SCOPED_TRACE(std::string(aRow.mName) + " in condition " + std::to_string(c));
            std::vector<uint32_t> aPixels(64, 0xFF202020);
            if (c == KEYED)
                aPixels[0] = 0x00000000;
            if (c == ALPHA)
                aPixels[9] = 0x80202020;
            auto aSpy = Spy(aPixels);
            aSpy->mKeyFromTopLeft = c == KEYED;
            DDImage* aSavedCursorArea = mDisplay->mOldCursorAreaImage;
            if (c == CURSOR)
                mDisplay->mOldCursorAreaImage = aSpy.get();
            mDisplay->mIs3D = c == MODE3D || c == CURSOR || c == SCREEN3D;
            Image& aDest = c == SCREEN3D ? static_cast<Image&>(*mDisplay->GetFrameImage()) : *aSpy;

            std::vector<std::string> aLog;
            gLog = &aLog;
            DDrawHost::FailCall("Blt", DDERR_GENERIC);
            aRow.mOperation(aDest, aSources);
            bool aBlitted = DDrawHost::InjectedFailure("Blt") == DD_OK;
            gLog = nullptr;

            mDisplay->mIs3D = false;
            mDisplay->mOldCursorAreaImage = aSavedCursorArea;
            EXPECT_EQ(Paths(aLog, aBlitted, c == SCREEN3D ? nullptr : aSpy.get()), aRow.mPaths[c]);
        }
}

TEST_F(Routing, FlatLineFillsItsTruncatedRectangle)
{
    Ready(DDrawHost::DESKTOP_16_565);
    auto aDest = SurfacePicture(8, 6, 0);
    aDest->DrawLine(5.9, 3.7, 2.2, 3.7, Color(255, 255, 255), DRAW_MODE_NORMAL);
    aDest->DrawLine(1.0, 4.9, 1.0, 0.2, Color(255, 255, 255), DRAW_MODE_NORMAL);
    std::vector<uint32_t> aValues = SurfaceValues(*aDest);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
        {
            bool anInside = (y == 3 && x >= 2 && x <= 5) || (x == 1 && y <= 4);
            EXPECT_EQ(aValues[static_cast<size_t>(y) * 8 + x], anInside ? 0xFFFFu : 0u) << x << ", " << y;
        }
}

TEST_F(Routing, OneCurrentCopyThroughAlternatingDraws)
{
    Ready(DDrawHost::DESKTOP_32);
    auto aPicture = Picture(std::vector<uint32_t>(4, 0xFF000000), 4);
    auto aBlue = Picture({0xFF0000FF}, 1);
    // a software draw runs while the display is in 3D mode
    auto Software = [&](int theX, const Color& theColor) {
        mDisplay->mIs3D = true;
        aPicture->FillRectangle(Rect(theX, 0, 1, 1), theColor, DRAW_MODE_NORMAL);
        mDisplay->mIs3D = false;
    };
    struct Step
    {
        std::function<void()> mDraw;
        bool mInSurface;
        std::vector<uint32_t> mPixels;
    };
    const Step kSteps[] = {
        {[&] { aPicture->FillRectangle(Rect(0, 0, 4, 1), Color(255, 255, 255), DRAW_MODE_NORMAL); },
         true,
         {0xFFFEFEFE, 0xFFFEFEFE, 0xFFFEFEFE, 0xFFFEFEFE}},
        {[&] { Software(1, Color(255, 0, 0)); }, false, {0xFFFEFEFE, 0xFFFF0000, 0xFFFEFEFE, 0xFFFEFEFE}},
        {[&] { aPicture->DrawImageMirrored(aBlue.get(), 3, 0, Rect(0, 0, 1, 1), gWhiteColor, DRAW_MODE_NORMAL); },
         true,
         {0xFFFEFEFE, 0xFFFF0000, 0xFFFEFEFE, 0xFF0000FF}},
        {[&] { Software(2, Color(0, 255, 0)); }, false, {0xFFFEFEFE, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
        {[&] { aPicture->DrawLine(0, 0, 0.5, 0.9, Color(0, 0, 0), DRAW_MODE_NORMAL); },
         true,
         {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
    };
    for (size_t i = 0; i < std::size(kSteps); ++i)
    {
        SCOPED_TRACE(i);
        kSteps[i].mDraw();
        if (kSteps[i].mInSurface)
        {
            EXPECT_NE(aPicture->mSurface, nullptr);
            EXPECT_EQ(aPicture->mBits, nullptr);
        }
        else
        {
            EXPECT_EQ(aPicture->mSurface, nullptr);
            EXPECT_NE(aPicture->mBits, nullptr);
        }
        EXPECT_EQ(aPicture->mNativeAlphaData, nullptr);
        uint32_t* aPixels = aPicture->GetPixels();
        ASSERT_NE(aPixels, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(aPixels, aPixels + 4), kSteps[i].mPixels);
        // the read-back copy is dropped again by the next surface draw
    }
}

TEST_F(Routing, SoftwareDrawOnTheLentFrameSurfaceReachesLaterSurfaceDraws)
{
    Ready(DDrawHost::DESKTOP_32);
    DDImage* aFrame = mDisplay->GetFrameImage();
    aFrame->FillRectangle(Rect(0, 0, 4, 1), Color(0, 0, 255), DRAW_MODE_NORMAL);
    // cleared in software (the frame picture keeps its lent surface), then
    // drawn into through its surface: the clear must not be lost
    aFrame->ClearRectangle(Rect(0, 0, 1, 1));
    aFrame->mHasTrans = false;
    aFrame->FillRectangle(Rect(2, 0, 1, 1), Color(255, 0, 0), DRAW_MODE_NORMAL);
    uint32_t* aPixels = aFrame->GetPixels();
    ASSERT_NE(aPixels, nullptr);
    EXPECT_EQ(aPixels[0], 0xFF000000u);
    EXPECT_EQ(aPixels[1], 0xFF0000FEu);
    EXPECT_EQ(aPixels[2], 0xFFFE0000u);
}

TEST_F(Routing, SoftwarePathWithAnUnreadableSurfaceDrawsNothing)
{
    Ready(DDrawHost::DESKTOP_32);
    auto aPicture = SurfacePicture(4, 1, 0x00123456);
    aPicture->mNoLock = true;
    aPicture->mHasTrans = true; // routes the fill to the software path
    aPicture->FillRectangle(Rect(0, 0, 4, 1), Color(255, 255, 255), DRAW_MODE_NORMAL);
    aPicture->ClearRectangle(Rect(0, 0, 4, 1));
    aPicture->mNoLock = false;
    EXPECT_EQ(SurfaceValues(*aPicture), std::vector<uint32_t>(4, 0x00123456));
}

TEST_F(Routing, DrawsUnderTheCallersLockKeepIt)
{
    Ready(DDrawHost::DESKTOP_32);
    auto aDest = Picture(std::vector<uint32_t>(16, 0xFF000000), 4);
    auto aGreen = Picture(std::vector<uint32_t>(4, 0xFF00FF00), 2);
    ASSERT_TRUE(aGreen->BuildSurface());
    ASSERT_TRUE(aDest->AcquireSurfaceLock());
    // a copy and a quick stretch are blits: the lock is given up for them
    // and taken again, so the caller's pixel pointer stays valid
    aDest->DrawImageAt(aGreen.get(), 0, 0, Rect(0, 0, 2, 2), gWhiteColor, DRAW_MODE_NORMAL);
    aDest->DrawImageStretched(aGreen.get(), Rect(2, 2, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 4, 4), gWhiteColor,
                              DRAW_MODE_NORMAL, true);
    aDest->FillRectangle(Rect(3, 0, 1, 1), Color(255, 0, 0), DRAW_MODE_NORMAL);
    ASSERT_EQ(aDest->mLockCount, 1);
    const DDSURFACEDESC& aDesc = aDest->mSurfaceDesc;
    auto At = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(aDesc.lpSurface) +
                                                 y * aDesc.lPitch)[x];
    };
    EXPECT_EQ(At(0, 0), 0x0000FF00u);
    EXPECT_EQ(At(1, 1), 0x0000FF00u);
    EXPECT_EQ(At(3, 3), 0x0000FF00u);
    EXPECT_EQ(At(3, 0), 0x00FE0000u);
    EXPECT_EQ(At(2, 0), 0x00000000u);
    // the surface is still locked for real: DirectDraw refuses a blit
    EXPECT_EQ(aDest->mSurface->Blt(nullptr, aGreen->mSurface, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    aDest->ReleaseSurfaceLock();
    EXPECT_EQ(aDest->mLockCount, 0);
}
