// Archives written from the byte layout that a careless reader or apply
// would get wrong: names that alias or escape, counts that would exhaust
// memory, instructions aimed at folders or at the apply's own files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "ArchiveBytes.h"
#include "TestSupport.h"
#include "updater/ApplyFaults.h"
#include "updater/PatchArchive.h"

using namespace DiffArchive;
namespace A = ArchiveBytes;
using TestSupport::ReadFile;
using TestSupport::TreeContents;
using TestSupport::WriteFile;
using Tree = std::map<std::string, std::string>;

namespace
{
bool Load(PatchArchive& archive, const std::string& file)
{
    return archive.LoadBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

std::string OneNewName(const std::u16string& name)
{
    return A::Archive(A::Body({}, {{1, name, "x"}}, {A::Add(1, "x")}));
}

std::u16string Nested(size_t levels)
{
    std::u16string name = u"d";
    for (size_t i = 1; i < levels; ++i)
        name += u"/d";
    return name;
}
} // namespace

TEST(HostileArchiveLoad, NamesAndCounts)
{
    // One past the cap: 16 MB of body that would become two million objects.
    std::string manyDeletes = A::Table({{1, u"a", "a"}}) + A::Table({});
    A::U32(manyDeletes, kMaxInstructions + 1);
    for (uint32_t i = 0; i <= kMaxInstructions; ++i)
        manyDeletes += A::Delete(1);
    A::File bothSeparators[] = {{1, u"q/b", "1"}, {2, u"q\\b", "2"}};
    struct Case
    {
        const char* what;
        std::string file;
        bool loads;
    } cases[] = {
        {"name inside the library's own entry", OneNewName(u".nimbrel-update/lock"), false},
        {"the entry itself, other case", OneNewName(u".NIMBREL-Update"), false},
        {"entry name deeper down is content", OneNewName(u"sub/.nimbrel-update"), true},
        {"one file under both separators",
         A::Archive(A::Body({}, {bothSeparators[0], bothSeparators[1]}, {})), false},
        {"lone high surrogate", OneNewName(std::u16string(u"a") + char16_t(0xD800)), false},
        {"lone low surrogate", OneNewName(std::u16string(1, char16_t(0xDC00)) + u"b"), false},
        {"surrogates in the wrong order", OneNewName(std::u16string{char16_t(0xDC00), char16_t(0xD800)}), false},
        {"surrogate pair", OneNewName(std::u16string{u'x', char16_t(0xD83D), char16_t(0xDE00)}), true},
        {"64 levels", OneNewName(Nested(64)), true},
        {"65 levels", OneNewName(Nested(65)), false},
        {"21,845 levels", OneNewName(Nested(21845)), false},
        {"component of 255 units", OneNewName(std::u16string(255, u'n')), true},
        {"component of 256 units", OneNewName(std::u16string(256, u'n')), false},
        {"name of 1025 units", OneNewName(Nested(512) + u"/x"), false},
        {"more instructions than the cap", A::Archive(manyDeletes), false},
    };
    for (const Case& c : cases)
    {
        PatchArchive archive;
        EXPECT_EQ(Load(archive, c.file), c.loads) << c.what;
    }
}

namespace
{
struct ApplyCase
{
    const char* what;
    Tree before;
    std::string archive;
    ApplyResult result;
    Tree after; // every file and folder; ignored (the tree unchanged) unless the apply succeeds
};

Tree WithFolders(const Tree& files)
{
    Tree tree = files;
    for (const auto& f : files)
    {
        for (size_t cut = f.first.find('/'); cut != std::string::npos; cut = f.first.find('/', cut + 1))
            tree[f.first.substr(0, cut + 1)] = "";
    }
    return tree;
}
} // namespace

TEST(HostileArchiveApply, InstructionsAgainstTheInstallation)
{
    ApplyCase cases[] = {
        {"add over a folder", {{"d/x", "kept"}},
         A::Archive(A::Body({}, {{1, u"d", "file"}}, {A::Add(1, "file")})), APPLY_FAILED, {}},
        {"delete of a folder", {{"d/x", "kept"}, {"a", "1"}},
         A::Archive(A::Body({{1, u"D", ""}}, {}, {A::Delete(1)})), APPLY_FAILED, {}},
        {"user file named like a commit temporary", {{".nimbrel-new-0", "mine"}, {"s/.nimbrel-new-1", "mine too"}},
         A::Archive(A::Body({}, {{1, u"b", "b"}, {2, u"s/c", "c"}}, {A::Add(1, "b"), A::Add(2, "c")})), APPLY_OK,
         {{".nimbrel-new-0", "mine"}, {"s/.nimbrel-new-1", "mine too"}, {"b", "b"}, {"s/c", "c"}}},
        {"archive adds commit-temporary names", {{"a", "1"}},
         A::Archive(A::Body({}, {{1, u".nimbrel-new-0", "x"}, {2, u"z", "z"}}, {A::Add(1, "x"), A::Add(2, "z")})),
         APPLY_OK, {{"a", "1"}, {".nimbrel-new-0", "x"}, {"z", "z"}}},
        {"skip past the end of the old file", {{"f", "abcdefgh"}},
         A::Archive(A::Body({{1, u"f", "abcdefgh"}}, {{2, u"f", "abcdefXY"}}, {A::Change(1, 2, {{6, 10, "XY"}})})),
         APPLY_OK, {{"f", "abcdefXY"}}},
        {"copy past the end of the old file", {{"f", "abcdefgh"}},
         A::Archive(A::Body({{1, u"f", "abcdefgh"}}, {{2, u"f", "abcdefghXY"}}, {A::Change(1, 2, {{10, 0, "XY"}})})),
         APPLY_VERIFY_FAILED, {}},
        {"deletions empty folders", {{"x/y/z", "1"}, {"x/keep", "2"}, {"gone/a/b", "3"}},
         A::Archive(A::Body({{1, u"x/y/z", "1"}, {2, u"gone\\a\\b", "3"}}, {}, {A::Delete(1), A::Delete(2)})),
         APPLY_OK, {{"x/keep", "2"}}},
        {"folder the new tree still holds stays", {{"x/z", "1"}},
         A::Archive(A::Body({{1, u"x/z", "1"}}, {{2, u"x/n", "n"}}, {A::Delete(1), A::Add(2, "n")})), APPLY_OK,
         {{"x/n", "n"}}},
        {"names spelled in another case land in the installed folders", {{"Data/Old.txt", "o"}, {"Data/Keep", "k"}},
         A::Archive(A::Body({}, {{1, u"data/new.txt", "n"}, {2, u"DATA/Sub/a", "a"}, {3, u"data\\SUB\\b", "b"},
                                 {4, u"data/old.txt", "O"}},
                            {A::Add(1, "n"), A::Add(2, "a"), A::Add(3, "b"), A::Add(4, "O")})),
         APPLY_OK, {{"Data/Keep", "k"}, {"Data/new.txt", "n"}, {"Data/Sub/a", "a"}, {"Data/Sub/b", "b"}, {"Data/old.txt", "O"}}},
        {"non-ASCII names", {{"a", "1"}},
         A::Archive(A::Body({}, {{1, u"\u00e9.txt", "e"}, {2, u"\u65e5\u672c/\u00fc", "u"},
                                 {3, std::u16string{char16_t(0xD83D), char16_t(0xDE00)}, "s"}},
                            {A::Add(1, "e"), A::Add(2, "u"), A::Add(3, "s")})),
         APPLY_OK, {{"a", "1"}, {"\u00e9.txt", "e"}, {"\u65e5\u672c/\u00fc", "u"}, {"\xF0\x9F\x98\x80", "s"}}},
    };
    for (const ApplyCase& c : cases)
    {
        TestSupport::ScratchFolder f;
        std::filesystem::create_directories(f.Path() / "inst");
        for (const auto& file : c.before)
            WriteFile(f.Path() / "inst" / file.first, file.second);
        Tree before = TreeContents(f.Path() / "inst");
        PatchArchive archive;
        ASSERT_TRUE(Load(archive, c.archive)) << c.what;
        EXPECT_EQ(archive.Apply(f.Wide("inst")), c.result) << c.what;
        EXPECT_EQ(TreeContents(f.Path() / "inst"), c.result == APPLY_OK ? WithFolders(c.after) : before) << c.what;
        EXPECT_EQ(TreeContents(f.Path()).size(), TreeContents(f.Path() / "inst").size() + 1) << c.what;
    }
}

namespace
{
int gStepsLeft = 0;
}

TEST(HostileArchiveApply, RollBackRestoresTheInstalledSpelling)
{
    // Count the steps of a whole apply, then fail at the last one (the
    // commit point), so everything already moved must go back.
    auto run = [](const std::filesystem::path& root, bool (*hook)()) {
        std::filesystem::remove_all(root / "inst");
        WriteFile(root / "inst/Data/File.txt", "old");
        std::string file = A::Archive(A::Body({{1, u"data/file.txt", "old"}}, {{2, u"data/file.txt", "new"}, {3, u"n", "n"}},
                                              {A::Change(1, 2, {{0, 3, "new"}}), A::Add(3, "n")}));
        PatchArchive archive;
        EXPECT_TRUE(Load(archive, file));
        gApplyFileStepHook = hook;
        ApplyResult result = archive.Apply(TestSupport::Wide((root / "inst").string()));
        gApplyFileStepHook = nullptr;
        return result;
    };
    TestSupport::ScratchFolder f;
    gStepsLeft = 0;
    ASSERT_EQ(run(f.Path(), [] { ++gStepsLeft; return true; }), APPLY_OK);
    int steps = gStepsLeft;
    gStepsLeft = steps;
    EXPECT_EQ(run(f.Path(), [] { return --gStepsLeft != 0; }), APPLY_FAILED);
    EXPECT_EQ(TreeContents(f.Path() / "inst"), (Tree{{"Data/", ""}, {"Data/File.txt", "old"}}));
}

TEST(HostileArchiveApply, UnprivilegedUserBesideAReadOnlyParent)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the installation to another user";
    TestSupport::ScratchFolder f;
    const uid_t kNobody = 65534;
    std::filesystem::permissions(f.Path(), std::filesystem::perms(0755));
    WriteFile(f.Path() / "parent/inst/data/a", "old");
    std::filesystem::permissions(f.Path() / "parent", std::filesystem::perms(0755));
    for (const char* owned : {"parent/inst", "parent/inst/data", "parent/inst/data/a"})
        ASSERT_EQ(chown((f.Path() / owned).c_str(), kNobody, kNobody), 0);
    std::string file = A::Archive(A::Body({{1, u"data/a", "old"}}, {{2, u"data/a", "new"}, {3, u"n/b", "b"}},
                                          {A::Change(1, 2, {{0, 3, "new"}}), A::Add(3, "b")}));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(2);
        PatchArchive archive;
        _exit(Load(archive, file) && archive.Apply(TestSupport::Wide((f.Path() / "parent/inst").string())) == APPLY_OK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TreeContents(f.Path() / "parent"),
              (Tree{{"inst/", ""}, {"inst/data/", ""}, {"inst/data/a", "new"}, {"inst/n/", ""}, {"inst/n/b", "b"}}));
}

TEST(HostileArchiveApply, LinkInPlaceOfTheLibrarysEntryIsRefused)
{
    TestSupport::ScratchFolder f;
    WriteFile(f.Path() / "inst/a", "1");
    WriteFile(f.Path() / "elsewhere/stage/keep", "not the library's");
    std::filesystem::create_symlink(f.Path() / "elsewhere", f.Path() / "inst/.nimbrel-update");
    PatchArchive archive;
    ASSERT_TRUE(Load(archive, A::Archive(A::Body({}, {{1, u"b", "b"}}, {A::Add(1, "b")}))));
    EXPECT_EQ(archive.Apply(f.Wide("inst")), APPLY_FAILED);
    EXPECT_EQ(TreeContents(f.Path() / "elsewhere"), (Tree{{"stage/", ""}, {"stage/keep", "not the library's"}}));
    EXPECT_FALSE(std::filesystem::exists(f.Path() / "inst/b"));
}
