// Thin entry point until the bonus coin lands: its picture loader.
#pragma once

class BonusCoin
{
public:
    static void LoadImages();
};
