// Owner of one BSTR: allocated from a text, copied with its stored length,
// freed when the owner goes.
#pragma once

#include <oleauto.h>

#include "updater/WideCommon.h"

namespace VeskCommon
{
class temp_BSTR
{
public:
    explicit temp_BSTR(const WideString& text)
        : mText(SysAllocStringLen(text.c_str(), UINT(text.size())))
    {
    }
    temp_BSTR(const temp_BSTR& other) : mText(SysAllocStringLen(other.mText, SysStringLen(other.mText))) {}
    temp_BSTR& operator=(const temp_BSTR& other)
    {
        if (this != &other)
        {
            BSTR copy = SysAllocStringLen(other.mText, SysStringLen(other.mText));
            SysFreeString(mText);
            mText = copy;
        }
        return *this;
    }
    ~temp_BSTR() { SysFreeString(mText); }

    BSTR Get() const { return mText; }

private:
    BSTR mText;
};
} // namespace VeskCommon
