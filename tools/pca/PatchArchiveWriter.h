// Writes ".pca" patch archives: from a description of tables and
// instructions (raw, so tests can also write broken ones), or from two
// folder trees (old and new contents).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PatchArchiveWriter
{
struct TableEntry
{
    uint32_t mId;
    uint32_t mAttributes;
    std::string mDigest; // 32 bytes
    std::u16string mName;
};

struct Block
{
    uint32_t mCopyTo, mSkip, mReserved;
    std::string mData;
};

struct Instruction
{
    std::string mTag; // "ADD ", "DELE", "CHNG" or anything else
    uint32_t mOldId = 0, mNewId = 0;
    std::string mData; // ADD
    std::vector<Block> mBlocks;
};

struct Archive
{
    std::vector<TableEntry> mOld, mNew;
    std::vector<Instruction> mInstructions;
};

std::string Digest(const std::string& bytes);
// The inflated body and the whole file.
std::string Body(const Archive& archive);
std::string FileOf(const std::string& body);
// File names on disk are UTF-8; archive names UTF-16. Throws
// std::runtime_error for a name that is not UTF-8.
std::u16string Utf16FromUtf8(const std::string& text);
// An archive that turns the tree at oldRoot into the tree at newRoot
// (throws as above).
Archive Diff(const std::string& oldRoot, const std::string& newRoot);
} // namespace PatchArchiveWriter
