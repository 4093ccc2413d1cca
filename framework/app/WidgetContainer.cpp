#include "framework/app/WidgetContainer.h"

#include <algorithm>

#include "framework/app/Widget.h"

namespace Vesk
{

void WidgetContainer::AddWidget(Widget* theWidget)
{
    if (!theWidget || std::find(mChildren.begin(), mChildren.end(), theWidget) != mChildren.end())
        return;
    if (theWidget->mParent)
        theWidget->mParent->RemoveWidget(theWidget);
    mChildren.push_back(theWidget);
    theWidget->mParent = this;
    theWidget->mManager = mManager;
    theWidget->MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* theWidget)
{
    auto found = std::find(mChildren.begin(), mChildren.end(), theWidget);
    if (found == mChildren.end())
        return;
    mChildren.erase(found);
    theWidget->mParent = nullptr;
    theWidget->mManager = nullptr;
    MarkDirty();
}

void WidgetContainer::MarkDirty()
{
    mDirty = true;
    if (mParent)
        mParent->MarkDirty();
}

void WidgetContainer::DirtyAll()
{
    mDirty = true;
    for (Widget* child : mChildren)
        child->DirtyAll();
}

void WidgetContainer::SystemColorsChangedTree()
{
    SystemColorsChanged();
    for (Widget* child : mChildren)
        child->SystemColorsChangedTree();
}

} // namespace Vesk
