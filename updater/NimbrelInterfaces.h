// The public face of libnimbrel: the one export CreateNimbrelSystem and the
// COM-style interfaces a launcher drives, plus the two interfaces the
// launcher implements (its host and its download objects).
//
// Binary contract on Linux (x86-64 and the like, one calling convention):
// - Every interface derives from IUnknown alone; its slots are QueryInterface,
//   AddRef, Release, then its own operations in the order declared here, then
//   the virtual destructor, which takes the two last slots on this ABI. Only
//   Release destroys an object.
// - "unsigned long" counts and ids are uint32_t; bool results are one byte.
// - Texts are UTF-16 (WCHAR is char16_t). Strings crossing an interface are
//   BSTRs (platform/oleaut), except the language argument of
//   CheckForUpdates and the element of the product iterator, which are
//   zero-terminated WCHAR strings.
// - Returned strings belong to the object that returns them; strings passed
//   in are copied. Getters return interface pointers borrowed (no reference
//   added); creators hand out objects with one reference.
// - CreateNimbrelSystem has C linkage and is the library's only export.
#pragma once

#include <oleauto.h>
#include <unknwn.h>

#include <cstdint>

struct IContentDownload;
struct IContentUpdateHost;
struct IContentUpdateManager;

// {798485ef-1800-4212-8056-74cc97206d46}
inline constexpr GUID IID_INimbrelSystem = {0x798485ef, 0x1800, 0x4212,
                                            {0x80, 0x56, 0x74, 0xcc, 0x97, 0x20, 0x6d, 0x46}};
// {b904adfd-6139-44d7-ae06-3147171fa8ce}
inline constexpr GUID IID_IContentUpdateManager = {
    0xb904adfd, 0x6139, 0x44d7, {0xae, 0x06, 0x31, 0x47, 0x17, 0x1f, 0xa8, 0xce}};
// {cff64287-e670-482a-a08f-91389b3db698}
inline constexpr GUID IID_IContentUpdateInformation = {
    0xcff64287, 0xe670, 0x482a, {0xa0, 0x8f, 0x91, 0x38, 0x9b, 0x3d, 0xb6, 0x98}};
// {2bb7ea38-c305-4d26-8485-1a0f2a617f91}
inline constexpr GUID IID_IContentVersionInformation = {
    0x2bb7ea38, 0xc305, 0x4d26, {0x84, 0x85, 0x1a, 0x0f, 0x2a, 0x61, 0x7f, 0x91}};
// {19d10fe7-35f9-4082-925d-eeaaef56d618}
inline constexpr GUID IID_IContentUpdateIDIterator = {
    0x19d10fe7, 0x35f9, 0x4082, {0x92, 0x5d, 0xee, 0xaa, 0xef, 0x56, 0xd6, 0x18}};
// {e058bc81-2883-4292-ab37-e084e4726a83}
inline constexpr GUID IID_IContentUpdateProductIterator = {
    0xe058bc81, 0x2883, 0x4292, {0xab, 0x37, 0xe0, 0x84, 0xe4, 0x72, 0x6a, 0x83}};

// State of one update. UPDATE_INSTALL_FAILED is this library's addition:
// the install worker could not load or apply the package; the installation
// is unchanged and the package is kept, so Install may be called again.
enum UpdateState : int32_t
{
    UPDATE_AVAILABLE = 0,
    UPDATE_DOWNLOADING = 1,
    UPDATE_DOWNLOADED = 2,
    UPDATE_INSTALLING = 3,
    UPDATE_INSTALLED = 4,
    UPDATE_INSTALL_FAILED = 5,
};

struct INimbrelSystem : IUnknown
{
    // False without a host (SetHost) or when out is null.
    virtual bool CreateContentUpdateManager(IContentUpdateManager** out) = 0;
    // Adds a reference to host (may be null) and releases the previous one.
    virtual void SetHost(IContentUpdateHost* host) = 0;
    virtual IContentUpdateHost* GetHost() = 0;
    virtual ~INimbrelSystem() {}
};

struct IContentVersionInformation : IUnknown
{
    virtual BSTR GetLatestVersion() = 0;
    virtual BSTR GetURI() = 0;
    virtual BSTR GetURISignature() = 0;
    virtual int32_t GetSize() = 0;
    virtual BSTR GetFileSignature() = 0;
    virtual ~IContentVersionInformation() {}
};

struct IContentUpdateInformation : IUnknown
{
    virtual UpdateState GetState() = 0;
    virtual BSTR GetProductName() = 0;
    virtual BSTR GetYourVersion() = 0;
    virtual BSTR GetLanguage() = 0;
    // Null before a download starts and after the package was deleted.
    virtual BSTR GetDownloadedFile() = 0;
    virtual IContentVersionInformation* GetVersionInformation() = 0;
    virtual ~IContentUpdateInformation() {}
};

struct IContentUpdateIDIterator : IUnknown
{
    // 0 at the end position.
    virtual uint32_t Current() = 0;
    virtual bool MoveNext() = 0;
    virtual bool MovePrevious() = 0;
    virtual ~IContentUpdateIDIterator() {}
};

struct IContentUpdateProductIterator : IUnknown
{
    // Null at the end position; valid while the iterator lives.
    virtual const WCHAR* Current() = 0;
    virtual bool MoveNext() = 0;
    virtual bool MovePrevious() = 0;
    virtual ~IContentUpdateProductIterator() {}
};

struct IContentUpdateManager : IUnknown
{
    // Advances checks, downloads and installs; call it regularly.
    virtual void Update() = 0;
    virtual bool CheckForUpdates(BSTR baseAddress, BSTR product, BSTR currentVersion,
                                 const WCHAR* language) = 0;
    // Only from UPDATE_AVAILABLE (a running or finished download is kept).
    virtual bool StartDownload(uint32_t id) = 0;
    virtual void CancelDownload(uint32_t id) = 0;
    // Only from UPDATE_DOWNLOADED or UPDATE_INSTALL_FAILED, and never while
    // another install into the same folder runs.
    virtual bool Install(uint32_t id, BSTR targetFolder) = 0;
    virtual IContentUpdateIDIterator* GetUpdateIDs(BSTR product) = 0;
    virtual IContentUpdateProductIterator* GetProducts() = 0;
    virtual IContentUpdateInformation* GetUpdateInformation(uint32_t id) = 0;
    virtual bool RemoveUpdate(uint32_t id) = 0;
    virtual bool IsChecking() = 0;
    // Seconds since 1970 (low 32 bits); 0 until the first check ended.
    virtual uint32_t GetNextCheckTime() = 0;
    virtual INimbrelSystem* GetSystem() = 0;
    virtual void SetIntervals(uint32_t retryDelay, uint32_t checkInterval) = 0;
    virtual void SetDownloadFolder(BSTR folder) = 0;
    virtual ~IContentUpdateManager() {}
};

// Implemented by the launcher: one transfer, reusable after Cancel.
struct IContentDownload : IUnknown
{
    virtual void Update() = 0;
    // 0 finished, 1 or 2 running (text fetches report 2), 3 failed.
    virtual int GetStatus() = 0;
    // The library frees the address when the call returns.
    virtual void Start(BSTR address) = 0;
    virtual void Cancel() = 0;
    // Body of a finished text fetch; owned by the download.
    virtual BSTR GetResponseText() = 0;
    // Two slots the library never calls; the launcher may use them freely.
    virtual void ReservedSlot6() = 0;
    virtual void ReservedSlot7() = 0;
    // Package fetches write the body to this file (set before Start).
    virtual void SetDestinationFile(BSTR path) = 0;
    virtual ~IContentDownload() {}
};

// Implemented by the launcher and handed to INimbrelSystem::SetHost.
struct IContentUpdateHost : IUnknown
{
    // A package download failed; seconds is the manager's retry delay.
    virtual bool ReportDownloadFailure(int seconds) = 0;
    // A new idle download; the pointer carries no reference for the caller.
    virtual bool CreateDownload(IContentDownload** out) = 0;
    // Uniform in [0, 1).
    virtual double Random01() = 0;
    // 0..n inclusive.
    virtual int RandomInt(int n) = 0;
    virtual ~IContentUpdateHost() {}
};

extern "C" bool CreateNimbrelSystem(INimbrelSystem** out);
