// The product layer: maker's words, build marker, signed partner properties,
// the "-version" option, crash-report lines, WM_COPYDATA texts and the move
// of older user data.
#include "framework/app/VeskApp.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "framework/app/InternetManager.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"
#include "framework/services/DataSignature.h"

namespace Vesk
{

namespace
{
// Patched in the program file after linking: a tag the patcher looks for,
// the 8-digit build number and the build date. Unpatched, the number field
// reads as 0.
struct BuildMarker
{
    char mTag[8];
    char mNumber[8];
    char mDate[48];
};
volatile const BuildMarker gBuildMarker = {{'Q', 'B', 'M', 'A', 'R', 'K', 'E', 'R'},
                                           {'n', 'o', 'b', 'u', 'i', 'l', 'd', '#'},
                                           "no build date: file not stamped"};

const char* const kFullCompanyName = "Kelvex Entertainment Inc";
} // namespace

VeskApp::VeskApp()
    : mSignatureModulus(QUOBBLE_SIGNATURE_MODULUS), mSignatureExponent(QUOBBLE_SIGNATURE_EXPONENT),
      mSignatureBuildConstant(QUOBBLE_SIGNATURE_BUILD_CONSTANT)
{
    mDemoPrefix = "kelvex";
    mDemoFileName = mDemoPrefix + ".dmo";
    mCompanyName = "Kelvex";
    mFullCompanyName = kFullCompanyName;
    mInternetManager = new InternetManager();
    mNoExitPopup = false;

    char number[9] = {0};
    for (int i = 0; i < 8; ++i)
        number[i] = gBuildMarker.mNumber[i];
    mBuildNumber = std::atoi(number);
    if (mBuildNumber != 0)
    {
        char date[sizeof(gBuildMarker.mDate) + 1] = {0};
        for (size_t i = 0; i < sizeof(gBuildMarker.mDate) && gBuildMarker.mDate[i]; ++i)
            date[i] = gBuildMarker.mDate[i];
        mBuildDate = date;
    }
}

VeskApp::~VeskApp()
{
    delete mInternetManager;
    mInternetManager = nullptr;
}

bool VeskApp::VerifyFileSignature(const Buffer& theBuffer, const std::string& theFileName)
{
    // Signature files come from the file system, never from an archive.
    Buffer& buffer = const_cast<Buffer&>(theBuffer);
    DataSignature rule(mSignatureModulus, mSignatureExponent, mSignatureBuildConstant);
    return rule.VerifyWithSignatureFile(buffer.DataPointer(), (size_t)buffer.ByteLength(), theFileName);
}

void VeskApp::LoadExtraProperties()
{
    // The signature is checked in every run mode: no command-line switch
    // turns an integrity check off.
    LoadPropertiesFile("properties\\partner.xml", true);
    mProductName = PropertyText("ProdName", mProductName);
    mIsWindowed = PropertyBool("DefaultWindowed", mIsWindowed);
    std::string title = PropertyText("Title", "");
    if (!title.empty())
        mTitle = title + " " + mProductVersion;
    mInternetManager->LoadLocalList();
}

std::string VeskApp::GetCrashText()
{
    return VeskAppBase::GetCrashText() + "Build Num: " + FormatText("%d", mBuildNumber) +
           "\r\nBuild Date: " + mBuildDate + "\r\n";
}

void VeskApp::AddCrashReportFields(DefinesMap& theFields)
{
    theFields["buildnum"] = FormatText("%d", mBuildNumber);
    theFields["builddate"] = mBuildDate;
}

void VeskApp::ApplyCommandLineOption(const std::string& theName, const std::string& theValue)
{
    if (theName == "-version")
    {
        std::string text = "Product: " + mProductName + "\r\nVersion: " + mProductVersion +
                           "\r\nBuild Num: " + FormatText("%d", mBuildNumber) +
                           "\r\nBuild Date: " + mBuildDate;
        MessageBoxA(nullptr, text.c_str(), "Version Info", MB_ICONINFORMATION);
        ExitProcessClean(0);
    }
    VeskAppBase::ApplyCommandLineOption(theName, theValue);
}

void VeskApp::Init()
{
    VeskAppBase::Init();
}

void VeskApp::TickUpdate()
{
    VeskAppBase::TickUpdate();
    mInternetManager->PumpDownloads();
}

void VeskApp::AfterMainLoop()
{
    if (!mNoExitPopup && mInternetManager && RandomValue() % 2 == 0)
        mInternetManager->ShowPopup();
}

void VeskApp::OnBrowserOpened(const std::string& theAddress)
{
    bool shutdownAfter = mShutdownAfterUrl;
    VeskAppBase::OnBrowserOpened(theAddress);
    if (shutdownAfter)
        mNoExitPopup = true;
}

bool VeskApp::PreviewWindowMessage(HWND, UINT theMessage, WPARAM, LPARAM theLParam, LRESULT& theResult)
{
    if (theMessage != WM_COPYDATA)
        return false;
    const COPYDATASTRUCT* data = (const COPYDATASTRUCT*)theLParam;
    if (data && data->dwData == mNotifyMessage && mNotifyMessage != 0 && data->lpData)
    {
        const unsigned char* bytes = (const unsigned char*)data->lpData;
        WideString text;
        for (DWORD i = 0; i + 1 < data->cbData; i += 2)
            text += (char16_t)(bytes[i] | (bytes[i + 1] << 8));
        OnCopyDataText(text);
    }
    theResult = 1;
    return true;
}

void VeskApp::OpenAdLinkAndShutdown()
{
    OpenInBrowser(mInternetManager->MessageText(), true);
    Shutdown();
}

void VeskApp::AddUserDataMove(const std::string& theName, UserDataMoveList& theList)
{
    if (!IsWindowsVistaOrLater())
        return;
    std::string oldPath = StripTrailingSeparator(CurrentDirectory()) + "\\" + theName;
    std::string newPath = GetWritableDataFolder() + theName;
    if (PathExists(oldPath) && !PathExists(newPath))
        theList.push_back(std::make_pair(oldPath, newPath));
}

void VeskApp::MoveUserData(const UserDataMoveList& theList)
{
    for (const auto& move : theList)
    {
        const std::string& from = move.first;
        const std::string& to = move.second;
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
            continue;
        if (!PathExists(from))
            continue;
        DWORD attributes = GetFileAttributesA(from.c_str());
        // a link that could not be moved is left alone: its target is not ours
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            std::deque<std::string> work = {""};
            while (!work.empty())
            {
                std::string relative = work.front();
                work.pop_front();
                std::string source = relative.empty() ? from : from + "\\" + relative;
                std::string target = relative.empty() ? to : to + "\\" + relative;
                MakeDirectoryPath(target);
                WIN32_FIND_DATAA data;
                HANDLE search = FindFirstFileA((source + "\\*").c_str(), &data);
                if (search == INVALID_HANDLE_VALUE)
                    continue;
                do
                {
                    std::string name = data.cFileName;
                    if (name == "." || name == "..")
                        continue;
                    std::string child = relative.empty() ? name : relative + "\\" + name;
                    // links are moved as links, never followed
                    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                        MoveFileExA((source + "\\" + name).c_str(), (target + "\\" + name).c_str(),
                                    MOVEFILE_COPY_ALLOWED);
                    else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                        work.push_back(child);
                    else
                        CopyFileA((source + "\\" + name).c_str(), (target + "\\" + name).c_str(), TRUE);
                } while (FindNextFileA(search, &data));
                FindClose(search);
            }
        }
        else
            CopyFileA(from.c_str(), to.c_str(), TRUE);
    }
}

} // namespace Vesk
