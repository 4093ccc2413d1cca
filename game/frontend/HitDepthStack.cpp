#include "game/frontend/HitDepthStack.h"

#include "game/shell/ObjBase.h"

std::vector<HitDepthStack::Entry> HitDepthStack::sEntries;

void HitDepthStack::Raise(const void* owner, float depth)
{
    for (Entry& entry : sEntries)
        if (entry.mOwner == owner)
        {
            // Raised again: the stack keeps the value from before the first
            // raise and the owner's new depth.
            entry.mDepth = depth;
            if (&entry == &sEntries.back())
                SetMinHitDepth(depth);
            return;
        }
    sEntries.push_back({owner, GetMinHitDepth(), depth});
    SetMinHitDepth(depth);
}

void HitDepthStack::Lower(const void* owner)
{
    for (size_t i = 0; i < sEntries.size(); ++i)
    {
        if (sEntries[i].mOwner != owner)
            continue;
        if (i + 1 == sEntries.size())
            SetMinHitDepth(sEntries[i].mSaved);
        else
            sEntries[i + 1].mSaved = sEntries[i].mSaved;
        sEntries.erase(sEntries.begin() + (long)i);
        return;
    }
}

bool HitDepthStack::Holds(const void* owner)
{
    for (const Entry& entry : sEntries)
        if (entry.mOwner == owner)
            return true;
    return false;
}

void HitDepthStack::Clear()
{
    sEntries.clear();
}
