// Shared helpers of the updater tests: UTF-8/UTF-16 conversion for fixtures
// and messages, and a scratch folder removed after each test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "updater/WideCommon.h"
#include "win32/Utf16Text.h"

namespace TestSupport
{
inline std::string Utf8(const std::u16string& text)
{
    return Win32Host::Utf8FromWide(text.c_str());
}

// ASCII and Latin-1 only, which is all the fixtures use.
inline std::u16string Wide(const std::string& text)
{
    std::u16string out;
    for (unsigned char c : text)
        out += char16_t(c);
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& contents)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Relative path -> contents of every regular file; links and other entries
// are listed with a marker so a test sees them too.
inline std::map<std::string, std::string> TreeContents(const std::filesystem::path& root)
{
    std::map<std::string, std::string> tree;
    if (!std::filesystem::exists(root))
        return tree;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it)
    {
        std::string rel = std::filesystem::relative(it->path(), root).generic_string();
        if (it->is_symlink())
            tree[rel] = "<link>";
        else if (it->is_regular_file())
            tree[rel] = ReadFile(it->path());
        else if (it->is_directory())
            tree[rel + "/"] = "";
        else
            tree[rel] = "<other>";
    }
    return tree;
}

// Points the temporary folder (TMPDIR) somewhere for the object's life.
class TemporaryFolderOverride
{
public:
    explicit TemporaryFolderOverride(const std::filesystem::path& folder)
    {
        const char* old = std::getenv("TMPDIR");
        mHadOld = old != nullptr;
        mOld = old != nullptr ? old : "";
        std::filesystem::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderOverride()
    {
        if (mHadOld)
            setenv("TMPDIR", mOld.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    bool mHadOld;
    std::string mOld;
};

class ScratchFolder
{
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/nimbrel-test-XXXXXX";
        mPath = mkdtemp(pattern);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(mPath, ignored);
    }
    const std::filesystem::path& Path() const { return mPath; }
    std::u16string Wide(const std::string& rel = "") const
    {
        return TestSupport::Wide(rel.empty() ? mPath.string() : (mPath / rel).string());
    }

private:
    std::filesystem::path mPath;
};
} // namespace TestSupport
