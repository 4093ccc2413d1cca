// pak: builds, lists and extracts pak archives.
//   pak build <folder> <archive>     every file below the folder, names relative to it
//   pak list <archive>               one line per directory record: size, then name
//   pak extract <archive> <folder>   every record written below the folder
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/services/PakInterface.h"
#include "tools/pak/PakWriter.h"

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: pak build <folder> <archive>\n"
                         "       pak list <archive>\n"
                         "       pak extract <archive> <folder>\n");
    return 2;
}

bool ReadWholeFile(const std::string& thePath, std::string& theContents)
{
    FILE* file = win_fopen(thePath.c_str(), "rb");
    if (file == nullptr)
        return false;
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        theContents.append(chunk, got);
    bool ok = ferror(file) == 0;
    fclose(file);
    return ok;
}

bool LoadDirectory(const std::string& thePath, std::string& theArchive, std::vector<PakRecord>& theRecords)
{
    if (!ReadWholeFile(thePath, theArchive))
    {
        std::fprintf(stderr, "pak: cannot read %s\n", thePath.c_str());
        return false;
    }
    if (!PakInterface::ReadDirectory(reinterpret_cast<const uint8_t*>(theArchive.data()), theArchive.size(),
                                     theRecords))
    {
        std::fprintf(stderr, "pak: %s is not a valid archive\n", thePath.c_str());
        return false;
    }
    return true;
}

// A stored name may only lead below the target folder: no root, drive,
// empty, "." or ".." component.
bool SplitSafeName(const std::string& theName, std::vector<std::string>& theParts)
{
    theParts.clear();
    std::string part;
    for (size_t i = 0; i <= theName.size(); ++i)
    {
        char c = i < theName.size() ? theName[i] : '\\';
        if (c == '\\' || c == '/')
        {
            if (part.empty() || part == "." || part == "..")
                return false;
            theParts.push_back(part);
            part.clear();
        }
        else if (c == ':' || c == '\0')
            return false;
        else
            part += c;
    }
    return true;
}

int Build(const std::string& theFolder, const std::string& theArchive)
{
    PakWriter writer;
    if (!writer.AddFolder(theFolder) || !writer.WriteTo(theArchive))
    {
        std::fprintf(stderr, "pak: %s\n", writer.ErrorText().c_str());
        return 1;
    }
    return 0;
}

int List(const std::string& thePath)
{
    std::string archive;
    std::vector<PakRecord> records;
    if (!LoadDirectory(thePath, archive, records))
        return 1;
    for (const PakRecord& record : records)
        std::printf("%10u  %s\n", record.mSize, record.mName.c_str());
    return 0;
}

int Extract(const std::string& thePath, const std::string& theFolder)
{
    std::string archive;
    std::vector<PakRecord> records;
    if (!LoadDirectory(thePath, archive, records))
        return 1;
    int result = 0;
    for (const PakRecord& record : records)
    {
        std::vector<std::string> parts;
        if (!SplitSafeName(record.mName, parts))
        {
            std::fprintf(stderr, "pak: skipped unsafe name %s\n", record.mName.c_str());
            result = 1;
            continue;
        }
        std::string path = theFolder;
        _mkdir(path.c_str());
        for (size_t i = 0; i + 1 < parts.size(); ++i)
        {
            path += "\\" + parts[i];
            _mkdir(path.c_str());
        }
        path += "\\" + parts.back();
        std::string temporary = path + ".tmp";
        FILE* file = win_fopen(temporary.c_str(), "wb");
        bool ok = file != nullptr;
        if (ok)
        {
            for (uint32_t i = 0; i < record.mSize; ++i)
                archive[record.mStartPos + i] ^= static_cast<char>(PAK_SCRAMBLE);
            ok = fwrite(archive.data() + record.mStartPos, 1, record.mSize, file) == record.mSize;
            for (uint32_t i = 0; i < record.mSize; ++i)
                archive[record.mStartPos + i] ^= static_cast<char>(PAK_SCRAMBLE);
            ok = (fclose(file) == 0) && ok;
        }
        if (!ok || !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        {
            DeleteFileA(temporary.c_str());
            std::fprintf(stderr, "pak: cannot write %s\n", path.c_str());
            result = 1;
        }
    }
    return result;
}
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "build" && argc == 4)
        return Build(argv[2], argv[3]);
    if (command == "list" && argc == 3)
        return List(argv[2]);
    if (command == "extract" && argc == 4)
        return Extract(argv[2], argv[3]);
    return Usage();
}
