// The nodes of a command split by DescParser: a word (optionally carrying
// the element written after an '=' behind it) or a parenthesised list,
// which is also the container of a whole command.
#pragma once

#include <string>
#include <vector>

namespace Vesk
{

class DataElement
{
public:
    bool mListKind;

public:
    DataElement() : mListKind(false) {}
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = delete;
    virtual ~DataElement() {}
    virtual DataElement* Clone() = 0;
};

class SingleDataElement : public DataElement
{
public:
    std::string mWordText;
    DataElement* mAssignedElement; // owned

public:
    SingleDataElement();
    explicit SingleDataElement(const std::string& theText);
    SingleDataElement(const SingleDataElement&) = delete;
    ~SingleDataElement() override;
    DataElement* Clone() override;
};

class ListDataElement : public DataElement
{
public:
    std::vector<DataElement*> mItems; // owned

public:
    ListDataElement();
    ListDataElement(const ListDataElement& theOther);
    ~ListDataElement() override;
    DataElement* Clone() override;
    void CopyFrom(const ListDataElement& theOther);
    void Clear();
};

} // namespace Vesk
