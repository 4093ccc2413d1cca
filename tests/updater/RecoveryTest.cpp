// A process killed at any file step of an install, with the temporary
// folder on the installation's file system or on another one: creating a
// manager afterwards is enough to bring the installation back to wholly
// old or wholly new, with nothing of the apply left anywhere.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ArchiveBytes.h"
#include "FakeHost.h"
#include "updater/ApplyFaults.h"
#include "updater/InstallationState.h"
#include "updater/NimbrelSystemImpl.h"
#include "updater/PackageNote.h"
#include "updater/PatchArchive.h"

using namespace Nimbrel;
namespace A = ArchiveBytes;
using TestSupport::TreeContents;
using TestSupport::WriteFile;
using Tree = std::map<std::string, std::string>;

namespace
{
int gStepsLeft = 0;

// Whether a folder under /dev/shm lies on another file system than /tmp.
bool SharedMemoryIsAnotherFileSystem()
{
    struct stat shm, tmp;
    return stat("/dev/shm", &shm) == 0 && stat("/tmp", &tmp) == 0 && shm.st_dev != tmp.st_dev &&
           access("/dev/shm", W_OK) == 0;
}

struct KillFixture : TestSupport::ScratchFolder
{
    explicit KillFixture(const std::filesystem::path& temporary) : mTemporaryRoot(temporary), mTemporary(temporary)
    {
        WriteFile(Path() / "inst/a", "original a");
        WriteFile(Path() / "inst/gone/only", "removed by the patch");
        WriteFile(Path() / "inst/Sub/B.txt", "bbbbbbbbbb");
        mOld = TreeContents(Path() / "inst");
        // The archive spells the changed file in another case.
        mNew = {{"a", "changed a, longer now"}, {"Sub/", ""}, {"Sub/b.txt", "bbbbXbbbbb"},
                {"x/", ""}, {"x/y/", ""}, {"x/y/added", "added deep down"}};
        std::string file = A::Archive(A::Body(
            {{1, u"a", "original a"}, {2, u"gone/only", "removed by the patch"}, {3, u"sub/b.txt", "bbbbbbbbbb"}},
            {{4, u"a", "changed a, longer now"}, {5, u"sub/b.txt", "bbbbXbbbbb"}, {6, u"x/y/added", "added deep down"}},
            {A::Change(1, 4, {{0, 10, "changed a, longer now"}}), A::Delete(2), A::Change(3, 5, {{4, 1, "X"}}),
             A::Add(6, "added deep down")}));
        mPackage = Path() / "downloads/ABCDEFGHIJKLMNOP.pca";
        WriteFile(mPackage, file);
    }
    ~KillFixture() { std::filesystem::remove_all(mTemporaryRoot); }

    // What an install worker does once the package's signature has passed:
    // the note first, then load and apply.
    bool RunJob()
    {
        std::u16string package = TestSupport::Wide(mPackage.string());
        std::u16string target = DiffArchive::InstallationState::CanonicalFolder(Wide("inst"));
        PackageNote note;
        DiffArchive::PatchArchive archive;
        return note.Create(target, package) && archive.Load(package) && archive.Apply(target) == DiffArchive::APPLY_OK;
    }
    void CreateManager()
    {
        auto* host = new FakeHost::Host(mServer);
        host->AddRef();
        auto* system = new NimbrelSystemImpl();
        system->AddRef();
        system->SetHost(host);
        IContentUpdateManager* manager = nullptr;
        ASSERT_TRUE(system->CreateContentUpdateManager(&manager));
        manager->Release();
        system->Release();
        host->Release();
    }

    std::filesystem::path mTemporaryRoot;
    TestSupport::TemporaryFolderOverride mTemporary;
    FakeHost::Server mServer;
    Tree mOld, mNew;
    std::filesystem::path mPackage;
};
} // namespace

TEST(Recovery, KillAtEveryFileStepThenOnlyAManager)
{
    struct Case
    {
        const char* what;
        std::filesystem::path temporary;
    } cases[] = {{"temporary folder beside", ""}, {"temporary folder on another file system", "/dev/shm"}};
    for (const Case& c : cases)
    {
        if (!c.temporary.empty() && !SharedMemoryIsAnotherFileSystem())
        {
            ADD_FAILURE() << "no separate /dev/shm to try " << c.what;
            continue;
        }
        for (int n = 1;; ++n)
        {
            std::string unique = "nimbrel-recovery-" + std::to_string(getpid());
            TestSupport::ScratchFolder place;
            KillFixture f(c.temporary.empty() ? place.Path() / unique : c.temporary / unique);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                gStepsLeft = n;
                DiffArchive::gApplyFileStepHook = [] {
                    if (--gStepsLeft == 0)
                        _exit(0); // as if the process were killed right here
                    return true;
                };
                _exit(f.RunJob() ? 3 : 4);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            int code = WEXITSTATUS(status);
            ASSERT_TRUE(code == 0 || code == 3) << c.what << ", step " << n;
            f.CreateManager();
            Tree now = TreeContents(f.Path() / "inst");
            EXPECT_TRUE(now == f.mOld || now == f.mNew) << c.what << ", killed at step " << n;
            EXPECT_TRUE(TreeContents(f.mTemporaryRoot / "nimbrel-packages").empty()) << c.what << ", step " << n;
            if (code == 0)
            {
                EXPECT_FALSE(std::filesystem::exists(f.mPackage)) << c.what << ", step " << n;
            }
            if (code == 3)
            {
                EXPECT_EQ(now, f.mNew) << c.what;
                break;
            }
            ASSERT_LT(n, 200) << c.what;
        }
    }
}
