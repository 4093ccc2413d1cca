#include "framework/graphics/ActiveFontLayer.h"

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/graphics/FontData.h"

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
        VeskAppBase* app = mSourceLayer->mOwnerData->mOwnerApp ? mSourceLayer->mOwnerData->mOwnerApp : gApplication;
        if (app)
            mGlyphSheet = app->DuplicateImage(theOther.mGlyphSheet);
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
