#include "game/frontend/Map.h"

#include <cstdio>

#include "game/shell/Anim.h"

void Map::LoadImages()
{
    LoadAnim("images/map/map_play", 2, false, 0, 0, 1, false);
    LoadAnim("images/map/map", 2, false, 0, 0, 1, false);
    LoadAnim("images/map/map_X", 2, false, 0, 0, 1, false);
    LoadAnim("images/map/map_dot", 2, false, 35, 35, 3, false);
    for (int section = 1; section <= 14; ++section)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "images/map/map_icon%02d", section);
        LoadAnim(name, 2, false, 0, 0, 1, false);
    }
}
