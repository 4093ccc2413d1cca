// Thin entry point until `Map` lands: its picture loader, a loading step.
#pragma once

class Map
{
public:
    static void LoadImages();
};
