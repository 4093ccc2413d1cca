#include "framework/graphics/DescParser.h"

#include <cstdio>

#include "framework/services/Common.h"
#include "framework/services/PakFile.h"

namespace Vesk
{

namespace
{
const char* kNestingError = "List Nesting Too Deep";
const char* kSizeError = "List Too Large";

bool IsQuote(char theChar)
{
    return theChar == '\'' || theChar == '"';
}
} // namespace

DescParser::DescParser() : mEndFlags(CMD_END_SEMICOLON), mCommandStartLine(0), mDefineElements(0) {}

DescParser::~DescParser()
{
    for (auto& entry : mDefines)
        delete entry.second;
}

bool DescParser::ReportError(const std::string& theText)
{
    if (mErrorText.empty())
        mErrorText = theText;
    return false;
}

DataElement* DescParser::LookupDefine(const std::string& theName)
{
    auto found = mDefines.find(UppercaseOf(theName));
    return found == mDefines.end() ? nullptr : found->second;
}

bool DescParser::SetDefine(const std::string& theName, DataElement* theValue)
{
    RemoveDefine(theName);
    size_t count = CountElements(theValue);
    if (mDefineElements + count > kMaxDefineElements)
    {
        delete theValue;
        return ReportError(kSizeError);
    }
    mDefineElements += count;
    mDefines[UppercaseOf(theName)] = theValue;
    return true;
}

void DescParser::RemoveDefine(const std::string& theName)
{
    auto found = mDefines.find(UppercaseOf(theName));
    if (found == mDefines.end())
        return;
    mDefineElements -= CountElements(found->second);
    delete found->second;
    mDefines.erase(found);
}

bool DescParser::LoadFile(const std::string& thePath)
{
    mErrorText.clear();
    mCommandText.clear();
    mCommandStartLine = 0;
    int line = 0;

    PakHandle* file = PakFileOpen(thePath.c_str(), "rb");
    if (!file)
        return ReportError("Unable to open file: " + thePath);

    bool atLineStart = true;
    bool indented = false;
    bool inComment = false;
    bool inSingle = false;
    bool inDouble = false;
    bool escape = false;
    int heldBack = EOF;
    bool ok = true;

    auto add = [&](char theChar) {
        if (mCommandText.empty())
            mCommandStartLine = line + 1;
        mCommandText += theChar;
    };

    for (;;)
    {
        int c;
        if (heldBack != EOF)
        {
            c = heldBack;
            heldBack = EOF;
        }
        else
        {
            c = PakFileGetChar(file);
        }
        if (c == EOF)
            break;

        bool endCommand = false;
        if (c == '\r')
            continue;
        if (c == '\n')
            ++line;

        if (atLineStart)
        {
            if (c == ' ' || c == '\t')
            {
                indented = true;
                continue;
            }
            if (c == '\n')
            {
                indented = false;
                continue;
            }
            atLineStart = false;
            if ((mEndFlags & CMD_END_NEW_LINE) && !indented && !mCommandText.empty())
            {
                heldBack = c;
                endCommand = true;
            }
            else if (c == '#')
            {
                inComment = true;
                continue;
            }
        }

        if (!endCommand)
        {
            if (c == '\n')
            {
                atLineStart = true;
                indented = false;
                if (inComment)
                    inComment = false;
                else
                    add('\n');
                continue;
            }
            if (inComment)
                continue;
            if ((inSingle || inDouble) && c == '\\')
            {
                if (escape)
                {
                    add('\\');
                    add('\\');
                    escape = false;
                }
                else
                {
                    escape = true;
                }
                continue;
            }
            if ((c == '\'' && !inDouble) || (c == '"' && !inSingle))
            {
                if (escape)
                {
                    add('\\');
                    escape = false;
                }
                else if (c == '\'')
                {
                    inSingle = !inSingle;
                }
                else
                {
                    inDouble = !inDouble;
                }
                add(static_cast<char>(c));
                continue;
            }
            if (c == ';' && !inSingle && !inDouble && (mEndFlags & CMD_END_SEMICOLON))
            {
                endCommand = true;
            }
            else
            {
                if (escape)
                {
                    add('\\');
                    escape = false;
                }
                add(static_cast<char>(c));
                continue;
            }
        }

        // The command ends here.
        if (!mCommandText.empty())
        {
            if (!RunLine(mCommandText))
            {
                ok = false;
                break;
            }
            mCommandText.clear();
        }
        atLineStart = true;
        indented = false;
        inComment = false;
        inSingle = false;
        inDouble = false;
        escape = false;
    }

    if (ok && !mCommandText.empty())
        ok = RunLine(mCommandText);

    mCommandText.clear();
    mCommandStartLine = 0;
    PakFileClose(file);
    return ok;
}

bool DescParser::RunLine(const std::string& theLine)
{
    ListDataElement words;
    int position = 0;
    if (!SplitTokens(theLine, words, false, &position))
        return false;
    if (words.mItems.empty())
        return true;
    if (words.mItems[0]->mListKind)
        return ReportError("Missing Command");
    return RunCommand(words);
}

bool DescParser::SplitTokens(const std::string& theText, ListDataElement& theList, bool insideList, int* thePosition)
{
    int ownPosition = 0;
    return SplitNested(theText, theList, insideList, thePosition ? *thePosition : ownPosition, 0);
}

bool DescParser::SplitNested(const std::string& theText, ListDataElement& theList, bool insideList, int& thePosition,
                             int theDepth)
{
    SingleDataElement* word = nullptr;
    SingleDataElement* assignOwner = nullptr;
    int chainLength = 0; // name=value links below the current word
    bool breakPending = false;
    bool inSingle = false;
    bool inDouble = false;
    bool escape = false;
    int size = static_cast<int>(theText.size());
    if (thePosition < 0)
        thePosition = 0;

    auto addWordText = [&](const std::string& theChars) -> bool {
        if (breakPending || !word)
        {
            breakPending = false;
            SingleDataElement* fresh = new SingleDataElement();
            if (assignOwner)
            {
                if (theDepth + chainLength + 1 > kMaxNesting)
                {
                    delete fresh;
                    return ReportError(kNestingError);
                }
                ++chainLength;
                delete assignOwner->mAssignedElement;
                assignOwner->mAssignedElement = fresh;
                assignOwner = nullptr;
            }
            else
            {
                chainLength = 0;
                theList.mItems.push_back(fresh);
            }
            word = fresh;
        }
        word->mWordText += theChars;
        return true;
    };

    while (thePosition < size)
    {
        char c = theText[thePosition++];
        if (escape)
        {
            escape = false;
            if (!addWordText(std::string(1, '\\') + c))
                return false;
            continue;
        }
        if (c == '\'' && !inDouble)
            inSingle = !inSingle;
        else if (c == '"' && !inSingle)
            inDouble = !inDouble;
        else if (c == '\\')
        {
            escape = true;
            continue;
        }

        if (!inSingle && !inDouble)
        {
            if (c == ')')
            {
                if (insideList)
                    return true;
                return ReportError("Unexpected List End");
            }
            if (c == '(')
            {
                if (breakPending)
                {
                    word = nullptr;
                    breakPending = false;
                }
                else if (word)
                {
                    return ReportError("Unexpected List Start");
                }
                int listDepth = theDepth + (assignOwner ? chainLength + 1 : 0) + 1;
                if (listDepth > kMaxNesting)
                    return ReportError(kNestingError);
                ListDataElement* list = new ListDataElement();
                if (!SplitNested(theText, *list, true, thePosition, listDepth))
                {
                    delete list;
                    return false;
                }
                if (assignOwner)
                {
                    delete assignOwner->mAssignedElement;
                    assignOwner->mAssignedElement = list;
                    assignOwner = nullptr;
                }
                else
                {
                    theList.mItems.push_back(list);
                }
                word = nullptr;
                chainLength = 0;
                continue;
            }
            if (c == '=')
            {
                assignOwner = word;
                breakPending = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == ',')
            {
                if (word && !word->mWordText.empty())
                    breakPending = true;
                continue;
            }
        }
        if (!addWordText(std::string(1, c)))
            return false;
    }

    if (inSingle)
        return ReportError("Unterminated Single Quotes");
    if (inDouble)
        return ReportError("Unterminated Double Quotes");
    if (insideList)
        return ReportError("Unterminated List");
    return true;
}

std::string DescParser::ElementToText(DataElement* theElement)
{
    if (!theElement)
        return std::string();
    if (theElement->mListKind)
    {
        ListDataElement* list = static_cast<ListDataElement*>(theElement);
        std::string text = "(";
        for (size_t i = 0; i < list->mItems.size(); ++i)
        {
            if (i > 0)
                text += ", ";
            text += ElementToText(list->mItems[i]);
        }
        return text + ")";
    }
    SingleDataElement* word = static_cast<SingleDataElement*>(theElement);
    if (word->mAssignedElement)
        return word->mWordText + "=" + ElementToText(word->mAssignedElement);
    return word->mWordText;
}

bool DescParser::ElementToString(DataElement* theElement, std::string& theString)
{
    theString.clear();
    if (!theElement || theElement->mListKind)
        return false;
    SingleDataElement* word = static_cast<SingleDataElement*>(theElement);
    if (word->mAssignedElement)
        return false;
    DataElement* define = LookupDefine(word->mWordText);
    if (define)
    {
        if (define->mListKind)
            return false;
        theString = StripQuotes(static_cast<SingleDataElement*>(define)->mWordText);
        return true;
    }
    theString = StripQuotes(word->mWordText);
    return true;
}

bool DescParser::ElementToStrings(DataElement* theElement, std::vector<std::string>& theStrings)
{
    theStrings.clear();
    if (!theElement)
        return false;
    ListDataElement resolved;
    ListDataElement* source = &resolved;
    if (theElement->mListKind)
    {
        if (!ExpandDefines(static_cast<ListDataElement*>(theElement), resolved))
            return false;
    }
    else
    {
        const std::string& name = static_cast<SingleDataElement*>(theElement)->mWordText;
        DataElement* define = LookupDefine(name);
        if (!define)
            return ReportError("Unable to Dereference \"" + name + "\"");
        if (!define->mListKind)
            return false;
        source = static_cast<ListDataElement*>(define);
    }
    for (DataElement* item : source->mItems)
    {
        if (item->mListKind)
        {
            theStrings.clear();
            return false;
        }
        theStrings.push_back(static_cast<SingleDataElement*>(item)->mWordText);
    }
    return true;
}

bool DescParser::ElementToInts(DataElement* theElement, std::vector<int>& theInts)
{
    theInts.clear();
    std::vector<std::string> strings;
    if (!ElementToStrings(theElement, strings))
        return false;
    for (const std::string& text : strings)
    {
        int value;
        if (!ParseInt(text, value))
            return false;
        theInts.push_back(value);
    }
    return true;
}

bool DescParser::ElementToDoubles(DataElement* theElement, std::vector<double>& theDoubles)
{
    theDoubles.clear();
    std::vector<std::string> strings;
    if (!ElementToStrings(theElement, strings))
        return false;
    for (const std::string& text : strings)
    {
        double value;
        if (!ParseDouble(text, value))
            return false;
        theDoubles.push_back(value);
    }
    return true;
}

bool DescParser::ElementToList(DataElement* theElement, ListDataElement& theList)
{
    if (!theElement)
        return false;
    if (theElement->mListKind)
        return ExpandDefines(static_cast<ListDataElement*>(theElement), theList);
    DataElement* define = LookupDefine(static_cast<SingleDataElement*>(theElement)->mWordText);
    if (!define || !define->mListKind)
        return false;
    theList.CopyFrom(*static_cast<ListDataElement*>(define));
    return true;
}

bool DescParser::ExpandDefines(ListDataElement* theSource, ListDataElement& theDest)
{
    size_t count = 0;
    return ExpandNested(theSource, theDest, 1, count);
}

bool DescParser::ExpandNested(ListDataElement* theSource, ListDataElement& theDest, int theDepth, size_t& theCount)
{
    if (theSource == &theDest)
        return false;
    theDest.Clear();
    for (DataElement* item : theSource->mItems)
    {
        if (++theCount > kMaxExpandedElements)
            return ReportError(kSizeError);
        if (item->mListKind)
        {
            if (theDepth + 1 > kMaxNesting)
                return ReportError(kNestingError);
            ListDataElement* list = new ListDataElement();
            theDest.mItems.push_back(list);
            if (!ExpandNested(static_cast<ListDataElement*>(item), *list, theDepth + 1, theCount))
                return false;
            continue;
        }
        const std::string& text = static_cast<SingleDataElement*>(item)->mWordText;
        if (text.empty())
            continue;
        if (IsQuote(text[0]))
        {
            theDest.mItems.push_back(new SingleDataElement(StripQuotes(text)));
            continue;
        }
        if (IsLiteralToken(text))
        {
            theDest.mItems.push_back(new SingleDataElement(text));
            continue;
        }
        DataElement* define = LookupDefine(text);
        if (!define)
            return ReportError("Unable to Dereference \"" + text + "\"");
        theCount += CountElements(define) - 1;
        if (theCount > kMaxExpandedElements)
            return ReportError(kSizeError);
        if (theDepth + ElementDepth(define) - 1 > kMaxNesting)
            return ReportError(kNestingError);
        theDest.mItems.push_back(define->Clone());
    }
    return true;
}

bool IsLiteralToken(const std::string& theText)
{
    if (theText.empty())
        return false;
    char c = theText[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

std::string StripQuotes(const std::string& theText)
{
    if (theText.empty() || !IsQuote(theText[0]))
        return theText;
    if (theText.size() <= 2)
        return std::string();
    char quote = theText[0];
    size_t last = theText.size() - 1; // the closing quote, whatever it is
    std::string result;
    bool afterUnescapedQuote = false;
    for (size_t i = 1; i < last; ++i)
    {
        char c = theText[i];
        if (c == '\\')
        {
            if (i + 1 < last)
                result += theText[++i];
            afterUnescapedQuote = false;
        }
        else if (c == quote)
        {
            if (i == 1 || afterUnescapedQuote)
                result += c;
            afterUnescapedQuote = true;
        }
        else
        {
            result += c;
            afterUnescapedQuote = false;
        }
    }
    return result;
}

size_t CountElements(DataElement* theElement)
{
    if (!theElement)
        return 0;
    if (theElement->mListKind)
    {
        size_t count = 1;
        for (DataElement* item : static_cast<ListDataElement*>(theElement)->mItems)
            count += CountElements(item);
        return count;
    }
    return 1 + CountElements(static_cast<SingleDataElement*>(theElement)->mAssignedElement);
}

int ElementDepth(DataElement* theElement)
{
    if (!theElement)
        return 0;
    int deepest = 0;
    if (theElement->mListKind)
    {
        for (DataElement* item : static_cast<ListDataElement*>(theElement)->mItems)
        {
            int depth = ElementDepth(item);
            if (depth > deepest)
                deepest = depth;
        }
    }
    else
    {
        deepest = ElementDepth(static_cast<SingleDataElement*>(theElement)->mAssignedElement);
    }
    return deepest + 1;
}

} // namespace Vesk
