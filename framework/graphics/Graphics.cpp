#include "framework/graphics/Graphics.h"

#include <algorithm>

#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/services/FloatMatrix3.h"

namespace Vesk
{

Graphics::Graphics(Image* theDestImage)
{
    mDestImage = theDestImage != nullptr ? theDestImage : &gNullImage;
    mClipRect = Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight);
}

Graphics::Graphics(const Graphics& theOther) : GraphicsState(theOther) {}

Graphics::~Graphics() {}

Graphics* Graphics::NewCopy() const
{
    return new Graphics(*this);
}

void Graphics::SaveState()
{
    mSavedStates.push_back(static_cast<const GraphicsState&>(*this));
}

void Graphics::RestoreState()
{
    if (mSavedStates.empty())
        return;
    static_cast<GraphicsState&>(*this) = mSavedStates.back();
    mSavedStates.pop_back();
}

int Graphics::ImageX(int theX) const
{
    return static_cast<int>(static_cast<long double>(mTranslateX) + theX);
}

int Graphics::ImageY(int theY) const
{
    return static_cast<int>(static_cast<long double>(mTranslateY) + theY);
}

const Color& Graphics::ImageColor() const
{
    return mTintImages ? mCurrentColor : gWhiteColor;
}

void Graphics::Translate(int theX, int theY)
{
    mTranslateX += theX;
    mTranslateY += theY;
}

void Graphics::IntersectClip(int theX, int theY, int theWidth, int theHeight)
{
    Rect aRect(ImageX(theX), ImageY(theY), theWidth, theHeight);
    mClipRect = mClipRect.Intersection(aRect);
    if (mWholeClipRect.mWidth > 0 && mWholeClipRect.mHeight > 0)
        mWholeClipRect = mWholeClipRect.Intersection(aRect);
}

void Graphics::FillRectangle(int theX, int theY, int theWidth, int theHeight)
{
    if (mCurrentColor.mAlpha == 0)
        return;
    Rect aRect = Rect(ImageX(theX), ImageY(theY), theWidth, theHeight).Intersection(mClipRect);
    mDestImage->FillRectangle(aRect, mCurrentColor, mCurrentDrawMode);
}

void Graphics::OutlineRectangle(int theX, int theY, int theWidth, int theHeight)
{
    if (mCurrentColor.mAlpha == 0)
        return;
    Rect anArea(ImageX(theX), ImageY(theY), theWidth + 1, theHeight + 1);
    if (anArea.Intersection(mClipRect) == anArea)
    {
        mDestImage->OutlineRectangle(Rect(anArea.mX, anArea.mY, theWidth, theHeight),
                                     mCurrentColor, mCurrentDrawMode);
        return;
    }
    FillRectangle(theX, theY, theWidth + 1, 1);
    FillRectangle(theX, theY + theHeight, theWidth + 1, 1);
    FillRectangle(theX, theY + 1, 1, theHeight - 1);
    FillRectangle(theX + theWidth, theY + 1, 1, theHeight - 1);
}

void Graphics::DrawText(const std::string& theText, int theX, int theY)
{
    if (mCurrentFont == nullptr)
        return;
    mCurrentFont->DrawText(this, theX, theY, theText, mCurrentColor, mClipRect);
}

void Graphics::DrawImageAt(Image* theImage, int theX, int theY)
{
    if (theImage == nullptr)
        return;
    DrawImagePart(theImage, theX, theY, Rect(0, 0, theImage->mWidth, theImage->mHeight));
}

void Graphics::DrawImagePart(Image* theImage, int theX, int theY, const Rect& theSrcRect)
{
    if (theImage == nullptr)
        return;
    // A source rectangle reaching outside the picture draws nothing.
    if (theSrcRect.mX < 0 || theSrcRect.mY < 0 ||
        static_cast<long long>(theSrcRect.mX) + theSrcRect.mWidth > theImage->mWidth ||
        static_cast<long long>(theSrcRect.mY) + theSrcRect.mHeight > theImage->mHeight)
        return;
    int aX = ImageX(theX);
    int aY = ImageY(theY);
    Rect aClipped = Rect(aX, aY, theSrcRect.mWidth, theSrcRect.mHeight).Intersection(mClipRect);
    if (aClipped.mWidth < 1 || aClipped.mHeight < 1)
        return;
    Rect aSource(theSrcRect.mX + aClipped.mX - aX, theSrcRect.mY + aClipped.mY - aY,
                 aClipped.mWidth, aClipped.mHeight);
    mDestImage->DrawImageAt(theImage, aClipped.mX, aClipped.mY, aSource, ImageColor(),
                            mCurrentDrawMode);
}

void Graphics::DrawImageStretched(Image* theImage, const Rect& theDestRect,
                                  const Rect& theSrcRect)
{
    if (theImage == nullptr)
        return;
    Rect aDest(ImageX(theDestRect.mX), ImageY(theDestRect.mY), theDestRect.mWidth,
               theDestRect.mHeight);
    mDestImage->DrawImageStretched(theImage, aDest, theSrcRect, mClipRect, ImageColor(),
                                   mCurrentDrawMode, mQuickStretch);
}

bool Graphics::TransformedCorners(const FloatMatrix3& theMatrix, const Rect& theSrcRect, float theX, float theY,
                                  float theBox[4])
{
    float hw = theSrcRect.mWidth * 0.5f;
    float hh = theSrcRect.mHeight * 0.5f;
    const float(*m)[3] = theMatrix.m;
    float aMinX = 1e30f, aMaxX = -1e30f, aMinY = 1e30f, aMaxY = -1e30f;
    for (float sx : {-hw, hw})
        for (float sy : {-hh, hh})
        {
            float x = m[0][0] * sx + m[0][1] * sy + m[0][2] + theX;
            float y = m[1][0] * sx + m[1][1] * sy + m[1][2] + theY;
            aMinX = std::min(aMinX, x);
            aMaxX = std::max(aMaxX, x);
            aMinY = std::min(aMinY, y);
            aMaxY = std::max(aMaxY, y);
        }
    theBox[0] = aMinX;
    theBox[1] = aMaxX;
    theBox[2] = aMinY;
    theBox[3] = aMaxY;
    return aMinX <= aMaxX && aMinY <= aMaxY && aMaxX - aMinX < 1e30f && aMaxY - aMinY < 1e30f;
}

bool Graphics::TransformedMissesClip(const FloatMatrix3& theMatrix, const Rect& theSrcRect, float theX,
                                     float theY) const
{
    Rect aClip = mClipRect.Intersection(Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight));
    if (aClip.mWidth < 1 || aClip.mHeight < 1)
        return true;
    // Not finite corners are left to the rasteriser, which skips them.
    float aBox[4];
    if (!TransformedCorners(theMatrix, theSrcRect, theX, theY, aBox))
        return false;
    // One pixel of margin on every side keeps the test on the safe side of
    // the rasteriser's rounding.
    return aBox[1] < aClip.mX - 1.0f || aBox[0] > aClip.mX + aClip.mWidth + 1.0f || aBox[3] < aClip.mY - 1.0f ||
           aBox[2] > aClip.mY + aClip.mHeight + 1.0f;
}

void Graphics::DrawImageTransformed(Image* theImage, const FloatMatrix3& theMatrix,
                                    const Rect& theSrcRect, float theX, float theY)
{
    if (theImage == nullptr)
        return;
    // What cannot show is not drawn: a tint of alpha 0 would still round the
    // pixels under it down, and a picture wholly outside the clip costs a
    // surface lock and a rasteriser set-up for nothing.
    if (mTintImages && mCurrentColor.mAlpha <= 0)
        return;
    if (TransformedMissesClip(theMatrix, theSrcRect, theX + mTranslateX, theY + mTranslateY))
        return;
    bool aCut = mWholeClipRect.mWidth > 0 && mWholeClipRect.mHeight > 0;
    mDestImage->DrawImageTransformed(theImage, theX + mTranslateX, theY + mTranslateY, theMatrix,
                                     aCut ? mWholeClipRect : mClipRect, ImageColor(), mCurrentDrawMode, theSrcRect,
                                     mSmoothSampling, aCut ? &mClipRect : nullptr);
}

void Graphics::DrawNineSlice(Image* theImage, const Rect& theDestRect)
{
    if (theImage == nullptr)
        return;
    DrawNineSlicePart(theImage, theDestRect, Rect(0, 0, theImage->mWidth, theImage->mHeight));
}

void Graphics::DrawNineSlicePart(Image* theImage, const Rect& theDestRect,
                                 const Rect& theSrcRect)
{
    const Rect& D = theDestRect;
    const Rect& S = theSrcRect;
    if (theImage == nullptr || S.mWidth <= 0 || S.mHeight <= 0)
        return;
    const int cw = S.mWidth / 3;
    const int ch = S.mHeight / 3;
    const int mw = S.mWidth - 2 * cw;
    const int mh = S.mHeight - 2 * ch;
    const int aRight = D.mX + D.mWidth - cw;
    const int aBottom = D.mY + D.mHeight - ch;
    const int aSrcRight = S.mX + cw + mw;
    const int aSrcBottom = S.mY + ch + mh;

    DrawImagePart(theImage, D.mX, D.mY, Rect(S.mX, S.mY, cw, ch));
    DrawImagePart(theImage, aRight, D.mY, Rect(aSrcRight, S.mY, cw, ch));
    DrawImagePart(theImage, D.mX, aBottom, Rect(S.mX, aSrcBottom, cw, ch));
    DrawImagePart(theImage, aRight, aBottom, Rect(aSrcRight, aSrcBottom, cw, ch));

    const int anInnerWidth = D.mWidth - 2 * cw;
    const int anInnerHeight = D.mHeight - 2 * ch;
    const int aColumns = anInnerWidth > 0 ? (anInnerWidth + mw - 1) / mw : 0;
    const int aRows = anInnerHeight > 0 ? (anInnerHeight + mh - 1) / mh : 0;

    Graphics anEdges(*this);
    anEdges.IntersectClip(D.mX + cw, D.mY, anInnerWidth, D.mHeight);
    for (int i = 0; i < aColumns; i++)
    {
        anEdges.DrawImagePart(theImage, D.mX + cw + i * mw, D.mY, Rect(S.mX + cw, S.mY, mw, ch));
        anEdges.DrawImagePart(theImage, D.mX + cw + i * mw, aBottom,
                              Rect(S.mX + cw, aSrcBottom, mw, ch));
    }

    Graphics aSides(*this);
    aSides.IntersectClip(D.mX, D.mY + ch, D.mWidth, anInnerHeight);
    for (int j = 0; j < aRows; j++)
    {
        aSides.DrawImagePart(theImage, D.mX, D.mY + ch + j * mh, Rect(S.mX, S.mY + ch, cw, mh));
        aSides.DrawImagePart(theImage, aRight, D.mY + ch + j * mh,
                             Rect(aSrcRight, S.mY + ch, cw, mh));
    }

    Graphics aCentre(*this);
    aCentre.IntersectClip(D.mX + cw, D.mY + ch, anInnerWidth, anInnerHeight);
    for (int i = 0; i < aColumns; i++)
        for (int j = 0; j < aRows; j++)
            aCentre.DrawImagePart(theImage, D.mX + cw + i * mw, D.mY + ch + j * mh,
                                  Rect(S.mX + cw, S.mY + ch, mw, mh));
}

namespace
{

int HexDigit(char theChar)
{
    if (theChar >= '0' && theChar <= '9')
        return theChar - '0';
    if (theChar >= 'A' && theChar <= 'F')
        return theChar - 'A' + 10;
    if (theChar >= 'a' && theChar <= 'f')
        return theChar - 'a' + 10;
    return 0;
}

// The colour a tag's six characters select, keeping theCurrent's alpha.
Color TagColor(const std::string& theText, size_t thePos, int theRestoreColor,
               const Color& theCurrent)
{
    std::string aTag = theText.substr(thePos, 6);
    if (aTag == "oldclr")
    {
        uint32_t aPacked = static_cast<uint32_t>(theRestoreColor);
        return Color((aPacked >> 16) & 0xFF, (aPacked >> 8) & 0xFF, aPacked & 0xFF,
                     theCurrent.mAlpha);
    }
    if (aTag[0] == 'o')
        return Color(0, 0, 0, theCurrent.mAlpha);
    int aValue[3];
    for (int i = 0; i < 3; i++)
        aValue[i] = HexDigit(aTag[2 * i]) * 16 + HexDigit(aTag[2 * i + 1]);
    return Color(aValue[0], aValue[1], aValue[2], theCurrent.mAlpha);
}

const size_t TAG_LENGTH = 8;

} // namespace

int Graphics::WriteTaggedText(const std::string& theText, int theX, int theY, int theWidth,
                              int theJustification, bool drawText, int theStart, int theLength,
                              int theRestoreColor)
{
    if (mCurrentFont == nullptr)
        return 0;
    if (theRestoreColor == -1)
        theRestoreColor = static_cast<int>(mCurrentColor.ToInt());

    if (drawText && (theJustification == JUSTIFY_CENTER || theJustification == JUSTIFY_RIGHT))
    {
        int aMeasured = WriteTaggedText(theText, theX, theY, theWidth, JUSTIFY_LEFT, false,
                                        theStart, theLength, theRestoreColor);
        if (theJustification == JUSTIFY_CENTER)
            theX += (theWidth - aMeasured) / 2;
        else
            theX += theWidth - aMeasured;
    }

    size_t aSize = theText.size();
    size_t aStart = theStart < 0 ? 0 : std::min(static_cast<size_t>(theStart), aSize);
    size_t anEnd = aSize;
    if (theLength >= 0 && aStart + static_cast<size_t>(theLength) < aSize)
        anEnd = aStart + static_cast<size_t>(theLength);

    std::string aSegment;
    int aTotal = 0;
    size_t i = aStart;
    while (i < anEnd)
    {
        char c = theText[i];
        if (c == '^' && mTaggedText)
        {
            if (i + 1 < anEnd && theText[i + 1] == '^')
            {
                aSegment += '^';
                i += 2;
                continue;
            }
            if (anEnd - i < TAG_LENGTH)
                break;
            if (drawText)
            {
                DrawText(aSegment, theX + aTotal, theY);
                SetColor(TagColor(theText, i + 1, theRestoreColor, mCurrentColor));
            }
            aTotal += mCurrentFont->TextWidth(aSegment);
            aSegment.clear();
            i += TAG_LENGTH;
            continue;
        }
        aSegment += c;
        i++;
    }
    if (drawText)
        DrawText(aSegment, theX + aTotal, theY);
    aTotal += mCurrentFont->TextWidth(aSegment);
    return aTotal;
}

int Graphics::WriteWrappedText(const Rect& theRect, const std::string& theText,
                               int theLineSpacing, int theJustification)
{
    Font* aFont = mCurrentFont;
    if (aFont == nullptr)
        return 0;
    Color aSavedColor = mCurrentColor;
    uint32_t aRestore = mCurrentColor.ToInt();
    if (mCurrentColor.mAlpha == 255)
        aRestore &= 0xFFFFFF;
    const int aRestoreColor = static_cast<int>(aRestore);

    int y = aFont->GetAscent() - aFont->GetAscentPadding();
    const int aSpacing = theLineSpacing == -1 ? aFont->GetLineSpacing() : theLineSpacing;

    const int aSize = static_cast<int>(theText.size());
    int aLineStart = 0;
    int aBreak = -1;
    int aWidth = 0;
    char aPrev = 0;
    int i = 0;
    auto aWriteLine = [&](int theStart, int theLength) {
        WriteTaggedText(theText, theRect.mX, theRect.mY + y, theRect.mWidth, theJustification,
                        true, theStart, theLength, aRestoreColor);
    };
    while (i < aSize)
    {
        char c = theText[i];
        if (c == '^' && mTaggedText && i + 1 < aSize)
        {
            if (theText[i + 1] != '^')
            {
                i += static_cast<int>(TAG_LENGTH);
                continue;
            }
            i++;
        }
        else if (c == ' ')
        {
            aBreak = i;
        }
        else if (c == '\n')
        {
            aBreak = i;
            aWidth = theRect.mWidth + 1;
        }
        aWidth += aFont->CharWidthKerned(c, aPrev);
        aPrev = c;

        if (aWidth <= theRect.mWidth)
        {
            i++;
            continue;
        }
        if (aBreak != -1)
        {
            int aBaseline = static_cast<int>(static_cast<long double>(mTranslateY) +
                                             theRect.mY + y);
            if (aBaseline >= mClipRect.mY &&
                aBaseline < mClipRect.mY + mClipRect.mHeight + aSpacing)
                aWriteLine(aLineStart, aBreak - aLineStart);
            aLineStart = aBreak + 1;
            if (c != '\n')
                while (aLineStart < aSize && theText[aLineStart] == ' ')
                    aLineStart++;
        }
        else
        {
            int anEnd = i > aLineStart ? i : aLineStart + 1;
            aWriteLine(aLineStart, anEnd - aLineStart);
            aLineStart = anEnd;
        }
        i = aLineStart;
        y += aSpacing;
        aBreak = -1;
        aWidth = 0;
        aPrev = 0;
    }

    if (aLineStart < aSize)
    {
        aWriteLine(aLineStart, aSize - aLineStart);
        y += aSpacing;
    }
    else if (aSize > 0 && theText[aSize - 1] == '\n')
    {
        y += aSpacing;
    }

    SetColor(aSavedColor);
    return y + aFont->GetDescent() - aSpacing;
}

int Graphics::MeasureWrappedHeight(const Graphics& theContext, const std::string& theText,
                                   int theWidth, int theLineSpacing)
{
    Graphics aScratch(nullptr);
    aScratch.SetFont(theContext.GetFont());
    return aScratch.WriteWrappedText(Rect(0, 0, theWidth, 0), theText, theLineSpacing,
                                     JUSTIFY_LEFT);
}

} // namespace Vesk
