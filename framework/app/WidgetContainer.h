// Base of the retained widget tree: an ordered set of child widgets (back
// to front), a rectangle in the parent's coordinates and a dirty flag.
#pragma once

#include <list>

#include "framework/graphics/Rect.h"

namespace Vesk
{

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer
{
public:
    std::list<Widget*> mChildren;
    WidgetManager* mManager = nullptr;
    WidgetContainer* mParent = nullptr;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mDirty = false;

public:
    virtual ~WidgetContainer() {}

    virtual void AddWidget(Widget* theWidget);
    virtual void RemoveWidget(Widget* theWidget);
    virtual void MarkDirty();
    virtual void DirtyAll();
    virtual void SystemColorsChanged() {}
    void SystemColorsChangedTree();

    Rect GetRect() const { return Rect(mX, mY, mWidth, mHeight); }
};

} // namespace Vesk
