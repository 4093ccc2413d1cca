#include "framework/graphics/DataElement.h"

namespace Vesk
{

SingleDataElement::SingleDataElement() : mAssignedElement(nullptr) {}

SingleDataElement::SingleDataElement(const std::string& theText) : mWordText(theText), mAssignedElement(nullptr) {}

SingleDataElement::~SingleDataElement()
{
    delete mAssignedElement;
}

DataElement* SingleDataElement::Clone()
{
    SingleDataElement* copy = new SingleDataElement(mWordText);
    if (mAssignedElement)
        copy->mAssignedElement = mAssignedElement->Clone();
    return copy;
}

ListDataElement::ListDataElement()
{
    mListKind = true;
}

ListDataElement::ListDataElement(const ListDataElement& theOther) : DataElement(theOther)
{
    mListKind = true;
    for (DataElement* item : theOther.mItems)
        mItems.push_back(item->Clone());
}

ListDataElement::~ListDataElement()
{
    Clear();
}

DataElement* ListDataElement::Clone()
{
    return new ListDataElement(*this);
}

void ListDataElement::CopyFrom(const ListDataElement& theOther)
{
    if (&theOther == this)
        return;
    Clear();
    for (DataElement* item : theOther.mItems)
        mItems.push_back(item->Clone());
}

void ListDataElement::Clear()
{
    for (DataElement* item : mItems)
        delete item;
    mItems.clear();
}

} // namespace Vesk
