// The serial-to-place table the damage search and the layer patch follow
// objects with: every serial finds the first place it was given, others
// none, after the table grew and after it was made again for fewer.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "game/shell/SerialPlaces.h"

namespace
{
TEST(SerialPlaces, EachSerialFindsItsFirstPlaceAndNoOtherIsFound)
{
    std::mt19937_64 random(11);
    struct Case
    {
        const char* name;
        std::vector<uint64_t> serials;
    };
    std::vector<Case> cases = {{"none", {}}, {"zero and one", {0, 1}}, {"counting up", {}}, {"far apart", {}},
                               {"listed twice", {5, 9, 5, 12, 9, 9}}};
    for (uint64_t s = 1000; s < 3000; ++s)
        cases[2].serials.push_back(s);
    for (int i = 0; i < 1500; ++i) // high bits alone, and colliding low ones
        cases[3].serials.push_back(i % 2 ? random() : (uint64_t)i << 40);
    SerialPlaces places;
    for (const Case& c : cases)
    {
        places.Reset(c.serials.size());
        std::map<uint64_t, int> first;
        for (size_t i = 0; i < c.serials.size(); ++i)
        {
            places.Add(c.serials[i], (int)i);
            first.emplace(c.serials[i], (int)i);
        }
        for (const auto& [serial, place] : first)
            ASSERT_EQ(places.Find(serial), place) << c.name << " serial " << serial;
        for (int i = 0; i < 200; ++i)
        {
            uint64_t other = random();
            if (first.count(other) == 0)
            {
                ASSERT_EQ(places.Find(other), -1) << c.name;
            }
        }
        EXPECT_EQ(places.Find(777777), first.count(777777) ? first[777777] : -1) << c.name;
    }
    // Made again for fewer, it forgets the last frame's places.
    places.Reset(2);
    EXPECT_EQ(places.Find(1000), -1);
    EXPECT_EQ(SerialPlaces().Find(3), -1);
}
} // namespace
