// Software copies and fills of a 1280 x 800 frame through MemoryImage,
// against pixman compositing the same pixels and memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "framework/graphics/MemoryImage.h"

using namespace Vesk;

namespace
{

const int WIDTH = 1280;
const int HEIGHT = 800;
const size_t PIXELS = size_t(WIDTH) * HEIGHT;

std::vector<uint32_t> Pattern(uint32_t theAlpha)
{
    std::vector<uint32_t> aPixels(PIXELS);
    for (size_t i = 0; i < PIXELS; i++)
        aPixels[i] = (theAlpha << 24) | static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFF);
    return aPixels;
}

void SetBytes(benchmark::State& theState)
{
    theState.SetBytesProcessed(static_cast<int64_t>(theState.iterations()) * PIXELS * 4);
}

void BM_Memcpy(benchmark::State& theState)
{
    std::vector<uint32_t> aSource = Pattern(255), aDest(PIXELS);
    for (auto _ : theState)
    {
        std::memcpy(aDest.data(), aSource.data(), PIXELS * 4);
        benchmark::ClobberMemory();
    }
    SetBytes(theState);
}

void CopyThroughPicture(benchmark::State& theState, uint32_t theAlpha)
{
    MemoryImage aSource, aDest;
    std::vector<uint32_t> aPixels = Pattern(theAlpha);
    aSource.SetPixels(aPixels.data(), WIDTH, HEIGHT, true);
    aPixels = Pattern(255);
    aDest.SetPixels(aPixels.data(), WIDTH, HEIGHT, true);
    aSource.GetRLAlphaData();
    for (auto _ : theState)
    {
        aDest.DrawImageAt(&aSource, 0, 0, Rect(0, 0, WIDTH, HEIGHT), gWhiteColor,
                          DRAW_MODE_NORMAL);
        benchmark::ClobberMemory();
    }
    SetBytes(theState);
}

void BM_PictureCopyOpaque(benchmark::State& theState)
{
    CopyThroughPicture(theState, 255);
}

void BM_PictureCopyBlended(benchmark::State& theState)
{
    CopyThroughPicture(theState, 128);
}

void CompositeWithPixman(benchmark::State& theState, uint32_t theAlpha, pixman_op_t theOp)
{
    std::vector<uint32_t> aSourcePixels = Pattern(theAlpha), aDestPixels = Pattern(255);
    pixman_image_t* aSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, WIDTH, HEIGHT,
                                                       aSourcePixels.data(), WIDTH * 4);
    pixman_image_t* aDest = pixman_image_create_bits(PIXMAN_x8r8g8b8, WIDTH, HEIGHT,
                                                     aDestPixels.data(), WIDTH * 4);
    for (auto _ : theState)
    {
        pixman_image_composite32(theOp, aSource, nullptr, aDest, 0, 0, 0, 0, 0, 0, WIDTH, HEIGHT);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(aSource);
    pixman_image_unref(aDest);
    SetBytes(theState);
}

void BM_PixmanCopySrc(benchmark::State& theState)
{
    CompositeWithPixman(theState, 255, PIXMAN_OP_SRC);
}

void BM_PixmanCopyOver(benchmark::State& theState)
{
    CompositeWithPixman(theState, 128, PIXMAN_OP_OVER);
}

void FillPicture(benchmark::State& theState, const Color& theColor)
{
    MemoryImage aDest;
    std::vector<uint32_t> aPixels = Pattern(255);
    aDest.SetPixels(aPixels.data(), WIDTH, HEIGHT, true);
    for (auto _ : theState)
    {
        aDest.FillRectangle(Rect(0, 0, WIDTH, HEIGHT), theColor, DRAW_MODE_NORMAL);
        benchmark::ClobberMemory();
    }
    SetBytes(theState);
}

void BM_PictureFillOpaque(benchmark::State& theState)
{
    FillPicture(theState, Color(200, 100, 50));
}

void BM_PictureFillBlended(benchmark::State& theState)
{
    FillPicture(theState, Color(200, 100, 50, 128));
}

void FillWithPixman(benchmark::State& theState, uint16_t theAlpha, pixman_op_t theOp)
{
    std::vector<uint32_t> aDestPixels = Pattern(255);
    pixman_image_t* aDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, WIDTH, HEIGHT,
                                                     aDestPixels.data(), WIDTH * 4);
    // pixman colours are premultiplied 16-bit channels.
    uint32_t a = theAlpha;
    pixman_color_t aColor = {static_cast<uint16_t>(200 * a / 255 * 257),
                             static_cast<uint16_t>(100 * a / 255 * 257),
                             static_cast<uint16_t>(50 * a / 255 * 257),
                             static_cast<uint16_t>(a * 257)};
    pixman_image_t* aSolid = pixman_image_create_solid_fill(&aColor);
    for (auto _ : theState)
    {
        pixman_image_composite32(theOp, aSolid, nullptr, aDest, 0, 0, 0, 0, 0, 0, WIDTH, HEIGHT);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(aSolid);
    pixman_image_unref(aDest);
    SetBytes(theState);
}

void BM_PixmanFillSrc(benchmark::State& theState)
{
    FillWithPixman(theState, 255, PIXMAN_OP_SRC);
}

void BM_PixmanFillOver(benchmark::State& theState)
{
    FillWithPixman(theState, 128, PIXMAN_OP_OVER);
}

} // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_PictureCopyOpaque);
BENCHMARK(BM_PixmanCopySrc);
BENCHMARK(BM_PictureCopyBlended);
BENCHMARK(BM_PixmanCopyOver);
BENCHMARK(BM_PictureFillOpaque);
BENCHMARK(BM_PixmanFillSrc);
BENCHMARK(BM_PictureFillBlended);
BENCHMARK(BM_PixmanFillOver);
BENCHMARK_MAIN();
