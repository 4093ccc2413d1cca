// The pixel operations of the routine families, one policy per family,
// each over a destination layout and a texel sampler. WalkTriangle<Op>
// inlines Op::Apply into its span loop, so no flag is tested per pixel.
#pragma once

#include <cstdint>

#include "framework/raster/AlphaSpanKernels.h"
#include "framework/raster/PixelStages.h"
#include "framework/raster/RowSpanKernels.h"
#include "framework/raster/SpanKernels.h"
#include "framework/raster/TriangleTypes.h"
#include "framework/raster/TriangleWalk.h"

namespace Vesk
{
namespace RasterOps
{

using namespace RasterStage;
using namespace RasterWalk;

// ---- destination layouts: how a colour is stored opaque or blended ----

struct LayoutA8R8G8B8
{
    typedef uint32_t Pixel;
    static Pixel Opaque(uint32_t c) { return c | 0xFF000000u; }
    static Pixel Blend(uint32_t P, uint32_t a, Pixel D) { return BlendA8R8G8B8(P, a, D); }
};

struct LayoutX8R8G8B8
{
    typedef uint32_t Pixel;
    static Pixel Opaque(uint32_t c) { return c | 0xFF000000u; }
    static Pixel Blend(uint32_t P, uint32_t a, Pixel D) { return BlendX8R8G8B8(P, a, D); }
};

struct LayoutR5G6B5
{
    typedef uint16_t Pixel;
    static Pixel Opaque(uint32_t c) { return PackR5G6B5(c); }
    static Pixel Blend(uint32_t P, uint32_t a, Pixel D) { return BlendR5G6B5(P, a, D); }
};

struct LayoutX1R5G5B5
{
    typedef uint16_t Pixel;
    static Pixel Opaque(uint32_t c) { return PackX1R5G5B5(c); }
    static Pixel Blend(uint32_t P, uint32_t a, Pixel D) { return BlendX1R5G5B5(P, a, D); }
};

// The opaque routines store the same word in both 32-bit layouts.
typedef LayoutA8R8G8B8 Layout32;

// ---- samplers ----

struct Nearest
{
    static const bool kBilinear = false;
    static uint32_t Fetch(const TriTexture& t, int32_t u, int32_t v) { return FetchNearest(t, u, v); }
};

struct Bilinear
{
    static const bool kBilinear = true;
    static uint32_t Fetch(const TriTexture& t, int32_t u, int32_t v) { return FetchBilinear(t, u, v); }
};

// ---- shared pieces ----

// Colour interpolants can step a little outside 0..255 on thin triangles;
// keep the integer part a channel value.
inline uint32_t ClampChannel(int32_t c)
{
    if (c < 0)
        return 0;
    return c > 0xFFFFFF ? 0xFFFFFFu : static_cast<uint32_t>(c);
}

// Per colour byte: (x * y) >> 8 of two packed 0x00RRGGBB colours.
inline uint32_t ModulateColour(uint32_t x, uint32_t theR, uint32_t theG, uint32_t theB)
{
    return ((((x >> 16) & 0xFF) * theR >> 8) << 16) | ((((x >> 8) & 0xFF) * theG >> 8) << 8) |
           ((x & 0xFF) * theB >> 8);
}

// The tinted vertex-colour routines scale their own triple before the walk.
inline void TintVertices(TriSpanVertex* theVertices, const TriColour* theColour)
{
    for (int i = 0; i < 3; ++i)
    {
        TriSpanVertex& v = theVertices[i];
        v.alpha = static_cast<int32_t>((static_cast<uint32_t>(v.alpha) * static_cast<uint32_t>(theColour->alpha)) >> 8);
        v.red = static_cast<int32_t>((static_cast<uint32_t>(v.red) * static_cast<uint32_t>(theColour->red)) >> 8);
        v.green = static_cast<int32_t>((static_cast<uint32_t>(v.green) * static_cast<uint32_t>(theColour->green)) >> 8);
        v.blue = static_cast<int32_t>((static_cast<uint32_t>(v.blue) * static_cast<uint32_t>(theColour->blue)) >> 8);
    }
}

struct NoPrepare
{
    static void Prepare(TriSpanVertex*, const TriColour*) {}
};

struct TintPrepare
{
    static void Prepare(TriSpanVertex* v, const TriColour* c) { TintVertices(v, c); }
};

template <class S> struct TexturedBase
{
    TriTexture mTexture;
    explicit TexturedBase(const TriTexture* t) : mTexture(*t) {}
};

// Bilinear operations can fetch eight pixels' samples in one step.
template <> struct TexturedBase<Bilinear>
{
    TriTexture mTexture;
    explicit TexturedBase(const TriTexture* t) : mTexture(*t) {}
    bool FetchEight(int32_t u, int32_t v, int32_t du, int32_t dv, uint32_t* theSamples) const
    {
        return RasterKernel::FetchBilinearEight(mTexture, u, v, du, dv, theSamples);
    }
};

// Interpolant ranges.
struct ColourInterps
{
    static const int kFirstInterp = INTERP_ALPHA;
    static const int kLastInterp = INTERP_U;
};
struct TextureInterps
{
    static const int kFirstInterp = INTERP_U;
    static const int kLastInterp = INTERP_COUNT;
};
struct AllInterps
{
    static const int kFirstInterp = INTERP_ALPHA;
    static const int kLastInterp = INTERP_COUNT;
};

// ---- T, TL: opaque textures ----

template <class L, class S> struct OpTexture : NoPrepare, TextureInterps, TexturedBase<S>
{
    typedef typename L::Pixel Pixel;
    OpTexture(const TriTexture* t, const TriColour*) : TexturedBase<S>(t) {}
    void Apply(Pixel* p, const int32_t* I) { Fetched(p, S::Fetch(this->mTexture, I[INTERP_U], I[INTERP_V]), I); }
    void Fetched(Pixel* p, uint32_t q, const int32_t*) { *p = L::Opaque(q); }
};

// The opaque nearest spans are drawn whole, by the span kernels.
template <class L> struct OpaqueNearestStore;
template <> struct OpaqueNearestStore<Layout32>
{
    typedef RasterKernel::Store32 Type;
};
template <> struct OpaqueNearestStore<LayoutR5G6B5>
{
    typedef RasterKernel::Store565 Type;
};
template <> struct OpaqueNearestStore<LayoutX1R5G5B5>
{
    typedef RasterKernel::Store555 Type;
};

template <class L> struct OpTexture<L, Nearest> : NoPrepare, TextureInterps, TexturedBase<Nearest>
{
    typedef typename L::Pixel Pixel;
    OpTexture(const TriTexture* t, const TriColour*) : TexturedBase<Nearest>(t) {}
    void Apply(Pixel* p, const int32_t* I) { *p = L::Opaque(Nearest::Fetch(mTexture, I[INTERP_U], I[INTERP_V])); }
    void RunSpan(Pixel* p, int64_t n, const int32_t* I, const int32_t* theStep)
    {
        RasterKernel::OpaqueNearestSpan<typename OpaqueNearestStore<L>::Type>(
            p, n, I[INTERP_U], I[INTERP_V], theStep[INTERP_U], theStep[INTERP_V], mTexture);
    }
};

// ---- TA, TAL: texture alpha ----

template <class L, class S> struct OpTextureAlpha : NoPrepare, TextureInterps, TexturedBase<S>
{
    typedef typename L::Pixel Pixel;
    static const bool kSkipsClearTexels = !S::kBilinear;
    OpTextureAlpha(const TriTexture* t, const TriColour*) : TexturedBase<S>(t) {}
    void Apply(Pixel* p, const int32_t* I) { Fetched(p, S::Fetch(this->mTexture, I[INTERP_U], I[INTERP_V]), I); }
    template <class Lanes, bool kAnyRows>
    bool DrawLanes(Pixel* p, int64_t n, const int32_t* I, const int32_t* theStep) const
    {
        if constexpr (S::kBilinear)
            return false;
        else
            return RasterKernel::DrawSpanLanes<Lanes, RasterKernel::ShadeTextureAlpha, kAnyRows>(
                p, n, I[INTERP_U], I[INTERP_V], theStep[INTERP_U], theStep[INTERP_V], this->mTexture);
    }
    void Fetched(Pixel* p, uint32_t q, const int32_t*)
    {
        uint32_t a = q >> 24;
        if (a <= 8)
            return;
        if (a >= 240)
            *p = L::Opaque(q);
        else
            *p = L::Blend(S::kBilinear ? (q & 0xFFFFFFu) : ScaleColour(q, a), a, *p);
    }
};

// The filtered 32-bit spans are drawn by the span kernels, with Blend the
// layout's blend on eight lanes; what they leave, pixel by pixel. (The
// nearest ones are drawn by OpRowSpans.)
template <class L, class Blend> struct OpFilteredAlphaSpans : OpTextureAlpha<L, Bilinear>
{
    typedef typename L::Pixel Pixel;
    using OpTextureAlpha<L, Bilinear>::OpTextureAlpha;
    void RunSpan(Pixel* p, int64_t n, const int32_t* I, const int32_t* theStep)
    {
        int64_t aDone = RasterKernel::FilteredAlphaSpan<Blend>(
            p, n, I[INTERP_U], I[INTERP_V], theStep[INTERP_U], theStep[INTERP_V], this->mTexture);
        uint32_t aSteps = static_cast<uint32_t>(aDone);
        int32_t J[INTERP_COUNT];
        J[INTERP_U] = Add32(I[INTERP_U], static_cast<int32_t>(static_cast<uint32_t>(theStep[INTERP_U]) * aSteps));
        J[INTERP_V] = Add32(I[INTERP_V], static_cast<int32_t>(static_cast<uint32_t>(theStep[INTERP_V]) * aSteps));
        for (p += aDone, n -= aDone; n > 0; --n, ++p)
        {
            this->Apply(p, J);
            J[INTERP_U] = Add32(J[INTERP_U], theStep[INTERP_U]);
            J[INTERP_V] = Add32(J[INTERP_V], theStep[INTERP_V]);
        }
    }
};

// ---- TC, TCL: tinted opaque textures ----

template <class L, class S> struct OpTint : NoPrepare, TextureInterps, TexturedBase<S>
{
    typedef typename L::Pixel Pixel;
    uint32_t mRed, mGreen, mBlue, mTintAlpha, mA;
    OpTint(const TriTexture* t, const TriColour* c)
        : TexturedBase<S>(t), mRed(c->red), mGreen(c->green), mBlue(c->blue), mTintAlpha(c->alpha),
          mA((static_cast<uint32_t>(c->alpha) * 255) >> 8)
    {
    }
    void Apply(Pixel* p, const int32_t* I) { Fetched(p, S::Fetch(this->mTexture, I[INTERP_U], I[INTERP_V]), I); }
    void Fetched(Pixel* p, uint32_t q, const int32_t*)
    {
        uint32_t M = ModulateColour(q, mRed, mGreen, mBlue);
        if (S::kBilinear)
        {
            // Weighted by the tint alpha itself, also in the opaque store.
            uint32_t P = ScaleColour(M, mTintAlpha);
            *p = mA >= 240 ? L::Opaque(P) : L::Blend(P, mA, *p);
        }
        else
            *p = mA >= 240 ? L::Opaque(M) : L::Blend(ScaleColour(M, mA), mA, *p);
    }
};

// ---- TAC, TACL: tinted textures with texture alpha ----

template <class L, class S> struct OpTintAlpha : NoPrepare, TextureInterps, TexturedBase<S>
{
    typedef typename L::Pixel Pixel;
    static const bool kSkipsClearTexels = !S::kBilinear;
    uint32_t mRed, mGreen, mBlue, mTintAlpha;
    OpTintAlpha(const TriTexture* t, const TriColour* c)
        : TexturedBase<S>(t), mRed(c->red), mGreen(c->green), mBlue(c->blue), mTintAlpha(c->alpha)
    {
    }
    void Apply(Pixel* p, const int32_t* I) { Fetched(p, S::Fetch(this->mTexture, I[INTERP_U], I[INTERP_V]), I); }
    template <class Lanes, bool kAnyRows>
    bool DrawLanes(Pixel* p, int64_t n, const int32_t* I, const int32_t* theStep) const
    {
        RasterKernel::RowTint aTint{mRed, mGreen, mBlue, mTintAlpha};
        if constexpr (S::kBilinear)
            return false;
        else
            return aTint.Fits() && RasterKernel::DrawSpanLanes<Lanes, RasterKernel::ShadeTintAlpha, kAnyRows>(
                                       p, n, I[INTERP_U], I[INTERP_V], theStep[INTERP_U], theStep[INTERP_V],
                                       this->mTexture, aTint);
    }
    void Fetched(Pixel* p, uint32_t q, const int32_t*)
    {
        uint32_t aTexA = q >> 24;
        if (aTexA <= 8)
            return;
        uint32_t M = ModulateColour(q, mRed, mGreen, mBlue);
        uint32_t a = (mTintAlpha * aTexA) >> 8;
        if (S::kBilinear)
        {
            uint32_t C = ScaleColour(M, mTintAlpha);
            *p = a >= 240 ? L::Opaque(C) : L::Blend(C, a, *p);
        }
        else
            *p = a >= 240 ? L::Opaque(M) : L::Blend(ScaleColour(M, a), a, *p);
    }
};

// ---- TV, TVL: vertex-coloured textures ----

template <class L, class S> struct OpVertexTexture : NoPrepare, AllInterps, TexturedBase<S>
{
    typedef typename L::Pixel Pixel;
    OpVertexTexture(const TriTexture* t, const TriColour*) : TexturedBase<S>(t) {}
    void Apply(Pixel* p, const int32_t* I) { Fetched(p, S::Fetch(this->mTexture, I[INTERP_U], I[INTERP_V]), I); }
    void Fetched(Pixel* p, uint32_t t, const int32_t* I)
    {
        uint32_t va = ClampChannel(I[INTERP_ALPHA]) >> 16;
        uint32_t M = ModulateColour(t, ClampChannel(I[INTERP_RED]) >> 16, ClampChannel(I[INTERP_GREEN]) >> 16,
                                    ClampChannel(I[INTERP_BLUE]) >> 16);
        uint32_t a = (va * 255) >> 8;
        if (S::kBilinear)
        {
            uint32_t P = ScaleColour(M, va);
            *p = a >= 240 ? L::Opaque(P) : L::Blend(P, a, *p);
        }
        else
            *p = a >= 240 ? L::Opaque(M) : L::Blend(ScaleColour(M, a), a, *p);
    }
};

// The per-pixel factors of the tinted vertex-colour routines: the tint
// enters a second time here, after it scaled the vertices.
struct TintFactors
{
    uint32_t fa, fr, fg, fb;
};

inline TintFactors ComputeFactors(const int32_t* I, const TriColour& c)
{
    TintFactors f;
    f.fa = (ClampChannel(I[INTERP_ALPHA]) * static_cast<uint32_t>(c.alpha)) >> 24;
    f.fr = (ClampChannel(I[INTERP_RED]) * static_cast<uint32_t>(c.red)) >> 24;
    f.fg = (ClampChannel(I[INTERP_GREEN]) * static_cast<uint32_t>(c.green)) >> 24;
    f.fb = (ClampChannel(I[INTERP_BLUE]) * static_cast<uint32_t>(c.blue)) >> 24;
    return f;
}

// ---- TVC, TVCL: vertex-coloured tinted textures ----

template <class L, class S> struct OpVertexTint : TintPrepare, AllInterps, TexturedBase<S>
{
    typedef typename L::Pixel Pixel;
    TriColour mColour;
    OpVertexTint(const TriTexture* t, const TriColour* c) : TexturedBase<S>(t), mColour(*c) {}
    void Apply(Pixel* p, const int32_t* I) { Fetched(p, S::Fetch(this->mTexture, I[INTERP_U], I[INTERP_V]), I); }
    void Fetched(Pixel* p, uint32_t t, const int32_t* I)
    {
        TintFactors f = ComputeFactors(I, mColour);
        uint32_t c = ModulateColour(t, f.fr, f.fg, f.fb);
        uint32_t a = (f.fa * 255) >> 8;
        if (S::kBilinear)
        {
            uint32_t c2 = ScaleColour(c, f.fa);
            *p = a >= 240 ? L::Opaque(c2) : L::Blend(c2, a, *p);
        }
        else
            *p = a >= 240 ? L::Opaque(c) : L::Blend(ScaleColour(c, a), a, *p);
    }
};

// ---- TAV, TAVL: vertex-coloured textures with texture alpha ----

template <class L, class S> struct OpVertexTextureAlpha : NoPrepare, AllInterps, TexturedBase<S>
{
    typedef typename L::Pixel Pixel;
    OpVertexTextureAlpha(const TriTexture* t, const TriColour*) : TexturedBase<S>(t) {}
    void Apply(Pixel* p, const int32_t* I) { Fetched(p, S::Fetch(this->mTexture, I[INTERP_U], I[INTERP_V]), I); }
    void Fetched(Pixel* p, uint32_t t, const int32_t* I)
    {
        uint32_t aTexA = t >> 24;
        if (aTexA <= 8)
            return;
        uint32_t va = ClampChannel(I[INTERP_ALPHA]) >> 16;
        uint32_t M = ModulateColour(t, ClampChannel(I[INTERP_RED]) >> 16, ClampChannel(I[INTERP_GREEN]) >> 16,
                                    ClampChannel(I[INTERP_BLUE]) >> 16);
        uint32_t a = (va * aTexA) >> 8;
        if (S::kBilinear)
        {
            uint32_t P = ScaleColour(M, va);
            *p = a >= 240 ? L::Opaque(P) : L::Blend(P, a, *p);
        }
        else
            *p = a >= 240 ? L::Opaque(M) : L::Blend(ScaleColour(M, a), a, *p);
    }
};

// ---- TAVC, TAVCL: the most general routines ----

template <class L, class S> struct OpVertexTintAlpha : TintPrepare, AllInterps, TexturedBase<S>
{
    typedef typename L::Pixel Pixel;
    TriColour mColour;
    OpVertexTintAlpha(const TriTexture* t, const TriColour* c) : TexturedBase<S>(t), mColour(*c) {}
    void Apply(Pixel* p, const int32_t* I) { Fetched(p, S::Fetch(this->mTexture, I[INTERP_U], I[INTERP_V]), I); }
    void Fetched(Pixel* p, uint32_t t, const int32_t* I)
    {
        uint32_t aTexA = t >> 24;
        if (aTexA <= 8)
            return;
        TintFactors f = ComputeFactors(I, mColour);
        uint32_t c = ModulateColour(t, f.fr, f.fg, f.fb);
        uint32_t a = (f.fa * aTexA) >> 8;
        if (S::kBilinear)
        {
            uint32_t c2 = ScaleColour(c, f.fa);
            *p = a >= 240 ? L::Opaque(c2) : L::Blend(c2, a, *p);
        }
        else
            *p = a >= 240 ? L::Opaque(c) : L::Blend(ScaleColour(c, a), a, *p);
    }
};

// ---- spans in one texel row ----

template <class L> struct RowLanes;
template <> struct RowLanes<LayoutA8R8G8B8>
{
    typedef RasterKernel::Lanes32<RasterKernel::BlendEightA8R8G8B8Any> Type;
};
template <> struct RowLanes<LayoutX8R8G8B8>
{
    typedef RasterKernel::Lanes32<RasterKernel::BlendEightX8R8G8B8> Type;
};
template <> struct RowLanes<LayoutR5G6B5>
{
    typedef RasterKernel::Lanes565 Type;
};
template <> struct RowLanes<LayoutX1R5G5B5>
{
    typedef RasterKernel::Lanes555 Type;
};

// Base's operation, its spans that read one texel row drawn by the row
// kernels, the others by the same lanes from gathered texels (pixel by
// pixel without AVX2). A slightly turned span crosses texel rows
// every 64 pixels or more: each of its pieces in one row is a span of its
// own (shorter pieces cost more than the gather they save).
template <class L, class Base> struct OpRowSpans : Base
{
    typedef typename L::Pixel Pixel;
    static const int32_t kMaxRowSlope = 0x400;
    using Base::Base;
    void RunSpan(Pixel* p, int64_t n, const int32_t* I, const int32_t* theStep)
    {
        int32_t dv = theStep[INTERP_V];
        if (dv < -kMaxRowSlope || dv > kMaxRowSlope)
        {
            RunGeneral(p, n, I, theStep);
            return;
        }
        int32_t J[INTERP_COUNT];
        J[INTERP_U] = I[INTERP_U];
        J[INTERP_V] = I[INTERP_V];
        while (n > 0)
        {
            int64_t m = RasterKernel::RunInOneRow(J[INTERP_V], dv, n);
            if (!this->template DrawLanes<typename RowLanes<L>::Type, false>(p, m, J, theStep))
                RunGeneral(p, m, J, theStep);
            uint32_t aSteps = static_cast<uint32_t>(m);
            J[INTERP_U] = Add32(J[INTERP_U], static_cast<int32_t>(static_cast<uint32_t>(theStep[INTERP_U]) * aSteps));
            J[INTERP_V] = Add32(J[INTERP_V], static_cast<int32_t>(static_cast<uint32_t>(dv) * aSteps));
            p += m;
            n -= m;
        }
    }
    void RunGeneral(Pixel* p, int64_t n, const int32_t* I, const int32_t* theStep)
    {
        if (this->template DrawLanes<typename RowLanes<L>::Type, true>(p, n, I, theStep))
            return;
        int32_t J[INTERP_COUNT];
        J[INTERP_U] = I[INTERP_U];
        J[INTERP_V] = I[INTERP_V];
        for (; n > 0; --n, ++p)
        {
            this->Apply(p, J);
            J[INTERP_U] = Add32(J[INTERP_U], theStep[INTERP_U]);
            J[INTERP_V] = Add32(J[INTERP_V], theStep[INTERP_V]);
        }
    }
};

// ---- V, VC: untextured vertex colours ----

// A8R8G8B8 keeps fractions of the interpolants in its weighted colour; the
// other layouts weight red and blue in one product.
template <class L> inline uint32_t WeightVertexColour(uint32_t R, uint32_t G, uint32_t B, uint32_t a)
{
    uint32_t m = ((R & 0x00FF0000u) | (B >> 16)) * a;
    uint32_t n = (G & 0x00FF0000u) * a;
    return ((m >> 24) << 16) | ((n >> 24) << 8) | ((m >> 8) & 0xFF);
}

template <> inline uint32_t WeightVertexColour<LayoutA8R8G8B8>(uint32_t R, uint32_t G, uint32_t B, uint32_t a)
{
    return (((R * a) >> 24) << 16) | ((((G >> 8) * a) >> 16) & 0xFF) << 8 | ((((B >> 16) * a) >> 8) & 0xFF);
}

template <class L, class Prep> struct OpVertexColour : Prep, ColourInterps
{
    typedef typename L::Pixel Pixel;
    OpVertexColour(const TriTexture*, const TriColour*) {}
    void Apply(Pixel* p, const int32_t* I)
    {
        uint32_t A = ClampChannel(I[INTERP_ALPHA]);
        if (A <= 0x80000u)
            return;
        uint32_t R = ClampChannel(I[INTERP_RED]);
        uint32_t G = ClampChannel(I[INTERP_GREEN]);
        uint32_t B = ClampChannel(I[INTERP_BLUE]);
        if (A > 0xF00000u)
            *p = L::Opaque((R & 0xFF0000u) | ((G >> 8) & 0xFF00u) | ((B >> 16) & 0xFFu));
        else
        {
            uint32_t a = A >> 16;
            *p = L::Blend(WeightVertexColour<L>(R, G, B, a), a, *p);
        }
    }
};

} // namespace RasterOps
} // namespace Vesk
