// The routine table and the per-pixel arithmetic of every routine family,
// pinned by worked values: each case draws one pixel through
// DispatchTriangle, so the slot choice is checked along the way.

#include <gtest/gtest.h>

#include <set>

#include "RasterTestSupport.h"
#include "framework/raster/TriVertex.h"
#include "framework/raster/PixelOps.h"
#include "framework/raster/TriangleRoutines.h"

namespace
{

using namespace Vesk;
using namespace RasterTest;

enum
{
    T = TRI_FLAG_T,
    A = TRI_FLAG_A,
    V = TRI_FLAG_V,
    C = TRI_FLAG_C,
    L = TRI_FLAG_L
};

const int A8 = PIXFMT_A8R8G8B8;
const int X8 = PIXFMT_X8R8G8B8;
const int R565 = PIXFMT_R5G6B5;
const int X555 = PIXFMT_X1R5G5B5;

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
uint32_t Fields565(uint32_t r, uint32_t g, uint32_t b)
{
    return (r << 11) | (g << 5) | b;
}
uint32_t Fields555(uint32_t r, uint32_t g, uint32_t b)
{
    return (r << 10) | (g << 5) | b;
}

class RoutineTable : public ::testing::Test
{
protected:
    void SetUp() override { InitTriangleRoutineTable(); }
};

TEST_F(RoutineTable, EverySlotFilledWithSeventyOneDistinctRoutines)
{
    std::set<TriangleRoutine> aDistinct;
    for (TriangleRoutine r : gTriangleRoutines)
    {
        ASSERT_NE(r, nullptr);
        aDistinct.insert(r);
    }
    EXPECT_EQ(aDistinct.size(), 71u);
    InitTriangleRoutineTable(); // again: the same values
    EXPECT_EQ(gTriangleRoutines[0x5E], &DrawTri_R5G6B5_TAVC);
}

TEST_F(RoutineTable, SlotsOfThePinnedCombinations)
{
    struct Case
    {
        int slot;
        TriangleRoutine routine;
    } aCases[] = {
        {0x00, DrawTri_None},          {0x03, DrawTri_None},          {0x0B, DrawTri_None},
        {0x04, DrawTri_A8R8G8B8_V},    {0x0D, DrawTri_A8R8G8B8_V},    {0x0F, DrawTri_A8R8G8B8_VC},
        {0x10, DrawTri_32_T},          {0x30, DrawTri_32_T},          {0x11, DrawTri_32_TL},
        {0x31, DrawTri_32_TL},         {0x50, DrawTri_R5G6B5_T},      {0x71, DrawTri_X1R5G5B5_TL},
        {0x13, DrawTri_A8R8G8B8_TCL},  {0x35, DrawTri_X8R8G8B8_TVL},  {0x57, DrawTri_R5G6B5_TVCL},
        {0x19, DrawTri_A8R8G8B8_TAL},  {0x3A, DrawTri_X8R8G8B8_TAC},  {0x5E, DrawTri_R5G6B5_TAVC},
        {0x7D, DrawTri_X1R5G5B5_TAVL}, {0x7F, DrawTri_X1R5G5B5_TAVCL}, {0x66, DrawTri_X1R5G5B5_VC},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(gTriangleRoutines[c.slot], c.routine) << std::hex << c.slot;
}

TEST_F(RoutineTable, FormatSelectsBlock)
{
    struct Case
    {
        int format;
        int slot;
    } aCases[] = {{0x8888, 0x10}, {0, 0x10}, {0x1234, 0x10}, {0x888, 0x30}, {0x565, 0x50}, {0x555, 0x70}};
    for (const Case& c : aCases)
        EXPECT_EQ(TriangleRoutineSlot(true, false, false, false, c.format, false), c.slot) << c.format;
    EXPECT_EQ(TriangleRoutineSlot(true, true, true, true, R565, false), 0x5E);
}

TEST(RoutineDispatch, BeforeTheTableIsFilledDrawsNothing)
{
    TriangleRoutine aSaved[128];
    std::copy(std::begin(gTriangleRoutines), std::end(gTriangleRoutines), aSaved);
    std::fill(std::begin(gTriangleRoutines), std::end(gTriangleRoutines), nullptr);
    uint32_t aTexel = 0xFF123456;
    TriTexture aTexture{&aTexel, 1, 1};
    TriColour aTint = Tint(0xFFFFFFFF);
    TriSpanVertex aTri[3] = {SpanVertex(0, 0), SpanVertex(2, 0), SpanVertex(0, 2)};
    uint32_t aDest[4] = {};
    DispatchTriangle(true, false, false, false, aTri, aDest, 8, &aTexture, &aTint, A8, false);
    std::copy(std::begin(aSaved), std::end(aSaved), gTriangleRoutines);
    EXPECT_EQ(aDest[0], 0u);
}

// One pixel at (0, 0) with constant interpolants: the texel (or, for the
// bilinear routines, the filtered value the texel is chosen to give), the
// vertex colour and the tint as ARGB words.
struct PixelCase
{
    const char* name;
    int flags;
    int format;
    uint32_t texel; // bilinear: the wanted filtered value
    uint32_t vertex;
    uint32_t tint;
    uint32_t dest;
    uint32_t expected;
};

uint32_t DrawOnePixel(const PixelCase& c)
{
    uint32_t aTexel = (c.flags & L) ? TexelForFilteredValue(c.texel) : c.texel;
    TriTexture aTexture{&aTexel, 1, 1};
    TriColour aTint = Tint(c.tint);
    TriSpanVertex aTri[3] = {SpanVertex(0, 0, c.vertex, 0x8000, 0x8000), SpanVertex(1, 0, c.vertex, 0x8000, 0x8000),
                             SpanVertex(0, 1, c.vertex, 0x8000, 0x8000)};
    bool aSixteen = c.format == R565 || c.format == X555;
    uint32_t aDest32[2] = {c.dest, 0xDEADBEEF};
    uint16_t aDest16[2] = {static_cast<uint16_t>(c.dest), 0xBEEF};
    void* aBits = aSixteen ? static_cast<void*>(aDest16) : static_cast<void*>(aDest32);
    DispatchTriangle(c.flags & T, c.flags & A, c.flags & V, c.flags & C, aTri, aBits, 64, &aTexture, &aTint,
                     c.format, c.flags & L);
    EXPECT_EQ(aSixteen ? aDest16[1] : aDest32[1], aSixteen ? 0xBEEFu : 0xDEADBEEFu) << c.name;
    return aSixteen ? aDest16[0] : aDest32[0];
}

void RunCases(const PixelCase* theCases, size_t theCount)
{
    InitTriangleRoutineTable();
    for (size_t i = 0; i < theCount; ++i)
    {
        uint32_t aGot = DrawOnePixel(theCases[i]);
        EXPECT_EQ(aGot, theCases[i].expected)
            << theCases[i].name << std::hex << ": got 0x" << aGot << ", want 0x" << theCases[i].expected;
    }
}

const uint32_t kWhite = 0xFFFFFFFF;

TEST(RoutinePixels, UntexturedVertexColours)
{
    const uint32_t c128 = Argb(128, 100, 50, 25);
    const PixelCase aCases[] = {
        {"A8 blend over pixel", V, A8, 0, c128, kWhite, 0xABC73AD3, 0xD58A3462},
        {"A8 blend over opaque black", V, A8, 0, c128, kWhite, 0xFF000000, 0xFF32190C},
        {"A8 blend over alpha 0", V, A8, 0, c128, kWhite, 0x00ABCDEF, 0x7F643218},
        {"X8 blend over white", V, X8, 0, c128, kWhite, 0x00FFFFFF, 0xFFB0978A},
        {"565 blend over 0", V, R565, 0, c128, kWhite, 0, 0x30C1},
        {"555 blend over 0", V, X555, 0, c128, kWhite, 0, 0x1861},
        {"565 opaque", V, R565, 0, Argb(255, 100, 50, 25), kWhite, 0, 0x6183},
        {"555 opaque", V, X555, 0, Argb(255, 100, 50, 25), kWhite, 0xFFFF, 0x30C3},
        {"A8 opaque", V, A8, 0, Argb(255, 100, 50, 25), kWhite, 0x12345678, 0xFF643219},
        {"white 128 over white A8", V, A8, 0, Argb(128, 255, 255, 255), kWhite, 0xFFFFFFFF, 0xFFFEFEFE},
        {"white 128 over white X8", V, X8, 0, Argb(128, 255, 255, 255), kWhite, 0xFFFFFFFF, 0xFFFDFDFD},
        {"white 128 over white 565", V, R565, 0, Argb(128, 255, 255, 255), kWhite, 0xFFFF, 0xEF9D},
        {"white 128 over white 555", V, X555, 0, Argb(128, 255, 255, 255), kWhite, 0xFFFF, 0x77BD},
        {"alpha 240 blends", V, A8, 0, Argb(240, 255, 255, 255), kWhite, 0xFF000000, 0xFFEFEFEF},
        {"alpha 8 skipped", V, A8, 0, Argb(8, 255, 255, 255), kWhite, 0x11223344, 0x11223344},
        {"A, L ignored untextured", V | A | L, A8, 0, Argb(8, 255, 255, 255), kWhite, 0x11223344, 0x11223344},
        {"VC tint alpha 128 gives a 127", V | C, X8, 0, Argb(255, 255, 255, 255), Argb(128, 255, 255, 255),
         0xFF000000, 0xFF7E7E7E},
        {"no vertex colours draws nothing", C, A8, 0, Argb(255, 255, 255, 255), Argb(128, 1, 2, 3), 0x55, 0x55},
    };
    RunCases(aCases, std::size(aCases));
}

TEST(RoutinePixels, VertexAlphaThresholdsAreOnTheFixedPointValue)
{
    InitTriangleRoutineTable();
    struct Case
    {
        int32_t alpha;
        uint32_t expected;
    } aCases[] = {
        {0xF08000, 0xFFFFFFFF}, // 240.5: opaque
        {0x080000, 0x11223344}, // 8.0: skipped
        {0x080001, 0xFF070707}, // just above 8: blended with a = 8 over black
    };
    for (const Case& c : aCases)
    {
        TriSpanVertex aTri[3] = {SpanVertex(0, 0, kWhite), SpanVertex(1, 0, kWhite), SpanVertex(0, 1, kWhite)};
        for (TriSpanVertex& v : aTri)
            v.alpha = c.alpha;
        uint32_t aDest = c.expected == 0x11223344 ? 0x11223344 : 0xFF000000;
        DispatchTriangle(false, false, true, false, aTri, &aDest, 4, nullptr, nullptr, A8, false);
        EXPECT_EQ(aDest, c.expected) << std::hex << c.alpha;
    }
}

TEST(RoutinePixels, OpaqueAndTextureAlpha)
{
    const uint32_t aTexel100 = Argb(100, 200, 100, 50);
    const PixelCase aCases[] = {
        {"32 T sets alpha", T, X8, 0x00123456, 0, kWhite, 0, 0xFF123456},
        {"565 T ignores alpha", T, R565, 0x00643219, 0, kWhite, 0, 0x6183},
        {"555 T", T, X555, 0xFF643219, 0, kWhite, 0xFFFF, 0x30C3},
        {"32 TL at a centre", T | L, A8, 0xFEFDFDFD, 0, kWhite, 0, 0xFFFDFDFD},
        {"565 TL packs the weighted colour", T | L, R565, 0xFEFDFDFD, 0, kWhite, 0, 0xFFFF},
        {"TA alpha 8 skipped", T | A, A8, Argb(8, 255, 255, 255), 0, kWhite, 0x12345678, 0x12345678},
        {"TA alpha 9 blended", T | A, X8, Argb(9, 255, 255, 255), 0, kWhite, 0xFF000000, 0xFF080808},
        {"TA alpha 239 blended", T | A, X8, Argb(239, 255, 255, 255), 0, kWhite, 0xFF000000, 0xFFEEEEEE},
        {"TA alpha 240 opaque", T | A, X8, Argb(240, 10, 20, 30), 0, kWhite, 0x00FFFFFF, 0xFF0A141E},
        {"TA alpha 255 own colour", T | A, A8, Argb(255, 10, 20, 30), 0, kWhite, 0, 0xFF0A141E},
        {"TA over alpha 0", T | A, A8, aTexel100, 0, kWhite, 0x00FFFFFF, 0x63C76330},
        {"TA over opaque black", T | A, A8, aTexel100, 0, kWhite, 0xFF000000, 0xFF4E2713},
        {"TA 565 white 128 over white", T | A, R565, Argb(128, 255, 255, 255), 0, kWhite, 0xFFFF,
         Fields565(29, 60, 29)},
        {"TA 555 white 128 over white", T | A, X555, Argb(128, 255, 255, 255), 0, kWhite, 0xFFFF,
         Fields555(29, 29, 29)},
        {"TA 565 black 9 over white", T | A, R565, Argb(9, 0, 0, 0), 0, kWhite, 0xFFFF, Fields565(29, 59, 29)},
        {"TA 555 clears bit 15", T | A, X555, Argb(128, 255, 255, 255), 0, kWhite, 0x8000, 0x3DEF},
        {"TAL alpha 8 skipped", T | A | L, A8, 0x08050505, 0, kWhite, 0x12345678, 0x12345678},
        {"TAL alpha 9 blended", T | A | L, X8, 0x09080808, 0, kWhite, 0xFF000000, 0xFF080808},
        {"TAL opaque weighted", T | A | L, X8, 0xFEFDFDFD, 0, kWhite, 0, 0xFFFDFDFD},
    };
    RunCases(aCases, std::size(aCases));
}

TEST(RoutinePixels, TintedTextures)
{
    const PixelCase aCases[] = {
        {"TC tint alpha 241 opaque", T | C, X8, Argb(0, 200, 100, 50), 0, Argb(241, 255, 255, 255), 0,
         0xFFC76331},
        {"TC tint alpha 240 blends a 239", T | C, X8, Argb(255, 255, 255, 255), 0, Argb(240, 255, 255, 255),
         0xFF000000, 0xFFEDEDED},
        {"TC near-white tint", T | C, A8, Argb(0, 255, 255, 255), 0, Argb(255, 255, 255, 254), 0, 0xFFFEFEFD},
        {"TC channel 0 stays 0", T | C, A8, Argb(0, 0, 255, 0), 0, Argb(255, 255, 255, 254), 0, 0xFF00FE00},
        {"TC tint alpha 0 over X8", T | C, X8, kWhite, 0, Argb(0, 255, 255, 255), 0x00FF8001, 0xFFFE7F00},
        {"TC tint alpha 1 over A8 alpha 1", T | C, A8, kWhite, 0, Argb(1, 255, 255, 255), 0x01FFFFFF, 0},
        {"TC a 0 over A8 alpha 255", T | C, A8, kWhite, 0, Argb(0, 255, 255, 255), 0xFF808080, 0xFE7F7F7F},
        {"TC a 0 over alpha 0 unchanged", T | C, A8, kWhite, 0, Argb(0, 255, 255, 255), 0x00123456,
         0x00123456},
        {"TC 555 bit 15 clear", T | C, X555, kWhite, 0, Argb(128, 255, 255, 255), 0x8000, 0x3DEF},
        {"TCL tint alpha 255 weights", T | C | L, X8, 0xFE808080, 0, Argb(255, 255, 255, 255), 0, 0xFF7E7E7E},
        {"TCL tint alpha 241 weights", T | C | L, X8, 0xFE808080, 0, Argb(241, 255, 255, 255), 0, 0xFF777777},
        {"TCL alpha 10 over alpha 0", T | C | L, A8, Argb(254, 231, 0, 0), 0, Argb(10, 255, 255, 255), 0,
         0x08E30000},
        {"TAC texel alpha 8 left alone", T | A | C, X8, Argb(8, 255, 255, 255), 0, Argb(255, 1, 2, 3),
         0x12345678, 0x12345678},
        {"TAC texel alpha 9 blends a 8", T | A | C, X8, Argb(9, 255, 255, 255), 0, Argb(255, 255, 255, 255),
         0xFF000000, 0xFF070707},
        {"TAC 241 opaque", T | A | C, X8, Argb(241, 200, 100, 50), 0, Argb(255, 255, 255, 255), 0,
         0xFFC76331},
        {"TAC X8 worked", T | A | C, X8, Argb(192, 255, 128, 64), 0, Argb(200, 128, 255, 64),
         Argb(0, 16, 32, 48), Argb(255, 80, 87, 28)},
        {"TAC A8 worked", T | A | C, A8, Argb(192, 255, 128, 64), 0, Argb(200, 128, 255, 64),
         Argb(128, 16, 32, 48), Argb(202, 97, 101, 23)},
        {"TAC 565 worked", T | A | C, R565, Argb(192, 255, 128, 64), 0, Argb(200, 128, 255, 64), 0x1234,
         0x4B09},
        {"TAC 555 worked", T | A | C, X555, Argb(192, 255, 128, 64), 0, Argb(200, 128, 255, 64), 0x1234,
         0x29E9},
        {"TAC tint alpha 0 X8", T | A | C, X8, kWhite, 0, Argb(0, 255, 255, 255), Argb(0, 255, 128, 1),
         Argb(255, 254, 127, 0)},
        {"TAC tint alpha 0 565", T | A | C, R565, kWhite, 0, Argb(0, 255, 255, 255), 0xFFFF,
         Fields565(30, 61, 30)},
        {"TAC tint alpha 0 555", T | A | C, X555, kWhite, 0, Argb(0, 255, 255, 255), 0xFFFF,
         Fields555(30, 30, 30)},
        {"TAC tint alpha 0 A8 white", T | A | C, A8, kWhite, 0, Argb(0, 255, 255, 255), kWhite,
         Argb(254, 254, 254, 254)},
        {"TAC tint alpha 0 A8 alpha 64", T | A | C, A8, kWhite, 0, Argb(0, 255, 255, 255),
         Argb(128, 255, 128, 64), Argb(127, 254, 128, 64)},
        {"TACL X8 worked", T | A | C | L, X8, Argb(200, 96, 64, 32), 0, Argb(150, 255, 128, 64),
         Argb(0, 255, 255, 255), Argb(255, 192, 155, 141)},
        {"TACL A8 worked", T | A | C | L, A8, Argb(200, 96, 64, 32), 0, Argb(150, 255, 128, 64),
         Argb(255, 0, 0, 0), Argb(255, 55, 18, 4)},
    };
    RunCases(aCases, std::size(aCases));
}

TEST(RoutinePixels, VertexColouredTextures)
{
    const uint32_t aTexel = 0x00C08040;
    const uint32_t aVertex = Argb(128, 255, 128, 0);
    const uint32_t aFiltered = 0xFEC08040; // the same colour through the filter
    const PixelCase aCases[] = {
        {"TV X8", T | V, X8, aTexel, aVertex, kWhite, 0xFF204060, 0xFF6E3F30},
        {"TV A8", T | V, A8, aTexel, aVertex, kWhite, 0x80204060, 0xBF883E20},
        {"TV 565", T | V, R565, aTexel, aVertex, kWhite, 0x2108, 0x6964},
        {"TV 555", T | V, X555, aTexel, aVertex, kWhite, 0x1084, 0x34A2},
        {"TVL X8", T | V | L, X8, aFiltered, aVertex, kWhite, 0xFF204060, 0xFF6F4030},
        {"TVL A8", T | V | L, A8, aFiltered, aVertex, kWhite, 0x80204060, 0xBF894020},
        {"TVL 565", T | V | L, R565, aFiltered, aVertex, kWhite, 0x2108, 0x6984},
        {"TVL 555", T | V | L, X555, aFiltered, aVertex, kWhite, 0x1084, 0x34C2},
        {"TV va 241 opaque", T | V, X8, kWhite, Argb(241, 255, 255, 255), kWhite, 0, 0xFFFEFEFE},
        {"TV va 240 blends", T | V, X8, kWhite, Argb(240, 255, 255, 255), kWhite, 0xFF000000, 0xFFEDEDED},
        {"TV va 0 darkens X8", T | V, X8, kWhite, Argb(0, 255, 255, 255), kWhite, Argb(0, 255, 128, 1),
         Argb(255, 254, 127, 0)},
        {"TV va 0 A8 alpha - 1", T | V, A8, kWhite, Argb(0, 255, 255, 255), kWhite, Argb(128, 255, 128, 64),
         Argb(127, 254, 128, 64)},
        {"TVL white stays below white", T | V | L, X8, 0xFEFDFDFD, kWhite, kWhite, 0, 0xFFFBFBFB},
        {"TVC tint alpha 249 opaque", T | V | C, X8, kWhite, kWhite, Argb(249, 255, 255, 255), 0, 0xFFFCFCFC},
        {"TVC tint alpha 248 blends a 238", T | V | C, X8, kWhite, kWhite, Argb(248, 255, 255, 255), 0xFF000000,
         0xFFEAEAEA},
        {"TVC tint red 128", T | V | C, X8, kWhite, kWhite, Argb(255, 128, 255, 255), 0, 0xFF3EFCFC},
        {"TVC texel alpha ignored", T | V | C, X8, 0x00FFFFFF, kWhite, Argb(255, 128, 255, 255), 0, 0xFF3EFCFC},
        {"TVC a 0 565", T | V | C, R565, kWhite, kWhite, Argb(1, 255, 255, 255), 0xFFFF, Fields565(30, 61, 30)},
        {"TVC 555 bit 15 clear", T | V | C, X555, kWhite, kWhite, kWhite, 0x8000, Fields555(31, 31, 31)},
        {"TVCL opaque carries c2", T | V | C | L, X8, 0xFEFDFDFD, kWhite, kWhite, 0, 0xFFF7F7F7},
    };
    RunCases(aCases, std::size(aCases));
}

TEST(RoutinePixels, VertexColouredTexturesWithAlpha)
{
    const uint32_t aTexel = Argb(200, 255, 128, 64);
    const uint32_t aVertex = Argb(200, 128, 255, 64);
    const uint32_t aFiltered = Argb(180, 120, 90, 30);
    const uint32_t aVertexL = Argb(230, 255, 200, 100);
    const PixelCase aCases[] = {
        {"TAV X8", T | A | V, X8, aTexel, aVertex, kWhite, Argb(255, 16, 32, 48), Argb(255, 83, 89, 27)},
        {"TAV A8", T | A | V, A8, aTexel, aVertex, kWhite, Argb(128, 16, 32, 48), Argb(205, 99, 103, 22)},
        {"TAV 565", T | A | V, R565, aTexel, aVertex, kWhite, 0x1234, Fields565(9, 25, 8)},
        {"TAV 555", T | A | V, X555, aTexel, aVertex, kWhite, 0x1234, Fields555(10, 15, 8)},
        {"TAVL X8", T | A | V | L, X8, aFiltered, aVertexL, kWhite, Argb(255, 16, 32, 48), Argb(255, 111, 73, 26)},
        {"TAVL A8 over 0", T | A | V | L, A8, aFiltered, aVertexL, kWhite, Argb(0, 16, 32, 48),
         Argb(160, 168, 98, 14)},
        {"TAVL A8 over 255", T | A | V | L, A8, aFiltered, aVertexL, kWhite, Argb(255, 16, 32, 48),
         Argb(255, 111, 73, 26)},
        {"TAVL 565", T | A | V | L, R565, aFiltered, aVertexL, kWhite, 0x1234, Fields565(13, 20, 7)},
        {"TAVL 555", T | A | V | L, X555, aFiltered, aVertexL, kWhite, 0x1234, Fields555(14, 12, 7)},
        {"TAV texel alpha 8 left alone", T | A | V, X8, Argb(8, 255, 255, 255), kWhite, kWhite, 0x1234, 0x1234},
        {"TAV texel alpha 9 blends a 8", T | A | V, X8, Argb(9, 255, 255, 255), kWhite, kWhite, 0xFF000000,
         0xFF070707},
        {"TAV 241 opaque", T | A | V, X8, Argb(241, 255, 255, 255), kWhite, kWhite, 0, 0xFFFEFEFE},
        {"TAV 240 blends", T | A | V, X8, Argb(240, 255, 255, 255), kWhite, kWhite, 0xFF000000, 0xFFEDEDED},
        {"TAV va 0 X8", T | A | V, X8, kWhite, Argb(0, 255, 255, 255), kWhite, Argb(0, 255, 128, 1),
         Argb(255, 254, 127, 0)},
        {"TAV va 0 555", T | A | V, X555, kWhite, Argb(0, 255, 255, 255), kWhite, 0xFFFF, Fields555(30, 30, 30)},
        {"TAV va 0 A8", T | A | V, A8, kWhite, Argb(0, 255, 255, 255), kWhite, kWhite, Argb(254, 254, 254, 254)},
        {"TAV va 0 over alpha 0 unchanged", T | A | V, A8, kWhite, Argb(0, 255, 255, 255), kWhite, 0x00123456,
         0x00123456},
    };
    RunCases(aCases, std::size(aCases));
}

TEST(RoutinePixels, VertexColouredTintedTexturesWithAlpha)
{
    const uint32_t aVertex = Argb(255, 128, 255, 255);
    const uint32_t aTint = Argb(224, 255, 160, 96);
    const uint32_t aTexel = 0xC8FF8040;
    const uint32_t aFiltered = Argb(180, 120, 90, 30);
    const PixelCase aCases[] = {
        {"TAVC X8", T | A | V | C, X8, aTexel, aVertex, aTint, 0xFF102030, 0xFF502917},
        {"TAVC A8", T | A | V | C, A8, aTexel, aVertex, aTint, 0x80102030, 0xCB602C11},
        {"TAVC 565", T | A | V | C, R565, aTexel, aVertex, aTint, 0x1234, 0x49A7},
        {"TAVC 555", T | A | V | C, X555, aTexel, aVertex, aTint, 0x1234, 0x2927},
        {"TAVCL X8", T | A | V | C | L, X8, aFiltered, aVertex, aTint, 0xFF102030, 0xFF332719},
        {"TAVCL A8 over 0", T | A | V | C | L, A8, aFiltered, aVertex, aTint, 0x00102030, 0x88522E05},
        {"TAVCL A8 over 255", T | A | V | C | L, A8, aFiltered, aVertex, aTint, 0xFF102030, 0xFF322718},
        {"TAVCL 565", T | A | V | C | L, R565, aFiltered, aVertex, aTint, 0x1234, 0x29A8},
        {"TAVCL 555", T | A | V | C | L, X555, aFiltered, aVertex, aTint, 0x1234, 0x1948},
        {"TAVC texel 9 blends a 8", T | A | V | C, X8, Argb(9, 255, 255, 255), kWhite, kWhite, 0xFF000000,
         0xFF070707},
        {"TAVC 243 opaque", T | A | V | C, X8, Argb(243, 255, 255, 255), kWhite, kWhite, 0, 0xFFFCFCFC},
        {"TAVC 242 blends", T | A | V | C, X8, Argb(242, 255, 255, 255), kWhite, kWhite, 0xFF000000, 0xFFEBEBEB},
        {"TAVC tint 249 opaque", T | A | V | C, X8, kWhite, kWhite, Argb(249, 255, 255, 255), 0, 0xFFFCFCFC},
        {"TAVC tint 128 quarter", T | A | V | C, X8, kWhite, kWhite, Argb(128, 255, 255, 255), 0xFF000000,
         0xFF3D3D3D},
    };
    RunCases(aCases, std::size(aCases));
}

} // namespace

namespace
{

// Interpolants that step just outside 0..255 next to a vertex of channel 0
// or 255 are held in range, so they neither turn opaque nor wrap to 255.
TEST(RoutinePixels, InterpolantsJustOutsideTheChannelRangeAreClamped)
{
    using namespace Vesk::RasterOps;
    struct Case
    {
        const char* name;
        int32_t alpha, red, green, blue;
        uint32_t dest, expected;
    } aCases[] = {
        {"red below 0, green above 255", 0xFF0000, -1, 0x1000005, 0x800000, 0xFF000000, 0xFF00FF80},
        {"alpha below 0 is skipped", -1, 0xFF0000, 0xFF0000, 0xFF0000, 0x11223344, 0x11223344},
        {"alpha above 255 is opaque", 0x1000100, 0x100000, 0x200000, 0x300000, 0, 0xFF102030},
    };
    for (const Case& c : aCases)
    {
        OpVertexColour<LayoutX8R8G8B8, NoPrepare> anOp(nullptr, nullptr);
        int32_t I[6] = {c.alpha, c.red, c.green, c.blue, 0, 0};
        uint32_t aPixel = c.dest;
        anOp.Apply(&aPixel, I);
        EXPECT_EQ(aPixel, c.expected) << c.name << std::hex << " got " << aPixel;
    }
    // A vertex-coloured texture: an alpha just below 0 blends with a = 0
    // instead of storing opaque.
    uint32_t aTexel = 0xFFFFFFFF;
    TriTexture aTexture{&aTexel, 1, 1};
    OpVertexTexture<LayoutX8R8G8B8, Nearest> anOp(&aTexture, nullptr);
    int32_t I[6] = {-1, 0xFF0000, 0xFF0000, 0xFF0000, 0x8000, 0x8000};
    uint32_t aPixel = 0xFF808080;
    anOp.Apply(&aPixel, I);
    EXPECT_EQ(aPixel, 0xFF7F7F7Fu);
}

} // namespace
