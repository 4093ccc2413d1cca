#include "framework/app/Widget.h"

namespace Vesk
{

void Widget::Resize(int theX, int theY, int theWidth, int theHeight)
{
    if (mParent)
        mParent->MarkDirty();
    mX = theX;
    mY = theY;
    mWidth = theWidth;
    mHeight = theHeight;
    MarkDirty();
}

bool Widget::Contains(int theX, int theY) const
{
    return theX >= mX && theX < mX + mWidth && theY >= mY && theY < mY + mHeight;
}

} // namespace Vesk
