#include "tools/contentgen/DataPictures.h"

#include "tools/contentgen/Canvas.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace
{
const int kCols = 40;
const int kRows = 32;

struct Box
{
    int x0, y0, x1, y1; // inclusive lattice points
    bool mField;        // false cuts a hole
};

std::vector<bool> PaintMask(const std::vector<Box>& theBoxes)
{
    std::vector<bool> mask(kCols * kRows, false);
    for (const Box& b : theBoxes)
        for (int y = std::max(b.y0, 0); y <= std::min(b.y1, kRows - 1); ++y)
            for (int x = std::max(b.x0, 0); x <= std::min(b.x1, kCols - 1); ++x)
                mask[y * kCols + x] = b.mField;
    return mask;
}

DataPicture MaskPicture(const std::string& theName, const std::vector<bool>& theMask, uint32_t theSeed)
{
    // Field points in jungle greens (only green above 0 counts), the
    // outside in dark earth without green, so the picture reads as a map.
    DataPicture picture{theName, kCols, kRows, std::vector<uint32_t>(kCols * kRows)};
    for (int i = 0; i < kCols * kRows; ++i)
    {
        uint32_t shade = static_cast<uint32_t>(Paint::Hash(theSeed * 4099 + i) * 40);
        picture.mPixels[i] = theMask[i] ? 0xFF000000u | ((30 + shade) << 16) | ((150 + shade) << 8) | (40 + shade / 2)
                                        : 0xFF000000u | ((60 + shade / 2) << 16) | (20 + shade / 4);
    }
    return picture;
}

// An 8-connected line through the given corner points, one pixel wide:
// consecutive duplicates go, and a pixel whose neighbours touch each other
// is dropped, so every pixel has just its two neighbours on the line.
std::vector<std::pair<int, int>> Rasterise(const std::vector<std::pair<double, double>>& theCurve, bool theClosed)
{
    std::vector<std::pair<int, int>> line;
    for (size_t i = 0; i + 1 < theCurve.size(); ++i)
    {
        auto [x0, y0] = theCurve[i];
        auto [x1, y1] = theCurve[i + 1];
        int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 2)) + 1;
        for (int s = 0; s < steps; ++s)
        {
            double t = static_cast<double>(s) / steps;
            std::pair<int, int> p{static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                                  static_cast<int>(std::lround(y0 + (y1 - y0) * t))};
            if (line.empty() || line.back() != p)
                line.push_back(p);
        }
    }
    if (theClosed)
        while (line.size() > 1 && line.back() == line.front())
            line.pop_back();
    auto touching = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
    };
    bool changed = true;
    while (changed)
    {
        changed = false;
        for (size_t i = 1; i + 1 < line.size(); ++i)
            if (touching(line[i - 1], line[i + 1]))
            {
                line.erase(line.begin() + static_cast<long>(i));
                changed = true;
            }
    }
    return line;
}

DataPicture PathPicture(const std::string& theName, int theW, int theH,
                        const std::vector<std::pair<int, int>>& thePoints)
{
    DataPicture picture{theName, theW, theH, std::vector<uint32_t>(theW * theH, 0xFF000000u)};
    for (size_t i = 0; i < thePoints.size(); ++i)
    {
        auto [x, y] = thePoints[i];
        if (x < 0 || y < 0 || x >= theW || y >= theH)
            throw std::logic_error("path leaves its picture: " + theName);
        // Colours vary along the line (all kinds are plain points) so that
        // a person can see the direction; the start is white.
        double t = static_cast<double>(i) / thePoints.size();
        uint32_t g = 80 + static_cast<uint32_t>(175 * t);
        picture.mPixels[y * theW + x] = i == 0 ? 0xFFFFFFFFu : (0xFF000000u | (g << 8) | (255 - g));
    }
    return picture;
}

DataPicture MorphPicture(const std::string& theName, bool theStats)
{
    const int size = 28;
    Canvas canvas(size, size);
    cairo_t* cr = canvas.Cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (!theStats)
    {
        // A banana moon on a mid-green leaf.
        cairo_arc(cr, 14, 14, 13, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.25, 0.65, 0.45);
        cairo_fill(cr);
        cairo_arc(cr, 14, 14, 9, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.98, 0.9, 0.35);
        cairo_fill(cr);
        cairo_arc(cr, 17, 11, 7, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.18, 0.12, 0.08);
        cairo_fill(cr);
    }
    else
    {
        // A trophy: bright gold cup, mid brown base, dark shadow.
        cairo_arc(cr, 14, 14, 13, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.2, 0.15, 0.3);
        cairo_fill(cr);
        cairo_move_to(cr, 6, 4);
        cairo_line_to(cr, 22, 4);
        cairo_curve_to(cr, 22, 14, 17, 16, 14, 16);
        cairo_curve_to(cr, 11, 16, 6, 14, 6, 4);
        cairo_set_source_rgb(cr, 1, 0.85, 0.3);
        cairo_fill(cr);
        cairo_rectangle(cr, 8, 18, 12, 7);
        cairo_set_source_rgb(cr, 0.6, 0.45, 0.3);
        cairo_fill(cr);
    }
    DataPicture picture{theName, size, size, canvas.Pixels()};
    int pipeUse = 0, openUse = 0;
    for (uint32_t& p : picture.mPixels)
    {
        p |= 0xFF000000u;
        double lum = (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / (3.0 * 255);
        if (lum > 0.3 && lum < 0.7)
            ++pipeUse;
        else if (lum > 0)
            ++openUse;
    }
    if (pipeUse < 100 || openUse < 100)
        throw std::logic_error("morph picture lacks one of its two brightness classes: " + theName);
    return picture;
}
} // namespace

std::vector<bool> DataPictures::LevelMask(int theLevel)
{
    switch (theLevel)
    {
    case 0: return PaintMask({{4, 4, 35, 27, true}});
    case 1: return PaintMask({{3, 3, 36, 28, true}, {15, 12, 24, 19, false}});
    case 2: return PaintMask({{3, 3, 17, 28, true}, {3, 16, 36, 28, true}});
    case 3: return PaintMask({{2, 4, 16, 27, true}, {23, 4, 37, 27, true}, {16, 12, 23, 19, true}});
    default: return PaintMask({{14, 2, 25, 29, true}, {3, 10, 36, 21, true}});
    }
}

std::vector<bool> DataPictures::SectionMask(int s)
{
    // Eighteen varied fields: rings, H and U shapes, stepped diamonds and
    // rooms, made from a few templates turned by the section number.
    int t = s % 6, v = s / 6; // v 0..2 grows the holes and shifts the parts
    switch (t)
    {
    case 0: // ring
        return PaintMask({{2 + v, 2, 37 - v, 29, true}, {12 + v, 10, 27 - v, 21 - v, false}});
    case 1: // H shape
        return PaintMask({{2, 2, 12 + v, 29, true}, {27 - v, 2, 37, 29, true}, {12, 11 - v, 27, 20 + v, true}});
    case 2: // U shape
        return PaintMask({{3, 3, 36, 28, true}, {13 + v * 2, 3, 26 - v * 2, 19 - v, false}});
    case 3: // stepped diamond
    {
        std::vector<Box> boxes;
        for (int k = 0; k < 6; ++k)
            boxes.push_back({4 + k * 3, 14 - k * 2, 35 - k * 3, 17 + k * 2, true});
        if (v == 1)
            boxes.push_back({17, 13, 22, 18, false});
        if (v == 2)
        {
            boxes.push_back({11, 14, 14, 17, false});
            boxes.push_back({25, 14, 28, 17, false});
        }
        return PaintMask(boxes);
    }
    case 4: // three rooms in a row
        return PaintMask({{1, 3, 12, 28, true},
                      {14, 5 + v, 25, 26 - v, true},
                      {27, 3, 38, 28, true},
                      {11, 14, 28, 18, true}});
    default: // a big field with pillars
    {
        std::vector<Box> boxes{{2, 2, 37, 29, true}};
        for (int k = 0; k < 2 + v; ++k)
            boxes.push_back({8 + k * 24 / (1 + v), 9, 10 + k * 24 / (1 + v), 12, false});
        boxes.push_back({18, 19, 21, 23, false});
        return PaintMask(boxes);
    }
    }
}

std::vector<std::pair<int, int>> DataPictures::PathPoints(const std::string& theName)
{
    std::vector<std::pair<double, double>> curve;
    bool closed = true;
    if (theName == "images/meta/meta_livespath")
    {
        // From the start low on the left, up and over to the right.
        closed = false;
        for (int i = 0; i <= 200; ++i)
        {
            double t = i / 200.0;
            double x = 10 + 480 * t, y = 390 - 340 * std::sin(t * M_PI * 0.75) - 40 * t;
            curve.push_back({x, y});
        }
    }
    else
    {
        // A loop from the start: west along the bottom, then turning right
        // (north, east, south) so the heading falls steadily from pi and
        // only meets -pi at the very end. The moth's loop is rounder.
        bool moth = theName == "images/path_moth";
        double rx = moth ? 150 : 200, ry = moth ? 120 : 90;
        double cx = rx * 1.15 + 10, cy = ry * 1.15 + 10;
        for (int i = 0; i <= 720; ++i)
        {
            double a = M_PI / 2 + i * 2 * M_PI / 720; // the bottom point first, going west
            double wobble = moth ? 1 + 0.12 * std::sin(3 * a) : 1;
            curve.push_back({cx + std::cos(a) * rx * wobble, cy + std::sin(a) * ry * wobble});
        }
    }
    return Rasterise(curve, closed);
}

int DataPictures::TracedLength(const DataPicture& thePicture)
{
    struct Pixel
    {
        int x, y;
        bool used;
    };
    std::vector<Pixel> list;
    for (int y = 0; y < thePicture.mHeight; ++y)
        for (int x = 0; x < thePicture.mWidth; ++x)
        {
            uint32_t p = thePicture.mPixels[y * thePicture.mWidth + x] & 0xFFFFFF;
            if (p == 0)
                continue;
            list.push_back({x, y, false});
            if (p == 0xFFFFFF && list.size() > 1)
                std::swap(list.front(), list.back());
        }
    if (list.empty() || list.size() > 5040)
        return -1;
    list[0].used = true;
    size_t count = 1;
    Pixel last = list[0];
    for (;;)
    {
        bool found = false;
        for (Pixel& p : list)
            if (!p.used && std::abs(p.x - last.x) <= 1 && std::abs(p.y - last.y) <= 1)
            {
                p.used = true;
                last = p;
                ++count;
                found = true;
                break;
            }
        if (!found)
            break;
    }
    return count == list.size() ? static_cast<int>(count) : -1;
}

std::vector<DataPicture> DataPictures::All()
{
    std::vector<DataPicture> all;
    for (int i = 0; i < 5; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "images/levels/level_%02d", i + 1);
        all.push_back(MaskPicture(name, LevelMask(i), i));
    }
    for (int s = 0; s < kSectionPictures; ++s)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "images/levels/lsection_%02d", s + 1);
        all.push_back(MaskPicture(name, SectionMask(s), 100 + s));
    }
    const std::pair<const char*, std::pair<int, int>> paths[] = {
        {"images/path_fly", {480, 230}}, {"images/path_moth", {370, 300}}, {"images/meta/meta_livespath", {500, 400}}};
    for (const auto& [name, size] : paths)
    {
        DataPicture picture = PathPicture(name, size.first, size.second, PathPoints(name));
        if (TracedLength(picture) < 0)
            throw std::logic_error(std::string("path does not trace as one line: ") + name);
        all.push_back(std::move(picture));
    }
    all.push_back(MorphPicture("images/morph01", false));
    all.push_back(MorphPicture("images/morph_stats", true));
    return all;
}
