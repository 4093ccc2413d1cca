// "highscores.dat": any bytes decode to at most eight whole rows whose names
// end within their field; the decoded rows come back unchanged through the
// file's own encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/frontend/HighScore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HighScoreEntry table[kHighScoreRows] = {};
    int rows = HighScore::DecodeTable(data, size, table);
    if (rows < 0 || rows > kHighScoreRows || (size_t)rows * kHighScoreRowSize > size)
        std::abort();
    for (int i = 0; i < kHighScoreRows; ++i)
        if (std::memchr(table[i].mName, 0, kHighScoreNameSize) == nullptr)
            std::abort();
    uint8_t bytes[kHighScoreFileSize];
    HighScore::EncodeTable(table, bytes);
    HighScoreEntry again[kHighScoreRows] = {};
    if (HighScore::DecodeTable(bytes, sizeof bytes, again) != kHighScoreRows)
        std::abort();
    for (int i = 0; i < rows; ++i)
        if (again[i].mScore != table[i].mScore || std::strcmp(again[i].mName, table[i].mName) != 0)
            std::abort();
    return 0;
}
