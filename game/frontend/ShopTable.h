// The village shop's 27 offers and the end record after them: which are
// sold for the current profile, which may be offered, the three a new visit
// draws, and the price text an offer shows.
#pragma once

#include <cstddef>

#include "game/frontend/ShopOffer.h"

const int kShopOfferCount = 27;
const int kShopEndRecord = 27;
const int kOfferSlotCount = 3;

class ShopTable
{
public:
    ShopOffer mRecords[kShopOfferCount + 1];

public:
    ShopTable();
    // All records unsold, the end record sold.
    void Fill();
    // A record is sold when the profile's level of its building has reached
    // the record's resulting level.
    void UpdateSoldFlags();
    // Not sold, and its prerequisite is.
    bool IsEligible(int index) const;
    // The first eligible records in table order, at most three; the count.
    int ChooseNew(int out[kOfferSlotCount]) const;
    const ShopOffer& Record(int index) const { return mRecords[index]; }

    // Whether a stored offer names one of the 27 records.
    static bool IsRecordIndex(int index) { return index >= 0 && index < kShopOfferCount; }
    // "1,200" from 1000 up, "150" below ("%02d").
    static void FormatPrice(int price, char* out, size_t size);
};
