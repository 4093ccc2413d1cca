// Tuned constants that ReloadTunedValues (Alt+R with the debug keys on)
// re-reads from changed source files while the program runs. A source file
// marks a constant as M(5), M(1.5), M("text"), or M1(...) to M9(...) for
// more than one on a line; each mark lays down a site record in the program
// image: a state byte (non-zero until the site registers), a pointer to its
// value holder right after it, and "VESKMODVAL" + file + line + "," + the
// site's number. The marks are the macros of TunedValueMarks.h.
#pragma once

#include <cstddef>
#include <string>

namespace Vesk
{
struct TunedValue
{
    bool mOverridden = false;
    int mInt = 0;
    double mDouble = 0.0;
    std::string mText;
};

#pragma pack(push, 1)
template <size_t N> struct TunedSite
{
    unsigned char mState;
    TunedValue* mHolder;
    char mMarker[N];
};
#pragma pack(pop)

// The site's holder; registers the site on its first use.
TunedValue* TunedSiteHolder(void* theSite);

inline int TunedPick(const TunedValue* theHolder, int theValue)
{
    return theHolder && theHolder->mOverridden ? theHolder->mInt : theValue;
}
inline double TunedPick(const TunedValue* theHolder, double theValue)
{
    return theHolder && theHolder->mOverridden ? theHolder->mDouble : theValue;
}
inline float TunedPick(const TunedValue* theHolder, float theValue)
{
    return theHolder && theHolder->mOverridden ? static_cast<float>(theHolder->mDouble) : theValue;
}
inline const char* TunedPick(const TunedValue* theHolder, const char* theValue)
{
    return theHolder && theHolder->mOverridden ? theHolder->mText.c_str() : theValue;
}

// Re-reads the marked constants of every source file with a registered
// site; true when one of the files changed since the last look. Every
// failure is shown in a message box.
bool ReloadTunedValues();
}
