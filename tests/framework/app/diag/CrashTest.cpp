#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <windows.h>

#include "LoopbackServer.h"
#include "ScratchFolder.h"
#include "framework/app/VeskAppBase.h"
#include "framework/app/CrashHandler.h"
#include "framework/app/CrashWindow.h"
#include "framework/app/HTTPTransfer.h"

using namespace Vesk;

namespace
{
struct ProcessResult
{
    bool mEnded = false;
    int mStatus = 0;
    std::string mErrors;
};

// Runs the crash program in theFolder with the message boxes logged; a
// program still running after the limit counts as hung and is killed.
ProcessResult RunCrashProgram(const std::string& theFolder, const std::vector<std::string>& theArguments,
                              const std::string& theInputScript = std::string())
{
    std::string program = std::string(QUOBBLE_BINARY_DIR) + "/bin/quobble-crashtest";
    std::string errors = theFolder + "/stderr.txt";
    pid_t child = fork();
    if (child == 0)
    {
        if (chdir(theFolder.c_str()) != 0)
            _exit(100);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!theInputScript.empty())
        {
            ScratchFolder::Write(theFolder + "/input.txt", theInputScript);
            setenv("QUOBBLE_INPUT_SCRIPT", (theFolder + "/input.txt").c_str(), 1);
        }
        if (!freopen(errors.c_str(), "w", stderr))
            _exit(101);
        std::vector<char*> argv = {(char*)program.c_str()};
        for (const std::string& each : theArguments)
            argv.push_back((char*)each.c_str());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(102);
    }
    ProcessResult result;
    for (int waited = 0; waited < 30000; waited += 20)
    {
        if (waitpid(child, &result.mStatus, WNOHANG) == child)
        {
            result.mEnded = true;
            break;
        }
        usleep(20000);
    }
    if (!result.mEnded)
    {
        kill(child, SIGKILL);
        waitpid(child, &result.mStatus, 0);
    }
    result.mErrors = ScratchFolder::Read(errors);
    return result;
}

class FieldsApp : public VeskAppBase
{
public:
    void AddCrashReportFields(DefinesMap& theFields) override
    {
        theFields["zeta"] = "last";
        theFields["alpha"] = "first";
    }
};
} // namespace

TEST(CrashHandler, ACrashingProgramWritesCrashTxtAndShowsTheCloseOnlyWindow)
{
    ScratchFolder folder;
    ProcessResult run = RunCrashProgram(folder.mPath, {});
    ASSERT_TRUE(run.mEnded) << "the crash path hung";
    EXPECT_TRUE(WIFSIGNALED(run.mStatus));
    std::string crash = ScratchFolder::Read(folder.mPath + "/crash.txt");
    EXPECT_EQ(crash.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << crash;
    EXPECT_NE(crash.find("Module: quobble-crashtest\r\n"), std::string::npos) << crash;
    EXPECT_NE(crash.find("RIP:"), std::string::npos);
    // the walk goes through the optimised frames and names them
    size_t crashed = crash.find(" WriteNowhere()+");
    EXPECT_NE(crashed, std::string::npos) << crash;
    EXPECT_NE(crash.find(" main+", crashed), std::string::npos) << crash;
    EXPECT_NE(crash.find("Params: "), std::string::npos);
    EXPECT_NE(crash.find("Windows Ver: NT "), std::string::npos);
    EXPECT_NE(crash.find("Product: CrashTest\r\n"), std::string::npos);
    EXPECT_NE(run.mErrors.find("Fatal Error!"), std::string::npos) << run.mErrors;
    EXPECT_NE(run.mErrors.find("[Close Now]"), std::string::npos);
    EXPECT_EQ(run.mErrors.find("[Send Report]"), std::string::npos);
}

TEST(CrashHandler, NothingIsSentWithoutTheUsersClick)
{
    // With a server the window offers sending, but the default answer closes.
    LoopbackServer server;
    ScratchFolder folder;
    ProcessResult run = RunCrashProgram(folder.mPath, {"127.0.0.1:" + std::to_string(server.mPort)});
    ASSERT_TRUE(run.mEnded);
    EXPECT_NE(run.mErrors.find("[Send Report] [Close Now]"), std::string::npos) << run.mErrors;
    EXPECT_TRUE(server.Requests().empty());
}

TEST(CrashHandler, WhatTheUserTypesIsSentAsUserText)
{
    // Send Report, a description typed into the details window, Continue.
    LoopbackServer server;
    server.Queue({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 0, true});
    ScratchFolder folder;
    ProcessResult run = RunCrashProgram(folder.mPath, {"127.0.0.1:" + std::to_string(server.mPort)},
                                        "300 click left 100 280\n900 text it broke\n1000 key Tab\n"
                                        "1100 text !\n1500 click left 100 280\n");
    ASSERT_TRUE(run.mEnded) << run.mErrors;
    EXPECT_NE(run.mErrors.find("[window] Error Details: "), std::string::npos) << run.mErrors;
    ASSERT_TRUE(server.WaitForRequests(1)) << run.mErrors;
    std::string request = server.Requests()[0];
    EXPECT_NE(request.find("name=\"usertext\"\r\n\r\nit broke\r\n"), std::string::npos) << request;
}

TEST(CrashHandler, ExceptionNamesAndHelpers)
{
    EXPECT_STREQ(CrashExceptionName(0xC0000005), "Access Violation");
    EXPECT_STREQ(CrashExceptionName(0), "Wait 0");
    EXPECT_STREQ(CrashExceptionName(0xC000013A), "Ctrl+C Exit");
    EXPECT_EQ(CrashExceptionName(0xE06D7363), nullptr);

    struct
    {
        const char* mPath;
        const char* mName;
    } names[] = {{"c:\\a\\b.exe", "b.exe"}, {"/x/y\\z.so", "z.so"}, {"a\\b/c", "c"}, {"plain", "plain"}};
    for (const auto& each : names)
        EXPECT_EQ(FileNameOfPath(each.mPath), each.mName);

    struct
    {
        const char* mText;
        bool mOk;
        uint32_t mValue;
    } numbers[] = {{"00401aF0", true, 0x401AF0}, {"", true, 0}, {"12g4", false, 0x12}, {"FFFFFFFF", true, 0xFFFFFFFF}};
    for (const auto& each : numbers)
    {
        uint32_t value = 7;
        EXPECT_EQ(HexToNumber(value, each.mText), each.mOk) << each.mText;
        EXPECT_EQ(value, each.mValue) << each.mText;
    }
}

TEST(CrashHandler, LogicalAddressOfCodeInThisProgram)
{
    char module[2048] = {0};
    uint32_t section = 0;
    uintptr_t offset = 0;
    ASSERT_TRUE(GetLogicalAddress((const void*)&ReportCrash, module, sizeof(module), section, offset));
    EXPECT_EQ(FileNameOfPath(module), "test_diag");
    EXPECT_GE(section, 1u);
    // A stack address lies in no object file.
    int local = 0;
    EXPECT_FALSE(GetLogicalAddress(&local, module, sizeof(module), section, offset));
}

TEST(CrashHandler, MapFileSymbols)
{
    MapFileTables tables;
    const char* lines[] = {
        "  Address         Publics by Value              Rva+Base       Lib:Object",
        " 0001:00001000       ?Update@Board@@QAEXXZ      00402000 f   board.obj",
        " 0001:00001200       _main                      00402200 f   main.obj",
        " 0002:00000010       _gTable                    00404010     data.obj",
        " 0001:00001300       _NoBlankAfter",
        "Line numbers for .\\Release\\main.obj(c:\\src\\main.cpp) segment .text",
        "    12 0001:00001200    13 0001:00001210    14 0001:00001230    15 0001:0000zz40",
    };
    for (const char* line : lines)
        tables.ReadLine(line);
    EXPECT_EQ(tables.mSymbols.size(), 3u);
    EXPECT_EQ(tables.mLines.size(), 3u);

    struct
    {
        const char* mText;
        const char* mResult;
    } cases[] = {
        {"at 0001:00001224 x", "at _main+0x24\r\n    c:\\src\\main.cpp line 13 +0x14 x"},
        {"0001:00001200", "_main\r\n    c:\\src\\main.cpp line 12 +0x0"},
        {"0001:00001010", "?Update@Board@@QAEXXZ+0x10"},
        {"0001:00000010", "0001:00000010"},          // below the first symbol
        {"0002:00000010", "_gTable"},                 // no line records there
        {"0002:00000020", "0002:00000020"},           // past the last key
        {"0003:00000000", "0003:00000000"},           // no symbol in that segment
        {"0001:0000123", "0001:0000123"},             // too short
    };
    for (const auto& each : cases)
    {
        std::string text = each.mText;
        tables.Symbolize(text);
        EXPECT_EQ(text, each.mResult) << each.mText;
    }
}

TEST(CrashHandler, MapFileSymbolHoldingAnAddressIsNotReplacedAgain)
{
    MapFileTables tables;
    tables.ReadLine(" 0001:00001234       X0001:00001234 ");
    tables.ReadLine(" 0001:00001300       Y0001:00001300@Z ");
    std::string text = "Logical Address: 0001:00001234 and 0001:00001300";
    tables.Symbolize(text);
    EXPECT_EQ(text, "Logical Address: X0001:00001234 and Y0001:00001300@Z");
}

TEST(CrashWindow, ProgressText)
{
    int saved = gCrashProgressTicks;
    gCrashProgressTicks = 13;
    EXPECT_EQ(CrashProgressText(), "Please Wait . . .");
    gCrashProgressTicks = 10;
    EXPECT_EQ(CrashProgressText(), "Please Wait");
    gCrashProgressTicks = saved;
}

TEST(CrashWindow, ReportArrivesAsAMultipartForm)
{
    ScratchFolder folder;
    ScratchFolder::Write("kelvex.dmo", std::string("DEMO\0\1\2", 7));
    FieldsApp app;
    app.mProductName = "Quobble";
    app.mProductVersion = "1.0";
    LoopbackServer server;
    server.Queue({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 0, true});

    gCrashApp = &app;
    gReportServer = "127.0.0.1:" + std::to_string(server.mPort);
    gCrashTitle = "Exception at 0001:00000010";
    gCrashText = "Exception: Access Violation";
    gCrashUserText = "it broke";
    gCrashReportFile = "kelvex.dmo";
    gSendCrashReportFile = true;
    gCrashAttachReportFile = true;

    std::string expected = BuildCrashReportRequest();
    SendCrashReport(nullptr);
    ASSERT_TRUE(server.WaitForRequests(1));
    std::string request = server.Requests()[0];
    EXPECT_EQ(request, expected);

    size_t headersEnd = request.find("\r\n\r\n");
    ASSERT_NE(headersEnd, std::string::npos);
    std::string body = request.substr(headersEnd + 4);
    EXPECT_NE(request.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    std::vector<size_t> order;
    for (const char* name : {"\"alpha\"", "\"zeta\"", "\"prod\"", "\"version\"", "\"usertext\"", "\"errortitle\"",
                             "\"errortext\"", "\"demofile\""})
        order.push_back(body.find(name));
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT(order[i], order[i + 1]) << i;
    EXPECT_NE(body.find("filename=\"kelvex.dmo\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                        std::string("DEMO\0\1\2", 7) + "\r\n-----------------------------7d3e1f30eec--\r\n"),
              std::string::npos);
    for (int i = 0; i < 500 && gReportTransfer.ResultCode() == TRANSFER_RUNNING; ++i)
        Sleep(10);
    EXPECT_EQ(gReportTransfer.ResultCode(), TRANSFER_DONE);

    // Without the user's choice the demo stays out.
    gCrashAttachReportFile = false;
    EXPECT_EQ(BuildCrashReportRequest().find("demofile"), std::string::npos);

    gCrashApp = nullptr;
    gReportServer.clear();
    gSendCrashReportFile = false;
}
