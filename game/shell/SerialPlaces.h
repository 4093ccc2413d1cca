// The place of each object in a draw list by its serial, made afresh each
// frame for the comparisons with the last frame's list: an open-addressed
// table that keeps its memory between frames, so making it allocates
// nothing (a node-based map cost a fifth of the damage search).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SerialPlaces
{
public:
    // Forgets every place and makes room for theCount.
    void Reset(size_t theCount);
    // Keeps thePlace for theSerial unless the serial has one already (a
    // serial listed twice keeps its first place).
    void Add(uint64_t theSerial, int thePlace);
    // The place of theSerial; -1 when it has none.
    int Find(uint64_t theSerial) const;

private:
    size_t Slot(uint64_t theSerial) const;

    struct Entry
    {
        uint64_t mSerial;
        int mPlace; // -1 in a free slot
    };
    std::vector<Entry> mEntries; // a power of two, at least twice the places
    size_t mMask = 0;
};
