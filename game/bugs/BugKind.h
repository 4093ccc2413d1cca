// The eleven bug kinds as the level creates them, and the pipe headings a
// crawler walks; shared by the bug classes, the level's bug budget and the
// power-ups that pick bugs by kind.
#pragma once

enum BugKind
{
    BUG_SKEETER = 0,
    BUG_BEETLE = 1,
    BUG_DRAGONFLY = 2,
    BUG_ROLLY = 3,
    BUG_ANT = 4,
    BUG_ROACH = 5,
    BUG_CATERPILLAR = 6,
    BUG_FLY = 7,
    BUG_CENTIPEDE = 8,
    BUG_MOTH = 9,
    BUG_BEE = 10,
    BUG_KIND_COUNT = 11
};
