// Thin entry point until `Slots` lands: its picture loader, a loading step.
#pragma once

class Slots
{
public:
    static void LoadImages();
};
