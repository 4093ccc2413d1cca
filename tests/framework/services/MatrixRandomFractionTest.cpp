#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cmath>

#include "framework/services/Common.h"
#include "framework/services/CriticalLock.h"
#include "framework/services/Fraction.h"
#include "framework/services/FloatMatrix3.h"
#include "framework/services/TwisterRandom.h"

using namespace Vesk;

TEST(FloatMatrix3, ComposeAppliesFirstThenSecond)
{
    PlaneTransform move;
    move.MoveBy(10, 0);
    PlaneTransform turn;
    turn.RotateBy(static_cast<float>(M_PI / 2));
    FloatMatrix3 both;
    ComposeMatrices(move, turn, both);
    FloatPoint2 p = TransformPoint2(both, {1, 0});
    EXPECT_NEAR(p.mX, 0.0f, 1e-5);
    EXPECT_NEAR(p.mY, -11.0f, 1e-5);
    // composing into an input gives the same product
    ComposeMatrices(move, turn, move);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(move.m[i / 3][i % 3], both.m[i / 3][i % 3]);
}

TEST(FloatMatrix3, PlaneTransformSteps)
{
    PlaneTransform t;
    t.MoveBy(5, 0);
    t.ScaleBy(2, 2);
    FloatPoint2 p = TransformPoint2(t, {0, 0});
    EXPECT_FLOAT_EQ(p.mX, 10);
    EXPECT_FLOAT_EQ(p.mY, 0);
    PlaneTransform r;
    r.RotateBy(0.5f);
    p = TransformPoint2(r, {1, 0});
    EXPECT_FLOAT_EQ(p.mX, static_cast<float>(std::cos(0.5)));
    EXPECT_FLOAT_EQ(p.mY, -static_cast<float>(std::sin(0.5)));
    FloatVector3 v = TransformVector3(t, {1, 1, 0});
    EXPECT_FLOAT_EQ(v.mX, 2);
    EXPECT_FLOAT_EQ(v.mY, 2);
    EXPECT_FLOAT_EQ(v.mZ, 0);
    FloatMatrix3 copy;
    copy.CopyFrom(t);
    EXPECT_FLOAT_EQ(copy.m[0][2], 10);
    EXPECT_FLOAT_EQ(copy.SetIdentity().m[0][2], 0);
}

TEST(TwisterRandom, PublishedValuesAndSeeds)
{
    TwisterRandom fresh;
    EXPECT_EQ(fresh.Next(), 2146374468);
    EXPECT_EQ(fresh.Next(), 699692587);
    EXPECT_EQ(fresh.Next(), 1213834231);
    TwisterRandom zero, standard;
    zero.Seed(0);
    standard.Seed(4357);
    for (int i = 0; i < 2000; ++i) // past the regeneration of the block
    {
        int value = zero.Next();
        ASSERT_EQ(value, standard.Next());
        ASSERT_GE(value, 0);
    }
    // the reference MT19937 with seed 5489 starts 3499211612: top bit cleared
    TwisterRandom reference;
    reference.Seed(5489);
    EXPECT_EQ(reference.Next(), static_cast<int>(3499211612u & 0x7FFFFFFFu));
    SeedRandom(4357);
    EXPECT_EQ(RandomValue(), 2146374468);
}

TEST(Fraction, SetReduced)
{
    struct Case
    {
        int mN, mD, mRN, mRD;
    } cases[] = {
        {1024, 768, 4, 3}, {0, 5, 0, 1}, {7, 0, 1, 0}, {0, 0, 0, 0}, {16, 9, 16, 9},
        {-4, 6, -2, 3},    {-2147483647 - 1, -1, -2147483647 - 1, -1},
    };
    for (const Case& c : cases)
    {
        Fraction f;
        f.SetReduced(c.mN, c.mD);
        EXPECT_EQ(f.mNumerator, c.mRN) << c.mN << "/" << c.mD;
        EXPECT_EQ(f.mDenominator, c.mRD) << c.mN << "/" << c.mD;
    }
    Fraction one;
    EXPECT_EQ(one.mNumerator, 1);
    EXPECT_EQ(one.mDenominator, 1);
}

namespace
{
CriticalLock gLock;
std::atomic<int> gEntered{-1};
DWORD WINAPI TryLock(LPVOID)
{
    gEntered = TryEnterCriticalSection(&gLock.mSection);
    if (gEntered)
        LeaveCriticalSection(&gLock.mSection);
    return 0;
}
}

TEST(CriticalLock, GuardHoldsForItsBlock)
{
    {
        CriticalLockGuard outer(gLock);
        CriticalLockGuard inner(&gLock.mSection); // re-entrant
        HANDLE thread = CreateThread(nullptr, 0, TryLock, nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        EXPECT_EQ(gEntered, FALSE);
    }
    HANDLE thread = CreateThread(nullptr, 0, TryLock, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(gEntered, TRUE);
}
