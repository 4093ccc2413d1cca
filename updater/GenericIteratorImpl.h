// The iterators the update manager hands out: a private copy of a non-empty
// list and a cursor that stands on an element or behind the last one.
#pragma once

#include <vector>

#include "updater/ComObject.h"
#include "updater/TempBstr.h"

namespace Nimbrel
{
template <class Interface, const GUID* Iid, class Element, class Item>
class GenericIteratorImpl : public ComObject<Interface, Iid>
{
public:
    explicit GenericIteratorImpl(const std::vector<Item>& items) : mItems(items), mCursor(0) {}

    Element Current() override
    {
        if (mCursor >= mItems.size())
            return Element();
        return ElementOf(mItems[mCursor]);
    }

    bool MoveNext() override
    {
        if (mCursor >= mItems.size())
            return false;
        ++mCursor;
        return mCursor < mItems.size();
    }

    bool MovePrevious() override
    {
        if (mCursor == 0)
            return false;
        --mCursor;
        return true;
    }

private:
    static uint32_t ElementOf(uint32_t id) { return id; }
    static const WCHAR* ElementOf(const VeskCommon::temp_BSTR& text) { return text.Get(); }

    std::vector<Item> mItems;
    size_t mCursor;
};

typedef GenericIteratorImpl<IContentUpdateIDIterator, &IID_IContentUpdateIDIterator, uint32_t, uint32_t>
    UpdateIDIterator;
typedef GenericIteratorImpl<IContentUpdateProductIterator, &IID_IContentUpdateProductIterator,
                            const WCHAR*, VeskCommon::temp_BSTR>
    ProductIterator;
} // namespace Nimbrel
