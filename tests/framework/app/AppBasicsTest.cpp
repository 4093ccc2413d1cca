// The application object's small rules: crash text, volumes and mutes,
// dialog answers, property texts, the partner-file signature and the
// product layer's window messages.
#include "AppFixture.h"

#include "framework/services/Buffer.h"
#include "framework/services/DataSignature.h"
#include "tools/sign/SigningKey.h"

namespace
{
class AppBasics : public AppEnvironment
{
};

class ButtonRecorder : public TestBaseApp
{
public:
    std::vector<int> mPressed, mClicked;
    void OnButtonPressed(int theId) override { mPressed.push_back(theId); }
    void OnButtonClicked(int theId) override { mClicked.push_back(theId); }
};

// A fresh key pair for the test, so no private exponent lives in the source.
const SigningKey& TestKey()
{
    static const SigningKey key = SigningKey::Generate(20070423u);
    return key;
}

Vesk::DataSignature TestRule()
{
    return Vesk::DataSignature(TestKey().mModulus, TestKey().mExponent, TestKey().mBuild);
}

std::string Sign(const std::string& theContents)
{
    return TestRule().Sign(theContents.data(), theContents.size(), TestKey().mPrivate);
}
} // namespace

TEST_F(AppBasics, CrashTextGivesTheRunTime)
{
    TestBaseApp app;
    app.mProductName = "Quobble";
    app.mProductVersion = "1.2";
    app.mPrimaryThreadId = 0x1A2B;
    app.mStartTick = GetTickCount() - 3725 * 1000;
    EXPECT_EQ(app.GetCrashText(),
              "Product: Quobble\r\nVersion: 1.2\r\nTime Loaded: 01:02:05\r\nFullscreen: Yes\r\n"
              "Primary ThreadId: 1A2B\r\n");
    TestProductApp product;
    product.mIsWindowed = true;
    std::string text = product.GetCrashText();
    EXPECT_NE(text.find("Fullscreen: No\r\n"), std::string::npos);
    EXPECT_NE(text.find("Build Num: 0\r\nBuild Date: \r\n"), std::string::npos);
    EXPECT_EQ(product.mBuildNumber, 0);
}

TEST_F(AppBasics, MutesCountAndOnlyAutomaticOnesAreForgotten)
{
    TestBaseApp app;
    app.Mute(false);
    app.Mute(true);
    EXPECT_TRUE(app.IsMuted());
    app.Unmute(true);
    EXPECT_EQ(app.mMuteCount, 1);
    EXPECT_EQ(app.mAutoMuteCount, 0);
    app.Unmute(false);
    app.Unmute(false); // nothing left to undo
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_FALSE(app.IsMuted());
    app.SetMusicVolume(0.4);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.4);
}

TEST_F(AppBasics, DialogAnswersBecomeButtonIds)
{
    ButtonRecorder app;
    app.OnDialogButtonPressed(5, 1000);
    app.OnDialogButtonPressed(5, 1001);
    app.OnDialogButtonPressed(5, 7);
    app.OnDialogButtonClicked(5, 1001);
    EXPECT_EQ(app.mPressed, (std::vector<int>{2005, 3005}));
    EXPECT_EQ(app.mClicked, (std::vector<int>{3005}));
    app.OnButtonPressedCount(9, 2);
    EXPECT_EQ(app.mPressed.back(), 9);
}

TEST_F(AppBasics, PropertyTextsAndTheirDefaults)
{
    TestBaseApp app;
    EXPECT_EQ(app.PropertyText("FATAL_ERROR", "FATAL ERROR"), "FATAL ERROR");
    app.SetPropertyText("FATAL_ERROR", u"");
    EXPECT_EQ(app.PropertyText("FATAL_ERROR", "FATAL ERROR"), "");
    app.SetPropertyText("Title", u"Caf\u00e9");
    app.SetPropertyText("Title", u"Later");
    EXPECT_EQ(app.PropertyText("Title", ""), "Later");
    app.SetPropertyBool("DefaultWindowed", true);
    EXPECT_TRUE(app.PropertyBool("DefaultWindowed", false));
    EXPECT_FALSE(app.PropertyBool("Other", false));
}

TEST_F(AppBasics, PartnerFileSignature)
{
    mkdir(mScratch.Path("work/properties").c_str(), 0700);
    const std::string contents = "<Properties>\n  <String id=\"Title\">Quobble</String>\n</Properties>\n";
    const std::string signature = Sign(contents);
    struct Case
    {
        const char* mName;
        std::string mFile;
        std::string mSignature;
        bool mAccepted;
    } cases[] = {
        {"as signed", contents, signature, true},
        {"re-indented", "<Properties>\r\n\t<String  id=\"Title\">Quobble</String>\r\n</Properties>",
         signature, true},
        {"one byte changed", "<Properties>\n  <String id=\"Title\">Quobblf</String>\n</Properties>\n",
         signature, false},
        {"short signature", contents, signature.substr(0, 20), false},
        {"no signature", contents, "", false},
    };
    for (const Case& c : cases)
    {
        mScratch.Write("work/properties/partner.xml", c.mFile);
        unlink(mScratch.Path("work/properties/partner.xml.sig").c_str());
        if (!c.mSignature.empty())
            mScratch.Write("work/properties/partner.xml.sig", c.mSignature);
        TestProductApp app;
        app.mSignatureModulus = TestKey().mModulus;
        app.mSignatureExponent = TestKey().mExponent;
        app.mSignatureBuildConstant = TestKey().mBuild;
        EXPECT_EQ(app.LoadPropertiesFile("properties\\partner.xml", true), c.mAccepted) << c.mName;
        if (c.mAccepted)
            EXPECT_TRUE(app.mErrors.empty()) << c.mName;
        else
            EXPECT_EQ(app.mErrors,
                      std::vector<std::string>{"Signature check failed on properties\\partner.xml'"})
                << c.mName;
    }
    // The framework alone has no signature test: every file fails it.
    TestBaseApp base;
    EXPECT_FALSE(base.LoadPropertiesFile("properties\\partner.xml", true));
    // A missing file is no error.
    EXPECT_TRUE(base.LoadPropertiesFile("properties\\missing.xml", true));
}

TEST_F(AppBasics, PartnerTitleAndScreenSaverKeepTheCheck)
{
    TestProductApp app;
    app.mScreenSaverMode = true;
    app.mProductVersion = "1.0";
    app.SetPropertyText("Title", u"Quobble Deluxe");
    app.LoadExtraProperties();
    EXPECT_EQ(app.mTitle, "Quobble Deluxe 1.0");

    mkdir(mScratch.Path("work/properties").c_str(), 0700);
    mScratch.Write("work/properties/partner.xml", "<Properties/>");
    TestProductApp saver;
    saver.mScreenSaverMode = true;
    saver.LoadExtraProperties();
    EXPECT_EQ(saver.mErrors.size(), 1u); // unsigned: refused in every mode
    EXPECT_EQ(saver.mTitle, "VeskApp");
}

TEST_F(AppBasics, CopyDataIsAlwaysAnswered)
{
    struct TextRecorder : TestProductApp
    {
        std::vector<Vesk::WideString> mTexts;
        void OnCopyDataText(const Vesk::WideString& theText) override { mTexts.push_back(theText); }
    } app;
    app.mNotifyMessage = 0xC123;
    const char16_t text[] = u"hi";
    for (ULONG_PTR tag : {(ULONG_PTR)0xC123, (ULONG_PTR)0xBEEF})
    {
        COPYDATASTRUCT data = {tag, 4, (PVOID)text};
        LRESULT result = 0;
        EXPECT_TRUE(app.PreviewWindowMessage(nullptr, WM_COPYDATA, 0, (LPARAM)&data, result));
        EXPECT_EQ(result, 1);
    }
    EXPECT_EQ(app.mTexts, std::vector<Vesk::WideString>{u"hi"});
    LRESULT result = 0;
    EXPECT_FALSE(app.PreviewWindowMessage(nullptr, WM_TIMER, 0, 0, result));
}

TEST_F(AppBasics, DemoFileNamesAndTheDataFolder)
{
    struct Case
    {
        const char* mName;
        bool mAbsolute;
    } cases[] = {{"C:\\x.dmo", true}, {"ab\\c.dmo", true}, {"x.dmo", false}, {"", false}, {"a", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Vesk::VeskAppBase::IsAbsoluteDemoPath(c.mName), c.mAbsolute) << c.mName;

    TestProductApp app;
    app.SetUpWritableDataFolder();
    EXPECT_EQ(Vesk::GetWritableDataFolder(), mScratch.Path("data") + "\\Kelvex Entertainment Inc\\Product\\");
    EXPECT_EQ(app.mDemoFileName, Vesk::GetWritableDataFolder() + "kelvex.dmo");
    Vesk::SetWritableDataFolder("");
}

TEST_F(AppBasics, AResourceListThatFailsEndsTheProgramWithAFailure)
{
    // the working folder holds no manifest
    EXPECT_EXIT(
        {
            TestBaseApp app;
            app.LoadResourceList();
        },
        testing::ExitedWithCode(Vesk::kExitStartFailed), "");
}

TEST_F(AppBasics, MovedUserDataKeepsFolderLinksAsLinks)
{
    // the target folder exists, so the folder is copied entry by entry
    for (const char* folder : {"outside", "old", "old/sub", "new"})
        mkdir(mScratch.Path(folder).c_str(), 0700);
    mScratch.Write("outside/secret", "not ours");
    mScratch.Write("old/sub/save", "ours");
    ASSERT_EQ(symlink(mScratch.Path("outside").c_str(), mScratch.Path("old/linked").c_str()), 0);
    ASSERT_EQ(symlink(mScratch.Path("outside").c_str(), mScratch.Path("toplink").c_str()), 0);
    TestProductApp app;
    app.MoveUserData({{mScratch.Path("old"), mScratch.Path("new")},
                      {mScratch.Path("toplink"), mScratch.Path("new/toplink")}});
    EXPECT_EQ(mScratch.Read("new/sub/save"), "ours");
    for (const char* link : {"new/linked", "new/toplink"})
    {
        struct stat info;
        ASSERT_EQ(lstat(mScratch.Path(link).c_str(), &info), 0) << link;
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << link << " was followed";
        char pointed[4096] = {0};
        EXPECT_EQ(std::string(pointed, readlink(mScratch.Path(link).c_str(), pointed, sizeof pointed - 1)),
                  mScratch.Path("outside"));
    }
    EXPECT_EQ(mScratch.Read("outside/secret"), "not ours");
}
