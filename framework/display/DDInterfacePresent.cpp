// Presentation of frames and the software cursor of the display device.
#include "framework/display/DDInterface.h"

#include <cstring>

#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"

namespace Vesk
{
namespace
{
RECT ToRect(const Rect& theRect)
{
    return {theRect.mX, theRect.mY, theRect.mX + theRect.mWidth, theRect.mY + theRect.mHeight};
}

RECT Moved(RECT theRect, const POINT& theBy)
{
    theRect.left += theBy.x;
    theRect.right += theBy.x;
    theRect.top += theBy.y;
    theRect.bottom += theBy.y;
    return theRect;
}

HRESULT Blit(IDirectDrawSurface* theDest, RECT theDestRect, IDirectDrawSurface* theSource, RECT theSourceRect)
{
    DDBLTFX anEffects;
    std::memset(&anEffects, 0, sizeof anEffects);
    anEffects.dwSize = sizeof anEffects;
    return theDest->Blt(&theDestRect, theSource, &theSourceRect, DDBLT_WAIT, &anEffects);
}

// Polls of the beam before a wait is given up even when no time passes.
const int kMaxScanLinePolls = 100000;
}

POINT DDInterface::ClientOrigin() const
{
    POINT anOrigin = {0, 0};
    if (mHWnd != nullptr)
        ClientToScreen(mHWnd, &anOrigin);
    return anOrigin;
}

bool DDInterface::ChangeCursorImage(Image* theImage)
{
    CriticalLockGuard aGuard(mDisplayLock);
    if (theImage == mCursorImage)
        return false;
    mCursorImage = theImage;
    return true;
}

bool DDInterface::Present(const Rect* theRect)
{
    CriticalLockGuard aGuard(mDisplayLock);
    if (!mInitialized)
        return false;
    ReadAppOptions();
    mPresenting = true;
    if (mIs3D)
    {
        if (!mD3DInterface->mErrorText.empty())
        {
            mPresenting = false;
            mIs3D = false;
            return false;
        }
        mD3DInterface->FinishScene();
    }

    RECT aSource;
    RECT aDest;
    if (theRect != nullptr && !mLetterboxed)
        aSource = aDest = ToRect(*theRect);
    else
    {
        aDest = ToRect(mPresentationRect);
        aSource = {0, 0, mWidth, mHeight};
    }
    aDest = Moved(aDest, ClientOrigin());

    // frames drawn in software reach the surface here
    mFrameImage->CommitBitsToSurface();
    DDSURFACEDESC aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    if (SUCCEEDED(mDrawSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)))
        mDrawSurface->Unlock(nullptr);

    bool aFailed = false;
    int aCursorX = 0;
    int aCursorY = 0;
    if (mIsWindowed || mOptions.mSystemBoxShown || !mOptions.mAllowPageFlip)
        mFlipChanges.Forget();
    if (mIsWindowed && !mVideoMemoryFrame)
    {
        GetCursorPosition(aCursorX, aCursorY);
        SetDrawnPosition(aCursorX, aCursorY);
        // the cursor drawn into the frame is taken away again: the frame's
        // pixels, and so its stamp, are as they were
        uint64_t aStamp = mFrameImage->WriteStamp();
        DrawCursor(mDrawSurface, false);
        mFrameImage->CommitBitsToSurface();
        bool aDrawn = mCursorDrawn;
        aFailed = StepFailed("Redraw Windowed", PresentWindowed(aSource, aDest, aDrawn));
        if (!aDrawn)
            mFrameImage->RestoreWriteStamp(aStamp);
    }
    else if (mIsWindowed)
    {
        if (mOptions.mWaitForVSync && !mOptions.mSoftVSync)
            mDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        GetCursorPosition(aCursorX, aCursorY);
        SetDrawnPosition(aCursorX, aCursorY);
        DrawCursor(mSecondarySurface, false);
        aFailed = StepFailed("Redraw Windowed", Blit(mPrimarySurface, aDest, mSecondarySurface, aSource));
    }
    else if (!mOptions.mSystemBoxShown && mOptions.mAllowPageFlip)
    {
        HRESULT aResult = DD_OK;
        if (!mVideoMemoryFrame)
            aResult = CopyFrameToBack(aSource, aDest);
        else
            mFlipChanges.Forget();
        GetCursorPosition(aCursorX, aCursorY);
        SetDrawnPosition(aCursorX, aCursorY);
        DrawCursor(mSecondarySurface, true);
        aResult = mPrimarySurface->Flip(nullptr, DDFLIP_WAIT);
        mFlipChanges.Flipped(SUCCEEDED(aResult));
        mPresenting = false;
        return !StepFailed("Redraw FullScreen Flip", aResult);
    }
    else
        aFailed = StepFailed("Redraw FullScreen Blt",
                             Blit(mPrimarySurface, aDest, mVideoMemoryFrame ? mSecondarySurface : mDrawSurface, aSource));
    mPresenting = false;
    return !aFailed;
}

void DDInterface::FrameChanged(uint64_t theBefore, const std::vector<Rect>& theRects, uint64_t theAfter)
{
    CriticalLockGuard aGuard(mDisplayLock);
    mFlipChanges.FrameChanged(theBefore, theRects, theAfter);
}

HRESULT DDInterface::CopyFrameToBack(const RECT& theSource, const RECT& theDest)
{
    // The record is kept in frame pixels: only for a frame drawn in software
    // and copied as it is.
    bool aAsItIs = !mIs3D && theSource.left == 0 && theSource.top == 0 && theSource.right == mWidth &&
                   theSource.bottom == mHeight && std::memcmp(&theSource, &theDest, sizeof theSource) == 0;
    uint64_t aStamp = mFrameImage->WriteStamp();
    HRESULT aResult = DD_OK;
    if (aAsItIs && mFlipChanges.BackRects(aStamp, Rect(0, 0, mWidth, mHeight), mBackRects))
    {
        for (const Rect& aRect : mBackRects)
            if (FAILED(aResult = Blit(mSecondarySurface, ToRect(aRect), mDrawSurface, ToRect(aRect))))
                break;
    }
    else
        aResult = Blit(mSecondarySurface, theDest, mDrawSurface, theSource);
    if (aAsItIs)
        mFlipChanges.BackCopied(aStamp, SUCCEEDED(aResult));
    else
        mFlipChanges.Forget();
    return aResult;
}

HRESULT DDInterface::PresentWindowed(RECT& theSource, RECT& theDest, bool& theCursorLeft)
{
    IDirectDrawSurface* aSource = mDrawSurface;
    RECT aSourceRect = theSource;
    HRESULT aResult = DD_OK;
    for (int i = 0; i < 4 && mStepDownSurfaces[i] != nullptr; ++i)
    {
        bool aFurther = i < 3 && mStepDownSurfaces[i + 1] != nullptr;
        RECT aRect = aFurther ? RECT{0, 0, aSourceRect.right / 2, aSourceRect.bottom / 2} : ToRect(mPresentationRect);
        aResult = Blit(mStepDownSurfaces[i], aRect, aSource, aSourceRect);
        aSource = mStepDownSurfaces[i];
        aSourceRect = aRect;
    }
    bool aPresented = false;
    if (mOptions.mWaitForVSync && !mOptions.mSoftVSync)
        aResult = SplitAtScanLine(aSource, aSourceRect, theDest, aPresented);
    if (!aPresented)
        aResult = Blit(mPrimarySurface, theDest, aSource, aSourceRect);
    if (mCursorDrawn)
    {
        theCursorLeft = !RestoreCursorArea(mDrawSurface);
        // the cursor is on screen now, its background in the old area
        mCursorDrawn = true;
    }
    mFrameImage->DiscardPixelCopies();
    return aResult;
}

HRESULT DDInterface::SplitAtScanLine(IDirectDrawSurface* theSource, const RECT& theSourceRect, const RECT& theDest,
                                     bool& presented)
{
    presented = false;
    if (mScanLineFailures < 3)
    {
        int aHalf = mOptions.mHeight / 2;
        int aSplitLine = theDest.top + aHalf;
        int aBottomLine = theDest.top + mOptions.mHeight;
        int aScreenHeight = GetSystemMetrics(SM_CYSCREEN);
        bool aSeenAbove = false;
        bool aSplit = false;
        DWORD aLineAtSplit = 0;
        DWORD aStart = GetTickCount();
        for (int aPoll = 0; aPoll < kMaxScanLinePolls && GetTickCount() - aStart < 200; ++aPoll)
        {
            DWORD aLine = 0;
            HRESULT aResult = mDirectDraw->GetScanLine(&aLine);
            if (aResult != DD_OK && aResult != DDERR_VERTICALBLANKINPROGRESS)
                break;
            int aAt = static_cast<int>(aLine);
            bool aAbove = aResult == DD_OK && aSplitLine - aAt > 0 && aAt < aScreenHeight;
            if (aAbove)
                aSeenAbove = true;
            else if (aSeenAbove)
            {
                aSplit = true;
                aLineAtSplit = aLine;
                break;
            }
        }
        if (aSplit)
        {
            mScanLineFailures = 0;
            RECT aUpperDest = {theDest.left, theDest.top, theDest.right, aSplitLine};
            RECT aUpperSource = {theSourceRect.left, theSourceRect.top, theSourceRect.right, aHalf};
            Blit(mPrimarySurface, aUpperDest, theSource, aUpperSource);
            for (int aPoll = 0; aPoll < kMaxScanLinePolls; ++aPoll)
            {
                DWORD aLine = 0;
                if (FAILED(mDirectDraw->GetScanLine(&aLine)) && aLine == 0)
                    continue;
                if (aLine < aLineAtSplit || static_cast<int>(aLine) >= aBottomLine)
                    break;
            }
            RECT aLowerDest = {theDest.left, aSplitLine, theDest.right, theDest.bottom};
            RECT aLowerSource = {theSourceRect.left, aHalf, theSourceRect.right, theSourceRect.bottom};
            presented = true;
            return Blit(mPrimarySurface, aLowerDest, theSource, aLowerSource);
        }
        ++mScanLineFailures;
    }
    mDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    return DD_OK;
}

bool DDInterface::SaveUnderCursor(IDirectDrawSurface* theArea, RECT& theAreaRect, IDirectDrawSurface* theSurface,
                                  RECT& theScreenRect)
{
    if (SUCCEEDED(Blit(theArea, theAreaRect, theSurface, theScreenRect)))
        return true;
    DDSURFACEDESC aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    aDesc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    if (FAILED(mPrimarySurface->GetSurfaceDesc(&aDesc)))
        return false;
    RECT aClipped = {theScreenRect.left < 0 ? 0 : theScreenRect.left, theScreenRect.top < 0 ? 0 : theScreenRect.top,
                     theScreenRect.right > static_cast<LONG>(aDesc.dwWidth) ? static_cast<LONG>(aDesc.dwWidth)
                                                                             : theScreenRect.right,
                     theScreenRect.bottom > static_cast<LONG>(aDesc.dwHeight) ? static_cast<LONG>(aDesc.dwHeight)
                                                                               : theScreenRect.bottom};
    theAreaRect.left += aClipped.left - theScreenRect.left;
    theAreaRect.top += aClipped.top - theScreenRect.top;
    theAreaRect.right += aClipped.right - theScreenRect.right;
    theAreaRect.bottom += aClipped.bottom - theScreenRect.bottom;
    theScreenRect = aClipped;
    return SUCCEEDED(Blit(theArea, theAreaRect, theSurface, theScreenRect));
}

void DDInterface::DrawCursorPicture(DDImage* theArea, int theX, int theY)
{
    // the area's surface was just blitted into: its pixels are read afresh
    theArea->DiscardPixelCopies();
    Graphics aGraphics(theArea);
    aGraphics.DrawImageAt(mCursorImage, theX, theY);
    theArea->CommitBitsToSurface();
}

void DDInterface::DrawCursor(IDirectDrawSurface* theSurface, bool screenCoordinates)
{
    if (mCursorImage == nullptr || mPrimarySurface == nullptr || mOldCursorArea == nullptr ||
        mNewCursorArea == nullptr)
    {
        mCursorDrawn = false;
        return;
    }
    int aDrawnX = 0;
    int aDrawnY = 0;
    GetCursorDrawnPosition(aDrawnX, aDrawnY);
    Rect aSquare(aDrawnX - mCursorWidth / 2, aDrawnY - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    Rect aVisible = aSquare.Intersection(mPresentationRect);
    RECT anArea = {aVisible.mX - aSquare.mX, aVisible.mY - aSquare.mY, aVisible.mX - aSquare.mX + aVisible.mWidth,
                   aVisible.mY - aSquare.mY + aVisible.mHeight};
    RECT aScreen = ToRect(aVisible);
    if (screenCoordinates)
        aScreen = Moved(aScreen, ClientOrigin());
    mCursorDrawn = SaveUnderCursor(mOldCursorArea, anArea, theSurface, aScreen);
    if (!mCursorDrawn)
        return;
    CursorSquareChanged(theSurface, aVisible);
    int aCenterX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
    int aCenterY = (mCursorHeight - mCursorImage->GetHeight()) / 2;
    if (theSurface == mDrawSurface && !mIs3D)
    {
        Graphics aGraphics(mFrameImage);
        aGraphics.DrawImageAt(mCursorImage, aSquare.mX + aCenterX, aSquare.mY + aCenterY);
        return;
    }
    Blit(mNewCursorArea, anArea, mOldCursorArea, anArea);
    DrawCursorPicture(mNewCursorAreaImage, aCenterX, aCenterY);
    Blit(theSurface, aScreen, mNewCursorArea, anArea);
}

bool DDInterface::RestoreCursorArea(IDirectDrawSurface* theSurface)
{
    if (!mCursorDrawn || mPrimarySurface == nullptr)
        return false;
    int aDrawnX = 0;
    int aDrawnY = 0;
    GetCursorDrawnPosition(aDrawnX, aDrawnY);
    Rect aSquare(aDrawnX - mCursorWidth / 2, aDrawnY - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    Rect aVisible = aSquare.Intersection(Rect(0, 0, mWidth, mHeight));
    RECT anArea = {aVisible.mX - aSquare.mX, aVisible.mY - aSquare.mY, aVisible.mX - aSquare.mX + aVisible.mWidth,
                   aVisible.mY - aSquare.mY + aVisible.mHeight};
    bool aRestored = SUCCEEDED(Blit(theSurface, ToRect(aVisible), mOldCursorArea, anArea));
    mCursorDrawn = false;
    return aRestored;
}

void DDInterface::CursorSquareChanged(IDirectDrawSurface* theSurface, const Rect& theSquare)
{
    if (theSurface == mPrimarySurface)
        mFlipChanges.CursorOnPrimary(theSquare);
    else if (theSurface == mSecondarySurface)
        mFlipChanges.CursorOnBack(theSquare);
}

void DDInterface::MoveCursor(int theX, int theY)
{
    SetCursorPosition(theX, theY);
    if (mPresenting)
        return;
    CriticalLockGuard aGuard(mDisplayLock);
    if (mCursorDrawn)
        MoveCursorOnScreen(mPrimarySurface, theX, theY);
    else
    {
        SetDrawnPosition(theX, theY);
        DrawCursor(mPrimarySurface, true);
    }
}

void DDInterface::MoveCursorOnScreen(IDirectDrawSurface* thePrimary, int theX, int theY)
{
    if (mCursorImage == nullptr || thePrimary == nullptr || mOldCursorArea == nullptr || mNewCursorArea == nullptr)
    {
        mCursorDrawn = false;
        return;
    }
    int anOldX = 0;
    int anOldY = 0;
    GetCursorDrawnPosition(anOldX, anOldY);
    POINT anOrigin = ClientOrigin();
    Rect anOldSquare(anOldX - mCursorWidth / 2, anOldY - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    Rect aNewSquare(theX - mCursorWidth / 2, theY - mCursorHeight / 2, mCursorWidth, mCursorHeight);
    Rect anOldVisible = anOldSquare.Intersection(mPresentationRect);
    Rect aNewVisible = aNewSquare.Intersection(mPresentationRect);
    RECT anOldArea = {anOldVisible.mX - anOldSquare.mX, anOldVisible.mY - anOldSquare.mY,
                      anOldVisible.mX - anOldSquare.mX + anOldVisible.mWidth,
                      anOldVisible.mY - anOldSquare.mY + anOldVisible.mHeight};
    RECT aNewArea = {aNewVisible.mX - aNewSquare.mX, aNewVisible.mY - aNewSquare.mY,
                     aNewVisible.mX - aNewSquare.mX + aNewVisible.mWidth,
                     aNewVisible.mY - aNewSquare.mY + aNewVisible.mHeight};
    RECT anOldScreen = Moved(ToRect(anOldVisible), anOrigin);
    RECT aNewScreen = Moved(ToRect(aNewVisible), anOrigin);

    bool aSaved = SaveUnderCursor(mNewCursorArea, aNewArea, thePrimary, aNewScreen);
    int aCenterX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
    int aCenterY = (mCursorHeight - mCursorImage->GetHeight()) / 2;
    int aDeltaX = theX - anOldX;
    int aDeltaY = theY - anOldY;
    Rect anOverlap = Rect(aDeltaX, aDeltaY, mCursorWidth, mCursorHeight).Intersection(
        Rect(0, 0, mCursorWidth, mCursorHeight));
    if (aSaved && (anOverlap.mWidth > 0 || anOverlap.mHeight > 0))
    {
        // the screen there still showed the old cursor, so the new
        // background comes from the old one
        RECT anInOld = ToRect(anOverlap);
        RECT anInNew = ToRect(Rect(anOverlap.mX - aDeltaX, anOverlap.mY - aDeltaY, anOverlap.mWidth, anOverlap.mHeight));
        Blit(mNewCursorArea, anInNew, mOldCursorArea, anInOld);
        DrawCursorPicture(mOldCursorAreaImage, aCenterX + aDeltaX, aCenterY + aDeltaY);
    }
    Blit(thePrimary, anOldScreen, mOldCursorArea, anOldArea);
    CursorSquareChanged(thePrimary, anOldVisible);
    CursorSquareChanged(thePrimary, aNewVisible);
    SetDrawnPosition(theX, theY);
    if (!aSaved)
    {
        // the new place is off the screen: nothing is drawn there
        mCursorDrawn = false;
        return;
    }
    RECT aWhole = {0, 0, mCursorWidth, mCursorHeight};
    Blit(mOldCursorArea, aWhole, mNewCursorArea, aWhole);
    DrawCursorPicture(mNewCursorAreaImage, aCenterX, aCenterY);
    Blit(thePrimary, aNewScreen, mNewCursorArea, aNewArea);
    mCursorDrawn = true;
}
}
