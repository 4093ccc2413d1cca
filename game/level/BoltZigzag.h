// The jagged line of a lightning bolt: zigzag offsets across the bolt made
// by midpoint displacement, bounded by the bolt's fixed tables.
#pragma once

class BoltZigzag
{
public:
    static constexpr int kMaxPoints = 160;
    static constexpr float kStep = 16.0f;

    // Points for a bolt whose longer axis spans theLength units: one per 16,
    // made even, at most what the tables hold with the two closing entries.
    static int PointCount(float theLength);
    // Fills theOffsets[0 .. n + 1] (n = theCount); the ends and the two
    // entries past the last point are 0.
    static void LayOffsets(float* theOffsets, int theCount);
};
