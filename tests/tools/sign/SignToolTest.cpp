#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/services/DataSignature.h"

namespace
{
const char* kFixture = "<?xml version=\"1.0\"?>\n"
                       "<properties>\n"
                       "  <String id=\"ProdName\">Quobble Deluxe</String>\n"
                       "  <Boolean id=\"DefaultWindowed\">true</Boolean>\n"
                       "  <String id=\"Title\">Quobble</String>\n"
                       "</properties>\n";

class SignTool : public testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() / ("quobble-sign-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder);
        mKey = (mFolder / "signing.key").string();
        ASSERT_EQ(Run("--generate-key " + mKey + " 20240611"), 0);
        std::ifstream in(mKey);
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            std::string name, value;
            fields >> name >> value;
            if (name == "modulus")
                mModulus = value;
            else if (name == "exponent")
                mExponent = value;
            else if (name == "build")
                mBuild = static_cast<uint32_t>(std::stoul(value));
        }
        ASSERT_EQ(mModulus.size(), 24u);
        mFile = (mFolder / "partner.xml").string();
        Write(kFixture);
        ASSERT_EQ(Run("--key " + mKey + " " + mFile), 0);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    int Run(const std::string& theArguments)
    {
        std::string command = std::string(QUOBBLE_BINARY_DIR) + "/bin/sign " + theArguments + " > /dev/null 2>&1";
        return WEXITSTATUS(system(command.c_str()));
    }
    void Write(const std::string& theText)
    {
        std::ofstream(mFile, std::ios::binary | std::ios::trunc) << theText;
    }
    bool Verifies(const std::string& theText, uint32_t theBuild)
    {
        Vesk::DataSignature rule(mModulus, mExponent, theBuild);
        return rule.VerifyWithSignatureFile(theText.data(), theText.size(), mFile);
    }

    std::filesystem::path mFolder;
    std::string mKey, mFile, mModulus, mExponent;
    uint32_t mBuild = 0;
};

std::string Replace(std::string theText, const std::string& theFrom, const std::string& theTo)
{
    theText.replace(theText.find(theFrom), theFrom.size(), theTo);
    return theText;
}
}

TEST_F(SignTool, AcceptsWhiteSpaceChangesOnly)
{
    EXPECT_EQ(mBuild, 20240611u);
    struct Case
    {
        const char* mWhat;
        std::string mText;
        bool mPasses;
    } cases[] = {
        {"as signed", kFixture, true},
        {"re-indented with tabs and CRLF", Replace(Replace(Replace(kFixture, "  <String id=\"ProdName\"", "\t\t<String id=\"ProdName\""), "\n", "\r\n"), "  <Boolean", "<Boolean"), true},
        {"blank inside a value", Replace(kFixture, "Quobble Deluxe", "Quobble   De luxe"), true},
        {"one letter changed", Replace(kFixture, "Deluxe", "Deluxf"), false},
        {"one byte added", Replace(kFixture, "true", "truex"), false},
        {"one byte dropped", Replace(kFixture, "true", "tru"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Verifies(c.mText, mBuild), c.mPasses) << c.mWhat;
    // the build constant is part of what is signed
    EXPECT_FALSE(Verifies(kFixture, mBuild + 1));
    // the tool's own check agrees
    Write(Replace(kFixture, "  <Boolean", "\t<Boolean"));
    EXPECT_EQ(Run("--key " + mKey + " --verify " + mFile), 0);
    Write(Replace(kFixture, "true", "TRUE"));
    EXPECT_EQ(Run("--key " + mKey + " --verify " + mFile), 1);
}

TEST_F(SignTool, DamagedOrMissingSignatureFails)
{
    std::string signature;
    std::ifstream(mFile + ".sig") >> signature;
    ASSERT_EQ(signature.size(), 24u);
    struct Case
    {
        const char* mWhat;
        std::string mSignature;
    } cases[] = {
        {"short", signature.substr(0, 23)},
        {"one digit changed", Replace(signature, signature.substr(5, 1), signature[5] == '0' ? "1" : "0")},
        {"empty", ""},
    };
    for (const Case& c : cases)
    {
        std::ofstream(mFile + ".sig", std::ios::binary | std::ios::trunc) << c.mSignature;
        EXPECT_FALSE(Verifies(kFixture, mBuild)) << c.mWhat;
    }
    std::filesystem::remove(mFile + ".sig");
    EXPECT_FALSE(Verifies(kFixture, mBuild));
}

TEST_F(SignTool, RefusesBadKeysAndArguments)
{
    std::ofstream(mFolder / "bad.key") << "modulus 1234\nexponent 11\nbuild 1\n";
    EXPECT_EQ(Run("--key " + (mFolder / "bad.key").string() + " " + mFile), 1);
    std::ofstream(mFolder / "public.key") << "modulus " << mModulus << "\nexponent " << mExponent << "\nbuild 1\n";
    EXPECT_EQ(Run("--key " + (mFolder / "public.key").string() + " " + mFile), 1); // no private exponent
    EXPECT_EQ(Run("--key " + mKey + " " + (mFolder / "missing.xml").string()), 1);
    EXPECT_EQ(Run("--bogus x"), 2);
    auto permissions = std::filesystem::status(mKey).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::others_read, std::filesystem::perms::none);
}
