#include <gtest/gtest.h>

#include "ResultNames.h"
#include "framework/display/DirectXErrorText.h"

using Vesk::DirectXErrorText;

TEST(DirectXErrorText, EveryNamedCodeGivesItsName)
{
    size_t aCount = 0;
    for (const ExpectedResultName& anEntry : kExpectedResultNames)
    {
        EXPECT_EQ(DirectXErrorText(static_cast<int32_t>(anEntry.mCode)), anEntry.mName) << std::hex << anEntry.mCode;
        ++aCount;
    }
    EXPECT_EQ(aCount, 193u);
}

TEST(DirectXErrorText, CodesWithoutANameComeBackInLowerCaseHex)
{
    struct Case
    {
        uint32_t mCode;
        const char* mText;
    };
    const Case kCases[] = {
        {0x0, "0"},                // success
        {0x1, "1"},                // S_FALSE
        {0x80070005, "80070005"},  // E_ACCESSDENIED
        {0x887602B5, "887602b5"},  // DDERR_NEWMODE has no name here
        {0x8876FFFF, "8876ffff"},
        {0x88780000, "88780000"},
    };
    for (const Case& aCase : kCases)
        EXPECT_EQ(DirectXErrorText(static_cast<int32_t>(aCase.mCode)), aCase.mText);
}

TEST(DirectXErrorText, GeneralCodesCarryTheirAliasNames)
{
    EXPECT_EQ(DirectXErrorText(static_cast<int32_t>(0x80004005)), "DSERR_GENERIC");
    EXPECT_EQ(DirectXErrorText(static_cast<int32_t>(0x80070057)), "DDERR_INVALIDPARAMS");
    EXPECT_EQ(DirectXErrorText(static_cast<int32_t>(0x8007000E)), "E_OUTOFMEMORY");
    EXPECT_EQ(DirectXErrorText(static_cast<int32_t>(0x887601C2)), "DDERR_SURFACELOST");
    EXPECT_EQ(DirectXErrorText(static_cast<int32_t>(0x88760219)), "DDERR_VERTICALBLANKINPROGRESS");
    EXPECT_EQ(DirectXErrorText(static_cast<int32_t>(0x88780096)), "DSERR_BUFFERLOST");
}
