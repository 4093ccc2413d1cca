// Thin entry point until the game's pointer object lands.
#pragma once

class Cursor
{
public:
    static void Create();
    static void Show();
    static void Hide();
};
