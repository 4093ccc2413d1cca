// The per-user registry in one text file. Every change locks the file's
// companion lock, reads the file, changes it and writes it back through a
// temporary file and a rename, so two programs never lose each other's
// values and a crash never leaves half a file.
//
// File: a first line "quobble-registry 1", then one line per key
// "K <path>" and one per value "V <path> <name> <type> <hex bytes>"; paths
// and names are percent-escaped (bytes <= 0x20, >= 0x7F and '%').
#include "win32/WinRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "win32/WinError.h"

#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif

struct HKEY__
{
    std::string mPath; // below HKEY_CURRENT_USER, '\' separated, no leading or trailing '\'
};

namespace
{
struct Value
{
    std::string mName;
    DWORD mType;
    std::vector<uint8_t> mData;
};

struct Key
{
    std::string mPath;
    std::map<std::string, Value> mValues; // by lower-cased name
};

typedef std::map<std::string, Key> Store; // by lower-cased path

std::mutex gLock;

std::string Lower(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = (char)std::tolower((unsigned char)c);
    return result;
}

std::string Folder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config)
        base = config;
    else
    {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return base + "/quobble";
}

void MakeFolder(const std::string& folder)
{
    std::string partial;
    std::stringstream parts(folder);
    std::string part;
    while (std::getline(parts, part, '/'))
    {
        if (part.empty())
            continue;
        partial += "/" + part;
        mkdir(partial.c_str(), 0700);
    }
}

std::string Escape(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
    {
        if (c <= 0x20 || c >= 0x7F || c == '%')
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        else
            out += (char)c;
    }
    return out.empty() ? std::string("%") : out; // a lone '%' stands for the empty text
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    if (text == "%")
        return true;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        out += (char)(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// An unreadable line is skipped: the rest of the file still loads.
Store Load()
{
    Store store;
    std::ifstream file(Folder() + "/registry.txt");
    std::string line;
    if (!std::getline(file, line) || line != "quobble-registry 1")
        return store;
    while (std::getline(file, line))
    {
        std::istringstream in(line);
        std::string tag, pathText, path;
        if (!(in >> tag >> pathText) || !Unescape(pathText, path))
            continue;
        Key& key = store[Lower(path)];
        key.mPath = path;
        if (tag != "V")
            continue;
        std::string nameText, name, hexText;
        DWORD type;
        if (!(in >> nameText >> type) || !Unescape(nameText, name))
            continue;
        in >> hexText;
        if (hexText == "-")
            hexText.clear();
        if (hexText.size() % 2)
            continue;
        Value value{name, type, {}};
        bool ok = true;
        for (size_t i = 0; i < hexText.size(); i += 2)
        {
            int hi = HexDigit(hexText[i]), lo = HexDigit(hexText[i + 1]);
            if (hi < 0 || lo < 0)
            {
                ok = false;
                break;
            }
            value.mData.push_back((uint8_t)(hi * 16 + lo));
        }
        if (ok)
            key.mValues[Lower(name)] = value;
    }
    return store;
}

bool Save(const Store& store)
{
    std::string folder = Folder();
    std::string temp = folder + "/registry.txt.XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back(0);
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    std::string text = "quobble-registry 1\n";
    static const char* hex = "0123456789ABCDEF";
    for (const auto& entry : store)
    {
        const Key& key = entry.second;
        text += "K " + Escape(key.mPath) + "\n";
        for (const auto& v : key.mValues)
        {
            std::string bytes;
            for (uint8_t b : v.second.mData)
            {
                bytes += hex[b >> 4];
                bytes += hex[b & 15];
            }
            text += "V " + Escape(key.mPath) + " " + Escape(v.second.mName) + " " +
                    std::to_string(v.second.mType) + " " + (bytes.empty() ? "-" : bytes) + "\n";
        }
    }
    bool ok = write(fd, text.data(), text.size()) == (ssize_t)text.size() && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(pattern.data(), (folder + "/registry.txt").c_str()) == 0)
        return true;
    unlink(pattern.data());
    return false;
}

// Holds the cross-process lock for one read-modify-write.
class FileLock
{
public:
    FileLock()
    {
        MakeFolder(Folder());
        mFd = open((Folder() + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (mFd >= 0)
            flock(mFd, LOCK_EX);
    }
    ~FileLock()
    {
        if (mFd >= 0)
            close(mFd);
    }

private:
    int mFd;
};

// Joins a parent path and a sub key; false for a key path no registry holds.
bool JoinPath(HKEY root, LPCSTR subKey, std::string& path)
{
    std::string base;
    if (root == HKEY_CURRENT_USER)
        base = "";
    else if ((uintptr_t)root >= 0x80000000 && (uintptr_t)root <= 0x800000FF)
        return false;
    else if (root)
        base = root->mPath;
    else
        return false;
    std::string sub = subKey ? subKey : "";
    for (char& c : sub)
        if (c == '/')
            c = '\\';
    std::string joined = base.empty() ? sub : (sub.empty() ? base : base + "\\" + sub);
    // Collapse empty components so "A\\B\" and "A\B" are one key.
    path.clear();
    std::stringstream parts(joined);
    std::string part;
    while (std::getline(parts, part, '\\'))
    {
        if (part.empty())
            continue;
        if (!path.empty())
            path += '\\';
        path += part;
    }
    return true;
}

bool IsRoot(HKEY key) { return (uintptr_t)key >= 0x80000000 && (uintptr_t)key <= 0x800000FF; }
} // namespace

LONG RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD, REGSAM, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    std::string path;
    if (!JoinPath(root, subKey, path))
        return ERROR_FILE_NOT_FOUND;
    std::lock_guard<std::mutex> guard(gLock);
    Store store = Load();
    if (!path.empty() && !store.count(Lower(path)))
        return ERROR_FILE_NOT_FOUND;
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    std::string path;
    if (!JoinPath(root, subKey, path))
        return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> guard(gLock);
    FileLock fileLock;
    Store store = Load();
    bool existed = true;
    // Every key on the way exists once its child does.
    std::string partial;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '\\'))
    {
        partial = partial.empty() ? part : partial + "\\" + part;
        Key& key = store[Lower(partial)];
        if (key.mPath.empty())
        {
            key.mPath = partial;
            existed = false;
        }
    }
    if (!existed && !Save(store))
        return ERROR_WRITE_FAULT;
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!IsRoot(key))
        delete key;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!key || IsRoot(key) || (size && !data))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(gLock);
    FileLock fileLock;
    Store store = Load();
    auto found = store.find(Lower(key->mPath));
    if (found == store.end())
        return ERROR_FILE_NOT_FOUND; // the key was deleted meanwhile
    std::string name = valueName ? valueName : "";
    found->second.mValues[Lower(name)] = Value{name, type, std::vector<uint8_t>(data, data + size)};
    return Save(store) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (!key || IsRoot(key))
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(gLock);
    Store store = Load();
    auto found = store.find(Lower(key->mPath));
    if (found == store.end())
        return ERROR_FILE_NOT_FOUND;
    auto value = found->second.mValues.find(Lower(valueName ? valueName : ""));
    if (value == found->second.mValues.end())
        return ERROR_FILE_NOT_FOUND;
    const std::vector<uint8_t>& bytes = value->second.mData;
    if (type)
        *type = value->second.mType;
    if (!size)
        return ERROR_SUCCESS;
    DWORD capacity = *size;
    *size = (DWORD)bytes.size();
    if (!data)
        return ERROR_SUCCESS;
    if (capacity < bytes.size())
        return ERROR_MORE_DATA;
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    if (!key || IsRoot(key))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(gLock);
    FileLock fileLock;
    Store store = Load();
    auto found = store.find(Lower(key->mPath));
    if (found == store.end() || !found->second.mValues.erase(Lower(valueName ? valueName : "")))
        return ERROR_FILE_NOT_FOUND;
    return Save(store) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegDeleteKeyA(HKEY root, LPCSTR subKey)
{
    std::string path;
    if (!JoinPath(root, subKey, path) || path.empty())
        return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> guard(gLock);
    FileLock fileLock;
    Store store = Load();
    std::string lower = Lower(path);
    if (!store.count(lower))
        return ERROR_FILE_NOT_FOUND;
    for (const auto& entry : store)
        if (entry.first.size() > lower.size() && entry.first.compare(0, lower.size() + 1, lower + "\\") == 0)
            return ERROR_ACCESS_DENIED; // a key with sub keys stays, as on Windows
    store.erase(lower);
    return Save(store) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}
