// rinkscore-cli remote: the links served headless against scripted
// controllers on loopback sockets.
#include "tools/cli.h"

#include "remote/rolremsettings.h"
#include "remotetesthelp.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <thread>

using rol::test::CompSetup;
using rol::test::HookRecorder;
using rol::test::LoopbackController;
using rol::test::TempDir;

namespace {

using Lines = std::vector<std::string>;

// Each test gets two temporary folders: dir holds the championship data files and config holds the
// program's settings. runAsync starts runCli on the worker thread while the test plays the
// controller on its own thread. Because of that, rc, out and err may only be read after finish()
// has joined the worker.
class CliRemoteTest : public ::testing::Test
{
protected:
    // The environment variable is set before anything reads settings, so the ReadRemoteSettings
    // and WriteRemoteSettings calls in the tests only touch the test's own config folder.
    void SetUp() override
    {
        // The program's own settings are looked up under the test's folder.
        ::setenv("XDG_CONFIG_HOME", config.path().string().c_str(), 1);
        // The two competitions differ only in their name, so the folder's events come in matching
        // pairs. The tests see Ladies as event 1 and Men as event 3, and remctrl.xml is written
        // with 4 events.
        CompSetup men;
        men.name = "Men";
        rol::test::makeCompetition(dir.file("DATA001B.ROL"), CompSetup{});
        rol::test::makeCompetition(dir.file("DATA002B.ROL"), men);
    }

    // Runs the command on its own thread, as the program would run it.
    void runAsync(const rol::cli::Args &args)
    {
        // The lambda captures args by value, so the caller's temporary argument list may be
        // destroyed before the worker reads it.
        worker = std::thread([this, args] { rc = rol::cli::runCli(args, out, err); });
    }
    // If runAsync was never called, nothing is joined and the initial -1 is returned.
    int finish()
    {
        if (worker.joinable())
            worker.join();
        return rc;
    }

    // The link answers WHO? with ID-RINKSCORE, and every test does this exchange before its other
    // commands. An ASSERT inside this void helper only returns from the helper, so the calling
    // test goes on after a failure.
    void handshake(LoopbackController &ctl)
    {
        ASSERT_TRUE(ctl.accept());
        ASSERT_TRUE(ctl.sendLine("WHO?"));
        std::string line;
        ASSERT_TRUE(ctl.readLine(line));
        ASSERT_EQ(line, "ID-RINKSCORE");
    }

    HookRecorder hooks{false};
    TempDir dir;
    TempDir config;
    std::ostringstream out, err;
    std::thread worker;
    int rc = -1;
};

} // namespace

// No --host or --port is given, so link 1 takes its address from the settings written just before,
// which point at the loopback controller. The --timeout of 60 bounds the run if the conversation
// stalls.
TEST_F(CliRemoteTest, ServesAControllerFromTheSettingsUntilItCloses)
{
    LoopbackController ctl;
    sRemoteSettings settings = ReadRemoteSettings();
    settings.link[0].host = "127.0.0.1";
    settings.link[0].port = std::to_string(ctl.port());
    WriteRemoteSettings(settings);

    runAsync({"remote", dir.path().string(), "DATA001B.ROL", "--timeout", "60"});
    handshake(ctl);
    // Event 1 is live on link 1, so its answer carries counts, Y flags and a form id. Event 3
    // belongs to Men, which this run does not serve, so it answers N flags and no form id.
    EXPECT_EQ(ctl.ask("EVENT,1", 1), Lines({"EVENT,1,Ladies Freeskating,4,1,2,3,Y,Y,SINGLES_SHORT"}));
    EXPECT_EQ(ctl.ask("EVENT,3", 1), Lines({"EVENT,3,Men Freeskating,4,1,0,3,N,N,"}));
    // The last field is the answered place. It is 0 after A marks alone and 1 once the B marks
    // complete the only marked competitor.
    EXPECT_EQ(ctl.ask("AMARKS,1,1,1,5.4,5.5,5.3", 1), Lines({"ACCEPT_A,1,1,0"}));
    EXPECT_EQ(ctl.ask("BMARKS,1,1,5,5.5,6", 1), Lines({"ACCEPT_B,1,1,1"}));
    EXPECT_EQ(ctl.ask("BMARKS,3,1,5,5.5,6", 1), Lines({"REJECT_B,3,1,0"})) << "Men are not served";
    // Position 1 of the reversed short order is competitor 4, so the marks above belong to Skater
    // 4. That is also why they are checked on t[3] below.
    EXPECT_EQ(ctl.ask("RESULTS,1", 3), Lines({"RESULT_START,1", "RESULT_ITEM,1,1,Skater 4,N4", "RESULT_END,1"}));
    // Closing the only controller ends link 1's worker, which logs "Socket closed!" and lets
    // runCli return EXIT_OK.
    ctl.close();
    ASSERT_EQ(finish(), rol::cli::EXIT_OK) << err.str();

    const std::string text = out.str();
    const std::string port = std::to_string(ctl.port());
    for (const std::string &expected :
         {std::string("remctrl.xml written: 4 events\n"), std::string("event 1: Ladies Freeskating (link 1)\n"),
          "link 1: Connected to 127.0.0.1:" + port + "\n", std::string("link 1: [COMMAND] WHO?\n"),
          std::string("link 1: SEND: ACCEPT_B,1,1,1\n"), std::string("link 1: EXCEPTION: Socket closed!\n"),
          std::string("link 1: Worker Thread ended!\n")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- output:\n" << text;
    // Only one link is configured, so no event may be attributed to link 2.
    EXPECT_EQ(text.find("(link 2)"), std::string::npos);

    auto back = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    Teilnehmer *t = back->competitors();
    // The wire marks 5.5 and 6 come back from the file as 55 and 60.
    EXPECT_EQ(t[3].Line[LINE_SHORT_A].Mark[1], 55);
    EXPECT_EQ(t[3].Line[LINE_SHORT_B].Mark[2], 60);
}

// Each link is bound to its own data file, so Men's event 3 takes marks only on link 2.
TEST_F(CliRemoteTest, ServesTwoLinksAtOnce)
{
    LoopbackController ctl1, ctl2;
    runAsync({"remote", dir.path().string(), "DATA001B.ROL", "DATA002B.ROL", "--host", "127.0.0.1", "--port",
              std::to_string(ctl1.port()), "--host2", "127.0.0.1", "--port2", std::to_string(ctl2.port()), "--timeout",
              "60"});
    handshake(ctl1);
    handshake(ctl2);
    // With no A marks yet, the competitor has no place, so the answer's place field is 0.
    EXPECT_EQ(ctl2.ask("BMARKS,3,2,5,5,5", 1), Lines({"ACCEPT_B,3,2,0"})) << "no A marks yet: no place";
    EXPECT_EQ(ctl1.ask("BMARKS,3,2,5,5,5", 1), Lines({"REJECT_B,3,2,0"}));
    // Only the number of answer lines to ORDER,2 is checked, not their content.
    EXPECT_EQ(ctl1.ask("ORDER,2", 6).size(), 6u);
    ctl1.close();
    // runCli keeps serving link 2 after link 1 has ended, and returns only when both are closed.
    EXPECT_EQ(ctl2.ask("EVENT,3", 1), Lines({"EVENT,3,Men Freeskating,4,1,2,3,Y,Y,SINGLES_SHORT"}))
        << "link 2 goes on after link 1 ended";
    ctl2.close();
    ASSERT_EQ(finish(), rol::cli::EXIT_OK) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("event 3: Men Freeskating (link 2)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("link 2: SEND: ACCEPT_B,3,2,0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("link 1: Worker Thread ended!\n"), std::string::npos) << text;
    EXPECT_NE(text.find("link 2: Worker Thread ended!\n"), std::string::npos) << text;
}

TEST_F(CliRemoteTest, WrongCallsAndUnreachableControllersFail)
{
    // The listener is closed again when the block ends. The test relies on nothing listening on
    // that port afterwards, so connecting to it fails.
    int freePort = 0;
    {
        LoopbackController gone;
        freePort = gone.port();
    }
    const std::string folder = dir.path().string();
    struct Case {
        rol::cli::Args args;
        int rc;
        const char *message;
    };
    // Argument mistakes give EXIT_USAGE, while a missing folder, a missing data file or an
    // unreachable controller gives EXIT_FAILED. Each case checks only a substring of err.
    const Case cases[] = {
        {{"remote"}, rol::cli::EXIT_USAGE, "usage: rinkscore-cli remote"},
        {{"remote", folder}, rol::cli::EXIT_USAGE, "usage: rinkscore-cli remote"},
        {{"remote", folder, "DATA001B.ROL", "--port", "0"}, rol::cli::EXIT_USAGE, "'0' is not a port"},
        {{"remote", folder, "DATA001B.ROL", "--port"}, rol::cli::EXIT_USAGE, "usage:"},
        {{"remote", folder, "DATA001B.ROL", "--bogus"}, rol::cli::EXIT_USAGE, "unknown option '--bogus'"},
        {{"remote", folder, "DATA001B.ROL", "--host2", "127.0.0.1"}, rol::cli::EXIT_USAGE, "need a second DATAFILE"},
        {{"remote", folder, "DATA001B.ROL", "DATA001B.ROL", "--port", "1", "--port2", "2"},
         rol::cli::EXIT_USAGE,
         "different competitions"},
        {{"remote", folder + "/missing", "DATA001B.ROL"}, rol::cli::EXIT_FAILED, "no such championship folder"},
        {{"remote", folder, "DATA009B.ROL", "--port", "1"}, rol::cli::EXIT_FAILED, "no such competition data file"},
        {{"remote", folder, "DATA001B.ROL", "--host", "127.0.0.1", "--port", std::to_string(freePort)},
         rol::cli::EXIT_FAILED,
         "link 1: cannot connect to 127.0.0.1:"},
    };
    for (const Case &c : cases) {
        // The trace label uses the third argument and the argument count, because some cases have
        // fewer than three arguments.
        SCOPED_TRACE(c.args.size() > 2 ? c.args[2] + " " + std::to_string(c.args.size()) : "short");
        // The streams are cleared so each case's message is searched in its own output only. These
        // calls run on the test thread, because none of them needs a controller answering.
        out.str("");
        err.str("");
        EXPECT_EQ(rol::cli::runCli(c.args, out, err), c.rc);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

// The controller accepts the connection but never sends WHO?. After one second runCli reports the
// timeout, fails, and closes the socket without sending anything, which is what waitClosed checks.
TEST_F(CliRemoteTest, TheTimeoutEndsASilentConversation)
{
    LoopbackController ctl;
    runAsync({"remote", dir.path().string(), "DATA001B.ROL", "--host", "127.0.0.1", "--port",
              std::to_string(ctl.port()), "--timeout", "1"});
    ASSERT_TRUE(ctl.accept());
    EXPECT_EQ(finish(), rol::cli::EXIT_FAILED);
    EXPECT_NE(err.str().find("stopped after 1 seconds"), std::string::npos) << err.str();
    EXPECT_TRUE(ctl.waitClosed());
}
