// The eight best scores of the machine with their names: the table, its
// 192-byte file "highscores.dat" in the user-data folder, the insertion of a
// finished game, and the window that shows it, pulsing the row just added.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/frontend/QBWindow.h"

class ObjString;

const int kHighScoreRows = 8;
const int kHighScoreNameSize = 20;
const int kHighScoreRowSize = 24;
const int kHighScoreFileSize = kHighScoreRows * kHighScoreRowSize;
// The most characters of a name an insertion keeps.
const int kHighScoreNameKept = 16;

struct HighScoreEntry
{
    int32_t mScore;
    char mName[kHighScoreNameSize];
};

extern HighScoreEntry gHighScores[kHighScoreRows];
// The row the last insertion filled, -1 when none.
extern int gNewHighScoreRow;
extern float gHighScorePulse;
extern bool gHighScorePulseRising;

class HighScore : public QBWindow
{
public:
    ObjString* mNames[kHighScoreRows];
    ObjString* mScores[kHighScoreRows];

public:
    HighScore();
    ~HighScore() override;
    bool Update() override;

    void BuildRows();
    void PulseNewRow();

    // The file when it holds a whole row, else the default table.
    static void LoadTable();
    static bool ReadTable();
    // Written through a temporary file and a rename.
    static bool WriteTable();
    static void Insert(int score, const char* name);
    static void SetDefaultTable();

    // The whole rows of bytes (at most eight) decoded into table, each name
    // ending within its field; the number of rows decoded.
    static int DecodeTable(const uint8_t* bytes, size_t size, HighScoreEntry* table);
    static void EncodeTable(const HighScoreEntry* table, uint8_t* bytes);
};
