// The client of the shared-memory asset cache: finds the cache server at
// start-up, asks it for entries, hands it new ones and attaches texts to
// them. Without a server every call fails at once and callers read files.
#pragma once

#include <cstdint>
#include <string>

namespace Vesk
{

enum CacheRequestKind
{
    CACHE_GET = 0,
    CACHE_COMMIT = 1,
    CACHE_ATTACH_TEXT = 2
};

const uint32_t kCacheKeyBytes = 256;
const uint32_t kCacheGroupBytes = 512;
const uint32_t kCacheHeaderBytes = 772;

void VeskCacheStart();
void VeskCacheStop();
bool VeskCacheIsConnected();
// Keys longer than 255 and groups longer than 511 characters are refused.
bool VeskCacheGet(const std::string& theGroup, const std::string& theKey, void*& theData, uint32_t& theSize);
void VeskCacheRelease(void* theData);
void* VeskCachePrepare(const std::string& theGroup, const std::string& theKey, uint32_t theSize);
bool VeskCacheCommit(void* thePayload);
void VeskCacheReleasePrepared(void* thePayload);
void VeskCacheStoreText(const std::string& theText, const std::string& theKey, const std::string& theGroup);

void VeskCacheWriteBytes(const void* theSource, unsigned char*& theCursor, uint32_t theCount);
void VeskCacheWriteString(unsigned char*& theCursor, const std::string& theText);
void VeskCacheReadBytes(void* theDestination, const unsigned char*& theCursor, uint32_t theCount);
void VeskCacheReadString(std::string& theText, const unsigned char*& theCursor);
// The same reads bounded by theEnd: false, and nothing read, when the record
// is shorter than it claims.
bool VeskCacheReadBytesChecked(void* theDestination, const unsigned char*& theCursor, const unsigned char* theEnd,
                               uint32_t theCount);
bool VeskCacheReadStringChecked(std::string& theText, const unsigned char*& theCursor, const unsigned char* theEnd);

} // namespace Vesk
