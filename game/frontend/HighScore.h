// Thin entry point until the high scores land.
#pragma once

class HighScore
{
public:
    static void LoadTable();
    static void Insert(int score, const char* name);
};
