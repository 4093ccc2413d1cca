#include "game/shell/SerialPlaces.h"

void SerialPlaces::Reset(size_t theCount)
{
    size_t size = 16;
    while (size < theCount * 2)
        size *= 2;
    mEntries.assign(size, Entry{0, -1});
    mMask = size - 1;
}

size_t SerialPlaces::Slot(uint64_t theSerial) const
{
    // Serials count up: a multiplicative hash spreads neighbours apart.
    return (size_t)((theSerial * 0x9E3779B97F4A7C15ull) >> 32) & mMask;
}

void SerialPlaces::Add(uint64_t theSerial, int thePlace)
{
    for (size_t slot = Slot(theSerial);; slot = (slot + 1) & mMask)
    {
        Entry& entry = mEntries[slot];
        if (entry.mPlace < 0)
        {
            entry = Entry{theSerial, thePlace};
            return;
        }
        if (entry.mSerial == theSerial)
            return;
    }
}

int SerialPlaces::Find(uint64_t theSerial) const
{
    if (mEntries.empty())
        return -1;
    for (size_t slot = Slot(theSerial);; slot = (slot + 1) & mMask)
    {
        const Entry& entry = mEntries[slot];
        if (entry.mPlace < 0)
            return -1;
        if (entry.mSerial == theSerial)
            return entry.mPlace;
    }
}
