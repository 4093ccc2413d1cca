// The product layer between the framework's application object and the
// game: the maker's words, the build marker, the signed partner properties,
// the "-version" option, the advertisement list and WM_COPYDATA texts.
#pragma once

#include "framework/app/VeskAppBase.h"

namespace Vesk
{

class InternetManager;

// One old/new pair of a user-data move.
typedef std::vector<std::pair<std::string, std::string>> UserDataMoveList;

class VeskApp : public VeskAppBase
{
public:
    InternetManager* mInternetManager;
    int mBuildNumber;
    std::string mBuildDate;
    bool mNoExitPopup;
    // The public half of the data-file signature key, from the build's
    // settings; held per object so a test can check against a key of its own.
    std::string mSignatureModulus;
    std::string mSignatureExponent;
    uint32_t mSignatureBuildConstant;

public:
    VeskApp();
    ~VeskApp() override;

    void TickUpdate() override;
    void AfterMainLoop() override;
    void OnBrowserOpened(const std::string& theAddress) override;
    std::string GetCrashText() override;
    void AddCrashReportFields(DefinesMap& theFields) override;
    void ApplyCommandLineOption(const std::string& theName, const std::string& theValue) override;
    void Init() override;
    bool VerifyFileSignature(const Buffer& theBuffer, const std::string& theFileName) override;
    void LoadExtraProperties() override;
    bool PreviewWindowMessage(HWND theWindow, UINT theMessage, WPARAM theWParam, LPARAM theLParam,
                              LRESULT& theResult) override;

    virtual void OpenAdLinkAndShutdown();
    virtual void OnCopyDataText(const WideString& theText) { (void)theText; }


    void AddUserDataMove(const std::string& theName, UserDataMoveList& theList);
    void MoveUserData(const UserDataMoveList& theList);
};

} // namespace Vesk
