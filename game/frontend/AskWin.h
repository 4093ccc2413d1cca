// Thin entry point until `AskWin` lands: its picture loader, a loading step.
#pragma once

class AskWin
{
public:
    static void LoadImages();
};
