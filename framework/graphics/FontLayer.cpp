#include "framework/graphics/FontLayer.h"

namespace Vesk
{

FontLayer::FontLayer(FontData* theOwner)
    : mOwnerData(theOwner),
      mTintMultiply(255, 255, 255, 255),
      mTintAdd(0, 0, 0, 0),
      mBlendMode(-1),
      mShiftX(0),
      mShiftY(0),
      mExtraAdvance(0),
      mSizeFrom(-1),
      mSizeTo(-1),
      mDesignSize(0),
      mAscentValue(0),
      mAscentPaddingValue(0),
      mHeightValue(0),
      mMapHeight(0),
      mLineGapValue(0),
      mLayerOrder(0)
{
}

FontLayer::FontLayer(const FontLayer& theOther)
    : mOwnerData(theOther.mOwnerData),
      mNeedTags(theOther.mNeedTags),
      mRefuseTags(theOther.mRefuseTags),
      mTintMultiply(theOther.mTintMultiply),
      mTintAdd(theOther.mTintAdd),
      mSheet(theOther.mSheet),
      mBlendMode(theOther.mBlendMode),
      mShiftX(theOther.mShiftX),
      mShiftY(theOther.mShiftY),
      mExtraAdvance(theOther.mExtraAdvance),
      mSizeFrom(theOther.mSizeFrom),
      mSizeTo(theOther.mSizeTo),
      mDesignSize(theOther.mDesignSize),
      mAscentValue(theOther.mAscentValue),
      mAscentPaddingValue(theOther.mAscentPaddingValue),
      mHeightValue(theOther.mHeightValue),
      mMapHeight(theOther.mMapHeight),
      mLineGapValue(theOther.mLineGapValue),
      mLayerOrder(theOther.mLayerOrder)
{
    for (int i = 0; i < 256; ++i)
        mGlyphs[i] = theOther.mGlyphs[i];
}

} // namespace Vesk
