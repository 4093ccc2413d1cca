#include "framework/graphics/ActiveFontLayer.h"

#include "framework/graphics/FontData.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureHost.h"

namespace Vesk
{

ActiveFontLayer::ActiveFontLayer(FontLayer* theSource)
    : mSourceLayer(theSource), mGlyphSheet(nullptr), mOwnsSheet(false)
{
}

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& theOther)
    : mSourceLayer(theOther.mSourceLayer), mGlyphSheet(theOther.mGlyphSheet), mOwnsSheet(theOther.mOwnsSheet)
{
    for (int i = 0; i < 256; ++i)
        mSheetRects[i] = theOther.mSheetRects[i];
    if (mOwnsSheet && mGlyphSheet)
    {
        // A font read from a metrics file has no application of its own.
        PictureHost* app = mSourceLayer->mOwnerData->mOwnerApp ? mSourceLayer->mOwnerData->mOwnerApp : gPictureHost;
        if (app)
            mGlyphSheet = app->CopyPicture(theOther.mGlyphSheet);
        else
            mGlyphSheet = new MemoryImage(*theOther.mGlyphSheet);
    }
}

ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsSheet)
        delete mGlyphSheet;
}

} // namespace Vesk
