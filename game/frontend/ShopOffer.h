// One record of the village shop: the building level it sells, the record
// that must be sold before it is offered, and its title and four lines.
#pragma once

struct ShopOffer
{
    int mKind;
    int mLevel;
    int mResultLevel;
    int mPrerequisite;
    bool mSold;
    const char* mTitle;
    const char* mLines[4];
};
