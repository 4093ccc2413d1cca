#include "game/frontend/ShopTable.h"

#include <cstdio>

#include "game/level/Player.h"

namespace
{
const int kNone = kShopEndRecord;

const ShopOffer kOffers[kShopOfferCount] = {
    {2, 0, 1, kNone, false, "Missile Launcher",
     {"Unlocks a coin", "that gives you a", "missile to shoot", "at those bugs!"}},
    {0, 0, 1, kNone, false, "Ravuvo Casino",
     {"Win powerful coins", "or squander all of", "your bananas in a", "game of chance!"}},
    {6, 0, 1, kNone, false, "Flight School", {"Get 1 more", "life for each", "visit to monkeytown", nullptr}},
    {1, 0, 1, kNone, false, "Battle Monkeys",
     {"Adds a monkey to", "the scoreboard who", "can zap the bugs", "with a blowgun!"}},
    {3, 0, 1, kNone, false, "Shot Speed x1",
     {"Increase the speed", "of your rope for", "each shot by 5%", nullptr}},
    {1, 1, 2, 3, false, "Battle Monkeys",
     {"Add another monkey", "the scoreboard who", "can zap the bugs", "with a blowgun!"}},
    {7, 0, 1, kNone, false, "Ravuvo Garden",
     {"Increase your", "bananas per bunch", "on each level from", "2 bananas to 3!"}},
    {2, 1, 2, 0, false, "Coco Bomb",
     {"Unlocks the Coco", "Bomb coin.  You", "can drop the bomb", "for bug carnage! "}},
    {0, 1, 2, 1, false, "The Disco",
     {"Unlocks the Disco", "Ball coin to", "distract the bugs", "with DANCE FEVER!"}},
    {7, 1, 2, 6, false, "Ravuvo Greenhouse",
     {"Increase your", "bananas per bunch", "on each level from", "3 bananas to 4!"}},
    {6, 1, 2, 2, false, "Flight School", {"Get 2 more", "lives for each", "visit to monkeytown", nullptr}},
    {8, 0, 1, kNone, false, "Rain Storm",
     {"Unlock the rain", "coin to summon a", "tropical downpour,", "slowing the bugs!"}},
    {1, 2, 3, 5, false, "Battle Monkeys",
     {"Add two more", "monkeys to make a", "total of four,", "with blowguns!"}},
    {9, 0, 1, kNone, false, "Monkey God",
     {"Watch the Monkey", "God zap a pesky", "bug to start off a", "level !"}},
    {3, 1, 2, 4, false, "ShotSpeed 2x",
     {"Increase the speed", "of your rope for", "each shot by 10%", nullptr}},
    {5, 0, 1, kNone, false, "Parrot Helper",
     {"Unlocks a coin for", "your very own pet", "parrot!  Release", "him for big help!"}},
    {7, 2, 3, 9, false, "Ravuvo DNA Lab",
     {"Increase your", "bananas per bunch", "on each level from", "4 bananas to 5!"}},
    {8, 1, 2, 11, false, "Earthquake",
     {"Unlock a coin to", "unleash a furious", "earthquake, shaking", "bugs off the bamboo!"}},
    {6, 2, 3, 10, false, "Flight School", {"Get 3 more", "lives for each", "visit to monkeytown", nullptr}},
    {4, 0, 1, kNone, false, "Flaming Arrows",
     {"Unlocks the coin", "for FLAMING ARROWS", "that will burn any", "bug they hit!"}},
    {3, 2, 3, 14, false, "ShotSpeed 3x",
     {"Increase the speed", "of your rope for", "each shot by 15%", nullptr}},
    {2, 2, 3, 7, false, "Cannon",
     {"Unlocks the cannon", "coin to squish", "multiple bugs in a", "single shot!"}},
    {5, 1, 2, 15, false, "Ploon Helper",
     {"Unlocks the Ploon", "coin for your", "favorite frog to", "shoot those bugs!"}},
    {9, 1, 2, 13, false, "Monkey God",
     {"Watch the Monkey", "God zap two pesky", "bugs to start off a", "level !"}},
    {4, 1, 2, 19, false, "Magic Arrows",
     {"Unlocks the Magic", "Arrows coin to", "shock any bug on", "the pipe it hits!"}},
    {8, 2, 3, 17, false, "Hurricane",
     {"Unlocks a coin to", "conjure hurricane", "winds, blowing bugs", "out of the jungle!"}},
    {9, 2, 3, 23, false, "Monkey God",
     {"Watch the Monkey", "God zap three pesky", "bugs to start off a", "level !"}},
};
} // namespace

ShopTable::ShopTable()
{
    Fill();
}

void ShopTable::Fill()
{
    for (int i = 0; i < kShopOfferCount; ++i)
        mRecords[i] = kOffers[i];
    mRecords[kShopEndRecord] = {-1, -1, -1, -1, true, nullptr, {nullptr, nullptr, nullptr, nullptr}};
}

void ShopTable::UpdateSoldFlags()
{
    for (int i = 0; i < kShopOfferCount; ++i)
        mRecords[i].mSold = mRecords[i].mResultLevel <= Player::UpgradeLevel(mRecords[i].mKind);
}

bool ShopTable::IsEligible(int index) const
{
    if (!IsRecordIndex(index) || mRecords[index].mSold)
        return false;
    int before = mRecords[index].mPrerequisite;
    return before >= 0 && before <= kShopEndRecord && mRecords[before].mSold;
}

int ShopTable::ChooseNew(int out[kOfferSlotCount]) const
{
    int count = 0;
    for (int i = 0; i < kShopOfferCount && count < kOfferSlotCount; ++i)
    {
        if (IsEligible(i))
            out[count++] = i;
    }
    return count;
}

void ShopTable::FormatPrice(int price, char* out, size_t size)
{
    if (price >= 1000)
        std::snprintf(out, size, "%d,%03d", price / 1000, price % 1000);
    else
        std::snprintf(out, size, "%02d", price);
}
