#include "tools/pak/PakWriter.h"

#include <algorithm>
#include <cstdio>

namespace
{
void PutByte(std::string& theOut, uint8_t theByte)
{
    theOut += static_cast<char>(theByte ^ PAK_SCRAMBLE);
}

void PutLittle32(std::string& theOut, uint32_t theValue)
{
    for (int i = 0; i < 4; ++i)
        PutByte(theOut, static_cast<uint8_t>(theValue >> (8 * i)));
}

bool ReadWholeFile(const std::string& thePath, std::string& theContents)
{
    FILE* file = win_fopen(thePath.c_str(), "rb");
    if (file == nullptr)
        return false;
    theContents.clear();
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        theContents.append(chunk, got);
    bool ok = ferror(file) == 0;
    fclose(file);
    return ok;
}
}

bool PakWriter::AddFile(const std::string& theName, const std::string& theContents, FILETIME theFileTime)
{
    if (theName.size() > 255)
    {
        mErrorText = "Name too long for the directory: " + theName;
        return false;
    }
    if (theContents.size() > 0x7FFFFFFFu)
    {
        mErrorText = "File too large: " + theName;
        return false;
    }
    mFiles.push_back(File{theName, theContents, theFileTime});
    return true;
}

bool PakWriter::AddFolder(const std::string& theFolder)
{
    return AddFolderBelow(theFolder, "");
}

bool PakWriter::AddFolderBelow(const std::string& theFolder, const std::string& thePrefix)
{
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((theFolder + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
    {
        mErrorText = "Cannot read folder " + theFolder;
        return false;
    }
    std::vector<WIN32_FIND_DATAA> found;
    do
    {
        std::string name = data.cFileName;
        if (name != "." && name != ".." && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            found.push_back(data);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    std::sort(found.begin(), found.end(), [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
        return std::string(a.cFileName) < std::string(b.cFileName);
    });

    for (const WIN32_FIND_DATAA& entry : found)
    {
        std::string path = theFolder + "\\" + entry.cFileName;
        std::string name = thePrefix + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (!AddFolderBelow(path, name + "\\"))
                return false;
            continue;
        }
        std::string contents;
        if (!ReadWholeFile(path, contents))
        {
            mErrorText = "Cannot read " + path;
            return false;
        }
        if (!AddFile(name, contents, entry.ftLastWriteTime))
            return false;
    }
    return true;
}

std::string PakWriter::Archive() const
{
    std::string out;
    PutLittle32(out, PAK_MAGIC);
    PutLittle32(out, PAK_VERSION);
    for (const File& file : mFiles)
    {
        PutByte(out, 0);
        PutByte(out, static_cast<uint8_t>(file.mName.size()));
        for (char c : file.mName)
            PutByte(out, static_cast<uint8_t>(c));
        PutLittle32(out, static_cast<uint32_t>(file.mContents.size()));
        PutLittle32(out, file.mFileTime.dwLowDateTime);
        PutLittle32(out, file.mFileTime.dwHighDateTime);
    }
    PutByte(out, PAK_END_OF_DIRECTORY);
    for (const File& file : mFiles)
        for (char c : file.mContents)
            PutByte(out, static_cast<uint8_t>(c));
    return out;
}

bool PakWriter::WriteTo(const std::string& thePath)
{
    std::string archive = Archive();
    if (archive.size() > 0x7FFFFFFFu)
    {
        mErrorText = "Archive too large";
        return false;
    }
    std::string temporary = thePath + ".tmp";
    FILE* file = win_fopen(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        mErrorText = "Cannot write " + temporary;
        return false;
    }
    bool ok = fwrite(archive.data(), 1, archive.size(), file) == archive.size();
    ok = (fclose(file) == 0) && ok;
    if (!ok || !MoveFileExA(temporary.c_str(), thePath.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        DeleteFileA(temporary.c_str());
        mErrorText = "Cannot write " + thePath;
        return false;
    }
    return true;
}
