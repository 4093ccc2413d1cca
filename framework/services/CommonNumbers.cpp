#include "framework/services/Common.h"

namespace Vesk
{
namespace
{
// Shared by the narrow and wide forms: one rule for both kinds of unit.
template <class Text> bool ParseIntOver(const Text& theText, int& theValue)
{
    theValue = 0;
    if (theText.empty())
        return false;
    bool negative = theText[0] == '-';
    unsigned int value = 0; // wraps around in 32 bits, as the format allows
    unsigned int radix = 10;
    for (size_t i = negative ? 1 : 0; i < theText.size(); ++i)
    {
        unsigned int c = static_cast<unsigned int>(theText[i]);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = static_cast<int>(c - '0');
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<int>(c - 'A' + 10);
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<int>(c - 'a' + 10);
        if (digit >= 0)
            value = value * radix + static_cast<unsigned int>(digit);
        else if ((c == 'x' || c == 'X') && i == 1 && value == 0)
            radix = 16;
        else
            return false;
    }
    if (negative)
        value = 0u - value;
    theValue = static_cast<int>(value);
    return true;
}
}

bool ParseInt(const std::string& theText, int& theValue)
{
    return ParseIntOver(theText, theValue);
}

bool ParseIntWide(const WideString& theText, int& theValue)
{
    return ParseIntOver(theText, theValue);
}

bool ParseDouble(const std::string& theText, double& theValue)
{
    theValue = 0.0;
    if (theText.empty())
        return false;
    bool negative = theText[0] == '-';
    size_t i = negative ? 1 : 0;
    double value = 0.0;
    for (; i < theText.size() && theText[i] != '.'; ++i)
    {
        char c = theText[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (i < theText.size())
    {
        double weight = 0.1;
        for (++i; i < theText.size(); ++i)
        {
            char c = theText[i];
            if (c < '0' || c > '9')
                return false;
            value += (c - '0') * weight;
            weight /= 10;
        }
    }
    theValue = negative ? -value : value;
    return true;
}
}
