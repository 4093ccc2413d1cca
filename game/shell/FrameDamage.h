// Where a frame of the depth-sorted scene can differ from the frame drawn
// before it: the old and new boxes of every object that changed, came, went
// or moved in the drawing order, merged into a few rectangles. A pixel
// outside them is covered by the same objects in the same order as before.
// An object whose box cannot be told from its state is taken to cover the
// bounds.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/Rect.h"
#include "game/shell/ObjBase.h"
#include "game/shell/SerialPlaces.h"

class FrameDamage
{
public:
    // Compares theStates (the states of gDrawList's first theCount objects)
    // with theLast, drawn with the translation theTranslateX/Y inside
    // theBounds; false when that cannot be told (a changed drawing of its
    // own, whose box is unknown) or would take long (most objects changed).
    // The boxes of the objects before theBoxesFrom that stayed as they were
    // are not worked out (Close and Touches then read only from there on):
    // below a kept layer they are most of the list.
    bool Find(const std::vector<ObjDrawState>& theLast, const std::vector<ObjDrawState>& theStates, int theCount,
              float theTranslateX, float theTranslateY, const Vesk::Rect& theBounds, int theBoxesFrom = 0);
    // Takes theRect (of the bounds) into the damage.
    void Add(const Vesk::Rect& theRect);
    // Grows the rectangles until no object from theFirst on that draws
    // inside one reaches out of it (past the bounds' edges aside), unless it
    // is cut exactly, so each is drawn without cutting an object otherwise:
    // a turned, stretched or shifted picture cut at a clip may fill its
    // pixels otherwise than the whole one does. A picture drawn one to one
    // on whole pixels is cut exactly, and so is every picture when
    // SetPicturesCutExactly was given true.
    void Close(int theFirst);
    // Whether the rectangles are drawn with the whole drawing's clip beside
    // their own (Graphics::mWholeClipRect), which cuts every strip picture
    // exactly; the next Find or CloseOver reads it.
    void SetPicturesCutExactly(bool theExactly) { mPicturesCutExactly = theExactly; }
    // Past this many changed boxes Find gives up (the frame is drawn whole):
    // where each rectangle is dear to draw (the 3D screen's composes), a
    // frame of many changes is cheaper whole.
    void SetMostBoxes(size_t theMost) { mMostBoxes = theMost; }
    // Makes theRects (merged) the damage and grows it as Close does, over
    // theStates' first theCount objects drawn with the translation inside
    // theBounds; the bounds when an object's box cannot be told.
    void CloseOver(const std::vector<Vesk::Rect>& theRects, const std::vector<ObjDrawState>& theStates,
                   int theCount, float theTranslateX, float theTranslateY, const Vesk::Rect& theBounds);
    const std::vector<Vesk::Rect>& Rects() const { return mRects; }
    int64_t Area() const;
    // Whether object theIndex of the last Find's list may draw inside theRect.
    // Inline: a draw walks every object for each rectangle.
    bool Touches(int theIndex, const Vesk::Rect& theRect) const
    {
        return theIndex >= 0 && (size_t)theIndex < mBoxes.size() && mBoxes[(size_t)theIndex].Overlaps(theRect);
    }

    // Grows theBox {left, right, top, bottom} to take in what theState
    // draws, in image pixels with the given translation; false when that
    // cannot be told from the state.
    static bool AddDrawnBox(const ObjDrawState& theState, float theTranslateX, float theTranslateY,
                            float theBox[4]);
    // The pixels a box of AddDrawnBox may touch.
    static Vesk::Rect BoxPixels(const float theBox[4]);
    // The smallest rectangle holding both.
    static Vesk::Rect Union(const Vesk::Rect& a, const Vesk::Rect& b);

private:
    // The pixels theState may touch inside theBounds (empty when none);
    // false when they cannot be told.
    bool Box(const ObjDrawState& theState, Vesk::Rect& theBox, bool* theCutExactly = nullptr) const;
    void Merge();
    // Joins neighbouring rectangles in one pass over them in reading order,
    // so that many boxes reach the pairwise merge as few.
    void Join();

    bool mPicturesCutExactly = false;
    size_t mMostBoxes = 2048;
    float mTranslateX = 0;
    float mTranslateY = 0;
    Vesk::Rect mBounds;
    std::vector<Vesk::Rect> mRects;
    std::vector<Vesk::Rect> mBoxes; // per object of the new list
    std::vector<char> mCutExactly;  // per object of the new list
    std::vector<char> mSeen;        // per object of the old list
    SerialPlaces mOldPlaces; // serial to place in the last list
};
