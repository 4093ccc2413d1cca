// The shared-memory asset cache as the picture records use it: the
// application's cache client installs itself here, and while nothing is
// installed no record is stored or found.
#pragma once

#include <cstddef>
#include <string>

namespace Vesk
{
class ImageCacheAccess
{
public:
    virtual ~ImageCacheAccess() = default;
    virtual bool IsConnected() = 0;
    // A writable area of exactly theSize bytes for the record named by the
    // two texts, or null.
    virtual unsigned char* Prepare(const std::string& theFirst, const std::string& theSecond, size_t theSize) = 0;
    virtual bool Commit(unsigned char* theArea) = 0;
    virtual void ReleasePrepared(unsigned char* theArea) = 0;
    virtual void StoreText(const std::string& theText, const std::string& theFirst,
                           const std::string& theSecond) = 0;
    // A view of the record and its size; false when there is none.
    virtual bool Get(const std::string& theFirst, const std::string& theSecond, const unsigned char*& theView,
                     size_t& theSize) = 0;
    virtual void Release(const unsigned char* theView) = 0;
};

extern ImageCacheAccess* gImageCacheAccess;
}
