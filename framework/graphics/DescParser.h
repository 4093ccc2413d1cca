// Reads line-oriented command files: collects the characters of a file into
// commands, splits each into DataElement words and lists, hands it to the
// derived class's RunCommand, and converts parameters (strings, lists,
// numbers) with the defines the derived class stores.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/graphics/DataElement.h"

namespace Vesk
{

enum CommandEndFlags
{
    CMD_END_SEMICOLON = 1,
    CMD_END_NEW_LINE = 2
};

typedef std::map<std::string, DataElement*> DefineMap;

class DescParser
{
public:
    int mEndFlags;
    std::string mErrorText;
    int mCommandStartLine;
    std::string mCommandText;
    DefineMap mDefines; // values owned

    // A hostile file must not nest lists (or chains of name=value) deep
    // enough to exhaust the stack, nor make defines that grow without bound
    // by referring to each other.
    static const int kMaxNesting = 100;
    static const size_t kMaxExpandedElements = 1 << 16;
    static const size_t kMaxDefineElements = 1 << 20;

public:
    DescParser();
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    virtual bool ReportError(const std::string& theText);
    virtual DataElement* LookupDefine(const std::string& theName);
    virtual bool RunCommand(ListDataElement& theWords) = 0;
    virtual ~DescParser();
    virtual bool LoadFile(const std::string& thePath);

    std::string ElementToText(DataElement* theElement);
    bool ElementToString(DataElement* theElement, std::string& theString);
    bool ElementToStrings(DataElement* theElement, std::vector<std::string>& theStrings);
    bool ElementToInts(DataElement* theElement, std::vector<int>& theInts);
    bool ElementToDoubles(DataElement* theElement, std::vector<double>& theDoubles);
    bool ElementToList(DataElement* theElement, ListDataElement& theList);
    bool ExpandDefines(ListDataElement* theSource, ListDataElement& theDest);
    bool RunLine(const std::string& theLine);
    bool SplitTokens(const std::string& theText, ListDataElement& theList, bool insideList, int* thePosition);

protected:
    // Stores theValue (taking it) as the define of the upper-cased name,
    // replacing an existing one; false, with theValue deleted, when the
    // defines would outgrow kMaxDefineElements.
    bool SetDefine(const std::string& theName, DataElement* theValue);
    void RemoveDefine(const std::string& theName);

private:
    size_t mDefineElements;

    bool SplitNested(const std::string& theText, ListDataElement& theList, bool insideList, int& thePosition,
                     int theDepth);
    bool ExpandNested(ListDataElement* theSource, ListDataElement& theDest, int theDepth, size_t& theCount);
};

bool IsLiteralToken(const std::string& theText);
std::string StripQuotes(const std::string& theText);

// The number of nodes in an element and the depth of its deepest node.
size_t CountElements(DataElement* theElement);
int ElementDepth(DataElement* theElement);

} // namespace Vesk
