// The pictures the game reads as data rather than shows: level and section
// layouts (green marks the field), the motion paths the flyers and the
// village follow (a one-pixel line from a white start), and the two morph
// pictures whose pixels the pipe pieces fly to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DataPicture
{
    std::string mName;
    int mWidth;
    int mHeight;
    std::vector<uint32_t> mPixels; // 0xAARRGGBB
};

class DataPictures
{
public:
    static std::vector<DataPicture> All();

    // The 40 x 32 field masks (true = field point) of the five level pictures
    // and of section picture theSection (0 based).
    static std::vector<bool> LevelMask(int theLevel);
    static std::vector<bool> SectionMask(int theSection);
    static const int kSectionPictures = 18;

    // The path's points in drawing order, the start first; theClosed makes
    // the line return next to its start.
    static std::vector<std::pair<int, int>> PathPoints(const std::string& theName);

    // Traces a path picture the way the game does and gives the number of
    // points chained from the start; -1 when a non-black pixel is left out.
    static int TracedLength(const DataPicture& thePicture);
};
