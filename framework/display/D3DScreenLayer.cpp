#include "framework/display/D3DScreenLayer.h"

#include <cstring>

#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Rect.h"

namespace Vesk
{
bool D3DScreenLayer::OnDevice(const DDInterface* theDisplay)
{
    return theDisplay != nullptr && theDisplay->mIs3D && theDisplay->mD3DInterface != nullptr &&
           theDisplay->mD3DInterface->mDevice != nullptr;
}

bool D3DScreenLayer::Compose(DDInterface* theDisplay, DDImage* theLayer, const Rect& theRect,
                             const std::function<void()>& theDraw)
{
    D3DInterface* aDevice = theDisplay->mD3DInterface;
    Rect aRect = theRect.Intersection(Rect(0, 0, aDevice->mWidth, aDevice->mHeight));
    IDirectDrawSurface* aLayer = theLayer->EnsureSurface();
    // The scene opens first: opening it sets the whole target as viewport.
    if (aRect.mWidth <= 0 || aRect.mHeight <= 0 || aLayer == nullptr || !aDevice->EnsureScene())
        return false;
    D3DVIEWPORT7 aCut = {static_cast<DWORD>(aRect.mX),     static_cast<DWORD>(aRect.mY),
                         static_cast<DWORD>(aRect.mWidth), static_cast<DWORD>(aRect.mHeight),
                         0.0f,                             1.0f};
    aDevice->mDevice->SetViewport(&aCut);
    theDraw();
    aDevice->mDevice->SetViewport(&aDevice->mViewport);
    RECT aArea = {aRect.mX, aRect.mY, aRect.mX + aRect.mWidth, aRect.mY + aRect.mHeight};
    DDBLTFX anEffects;
    std::memset(&anEffects, 0, sizeof anEffects);
    anEffects.dwSize = sizeof anEffects;
    bool aCopied = SUCCEEDED(aLayer->Blt(&aArea, theDisplay->mDrawSurface, &aArea, DDBLT_WAIT, &anEffects));
    theLayer->DiscardPixelCopies();
    return aCopied;
}

bool D3DScreenLayer::ComposeEach(DDInterface* theDisplay, DDImage* theLayer,
                                 const std::vector<Rect>& theRects,
                                 const std::function<void(const Rect&)>& theDraw)
{
    for (const Rect& aRect : theRects)
        if (!Compose(theDisplay, theLayer, aRect, [&]() { theDraw(aRect); }))
            return false;
    return true;
}
} // namespace Vesk
