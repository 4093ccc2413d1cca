#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TestSupport.h"
#include "tools/pca/PatchArchiveWriter.h"
#include "updater/ApplyFaults.h"
#include "updater/PatchArchive.h"

using namespace DiffArchive;
namespace W = PatchArchiveWriter;
using TestSupport::ReadFile;
using TestSupport::TreeContents;
using TestSupport::WriteFile;

namespace
{
bool LoadText(PatchArchive& archive, const std::string& file)
{
    return archive.LoadBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

W::TableEntry Entry(uint32_t id, const std::u16string& name, const std::string& contents = "")
{
    return {id, 0x80, W::Digest(contents), name};
}

W::Instruction Add(uint32_t id, const std::string& data)
{
    W::Instruction in;
    in.mTag = "ADD ";
    in.mNewId = id;
    in.mData = data;
    return in;
}

// A scratch folder that also serves as the temporary folder, so a test sees
// anything an apply leaves behind.
struct ApplyFixture : TestSupport::ScratchFolder
{
    ApplyResult ApplyDiff(const std::string& from, const std::string& to, const std::string& target)
    {
        PatchArchive archive;
        if (!LoadText(archive, W::FileOf(W::Body(W::Diff((Path() / from).string(), (Path() / to).string())))))
            return ApplyResult(-1);
        return archive.Apply(Wide(target));
    }
    // Nothing in the temporary folder, nothing beside the installation and
    // nothing of the library's own left inside it.
    bool NothingLeftBehind() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(Path()))
        {
            if (entry.path().filename().string().rfind("inst.", 0) == 0)
                return false;
        }
        return TreeContents(Path() / "tmp").empty() && !std::filesystem::exists(Path() / "inst/.nimbrel-update");
    }
    TestSupport::TemporaryFolderOverride mTemporary{Path() / "tmp"};
};
} // namespace

TEST(PatchArchiveLoad, WellFormedArchives)
{
    PatchArchive archive;
    EXPECT_TRUE(LoadText(archive, W::FileOf(W::Body(W::Archive()))));
    EXPECT_EQ(archive.InstructionCount(), 0u);

    W::Archive a;
    a.mOld.push_back(Entry(1, u"sub\\a.txt", "a"));
    a.mNew.push_back(Entry(1, u"sub/A.txt", "")); // same id and name in both tables is fine
    a.mInstructions.push_back(Add(1, ""));
    EXPECT_TRUE(LoadText(archive, W::FileOf(W::Body(a))));
    EXPECT_EQ(archive.InstructionCount(), 1u);
}

TEST(PatchArchiveLoad, RefusesBrokenArchives)
{
    auto withNames = [](std::u16string name) {
        W::Archive a;
        a.mNew.push_back(Entry(1, name));
        return W::FileOf(W::Body(a));
    };
    W::Archive dupCase;
    dupCase.mNew = {Entry(1, u"a.txt"), Entry(2, u"A.TXT")};
    W::Archive dupId;
    dupId.mNew = {Entry(1, u"a"), Entry(1, u"b")};
    W::Archive addOld;
    addOld.mOld = {Entry(1, u"a")};
    addOld.mInstructions = {Add(1, "x")};
    W::Archive unknownTag;
    unknownTag.mNew = {Entry(1, u"a", "x")};
    unknownTag.mInstructions = {Add(1, "x"), W::Instruction{"NOPE", 0, 0, "", {}}};
    W::Archive deleteNew;
    deleteNew.mNew = {Entry(1, u"a")};
    W::Instruction dele;
    dele.mTag = "DELE";
    dele.mOldId = 1;
    deleteNew.mInstructions = {dele};

    std::string good = W::Body(W::Archive());
    std::string version1 = W::FileOf(good);
    version1[8] = 1;
    std::string lyingCount = good;
    lyingCount[0] = lyingCount[1] = lyingCount[2] = lyingCount[3] = char(0xFF);
    std::string lyingName = "\1\0\0\0"  // one entry
                            "\1\0\0\0\x80\0\0\0" + std::string(32, 'd') + "\xFF\xFF\xFF\xFF";
    std::string lyingData = std::string(8, '\0') + "\1\0\0\0ADD \1\0\0\0\xFF\xFF\xFF\x7F";

    struct Case
    {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty file", ""},
        {"bad magic", "DIFFARCX" + std::string(4, '\0')},
        {"version 1", version1},
        {"not zlib", "DIFFARCH" + std::string(4, '\0') + "garbage"},
        {"a byte after the last instruction", W::FileOf(good + "x")},
        {"table count 0xFFFFFFFF", W::FileOf(lyingCount)},
        {"name length 0xFFFFFFFF", W::FileOf(lyingName)},
        {"data past the body", W::FileOf(lyingData)},
        {"names differing in case", W::FileOf(W::Body(dupCase))},
        {"duplicate id", W::FileOf(W::Body(dupId))},
        {"add of an old id", W::FileOf(W::Body(addOld))},
        {"delete of a new id", W::FileOf(W::Body(deleteNew))},
        {"unknown tag", W::FileOf(W::Body(unknownTag))},
        {"parent name", withNames(u"..\\..\\x")},
        {"inner parent", withNames(u"a/../../x")},
        {"absolute", withNames(u"/etc/x")},
        {"drive", withNames(u"C:\\x")},
        {"share", withNames(u"\\\\server\\share\\x")},
        {"empty name", withNames(u"")},
        {"NUL", withNames(std::u16string(u"a\0b", 3))},
        {"dot", withNames(u"./a")},
        {"trailing separator", withNames(u"a/")},
    };
    for (const Case& c : cases)
    {
        PatchArchive archive;
        EXPECT_FALSE(LoadText(archive, c.file)) << c.what;
    }
}

TEST(PatchArchiveLoad, EveryTruncationFails)
{
    W::Archive a;
    a.mOld = {Entry(1, u"a", "abc")};
    a.mNew = {Entry(2, u"a", "aXc"), Entry(3, u"n/b", "new")};
    W::Instruction change;
    change.mTag = "CHNG";
    change.mOldId = 1;
    change.mNewId = 2;
    change.mBlocks = {{1, 1, 0, "X"}};
    a.mInstructions = {change, Add(3, "new")};
    std::string body = W::Body(a);
    PatchArchive archive;
    ASSERT_TRUE(LoadText(archive, W::FileOf(body)));
    for (size_t n = 0; n < body.size(); ++n)
        EXPECT_FALSE(LoadText(archive, W::FileOf(body.substr(0, n)))) << n;
    std::string file = W::FileOf(body);
    for (size_t n = 0; n < file.size(); ++n)
        EXPECT_FALSE(LoadText(archive, file.substr(0, n))) << n;
}

TEST(PatchArchiveLoad, InflatedSizeIsCapped)
{
    W::Archive a;
    a.mNew = {Entry(1, u"big", std::string(1 << 20, 'z'))};
    a.mInstructions = {Add(1, std::string(1 << 20, 'z'))};
    std::string file = W::FileOf(W::Body(a));
    EXPECT_LT(file.size(), 8192u);
    PatchArchive archive;
    EXPECT_FALSE(archive.LoadBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size(), 1 << 16));
    EXPECT_TRUE(archive.LoadBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size(), 2 << 20));
}

TEST(PatchArchiveApply, RoundTrips)
{
    struct Case
    {
        const char* what;
        std::map<std::string, std::string> before, after;
    } cases[] = {
        {"add only", {{"a", "1"}}, {{"a", "1"}, {"n/d/e.txt", "new"}}},
        {"remove only", {{"a", "1"}, {"b/c", "2"}}, {{"a", "1"}}},
        {"change", {{"a", "hello world"}, {"b", "x"}}, {{"a", "hello brave world"}, {"b", "x"}}},
        {"empty archive", {{"a", "1"}}, {{"a", "1"}}},
        {"nested", {{"x/y/z", "deep"}}, {{"x/y/z", "deeper"}, {"x/w", "w"}}},
        {"empty file", {{"a", "1"}}, {{"a", "1"}, {"e", ""}}},
    };
    for (const Case& c : cases)
    {
        ApplyFixture f;
        for (auto& file : c.before)
        {
            WriteFile(f.Path() / "old" / file.first, file.second);
            WriteFile(f.Path() / "inst" / file.first, file.second);
        }
        for (auto& file : c.after)
            WriteFile(f.Path() / "new" / file.first, file.second);
        std::filesystem::create_directories(f.Path() / "new");
        EXPECT_EQ(f.ApplyDiff("old", "new", "inst"), APPLY_OK) << c.what;
        // Folders too: one a removal empties goes with it.
        EXPECT_EQ(TreeContents(f.Path() / "inst"), TreeContents(f.Path() / "new")) << c.what;
        EXPECT_TRUE(f.NothingLeftBehind()) << c.what;
    }
}

TEST(PatchArchiveApply, WriterKeepsNonAsciiNames)
{
    ApplyFixture f;
    WriteFile(f.Path() / "new/caf\u00e9/\u00fcber \u65e5\u672c \xF0\x9F\x98\x80.txt", "x");
    std::filesystem::create_directories(f.Path() / "old");
    std::filesystem::create_directories(f.Path() / "inst");
    EXPECT_EQ(f.ApplyDiff("old", "new", "inst"), APPLY_OK);
    EXPECT_EQ(TreeContents(f.Path() / "inst"), TreeContents(f.Path() / "new"));
    EXPECT_THROW(W::Utf16FromUtf8("caf\xE9"), std::runtime_error); // Latin-1, not UTF-8
}

TEST(PatchArchiveApply, ChangeBlocksAndRenames)
{
    ApplyFixture f;
    WriteFile(f.Path() / "inst/f", "abcdefgh");
    W::Archive a;
    a.mOld = {Entry(1, u"f", "abcdefgh")};
    a.mNew = {Entry(1, u"g/renamed", "abXYfgZh")};
    W::Instruction change;
    change.mTag = "CHNG";
    change.mOldId = 1;
    change.mNewId = 1;
    change.mBlocks = {{2, 3, 0, "XY"}, {7, 0, 0, "Z"}};
    a.mInstructions = {change};
    a.mNew[0].mAttributes = 0x1; // read-only
    PatchArchive archive;
    ASSERT_TRUE(LoadText(archive, W::FileOf(W::Body(a))));
    EXPECT_EQ(archive.Apply(f.Wide("inst")), APPLY_OK);
    EXPECT_EQ(TreeContents(f.Path() / "inst"),
              (std::map<std::string, std::string>{{"g/", ""}, {"g/renamed", "abXYfgZh"}}));
    auto permissions = std::filesystem::status(f.Path() / "inst/g/renamed").permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

TEST(PatchArchiveApply, ChangeWithoutBlocksKeepsTheFile)
{
    struct Case
    {
        const char* what;
        std::string newContents;
        ApplyResult result;
    } cases[] = {{"digest of the file itself", "unchanged", APPLY_OK},
                 {"digest of other contents", "something else", APPLY_VERIFY_FAILED}};
    for (const Case& c : cases)
    {
        ApplyFixture f;
        WriteFile(f.Path() / "inst/f", "unchanged");
        W::Archive a;
        a.mOld = {Entry(1, u"f", "unchanged")};
        a.mNew = {Entry(2, u"f", c.newContents)};
        W::Instruction change;
        change.mTag = "CHNG";
        change.mOldId = 1;
        change.mNewId = 2;
        a.mInstructions = {change};
        PatchArchive archive;
        ASSERT_TRUE(LoadText(archive, W::FileOf(W::Body(a))));
        EXPECT_EQ(archive.Apply(f.Wide("inst")), c.result) << c.what;
        EXPECT_EQ(ReadFile(f.Path() / "inst/f"), "unchanged") << c.what;
    }
}

TEST(PatchArchiveApply, FailuresLeaveTheInstallationUntouched)
{
    struct Case
    {
        const char* what;
        void (*spoil)(ApplyFixture& f, W::Archive& a);
        ApplyResult result;
    } cases[] = {
        {"file edited after the archive was made",
         [](ApplyFixture& f, W::Archive&) { WriteFile(f.Path() / "inst/a", "edited locally"); }, APPLY_FAILED},
        {"flipped byte in added data", [](ApplyFixture&, W::Archive& a) {
             for (auto& in : a.mInstructions)
                 if (in.mTag == "ADD ")
                     in.mData[0] ^= 1;
         }, APPLY_VERIFY_FAILED},
        {"symbolic link in the installation", [](ApplyFixture& f, W::Archive&) {
             std::filesystem::create_symlink("/etc/passwd", f.Path() / "inst/sub/link");
         }, APPLY_FAILED},
        {"pipe in the installation", [](ApplyFixture& f, W::Archive&) {
             mkfifo((f.Path() / "inst/sub/pipe").c_str(), 0600);
         }, APPLY_FAILED},
        {"block copying past the end", [](ApplyFixture&, W::Archive& a) {
             for (auto& in : a.mInstructions)
                 if (in.mTag == "CHNG")
                     in.mBlocks[0].mCopyTo = 1000;
         }, APPLY_VERIFY_FAILED},
    };
    for (const Case& c : cases)
    {
        ApplyFixture f;
        WriteFile(f.Path() / "old/a", "original a");
        WriteFile(f.Path() / "old/sub/b", "b");
        WriteFile(f.Path() / "new/a", "changed a!");
        WriteFile(f.Path() / "new/sub/c", "added c");
        std::filesystem::copy(f.Path() / "old", f.Path() / "inst", std::filesystem::copy_options::recursive);
        WriteFile(f.Path() / "outside", "sentinel");
        W::Archive a = W::Diff((f.Path() / "old").string(), (f.Path() / "new").string());
        c.spoil(f, a);
        auto before = TreeContents(f.Path() / "inst");
        PatchArchive archive;
        ASSERT_TRUE(LoadText(archive, W::FileOf(W::Body(a)))) << c.what;
        EXPECT_EQ(archive.Apply(f.Wide("inst")), c.result) << c.what;
        EXPECT_EQ(TreeContents(f.Path() / "inst"), before) << c.what;
        EXPECT_EQ(ReadFile(f.Path() / "outside"), "sentinel");
        EXPECT_TRUE(f.NothingLeftBehind()) << c.what;
    }
}

TEST(PatchArchiveApply, InterruptedCommitIsRolledBackByTheNextApply)
{
    ApplyFixture f;
    WriteFile(f.Path() / "inst/a", "old a");
    WriteFile(f.Path() / "inst/b", "old b");
    // The state a commit killed half-way leaves: a journal, "a" replaced
    // with its backup kept, "n/c" added in a new folder, "b" not reached,
    // a staged file not yet moved.
    std::string hexA = "0061", hexB = "0062", hexC = "006E002F0063", hexN = "006E";
    WriteFile(f.Path() / "inst/.nimbrel-update/journal",
              "F 0 1 " + hexA + " " + hexA + "\nF 1 1 " + hexB + " " + hexB + "\nF 2 0 " + hexC + " -\nD " + hexN +
                  "\n");
    WriteFile(f.Path() / "inst/.nimbrel-update/backup/0/0", "old a");
    WriteFile(f.Path() / "inst/.nimbrel-update/stage/0/1", "new b");
    WriteFile(f.Path() / "inst/a", "new a");
    WriteFile(f.Path() / "inst/n/c", "new c");

    PatchArchive empty;
    ASSERT_TRUE(LoadText(empty, W::FileOf(W::Body(W::Archive()))));
    EXPECT_EQ(empty.Apply(f.Wide("inst")), APPLY_OK);
    EXPECT_EQ(TreeContents(f.Path() / "inst"),
              (std::map<std::string, std::string>{{"a", "old a"}, {"b", "old b"}}));
    EXPECT_TRUE(f.NothingLeftBehind());
}

TEST(PatchArchiveApply, HostileJournalIsRefused)
{
    ApplyFixture f;
    WriteFile(f.Path() / "inst/a", "a");
    WriteFile(f.Path() / "victim", "victim");
    // "../victim" as UTF-16 hex: a journal must never reach outside.
    WriteFile(f.Path() / "inst/.nimbrel-update/journal", "F 0 0 002E002E002F00760069006300740069006D -\n");
    PatchArchive empty;
    ASSERT_TRUE(LoadText(empty, W::FileOf(W::Body(W::Archive()))));
    EXPECT_EQ(empty.Apply(f.Wide("inst")), APPLY_FAILED);
    EXPECT_EQ(ReadFile(f.Path() / "victim"), "victim");
}

namespace
{
int gStepsLeft = 0;
bool gKill = false;

bool CountedStep()
{
    if (--gStepsLeft != 0)
        return true;
    if (gKill)
        _exit(0); // as if the process were killed right here
    return false;
}

struct FaultFixture : ApplyFixture
{
    FaultFixture()
    {
        WriteFile(Path() / "old/a", "original a");
        WriteFile(Path() / "old/gone", "removed by the patch");
        WriteFile(Path() / "old/sub/b", "bbbbbbbbbb");
        WriteFile(Path() / "new/a", "changed a, longer now");
        WriteFile(Path() / "new/sub/b", "bbbbXbbbbb");
        WriteFile(Path() / "new/x/y/added", "added deep down");
        std::filesystem::copy(Path() / "old", Path() / "inst", std::filesystem::copy_options::recursive);
        mFile = W::FileOf(W::Body(W::Diff((Path() / "old").string(), (Path() / "new").string())));
    }
    std::map<std::string, std::string> Files(const std::string& folder)
    {
        auto tree = TreeContents(Path() / folder);
        for (auto it = tree.begin(); it != tree.end();)
            it = it->first.back() == '/' ? tree.erase(it) : std::next(it);
        return tree;
    }
    // An apply with no faults and no instructions recovers what was left.
    void Recover()
    {
        gApplyFileStepHook = nullptr;
        PatchArchive empty;
        ASSERT_TRUE(LoadText(empty, W::FileOf(W::Body(W::Archive()))));
        EXPECT_EQ(empty.Apply(Wide("inst")), APPLY_OK);
    }
    std::string mFile;
};
} // namespace

TEST(PatchArchiveApply, FailureAtEveryFileStepLeavesOldOrNew)
{
    int steps = 0;
    {
        FaultFixture f;
        gStepsLeft = -1;
        gApplyFileStepHook = [] { --gStepsLeft; return true; };
        PatchArchive archive;
        ASSERT_TRUE(LoadText(archive, f.mFile));
        ASSERT_EQ(archive.Apply(f.Wide("inst")), APPLY_OK);
        gApplyFileStepHook = nullptr;
        steps = -1 - gStepsLeft;
    }
    ASSERT_GT(steps, 8);
    for (int n = 1; n <= steps; ++n)
    {
        FaultFixture f;
        auto oldTree = f.Files("inst");
        gStepsLeft = n;
        gKill = false;
        gApplyFileStepHook = CountedStep;
        PatchArchive archive;
        ASSERT_TRUE(LoadText(archive, f.mFile));
        ApplyResult result = archive.Apply(f.Wide("inst"));
        gApplyFileStepHook = nullptr;
        EXPECT_NE(result, APPLY_OK) << "step " << n;
        auto now = f.Files("inst");
        if (now != oldTree)
        {
            f.Recover(); // a roll-back that itself failed is finished next time
            now = f.Files("inst");
        }
        EXPECT_EQ(now, oldTree) << "step " << n;
        f.Recover();
        EXPECT_TRUE(f.NothingLeftBehind()) << "step " << n;
        EXPECT_EQ(f.Files("inst"), oldTree) << "step " << n;
    }
}

TEST(PatchArchiveApply, KillAtEveryFileStepIsRecovered)
{
    for (int n = 1;; ++n)
    {
        FaultFixture f;
        auto oldTree = f.Files("inst"), newTree = f.Files("new");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            gStepsLeft = n;
            gKill = true;
            gApplyFileStepHook = CountedStep;
            PatchArchive archive;
            bool ok = LoadText(archive, f.mFile) && archive.Apply(f.Wide("inst")) == APPLY_OK;
            _exit(ok ? 3 : 4); // not killed: every step has been passed
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        int code = WEXITSTATUS(status);
        f.Recover();
        auto now = f.Files("inst");
        EXPECT_TRUE(now == oldTree || now == newTree) << "killed at step " << n;
        EXPECT_TRUE(f.NothingLeftBehind()) << "killed at step " << n;
        for (const auto& entry : TreeContents(f.Path() / "inst"))
            EXPECT_EQ(entry.first.find(".nimbrel"), std::string::npos) << "killed at step " << n;
        if (code == 3)
        {
            EXPECT_EQ(now, newTree);
            break;
        }
        ASSERT_EQ(code, 0) << "step " << n;
        ASSERT_LT(n, 200);
    }
}

TEST(PatchArchiveApply, TwoAppliesToOneInstallationTakeTurns)
{
    // However the folder is spelt, both applies meet at one lock.
    const char* spellings[][2] = {{"inst", "inst"}, {"inst", "inst/."}, {"inst//", "./inst/../inst"}};
    for (auto& spelling : spellings)
    {
        for (int round = 0; round < 5; ++round)
        {
            FaultFixture f;
            PatchArchive first, second;
            ASSERT_TRUE(LoadText(first, f.mFile));
            ASSERT_TRUE(LoadText(second, f.mFile));
            ApplyResult results[2];
            std::u16string targets[2] = {f.Wide(spelling[0]), f.Wide(spelling[1])};
            std::thread a([&] { results[0] = first.Apply(targets[0]); });
            std::thread b([&] { results[1] = second.Apply(targets[1]); });
            a.join();
            b.join();
            // One applies; the other then finds the files changed and refuses.
            EXPECT_EQ(std::min(results[0], results[1]), APPLY_OK) << spelling[1];
            EXPECT_EQ(std::max(results[0], results[1]), APPLY_FAILED) << spelling[1];
            EXPECT_EQ(f.Files("inst"), f.Files("new")) << spelling[1];
            EXPECT_TRUE(f.NothingLeftBehind()) << spelling[1];
        }
    }
}
