#include "game/frontend/HighScore.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/app/VeskAppBase.h"
#include "game/frontend/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"
#include "game/shell/UserDataFile.h"

HighScoreEntry gHighScores[kHighScoreRows] = {};
int gNewHighScoreRow = -1;
float gHighScorePulse = 0;
bool gHighScorePulseRising = true;

namespace
{
const char* const kFileName = "highscores.dat";

const HighScoreEntry kDefaultTable[kHighScoreRows] = {
    {2500000, "Mango"}, {1000000, "Pebble"}, {500000, "Tika"}, {250000, "Banjo"},
    {100000, "Kiwi"},   {20000, "Lulu"},     {10000, "Nutmeg"}, {5000, "Bramble"},
};

const float kNameWidth = 600;
const float kNameEven[3] = {1, 0.8f, 0.1f};
const float kNameOdd[3] = {0.8f, 0.7f, 0.3f};
const float kScoreEven[3] = {0.2f, 1, 0.3f};
const float kScoreOdd[3] = {0.3f, 0.9f, 0.5f};

ObjString* RowText(ObjBase* window, Anim* font, const char* text, float maxWidth, float x, float y,
                   const float (&colour)[3])
{
    ObjString* row = new ObjString();
    row->SetParent(window, nullptr);
    row->SetFont(font);
    row->CreateText(text, true, maxWidth);
    row->SetParam(PARAM_X, x);
    row->SetParam(PARAM_Y, y);
    row->SetParam(PARAM_DEPTH, 1);
    row->SetParam(PARAM_ALPHA, 1);
    for (int i = 0; i < 3; ++i)
        row->SetParam(PARAM_RED + i, colour[i]);
    row->Activate(row, false);
    return row;
}
} // namespace

int HighScore::DecodeTable(const uint8_t* bytes, size_t size, HighScoreEntry* table)
{
    int rows = (int)(size / kHighScoreRowSize);
    if (rows > kHighScoreRows)
        rows = kHighScoreRows;
    for (int i = 0; i < rows; ++i)
    {
        const uint8_t* row = bytes + i * kHighScoreRowSize;
        uint32_t score = (uint32_t)row[0] | (uint32_t)row[1] << 8 | (uint32_t)row[2] << 16 | (uint32_t)row[3] << 24;
        table[i].mScore = (int32_t)score;
        std::memcpy(table[i].mName, row + 4, kHighScoreNameSize);
        table[i].mName[kHighScoreNameSize - 1] = 0;
    }
    return rows;
}

void HighScore::EncodeTable(const HighScoreEntry* table, uint8_t* bytes)
{
    for (int i = 0; i < kHighScoreRows; ++i)
    {
        uint8_t* row = bytes + i * kHighScoreRowSize;
        uint32_t score = (uint32_t)table[i].mScore;
        for (int b = 0; b < 4; ++b)
            row[b] = (uint8_t)(score >> (8 * b));
        std::memcpy(row + 4, table[i].mName, kHighScoreNameSize);
    }
}

void HighScore::SetDefaultTable()
{
    std::memcpy(gHighScores, kDefaultTable, sizeof gHighScores);
}

namespace
{
// Larger files are not read into memory; they count as unreadable.
const long kHighScoreFileLimit = 1 << 20;
} // namespace

bool HighScore::ReadTable()
{
    // Only the first eight rows of a longer file are used.
    Vesk::Buffer buffer;
    if (!ReadUserDataFile(GetUserDataPath(kFileName), 0, kHighScoreFileLimit, buffer))
        return false;
    HighScoreEntry table[kHighScoreRows] = {};
    int rows = DecodeTable(buffer.DataPointer(), (size_t)buffer.ByteLength(), table);
    if (rows < 1)
        return false;
    std::memcpy(gHighScores, table, sizeof gHighScores);
    return true;
}

void HighScore::LoadTable()
{
    if (!ReadTable())
        SetDefaultTable();
}

bool HighScore::WriteTable()
{
    // Written beside the old file, flushed and renamed over it; a played
    // demo writes nothing.
    uint8_t bytes[kHighScoreFileSize];
    EncodeTable(gHighScores, bytes);
    return WriteUserDataFile(GetUserDataPath(kFileName), bytes, sizeof bytes, "high scores");
}

void HighScore::Insert(int score, const char* name)
{
    int row = 0;
    while (row < kHighScoreRows && gHighScores[row].mScore >= score)
        ++row;
    if (row < kHighScoreRows)
    {
        for (int i = kHighScoreRows - 1; i > row; --i)
            gHighScores[i] = gHighScores[i - 1];
        gHighScores[row].mScore = score;
        std::memset(gHighScores[row].mName, 0, kHighScoreNameSize);
        std::strncpy(gHighScores[row].mName, name ? name : "", kHighScoreNameKept);
        gNewHighScoreRow = row;
        MainMenu::RequestHighScores();
    }
    WriteTable();
}

HighScore::HighScore() : mNames{}, mScores{}
{
    gHighScorePulse = 0;
    SetParam(PARAM_DEPTH, 300);
    Open(13, 11, 1, false);
    CreateLines(gGameApp ? gGameApp->mFont : nullptr, false);
    ShiftLines(0, 48, true);
    SetLineColour(0, 1, 0.2f, 0.2f, 1);
    SetLineScale(0, 1.1f, 1.1f);
    SetLineText(0, "HIGH SCORES");
    BuildRows();
}

HighScore::~HighScore()
{
    gNewHighScoreRow = -1;
}

void HighScore::BuildRows()
{
    Anim* font = gGameApp ? gGameApp->mFont : nullptr;
    for (int k = 0; k < kHighScoreRows; ++k)
    {
        float y = 230 - GetHalfHeight() + 86.0f * k;
        bool even = k % 2 == 0;
        int32_t shown = gHighScores[k].mScore < 0 ? 0 : gHighScores[k].mScore;
        mNames[k] = RowText(this, font, gHighScores[k].mName, kNameWidth, 90 - GetHalfWidth(), y,
                            even ? kNameEven : kNameOdd);
        mScores[k] = RowText(this, font, FormatThousands((unsigned)shown), 0, 160, y, even ? kScoreEven : kScoreOdd);
    }
}

bool HighScore::Update()
{
    if (!QBWindow::Update())
        return false;
    if (gNewHighScoreRow >= 0)
        PulseNewRow();
    return true;
}

void HighScore::PulseNewRow()
{
    if (gNewHighScoreRow >= kHighScoreRows)
        return;
    float c = gHighScorePulse;
    float d = 1 - c;
    auto clamp = [](float v) { return v < 0 ? 0 : v > 1 ? 1 : v; };
    float colour[3] = {clamp(c + 0.2f * d), clamp(c + d), clamp(0.1f * c + 0.8f * d)};
    for (ObjString* text : {mNames[gNewHighScoreRow], mScores[gNewHighScoreRow]})
        for (int i = 0; i < 3; ++i)
            text->SetParam(PARAM_RED + i, colour[i]);
    if (gHighScorePulseRising)
    {
        gHighScorePulse += 0.02f;
        if (gHighScorePulse >= 1)
        {
            gHighScorePulse = 1;
            gHighScorePulseRising = false;
        }
    }
    else
    {
        gHighScorePulse -= 0.02f;
        if (gHighScorePulse <= 0)
        {
            gHighScorePulse = 0;
            gHighScorePulseRising = true;
        }
    }
}
