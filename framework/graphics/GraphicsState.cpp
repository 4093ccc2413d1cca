#include "framework/graphics/GraphicsState.h"

#include "framework/graphics/Image.h"

namespace Vesk
{

GraphicsState::GraphicsState()
    : mDestImage(&gNullImage),
      mTranslateX(0),
      mTranslateY(0),
      mCurrentFont(nullptr),
      mCurrentDrawMode(DRAW_MODE_NORMAL),
      mTintImages(false),
      mQuickStretch(false),
      mTaggedText(true),
      mSmoothSampling(false)
{
}

} // namespace Vesk
