// What pictures and fonts ask of the running application: the register of
// live pictures and their 3D textures, the screen's pixel layout, the shared
// pictures, error reports. The application object sets gPictureHost when it
// starts; without one, pictures and fonts stand alone.
#pragma once

#include <string>

#include "framework/graphics/SharedImageHandle.h"

namespace Vesk
{

class Image;
class MemoryImage;
class NativeDisplay;

class PictureHost
{
public:
    virtual ~PictureHost() {}

    // Every picture made for this host is registered for its life.
    virtual void RegisterImage(MemoryImage* theImage) = 0;
    virtual void UnregisterImage(MemoryImage* theImage) = 0;
    virtual void Drop3DData(MemoryImage* theImage) = 0;
    virtual bool Is3DOn() = 0;
    // The layout pictures convert their pixels to; null before the display starts.
    virtual NativeDisplay* ScreenLayout() = 0;
    // 512 entries: min(i, 255).
    virtual const unsigned char* SaturationTable() = 0;

    virtual void ShowError(const std::string& theText) = 0;
    virtual SharedImageHandle FindSharedImage(const std::string& theFileName, const std::string& theVariant,
                                              bool* isNew) = 0;
    // A font's glyph sheet, shared; newly read in palette form and so stored in the asset cache.
    virtual SharedImageHandle LoadGlyphSheet(const std::string& thePath) = 0;
    // A copy of theImage made for this host.
    virtual MemoryImage* CopyPicture(MemoryImage* theImage) = 0;
    // The last handle to a shared picture went: the shared pictures want a purge.
    virtual void SharedImageUnused() = 0;
};

// The running application's host, or null.
extern PictureHost* gPictureHost;

} // namespace Vesk
