// One of the three offer places of the village shop panel: the shop record
// it shows, whether it can be bought, and its panel, sold stamp and price.
#pragma once

class ObjBase;
class ObjString;

enum OfferState
{
    OFFER_OPEN = 0,
    OFFER_SOLD = 1,
    OFFER_TOO_DEAR = 2
};

struct OfferSlot
{
    int mRecord = -1;
    int mKind = -1;
    int mResultLevel = 0;
    int mState = OFFER_OPEN;
    ObjBase* mPanel = nullptr;
    ObjBase* mSoldStamp = nullptr;
    ObjString* mPriceText = nullptr;
};
