#include "framework/services/Common.h"

namespace Vesk
{
namespace
{
template <class Text> Text Literal(const char* theText)
{
    Text result;
    for (const char* c = theText; *c != '\0'; ++c)
        result += static_cast<typename Text::value_type>(static_cast<unsigned char>(*c));
    return result;
}

template <class Text> bool ParseIntOf(const Text& theText, int& theValue);
template <> bool ParseIntOf(const std::string& theText, int& theValue)
{
    return ParseInt(theText, theValue);
}
template <> bool ParseIntOf(const WideString& theText, int& theValue)
{
    return ParseIntWide(theText, theValue);
}

// One rule for both forms; the emitted character keeps the low bits that fit
// the unit (8 narrow, 16 wide).
template <class Text> Text DecodeEntitiesOver(const Text& theText)
{
    typedef typename Text::value_type Unit;
    Text result;
    for (size_t i = 0; i < theText.size(); ++i)
    {
        Unit c = theText[i];
        size_t end = c == Unit('&') ? theText.find(Unit(';'), i + 1) : Text::npos;
        if (end == Text::npos)
        {
            result += c;
            continue;
        }
        Text name = theText.substr(i + 1, end - i - 1);
        i = end;
        Unit emitted = Unit('&');
        if (name == Literal<Text>("lt"))
            emitted = Unit('<');
        else if (name == Literal<Text>("amp"))
            emitted = Unit('&');
        else if (name == Literal<Text>("gt"))
            emitted = Unit('>');
        else if (name == Literal<Text>("quot"))
            emitted = Unit('"');
        else if (name == Literal<Text>("apos"))
            emitted = Unit('\'');
        else if (name == Literal<Text>("nbsp"))
            emitted = Unit(' ');
        else if (name == Literal<Text>("cr"))
            emitted = Unit('\n');
        else if (name.size() >= 2 && name[0] == Unit('#'))
        {
            Text digits = name[1] == Unit('x') ? Literal<Text>("0x") + name.substr(2) : name.substr(1);
            int value = 0;
            if (ParseIntOf(digits, value))
                emitted = static_cast<Unit>(value);
        }
        result += emitted;
    }
    return result;
}
}

std::string DecodeXmlEntities(const std::string& theText)
{
    return DecodeEntitiesOver(theText);
}

WideString DecodeXmlEntitiesWide(const WideString& theText)
{
    return DecodeEntitiesOver(theText);
}

int DecodeUtf8Sequence(const char*& thePointer, int theAvailable, char16_t& theUnit)
{
    if (theAvailable <= 0 || thePointer == nullptr)
        return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(thePointer);
    unsigned int lead = bytes[0];
    if (lead < 0x80)
    {
        theUnit = static_cast<char16_t>(lead);
        ++thePointer;
        return 1;
    }
    int extra;
    unsigned int value;
    if (lead < 0xC0)
        return 0;
    else if (lead < 0xE0)
    {
        extra = 1;
        value = lead & 0x1F;
    }
    else if (lead < 0xF0)
    {
        extra = 2;
        value = lead & 0x0F;
    }
    else if (lead < 0xF8)
    {
        extra = 3;
        value = lead & 0x07;
    }
    else if (lead < 0xFC)
    {
        extra = 4;
        value = lead & 0x03;
    }
    else
        return 0;
    if (extra >= theAvailable)
        return 0;
    for (int k = 1; k <= extra; ++k)
    {
        if (bytes[k] < 0x80 || bytes[k] > 0xBF)
            return 0;
        value = value * 64 + (bytes[k] & 0x3F);
    }
    unsigned int second = bytes[1];
    if ((extra == 1 && lead < 0xC2) || (extra == 2 && lead == 0xE0 && second < 0xA0) ||
        (extra == 3 && lead == 0xF0 && second < 0x90) || (extra == 4 && lead == 0xF8 && second < 0x88))
        return 0;
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return 0;
    theUnit = value > 0xFFFF ? char16_t(0xFFFD) : static_cast<char16_t>(value);
    thePointer += extra + 1;
    return extra + 1;
}
}
