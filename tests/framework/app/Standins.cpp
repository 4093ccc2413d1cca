// Test stand-ins for the display device, the sound back ends and the
// properties parser, so the application object can be tested on its own.
#include "framework/app/BassMusicInterface.h"
#include "framework/app/DSoundManager.h"
#include "framework/app/FModMusicInterface.h"
#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/services/PropertiesParser.h"

namespace Vesk
{

DDInterface::DDInterface(VeskAppBase* theApp) : mApp(theApp) {}
DDInterface::~DDInterface()
{
    delete mFrameImage;
}
int DDInterface::Initialise(HWND, bool)
{
    if (mInitialiseResult != RESULT_OK)
        return mInitialiseResult;
    mWidth = mApp->mWidth;
    mHeight = mApp->mHeight;
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    if (!mFrameImage)
    {
        mFrameImage = new DDImage(this);
        mFrameImage->CreateEmpty(mWidth, mHeight);
    }
    return RESULT_OK;
}
bool DDInterface::Present(const Rect*)
{
    ++mPresentCount;
    return mPresentResult;
}
DDImage* DDInterface::GetFrameImage()
{
    return mFrameImage;
}
void DDInterface::UseVideoMemoryFrame(bool) {}
void DDInterface::MoveCursor(int x, int y)
{
    mCursorX = mCursorDrawnX = x;
    mCursorY = mCursorDrawnY = y;
}
void DDInterface::SetCursorPosition(int x, int y)
{
    mCursorX = x;
    mCursorY = y;
}
void DDInterface::GetCursorDrawnPosition(int& x, int& y) const
{
    x = mCursorDrawnX;
    y = mCursorDrawnY;
}
bool DDInterface::ChangeCursorImage(Image*)
{
    return false;
}
std::string DDInterface::DescribeResult(int theResult)
{
    static const char* names[] = {"RESULT_OK",
                                  "RESULT_FAIL",
                                  "RESULT_DD_CREATE_FAIL",
                                  "RESULT_SURFACE_FAIL",
                                  "RESULT_EXCLUSIVE_FAIL",
                                  "RESULT_DISPCHANGE_FAIL",
                                  "RESULT_INVALID_COLORDEPTH"};
    return theResult >= 0 && theResult <= 6 ? names[theResult] : "RESULT_UNKNOWN";
}
void DDInterface::ForgetTexture(MemoryImage*) {}
bool D3DTester::RanAfresh() const
{
    return false;
}

DDImage::DDImage(DDInterface*) {}
DDImage* DDImage::LoadFromCache(const std::string&, const std::string&)
{
    return nullptr;
}
void DDImage::StoreInCache(const std::string&, const std::string&) {}

DSoundManager::DSoundManager(HWND, bool) {}
double DSoundManager::GetMixerVolume()
{
    return 0.5;
}
void DSoundManager::SetMixerVolume(double) {}
void DSoundManager::SetEffectsVolume(double) {}
void DSoundManager::StopAllInstances() {}
SoundInstance* DSoundManager::NewSoundInstance(int)
{
    return nullptr;
}
void DSoundManager::AttachWindow(HWND, bool) {}
BassMusicInterface::BassMusicInterface(HWND) {}
FModMusicInterface::FModMusicInterface(HWND) {}

PropertiesParser::PropertiesParser(VeskAppBase*) {}
bool PropertiesParser::ParseFromBuffer(Buffer&)
{
    return true;
}
std::string PropertiesParser::ErrorText()
{
    return std::string();
}

} // namespace Vesk
