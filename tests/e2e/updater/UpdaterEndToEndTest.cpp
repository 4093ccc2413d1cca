#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "TestSigning.h"
#include "TestSupport.h"
#include "tools/pca/PatchArchiveWriter.h"

extern char** environ;

using TestSupport::TreeContents;
using TestSupport::WriteFile;

namespace
{
int FreePort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

bool PortAnswers(int port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(s);
    return ok;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output = "")
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool HavePython()
{
    pid_t pid = Spawn({"python3", "-c", "import http.server"});
    return pid > 0 && WaitFor(pid) == 0;
}

// A served folder with the two versions' files, and an installation of the
// old one.
struct Site : TestSupport::ScratchFolder
{
    Site()
    {
        WriteFile(Path() / "v12/data/level.txt", std::string(5000, 'o') + "level 1.2");
        WriteFile(Path() / "v12/music/theme.ogg", std::string(20000, '\x11'));
        WriteFile(Path() / "v12/old-only.txt", "goes away");
        WriteFile(Path() / "v13/data/level.txt", std::string(5000, 'o') + "level 1.3, retuned");
        WriteFile(Path() / "v13/music/theme.ogg", std::string(20000, '\x11'));
        WriteFile(Path() / "v13/data/new/intro.txt", "new in 1.3");
        std::filesystem::copy(Path() / "v12", Path() / "inst", std::filesystem::copy_options::recursive);
        mPackage = PatchArchiveWriter::FileOf(PatchArchiveWriter::Body(
            PatchArchiveWriter::Diff((Path() / "v12").string(), (Path() / "v13").string())));
        mPort = FreePort();
        mBase = "http://127.0.0.1:" + std::to_string(mPort) + "/quobble";
        std::string uri = "http://127.0.0.1:" + std::to_string(mPort) + "/packages/quobble-1.2-1.3.pca";
        WriteFile(Path() / "www/packages/quobble-1.2-1.3.pca", mPackage);
        WriteFile(Path() / "www/quobble/latest.txt", "1.3\n");
        WriteFile(Path() / "www/quobble/1.2/en/manifest.xml", Manifest(uri, mPackage));
    }
    ~Site()
    {
        if (mServer > 0)
        {
            kill(mServer, SIGTERM);
            WaitFor(mServer);
        }
    }
    static std::string Manifest(const std::string& uri, const std::string& package)
    {
        return "<?xml version=\"1.0\"?>\n<ContentUpdateManifest>\n <ProdName>Quobble</ProdName>\n"
               " <YourVersion>1.2</YourVersion>\n <Language>en</Language>\n"
               " <Platform name=\"Windows\"><LatestVersion>1.3</LatestVersion>\n"
               "  <Source><URI>" + uri + "</URI><Hash>" + TestSigning::Sign(uri, TestSigning::URIKey()) +
               "</Hash></Source>\n  <File><Size>" + std::to_string(package.size()) + "</Size><Hash>" +
               TestSigning::Sign(package, TestSigning::FileKey()) + "</Hash></File>\n </Platform>\n"
               "</ContentUpdateManifest>\n";
    }
    bool Serve()
    {
        mServer = Spawn({"python3", "-m", "http.server", "--bind", "127.0.0.1", std::to_string(mPort),
                         "--directory", (Path() / "www").string()});
        for (int i = 0; i < 200 && mServer > 0; ++i)
        {
            if (PortAnswers(mPort))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    int Launch()
    {
        pid_t pid = Spawn({NIMBREL_LAUNCHER_PATH, "--library", NIMBREL_LIBRARY_PATH, "--base", mBase, "--product",
                           "Quobble", "--version", "1.2", "--language", "en", "--target", (Path() / "inst").string(),
                           "--downloads", (Path() / "downloads").string(), "--timeout", "30"},
                          (Path() / "launcher.log").string());
        return pid > 0 ? WaitFor(pid) : -1;
    }
    std::string Log() { return TestSupport::ReadFile(Path() / "launcher.log"); }

    std::string mPackage, mBase;
    int mPort = 0;
    pid_t mServer = -1;
};
} // namespace

class UpdaterEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HavePython())
            GTEST_SKIP() << "python3 with http.server is not installed; the local update server cannot run";
    }
};

TEST_F(UpdaterEndToEnd, ChecksDownloadsAndInstalls)
{
    Site site;
    ASSERT_TRUE(site.Serve());
    EXPECT_EQ(site.Launch(), 0) << site.Log();
    EXPECT_EQ(TreeContents(site.Path() / "inst"), TreeContents(site.Path() / "v13")) << site.Log();
    EXPECT_NE(site.Log().find("update 0: installed"), std::string::npos) << site.Log();
    EXPECT_TRUE(TreeContents(site.Path() / "downloads").empty()); // the package is gone
}

TEST_F(UpdaterEndToEnd, FailuresLeaveTheInstallationAlone)
{
    struct Case
    {
        const char* what;
        void (*spoil)(Site& site);
        int exitCode;
    } cases[] = {
        {"latest.txt missing", [](Site& s) { std::filesystem::remove(s.Path() / "www/quobble/latest.txt"); }, 3},
        {"versioned manifest missing, global one served", [](Site& s) {
             std::filesystem::create_directories(s.Path() / "www/quobble/global/en");
             std::filesystem::rename(s.Path() / "www/quobble/1.2/en/manifest.xml",
                                     s.Path() / "www/quobble/global/en/manifest.xml");
         }, 0},
        {"server sends a different package", [](Site& s) {
             std::string other = s.mPackage;
             other[other.size() - 5] ^= 0x40;
             WriteFile(s.Path() / "www/packages/quobble-1.2-1.3.pca", other);
         }, 4},
        {"installation edited by the user", [](Site& s) {
             WriteFile(s.Path() / "inst/data/level.txt", "my own level");
         }, 1},
    };
    for (const Case& c : cases)
    {
        Site site;
        c.spoil(site);
        auto before = TreeContents(site.Path() / "inst");
        ASSERT_TRUE(site.Serve()) << c.what;
        int code = site.Launch();
        EXPECT_EQ(code, c.exitCode) << c.what << "\n" << site.Log();
        if (c.exitCode == 0)
            EXPECT_EQ(TreeContents(site.Path() / "inst"), TreeContents(site.Path() / "v13")) << c.what;
        else
            EXPECT_EQ(TreeContents(site.Path() / "inst"), before) << c.what;
    }
}
