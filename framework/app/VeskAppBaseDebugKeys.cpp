// The developer keys (reached with Ctrl+Alt+D, always on while a demo
// plays), the statistics overlay in the corner of every frame, the
// demo-time display above it and the video statistics box.
#include <map>

#include "framework/app/VeskAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/display/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/services/Common.h"
#include "framework/services/CriticalLock.h"
#include "framework/services/HiResTimer.h"
#include "framework/services/Profiler.h"
#include "framework/services/TunedValues.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

DDImage* gStatsPicture = nullptr;
DDImage* gDemoTimePicture = nullptr;
int gFpsFrameCount = 0;
int gFpsValue = 0;
bool gFpsRestart = false;
uint32_t gDemoTimeLastTick = 0;

namespace
{
enum StatsOverlayKind
{
    STATS_FPS = 0,
    STATS_MOUSE = 1
};

// Each overlay draws with a font of its own, kept until the process ends.
// Never deleted at exit: the system-font layer's own tables may already be
// gone by then, and the process gives the memory back anyway.
struct OverlayFont
{
    SysFont* mFont = nullptr;
    SysFont* Get(VeskAppBase* theApp)
    {
        if (!mFont)
            mFont = new SysFont(theApp, "Tahoma", 8, ANSI_CHARSET);
        return mFont;
    }
};
OverlayFont gFpsFont;
OverlayFont gMouseFont;
OverlayFont gDemoTimeFont;

DDImage* MakeOverlayPicture(VeskAppBase* theApp, Font* theFont)
{
    DDImage* picture = new DDImage(theApp->mDisplay);
    picture->CreateEmpty(50, theFont->GetHeight() + 4);
    picture->ForceAlphaFlags(false, false);
    picture->SetVolatile(true);
    picture->mSurfaceBuilt = true;
    picture->PurgeBits();
    return picture;
}

void DrawOverlayText(DDImage* thePicture, Font* theFont, const std::string& theText)
{
    Graphics g(thePicture);
    g.SetFont(theFont);
    g.SetColor(Color(0, 0, 0));
    g.FillRectangle(0, 0, thePicture->mWidth, thePicture->mHeight);
    g.SetColor(Color(255, 255, 255));
    g.DrawText(theText, 2, theFont->GetAscent());
    ++thePicture->mChangeCount;
}
} // namespace

bool VeskAppBase::SwallowsAltKey(int theChar)
{
    int lower = theChar >= 'A' && theChar <= 'Z' ? theChar - 'A' + 'a' : theChar;
    return lower == 13 || lower == 'r';
}

bool VeskAppBase::OnDebugKey(int theKey)
{
    bool* keyDown = mWidgetManager ? mWidgetManager->mKeyDown : nullptr;
    bool shift = keyDown && keyDown[VK_SHIFT];
    bool ctrl = keyDown && keyDown[VK_CONTROL];
    switch (theKey)
    {
    case 'R':
        if (!(keyDown && keyDown[VK_MENU]))
            return false;
        if (ReloadTunedValues())
            PlaySoundA("c:\\windows\\media\\Windows XP Menu Command.wav", nullptr, SND_ASYNC);
        else if (keyDown)
        {
            // the error boxes took the key releases
            for (int i = 0; i < 255; ++i)
                keyDown[i] = false;
        }
        return false;
    case VK_F3:
        if (shift)
        {
            mStatsOverlayKind = mStatsOverlayKind + 1 >= 2 ? 0 : mStatsOverlayKind + 1;
            mShowStatsOverlay = true;
        }
        else
            mShowStatsOverlay = !mShowStatsOverlay;
        if (mWidgetManager)
            mWidgetManager->DirtyAll();
        if (mShowStatsOverlay)
        {
            gHiResTimer.Start();
            gFpsFrameCount = 0;
            gFpsValue = 0;
            gFpsRestart = true;
        }
        return false;
    case VK_F8:
        if (shift)
        {
            Set3DMode(!Is3DOn(), true);
            ShowMessageBox(FormatText("3D-Mode: %s", Is3DOn() ? "ON" : "OFF"), "Mode Switch", 0);
        }
        else
            ShowVideoStats();
        return true;
    case VK_F10:
        if (ctrl)
            mUpdateMultiplier = mUpdateMultiplier == 0.25 ? 1.0 : 0.25;
        else if (shift)
        {
            mStepMode = 0;
            ResetUpdateClock();
        }
        else
            mStepMode = 1;
        return true;
    case VK_F11:
        if (shift)
            DumpImages();
        else
            SaveScreenshot();
        return true;
    case VK_F2:
        if (!ProfilerIsRunning())
        {
            ResetUpdateClock();
            ProfilerStart();
        }
        else
        {
            ProfilerStop();
            ShowMessageBox(ProfilerReport(), "Perf Results", 0);
            ResetUpdateClock();
        }
        return false;
    default:
        return false;
    }
}

bool VeskAppBase::OnDebugKeyImmediate(int theKey, bool ctrlDown, bool altDown)
{
    (void)theKey;
    (void)ctrlDown;
    (void)altDown;
    return false;
}

void VeskAppBase::UpdateFpsPicture()
{
    // 1. and 2.
    ++gFpsFrameCount;
    SysFont* font = gFpsFont.Get(this);
    if (!gStatsPicture)
        gStatsPicture = MakeOverlayPicture(this, font);

    // 3.
    if (gHiResTimer.ElapsedMs() >= 1000 || gFpsRestart)
    {
        gHiResTimer.Stop();
        if (gFpsRestart)
        {
            gFpsRestart = false;
            gFpsValue = 0;
        }
        else
            gFpsValue = (int)((double)(gFpsFrameCount * 1000) / gHiResTimer.ElapsedMs() + 0.5);
        gHiResTimer.Start();
        gFpsFrameCount = 0;
        DrawOverlayText(gStatsPicture, font, FormatText("FPS: %d", gFpsValue));
    }

    // 4. The heartbeat alternates with every call.
    Graphics g(gStatsPicture);
    int width = gStatsPicture->mWidth;
    int height = gStatsPicture->mHeight;
    g.SetColor(gFpsFrameCount % 2 == 0 ? Color(0, 255, 0) : Color(255, 0, 0));
    if (mLoaderRunning)
    {
        g.FillRectangle(0, height - 2, width / 2, 2);
        g.SetColor(Color(0, 0, 0));
        g.FillRectangle(width / 2, height - 2, width / 2, 2);
    }
    else
        g.FillRectangle(0, height - 2, width, 2);
}

void VeskAppBase::UpdateMousePositionPicture(int theX, int theY)
{
    SysFont* font = gMouseFont.Get(this);
    if (!gStatsPicture)
        gStatsPicture = MakeOverlayPicture(this, font);
    DrawOverlayText(gStatsPicture, font, FormatText("%d,%d", theX, theY));
}

void VeskAppBase::UpdateDemoTimePicture()
{
    // 1.
    SysFont* font = gDemoTimeFont.Get(this);
    if (!gDemoTimePicture)
        gDemoTimePicture = MakeOverlayPicture(this, font);

    // 2.
    uint32_t now = GetTickCount();
    uint32_t elapsed = now - gDemoTimeLastTick;
    if ((double)elapsed < 1000.0 / mUpdateMultiplier)
        return;

    // 3. and 4.
    gDemoTimeLastTick = now;
    int seconds = (mDemoLength - mUpdateCount) * mFrameTime / 1000;
    DrawOverlayText(gDemoTimePicture, font,
                    FormatText("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60));
}

void VeskAppBase::PrepareStatsOverlay()
{
    if (!mShowStatsOverlay)
        return;
    if (mStatsOverlayKind == STATS_FPS)
        UpdateFpsPicture();
    else if (mStatsOverlayKind == STATS_MOUSE && mWidgetManager)
        UpdateMousePositionPicture(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
    if (mPlayingDemo)
        UpdateDemoTimePicture();
}

void VeskAppBase::DrawStatsOverlay()
{
    if (!mShowStatsOverlay || !gStatsPicture || !mDisplay || !mDisplay->GetFrameImage())
        return;
    Graphics g(mDisplay->GetFrameImage());
    int x = mWidth - gStatsPicture->mWidth - 10;
    int y = mHeight - gStatsPicture->mHeight - 10;
    g.DrawImageAt(gStatsPicture, x, y);
    if (mPlayingDemo && gDemoTimePicture)
        g.DrawImageAt(gDemoTimePicture, mWidth - gDemoTimePicture->mWidth - 10,
                      mHeight - gStatsPicture->mHeight - gDemoTimePicture->mHeight - 15);
}

std::string VeskAppBase::VideoStatsText()
{
    // 1.
    DWORD total = 0;
    DWORD free = 0;
    if (mDisplay && mDisplay->mDirectDraw7)
    {
        DDSCAPS2 caps = {};
        caps.dwCaps = DDSCAPS_VIDEOMEMORY;
        mDisplay->mDirectDraw7->GetAvailableVidMem(&caps, &total, &free);
    }

    // 2.
    int textureTotal = 0;
    std::map<int, std::pair<int, int>> formats; // format -> count, bytes
    int images = 0;
    {
        CriticalLock* lock = mDisplay ? &mDisplay->mDisplayLock : nullptr;
        if (lock)
            EnterCriticalSection(&lock->mSection);
        images = (int)mImageSet.size();
        for (MemoryImage* image : mImageSet)
        {
            if (!image->mTextureData)
                continue;
            textureTotal += image->mTextureData->mTextureMemory;
            std::pair<int, int>& entry = formats[image->mTextureData->mFormat];
            entry.first += 1;
            entry.second += image->mTextureData->mTextureMemory;
        }
        if (lock)
            LeaveCriticalSection(&lock->mSection);
    }

    // 3.
    std::string text =
        FormatText("3D-Mode is %s (3D is %s on this system)\r\n\r\n", Is3DOn() ? "On" : "Off",
                   Is3DRecommended() ? "Recommended" : Is3DSupported() ? "Supported" : "Unsupported");
    text += FormatText("Num Images: %d\r\n", images);
    text += FormatText("Num Sounds: %d\r\n", mSoundManager ? mSoundManager->CountLoadedSounds() : 0);
    text += FormatText("Video Memory: %s/%s KB\r\n", GroupThousands((int)((total - free) >> 10)).c_str(),
                       GroupThousands((int)(total >> 10)).c_str());
    text += FormatText("Texture Memory: %s KB\r\n", GroupThousands(textureTotal / 1024).c_str());
    const std::pair<int, const char*> names[] = {
        {1, "A8R8G8B8"}, {2, "A4R4G4B4"}, {4, "R5G6B5"}, {8, "Palette8"}};
    for (const auto& name : names)
    {
        std::pair<int, int> entry = formats[name.first];
        text += FormatText("%s: %d - %s KB\r\n", name.second, entry.first, GroupThousands(entry.second / 1024).c_str());
    }
    return text;
}

void VeskAppBase::ShowVideoStats()
{
    ShowMessageBox(VideoStatsText(), "Video Stats", 0);
}

} // namespace Vesk
