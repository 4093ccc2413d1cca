// Thin entry point until the high-score table lands.
#pragma once

class HighScore
{
public:
    static void Insert(int score, const char* name);
};
