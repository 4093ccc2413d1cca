#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "FakeHost.h"
#include "TestSigning.h"
#include "tools/pca/PatchArchiveWriter.h"
#include "updater/ContentUpdateChecker.h"
#include "updater/ContentUpdateInformation.h"
#include "updater/ContentUpdateManager.h"
#include "updater/NimbrelSystemImpl.h"
#include "updater/PatchArchive.h"
#include "win32/WinCrtFiles.h"

using namespace Nimbrel;
using TestSupport::ReadFile;
using TestSupport::TreeContents;
using TestSupport::Utf8;
using TestSupport::Wide;
using TestSupport::WriteFile;

namespace
{
const std::string kBase = "http://updates.test/quobble";
const std::string kPackageAddress = "http://updates.test/pkg/quobble-1.3.pca";

BSTR B(const std::string& text)
{
    std::u16string wide = Wide(text);
    return SysAllocStringLen(wide.c_str(), UINT(wide.size()));
}

std::string PlatformEntry(const std::string& latest, const std::string& uri, const std::string& package,
                          const std::string& name = "Windows")
{
    return "<Platform name=\"" + name + "\"><LatestVersion>" + latest + "</LatestVersion><Source><URI>" + uri +
           "</URI><Hash>" + TestSigning::Sign(uri, TestSigning::URIKey()) + "</Hash></Source><File><Size>" +
           std::to_string(package.size()) + "</Size><Hash>" + TestSigning::Sign(package, TestSigning::FileKey()) +
           "</Hash></File></Platform>";
}

std::string ManifestText(const std::string& yourVersion, const std::string& entries)
{
    return "<?xml version=\"1.0\"?>\n<ContentUpdateManifest>\n  <ProdName>Quobble</ProdName>\n"
           "  <YourVersion>" + yourVersion + "</YourVersion>\n  <Language>en</Language>\n  " + entries +
           "\n</ContentUpdateManifest>\n";
}

// A system with a fake host, a manager and an installation to update from
// version 1.2 to 1.3.
struct Fixture : TestSupport::ScratchFolder
{
    Fixture()
    {
        WriteFile(Path() / "old/data/a.txt", "version 1.2 text");
        WriteFile(Path() / "old/keep.bin", "same");
        WriteFile(Path() / "new/data/a.txt", "version 1.3 text, longer");
        WriteFile(Path() / "new/keep.bin", "same");
        WriteFile(Path() / "new/added/b.txt", "new in 1.3");
        std::filesystem::copy(Path() / "old", Path() / "inst", std::filesystem::copy_options::recursive);
        mPackage = PatchArchiveWriter::FileOf(PatchArchiveWriter::Body(
            PatchArchiveWriter::Diff((Path() / "old").string(), (Path() / "new").string())));
        mServer.mFiles[kBase + "/latest.txt"] = "1.3\r\n";
        mServer.mFiles[kPackageAddress] = mPackage;
        mServer.mFiles[kBase + "/1.2/en/manifest.xml"] = ManifestText("1.2", PlatformEntry("1.3", kPackageAddress, mPackage));
        mHost = new FakeHost::Host(mServer);
        mHost->AddRef();
        mSystem = new NimbrelSystemImpl();
        mSystem->AddRef();
        mSystem->SetHost(mHost);
        EXPECT_TRUE(mSystem->CreateContentUpdateManager(&mManager));
        BSTR folder = B((Path() / "downloads").string());
        mManager->SetDownloadFolder(folder);
        SysFreeString(folder);
        mManager->SetIntervals(600, 3600);
    }
    ~Fixture()
    {
        if (mManager != nullptr)
            mManager->Release();
        mSystem->Release();
        mHost->Release();
    }
    bool Check(const std::string& version = "1.2")
    {
        BSTR base = B(kBase), product = B("Quobble"), current = B(version);
        bool ok = mManager->CheckForUpdates(base, product, current, u"en");
        SysFreeString(base);
        SysFreeString(product);
        SysFreeString(current);
        return ok;
    }
    void RunUntilIdle()
    {
        for (int i = 0; i < 20 && mManager->IsChecking(); ++i)
            mManager->Update();
    }
    std::vector<uint32_t> Ids(const std::string& product = "Quobble")
    {
        std::vector<uint32_t> ids;
        BSTR name = B(product);
        IContentUpdateIDIterator* it = mManager->GetUpdateIDs(name);
        SysFreeString(name);
        if (it == nullptr)
            return ids;
        do
            ids.push_back(it->Current());
        while (it->MoveNext());
        it->Release();
        return ids;
    }
    UpdateState StateOf(uint32_t id) { return mManager->GetUpdateInformation(id)->GetState(); }
    void DownloadToEnd(uint32_t id)
    {
        ASSERT_TRUE(mManager->StartDownload(id));
        for (int i = 0; i < 10 && mManager->GetUpdateInformation(id) != nullptr &&
                        StateOf(id) == UPDATE_DOWNLOADING;
             ++i)
            mManager->Update();
    }
    bool Install(uint32_t id)
    {
        BSTR target = B((Path() / "inst").string());
        bool ok = mManager->Install(id, target);
        SysFreeString(target);
        return ok;
    }
    void WaitForInstall(uint32_t id)
    {
        for (int i = 0; i < 5000 && StateOf(id) == UPDATE_INSTALLING; ++i)
        {
            mManager->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string DownloadedFile(uint32_t id)
    {
        return Utf8(VeskCommon::WideFromBstr(mManager->GetUpdateInformation(id)->GetDownloadedFile()));
    }

    // Install notes go here, apart from every other program's.
    TestSupport::TemporaryFolderOverride mTemporary{Path() / "tmp"};
    FakeHost::Server mServer;
    FakeHost::Host* mHost;
    NimbrelSystemImpl* mSystem;
    IContentUpdateManager* mManager = nullptr;
    std::string mPackage;
};
} // namespace

TEST(UpdateChecker, VersionComparison)
{
    struct Case
    {
        const char16_t *a, *b;
        bool newer;
    } cases[] = {{u"1.10", u"1.9", true},  {u"1.2.1", u"1.2", true}, {u"1.2", u"1.2.0", false},
                 {u"1.02", u"1.2", false}, {u"1.2b", u"1.0", false}, {u"1.2", u"1.2", false},
                 {u"2", u"1.9.9", true},   {u"1.3\n", u"1.2", false}, {u"", u"1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionNewer(c.a, c.b), c.newer) << Utf8(c.a) << " vs " << Utf8(c.b);
}

TEST(UpdateManager, CheckDownloadInstallEndToEnd)
{
    Fixture f;
    int64_t before = _time64(nullptr);
    ASSERT_TRUE(f.Check());
    EXPECT_TRUE(f.mManager->IsChecking());
    f.RunUntilIdle();
    EXPECT_FALSE(f.mManager->IsChecking());
    std::vector<uint32_t> ids = f.Ids();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(f.StateOf(ids[0]), UPDATE_AVAILABLE);
    // A regular end: the next check is 1800..5400 s away.
    int64_t next = f.mManager->GetNextCheckTime();
    EXPECT_GE(next, before + 1800);
    EXPECT_LE(next, _time64(nullptr) + 5400);

    f.mHost->mLetters = {0, 25, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    f.DownloadToEnd(ids[0]);
    ASSERT_EQ(f.StateOf(ids[0]), UPDATE_DOWNLOADED);
    std::string file = f.DownloadedFile(ids[0]);
    EXPECT_EQ(std::filesystem::path(file).filename(), "AZBCDEFGHIJKLMNO.pca");
    EXPECT_FALSE(f.mManager->StartDownload(ids[0])); // downloaded already: no second file

    ASSERT_TRUE(f.Install(ids[0]));
    EXPECT_EQ(f.StateOf(ids[0]), UPDATE_INSTALLING);
    EXPECT_FALSE(f.Install(ids[0])); // one install at a time
    f.WaitForInstall(ids[0]);
    EXPECT_EQ(f.StateOf(ids[0]), UPDATE_INSTALLED);
    EXPECT_EQ(TreeContents(f.Path() / "inst"), TreeContents(f.Path() / "new"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(f.mManager->GetUpdateInformation(ids[0])->GetDownloadedFile(), nullptr);
    EXPECT_TRUE(f.mManager->RemoveUpdate(ids[0]));
    EXPECT_EQ(f.mManager->GetUpdateInformation(ids[0]), nullptr);
}

TEST(UpdateManager, CheckOutcomes)
{
    struct Case
    {
        const char* what;
        void (*setUp)(Fixture& f);
        std::string version;
        size_t recorded;
        std::vector<std::string> requests;
        bool retryDelay;
    } cases[] = {
        {"latest.txt missing", [](Fixture& f) { f.mServer.mFiles.erase(kBase + "/latest.txt"); }, "1.2", 0,
         {kBase + "/latest.txt"}, true},
        {"not newer", [](Fixture&) {}, "1.3", 0, {kBase + "/latest.txt"}, false},
        {"versioned manifest missing: the global one", [](Fixture& f) {
             f.mServer.mFiles[kBase + "/global/en/manifest.xml"] = f.mServer.mFiles[kBase + "/1.2/en/manifest.xml"];
             f.mServer.mFiles.erase(kBase + "/1.2/en/manifest.xml");
         }, "1.2", 1, {kBase + "/latest.txt", kBase + "/1.2/en/manifest.xml", kBase + "/global/en/manifest.xml"}, false},
        {"both manifests missing", [](Fixture& f) { f.mServer.mFiles.erase(kBase + "/1.2/en/manifest.xml"); }, "1.2", 0,
         {kBase + "/latest.txt", kBase + "/1.2/en/manifest.xml", kBase + "/global/en/manifest.xml"}, true},
        {"bad address signature", [](Fixture& f) {
             std::string& m = f.mServer.mFiles[kBase + "/1.2/en/manifest.xml"];
             m.replace(m.find("<Hash>") + 6, 1, m[m.find("<Hash>") + 6] == '1' ? "2" : "1");
         }, "1.2", 0, {kBase + "/latest.txt", kBase + "/1.2/en/manifest.xml"}, false},
        {"manifest for another version", [](Fixture& f) {
             f.mServer.mFiles[kBase + "/1.2/en/manifest.xml"] =
                 ManifestText("1.1", PlatformEntry("1.3", kPackageAddress, f.mPackage));
         }, "1.2", 0, {kBase + "/latest.txt", kBase + "/1.2/en/manifest.xml"}, false},
        {"entry for another version: the global one too", [](Fixture& f) {
             f.mServer.mFiles[kBase + "/1.2/en/manifest.xml"] =
                 ManifestText("1.2", PlatformEntry("1.3", kPackageAddress, f.mPackage) +
                                         PlatformEntry("1.4", kPackageAddress, f.mPackage, "WINDOWS"));
             f.mServer.mFiles[kBase + "/global/en/manifest.xml"] =
                 ManifestText("9", PlatformEntry("1.3", kPackageAddress, f.mPackage));
         }, "1.2", 2, {kBase + "/latest.txt", kBase + "/1.2/en/manifest.xml", kBase + "/global/en/manifest.xml"}, false},
        {"version with a path in it", [](Fixture&) {}, "../1.2", 0, {}, true},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        c.setUp(f);
        int64_t before = _time64(nullptr);
        ASSERT_TRUE(f.Check(c.version)) << c.what;
        f.RunUntilIdle();
        EXPECT_FALSE(f.mManager->IsChecking()) << c.what;
        EXPECT_EQ(f.Ids().size(), c.recorded) << c.what;
        EXPECT_EQ(f.mServer.mRequests, c.requests) << c.what;
        int64_t next = f.mManager->GetNextCheckTime();
        if (c.retryDelay)
        {
            EXPECT_GE(next, before + 600) << c.what;
            EXPECT_LE(next, _time64(nullptr) + 600) << c.what;
        }
        else
        {
            EXPECT_GE(next, before + 1800) << c.what;
        }
    }
}

TEST(UpdateManager, DownloadFailures)
{
    struct Case
    {
        const char* what;
        void (*spoil)(Fixture& f);
        size_t failureReports;
    } cases[] = {
        {"package missing on the server", [](Fixture& f) { f.mServer.mFiles.erase(kPackageAddress); }, 1},
        // The announced size is checked first and its mismatch is a failed
        // download; a file of the right size fails only its signature.
        {"server sends a longer file than announced", [](Fixture& f) { f.mServer.mReplacements[kPackageAddress] = f.mPackage + "x"; }, 1},
        {"server sends a same-sized file", [](Fixture& f) {
             std::string other = f.mPackage;
             other[other.size() / 2] ^= 1;
             f.mServer.mReplacements[kPackageAddress] = other;
         }, 0},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        ASSERT_TRUE(f.Check());
        f.RunUntilIdle();
        ASSERT_EQ(f.Ids().size(), 1u) << c.what;
        uint32_t id = f.Ids()[0];
        c.spoil(f);
        f.DownloadToEnd(id);
        EXPECT_EQ(f.mManager->GetUpdateInformation(id), nullptr) << c.what;
        EXPECT_TRUE(f.Ids().empty()) << c.what;
        EXPECT_TRUE(TreeContents(f.Path() / "downloads").empty()) << c.what;
        EXPECT_EQ(f.mHost->mFailures.size(), c.failureReports) << c.what;
    }
}

TEST(UpdateManager, PackageAboveTheCapIsAFailedDownload)
{
    // Announced and served at one byte over 1 GiB (a hole, so it costs
    // nothing): refused before its signature is even read.
    Fixture f;
    const uint64_t size = DiffArchive::kDefaultMaxArchiveBytes + 1;
    std::string manifest = f.mServer.mFiles[kBase + "/1.2/en/manifest.xml"];
    std::string announced = "<Size>" + std::to_string(f.mPackage.size()) + "</Size>";
    manifest.replace(manifest.find(announced), announced.size(), "<Size>" + std::to_string(size) + "</Size>");
    f.mServer.mFiles[kBase + "/1.2/en/manifest.xml"] = manifest;
    f.mServer.mHoleSizes[kPackageAddress] = size;
    ASSERT_TRUE(f.Check());
    f.RunUntilIdle();
    ASSERT_EQ(f.Ids().size(), 1u);
    uint32_t id = f.Ids()[0];
    f.DownloadToEnd(id);
    EXPECT_EQ(f.mManager->GetUpdateInformation(id), nullptr);
    EXPECT_EQ(f.mHost->mFailures.size(), 1u);
    EXPECT_TRUE(TreeContents(f.Path() / "downloads").empty());
}

TEST(UpdateManager, PackageOfADeadDownloadGoesWithTheNextManager)
{
    Fixture f;
    ASSERT_TRUE(f.Check());
    f.RunUntilIdle();
    uint32_t id = f.Ids()[0];
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Killed while the host was still writing the package.
        bool started = f.mManager->StartDownload(id);
        WriteFile(f.DownloadedFile(id), "the first bytes");
        _exit(started ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(TreeContents(f.Path() / "downloads").size(), 1u);
    IContentUpdateManager* next = nullptr;
    ASSERT_TRUE(f.mSystem->CreateContentUpdateManager(&next));
    next->Release();
    EXPECT_TRUE(TreeContents(f.Path() / "downloads").empty());
    EXPECT_TRUE(TreeContents(f.Path() / "tmp/nimbrel-packages").empty());
}

TEST(UpdateManager, OneInstallAtATimePerFolderHoweverSpelt)
{
    for (const char* spelling : {"inst/.", "inst/../inst"})
    {
        Fixture f;
        ASSERT_TRUE(f.Check());
        f.RunUntilIdle();
        ASSERT_TRUE(f.Check()); // the same version found twice: two updates
        f.RunUntilIdle();
        std::vector<uint32_t> ids = f.Ids();
        ASSERT_EQ(ids.size(), 2u);
        f.DownloadToEnd(ids[0]);
        f.mHost->mLetters.assign(16, 1); // the second package's name: all 'B'
        f.DownloadToEnd(ids[1]);
        ASSERT_TRUE(f.Install(ids[0]));
        BSTR other = B((f.Path() / spelling).string());
        EXPECT_FALSE(f.mManager->Install(ids[1], other)) << spelling;
        SysFreeString(other);
        f.WaitForInstall(ids[0]);
        EXPECT_EQ(f.StateOf(ids[0]), UPDATE_INSTALLED) << spelling;
        EXPECT_EQ(f.StateOf(ids[1]), UPDATE_DOWNLOADED) << spelling;
    }
}

TEST(UpdateManager, FailedApplyIsReportedAndThePackageKept)
{
    Fixture f;
    ASSERT_TRUE(f.Check());
    f.RunUntilIdle();
    uint32_t id = f.Ids()[0];
    f.DownloadToEnd(id);
    ASSERT_EQ(f.StateOf(id), UPDATE_DOWNLOADED);
    WriteFile(f.Path() / "inst/data/a.txt", "edited by the user");
    auto before = TreeContents(f.Path() / "inst");
    ASSERT_TRUE(f.Install(id));
    f.WaitForInstall(id);
    EXPECT_EQ(f.StateOf(id), UPDATE_INSTALL_FAILED);
    EXPECT_EQ(TreeContents(f.Path() / "inst"), before);
    std::string package = f.DownloadedFile(id);
    EXPECT_TRUE(std::filesystem::exists(package));
    // Put right, the kept package installs.
    WriteFile(f.Path() / "inst/data/a.txt", "version 1.2 text");
    ASSERT_TRUE(f.Install(id));
    f.WaitForInstall(id);
    EXPECT_EQ(f.StateOf(id), UPDATE_INSTALLED);
    EXPECT_EQ(TreeContents(f.Path() / "inst"), TreeContents(f.Path() / "new"));
}

TEST(UpdateManager, InstallNeedsAGoodDownloadedPackage)
{
    Fixture f;
    ASSERT_TRUE(f.Check());
    f.RunUntilIdle();
    uint32_t id = f.Ids()[0];
    EXPECT_FALSE(f.Install(id)); // never downloaded
    EXPECT_EQ(f.StateOf(id), UPDATE_AVAILABLE);
    f.DownloadToEnd(id);
    std::string package = f.DownloadedFile(id);
    WriteFile(package, f.mPackage.substr(0, f.mPackage.size() - 1) + "?"); // spoiled after the download
    EXPECT_FALSE(f.Install(id));
    EXPECT_EQ(f.mManager->GetUpdateInformation(id), nullptr);
    EXPECT_FALSE(std::filesystem::exists(package));
}

TEST(UpdateManager, RemoveDuringDownloadCancelsAndDeletesTheFile)
{
    Fixture f;
    f.mServer.mStepsPerTransfer = 3;
    ASSERT_TRUE(f.Check());
    f.RunUntilIdle();
    uint32_t id = f.Ids()[0];
    ASSERT_TRUE(f.mManager->StartDownload(id));
    EXPECT_FALSE(f.mManager->StartDownload(id)); // already running: no second download
    std::string package = f.DownloadedFile(id);
    EXPECT_TRUE(f.mManager->RemoveUpdate(id));
    FakeHost::Download* download = f.mHost->mDownloads.back();
    EXPECT_EQ(download->mCancels, 1);
    WriteFile(package, "partial"); // what the host may still have written
    f.mManager->Update();
    EXPECT_FALSE(std::filesystem::exists(package));
    EXPECT_FALSE(f.mManager->RemoveUpdate(id));
}

TEST(UpdateManager, OnlyFilesInsideTheDownloadFolderAreDeleted)
{
    Fixture f;
    ASSERT_TRUE(f.Check());
    f.RunUntilIdle();
    uint32_t id = f.Ids()[0];
    f.DownloadToEnd(id);
    std::string package = f.DownloadedFile(id);
    // A sibling folder whose name begins with the download folder's.
    BSTR sibling = B((f.Path() / "down").string());
    f.mManager->SetDownloadFolder(sibling);
    SysFreeString(sibling);
    EXPECT_TRUE(f.mManager->RemoveUpdate(id));
    EXPECT_TRUE(std::filesystem::exists(package));

    struct Case
    {
        const char *file, *folder;
        bool inside;
    } cases[] = {{"/x/DL2/a.pca", "/x/DL", false}, {"/x/DL/a.pca", "/x/dl/", true},
                 {"/x/DL/../DL2/a.pca", "/x/DL", false}, {"/x/DL", "/x/DL", false},
                 {"C:\\dl\\sub\\a.pca", "c:/DL", true}};
    auto* information = new ContentUpdateInformation(u"P", u"", u"en", nullptr);
    information->AddRef();
    for (const Case& c : cases)
    {
        information->SetDownloadedFile(Wide(c.file));
        EXPECT_EQ(information->IsInsideDownloadFolder(Wide(c.folder)), c.inside) << c.file << " in " << c.folder;
    }
    information->Release();
}

TEST(UpdateManager, NextCheckTimeAndRandomDelay)
{
    Fixture f;
    auto* manager = static_cast<ContentUpdateManager*>(f.mManager);
    f.mHost->mRandom = 0.0;
    EXPECT_EQ(manager->RandomDelay(1800, 5400), 1800u);
    f.mHost->mRandom = 0.999999;
    EXPECT_EQ(manager->RandomDelay(1800, 5400), 5400u);
    f.mHost->mRandom = 1.5; // a host out of range cannot push past high
    EXPECT_EQ(manager->RandomDelay(1800, 5400), 1800u);
    EXPECT_EQ(manager->RandomDelay(0, 0), 0u);

    f.mManager->SetIntervals(0, 0);
    ASSERT_TRUE(f.Check("1.3"));
    int64_t now = _time64(nullptr);
    f.RunUntilIdle();
    EXPECT_LE(std::abs(int64_t(f.mManager->GetNextCheckTime()) - now), 1);
    // A later candidate never replaces an earlier stored time in the future.
    f.mManager->SetIntervals(600, 3600);
    f.mServer.mFiles.erase(kBase + "/latest.txt");
    f.mManager->SetIntervals(0, 100000);
    f.mHost->mRandom = 0.0;
    ASSERT_TRUE(f.Check("1.3"));
    f.RunUntilIdle();
    int64_t stored = f.mManager->GetNextCheckTime();
    f.mManager->SetIntervals(0, 200000);
    ASSERT_TRUE(f.Check("1.3"));
    f.RunUntilIdle();
    EXPECT_EQ(int64_t(f.mManager->GetNextCheckTime()), stored);
}

TEST(UpdateManager, ProductsAndIdsAndRefusedDownloads)
{
    Fixture f;
    ASSERT_TRUE(f.Check());
    ASSERT_TRUE(f.Check()); // the same version found twice: two ids
    f.RunUntilIdle();
    EXPECT_EQ(f.Ids(), (std::vector<uint32_t>{0, 1}));
    EXPECT_TRUE(f.Ids("quobble").empty());
    IContentUpdateProductIterator* products = f.mManager->GetProducts();
    ASSERT_NE(products, nullptr);
    EXPECT_EQ(Utf8(products->Current()), "Quobble");
    EXPECT_FALSE(products->MoveNext());
    products->Release();

    f.mHost->mRefuseDownloads = true;
    EXPECT_FALSE(f.Check());
    EXPECT_FALSE(f.mManager->StartDownload(0));
    EXPECT_EQ(f.StateOf(0), UPDATE_AVAILABLE);
    EXPECT_FALSE(f.mManager->StartDownload(77));
}

TEST(UpdateManager, ReleaseWaitsForARunningInstall)
{
    Fixture f;
    ASSERT_TRUE(f.Check());
    f.RunUntilIdle();
    uint32_t id = f.Ids()[0];
    f.DownloadToEnd(id);
    ASSERT_TRUE(f.Install(id));
    f.mManager->Release(); // blocks until the worker has finished
    f.mManager = nullptr;
    EXPECT_EQ(TreeContents(f.Path() / "inst"), TreeContents(f.Path() / "new"));
}

TEST(UpdateManager, ReleaseDuringADownloadCancelsItAndDropsThePartialFile)
{
    Fixture f;
    f.mServer.mStepsPerTransfer = 5;
    ASSERT_TRUE(f.Check());
    f.RunUntilIdle();
    uint32_t id = f.Ids()[0];
    ASSERT_TRUE(f.mManager->StartDownload(id));
    std::string package = f.DownloadedFile(id);
    WriteFile(package, "partial");
    FakeHost::Download* download = f.mHost->mDownloads.back();
    f.mManager->Release();
    f.mManager = nullptr;
    EXPECT_EQ(download->mCancels, 1);
    EXPECT_FALSE(std::filesystem::exists(package));
}
