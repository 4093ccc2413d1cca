// The input of one run written to a file of this process's own in $TMPDIR
// (else /tmp), for readers that open files by name; the file is removed
// when the run ends.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class ScratchFile
{
public:
    // theName tells the readers the format, by its extension; theLead goes
    // before the whole file name (a companion file's "_").
    ScratchFile(const uint8_t* theData, size_t theSize, const std::string& theName, const std::string& theLead = "")
    {
        const char* folder = std::getenv("TMPDIR");
        mPath = std::string(folder && *folder ? folder : "/tmp") + "/" + theLead + "quobble-fuzz-" +
                std::to_string(getpid()) + "-" + theName;
        FILE* file = std::fopen(mPath.c_str(), "wb");
        if (!file)
            return;
        mWritten = std::fwrite(theData, 1, theSize, file) == theSize;
        mWritten = std::fclose(file) == 0 && mWritten;
    }
    ~ScratchFile() { std::remove(mPath.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool Written() const { return mWritten; }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    bool mWritten = false;
};
