// The fill picture loader and the strip reload spread over frames after a
// screen-mode switch, behind a progress bar.
#include <windows.h>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/ObjBase.h"

Anim* gFillStrip = nullptr;
bool gStripReloadInProgress = false;
float gReloadProgress = 0;
int gReloadTotal = 0;
Vesk::DDImage* gReloadPicture = nullptr;
static size_t gReloadCursor = 0;

static const int kFillCell = 31;

void LoadFillPicture(const char* name)
{
    if (!gFillStrip || !name)
        return;
    Anim* strip = gFillStrip;
    strncpy(strip->mStripName, name, sizeof strip->mStripName - 1);
    strip->mStripName[sizeof strip->mStripName - 1] = 0;
    Vesk::DDImage* picture = gStripApp ? gStripApp->ReadImageFile(strip->mStripName, true) : nullptr;
    if (!picture)
        OutputDebugStringA((std::string("Fill picture cannot be read: ") + name + "\n").c_str());
    strip->mUnscaled = false;
    strip->mUniformScale = false;
    int count = picture ? (picture->mWidth / kFillCell) * (picture->mHeight / kFillCell) : 0;
    if (count > kMaxStripFrames)
        count = kMaxStripFrames;
    strip->mRequestedCount = count;
    strip->Build(picture, 2, gScreenScaleX, gScreenScaleY, kFillCell, kFillCell, count);
    for (Anim* listed : gStripList)
        if (listed == strip)
            return;
    gStripList.push_back(strip);
}

void BeginStripReload()
{
    if (gStripList.empty())
        return;
    delete gReloadPicture;
    gReloadPicture = gStripApp ? gStripApp->ReadImageFile("images/reload", true) : nullptr;
    gReloadProgress = 1;
    gReloadTotal = (int)gStripList.size();
    gReloadCursor = 0;
    gStripReloadInProgress = true;
}

void ReloadNextStrip()
{
    if (!gStripReloadInProgress)
        return;
    if (gReloadCursor >= gStripList.size())
    {
        gStripReloadInProgress = false;
        return;
    }
    Anim* strip = gStripList[gReloadCursor];
    if (strip->mPicture)
    {
        NoteSceneChange();
        delete strip->mPicture;
        strip->mPicture = nullptr;
        strip->Reload();
    }
    gReloadProgress += 1;
    ++gReloadCursor;
    // The pass ends with its last strip, so n strips take n frames.
    if (gReloadCursor >= gStripList.size())
        gStripReloadInProgress = false;
}

void DrawReloadScreen(Vesk::Graphics* g)
{
    if (!gStripApp)
        return;
    int W = gStripApp->mWidth, H = gStripApp->mHeight, T = gReloadTotal;
    g->SetColor(Vesk::Color(32, 32, 0, 255));
    g->FillRectangle(0, 0, W, H);
    int x = (int)(W / 2.0f - 2 * T), y = (int)(H / 2.0f);
    g->SetColor(Vesk::Color(64, 60, 0, 255));
    g->FillRectangle(x, y, 4 * T, 32);
    g->SetColor(Vesk::Color(255, 245, 0, 255));
    g->FillRectangle(x, y, 4 * (int)gReloadProgress, 32);
    if (gReloadPicture)
        g->DrawImageAt(gReloadPicture, W / 2 - gReloadPicture->mWidth / 2, (int)(H / 2.0f) - 96);
}
