// The Direct3D renderer the display owns. Until the accelerated path is
// built it sets up nothing: asking for 3D fails with a text, and there are
// no scenes or textures to finish or forget.
#pragma once

#include <ddraw.h>

#include <string>

namespace Vesk
{
class MemoryImage;

class D3DInterface
{
public:
    D3DInterface();
    ~D3DInterface();

    // Sets the renderer up on the draw surface; false with mErrorText set.
    bool Init(IDirectDrawSurface* theDrawSurface);
    // Releases the device and everything made on it.
    void Cleanup();
    // Ends the open scene, if any, and clears the last error text.
    void FinishScene();
    // Drops the picture's texture data.
    void ForgetTexture(MemoryImage* theImage);

    std::string mErrorText; // the last failed 3D step, empty when none
};
}
