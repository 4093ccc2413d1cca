#include "framework/display/D3DInterface.h"

namespace Vesk
{
D3DInterface::D3DInterface() = default;

D3DInterface::~D3DInterface() = default;

bool D3DInterface::Init(IDirectDrawSurface* theDrawSurface)
{
    (void)theDrawSurface;
    mErrorText = "Direct3D is not available";
    return false;
}

void D3DInterface::Cleanup()
{
    mErrorText.clear();
}

void D3DInterface::FinishScene()
{
    mErrorText.clear();
}

void D3DInterface::ForgetTexture(MemoryImage* theImage)
{
    (void)theImage;
}
}
