// The output redirector with real child processes (shell scripts made by the
// test): output and errors of the child, its end, stopping the reader while
// the child goes on, and a reader that has to be ended forcibly.
#include "launcher/rolredirector.h"
#include "launchertesthelp.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rol::test::touchFile;
using rol::test::waitUntil;
using rol::test::writeScript;

namespace {

class RecordingRedirector : public rol::CRedirector
{
public:
    explicit RecordingRedirector(std::chrono::milliseconds stopWait = 5000ms)
    {
        m_dwWaitTime = 10ms;
        m_dwStopWait = stopWait;
    }
    ~RecordingRedirector() override { Close(); }
    void WriteStdOut(const char *pszText) override
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_out += pszText;
    }
    void WriteStdError(const char *pszText) override
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_err += pszText;
    }
    std::string out() const
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        return m_out;
    }
    std::string err() const
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        return m_err;
    }

private:
    mutable std::mutex m_textMutex;
    std::string m_out;
    std::string m_err;
};

// Blocks in WriteStdOut until it is ended from outside.
class StuckRedirector : public RecordingRedirector
{
public:
    StuckRedirector()
        : RecordingRedirector(50ms)
    {
        EXPECT_EQ(pipe(m_neverWritten), 0);
    }
    ~StuckRedirector() override
    {
        Close();
        close(m_neverWritten[0]);
        close(m_neverWritten[1]);
    }
    void WriteStdOut(const char *pszText) override
    {
        RecordingRedirector::WriteStdOut(pszText);
        m_bInside = true;
        char c;
        [[maybe_unused]] const ssize_t n = read(m_neverWritten[0], &c, 1);
    }
    std::atomic<bool> m_bInside{false};

private:
    int m_neverWritten[2] = {-1, -1};
};

struct Redirector : ::testing::Test {
    rol::test::TempDir tmp;
    fs::path script = tmp.path() / "child";
    fs::path trigger = tmp.path() / "go";
    fs::path marker = tmp.path() / "ended";

    // A child that prints a line and runs until the test says go (or until
    // its folder is gone, so a failed test leaves nothing running).
    void writeWaitingChild(const std::string &line)
    {
        writeScript(script, "echo '" + line + "'\nwhile [ ! -e '" + trigger.string() + "' ] && [ -d '" +
                                tmp.path().string() + "' ]; do sleep 0.01; done\necho done > '" + marker.string() +
                                "'\n");
    }
    // Lets a waiting child end and collects it.
    void release(pid_t pid)
    {
        touchFile(trigger);
        int status;
        waitpid(pid, &status, 0);
    }
};

TEST_F(Redirector, OutputAndErrorsOfTheChildUntilItEnds)
{
    writeScript(script, "echo 'out line'\necho 'err line' >&2\nexit 0\n");
    RecordingRedirector redir;
    ASSERT_TRUE(redir.Open({script.string()}));
    ASSERT_TRUE(waitUntil([&] { return redir.readerResult() == 0; }));
    const std::string out = redir.out();
    EXPECT_NE(out.find("out line\n"), std::string::npos) << out;
    EXPECT_NE(out.find("err line\n"), std::string::npos) << out;
    const std::string ended = "\r\n<TEST INFO>: Child process ended\r\n";
    ASSERT_GE(out.size(), ended.size());
    EXPECT_EQ(out.substr(out.size() - ended.size()), ended);
    EXPECT_EQ(redir.err(), "");
    EXPECT_EQ(redir.childProcess(), 0);
}

TEST_F(Redirector, CloseStopsTheReaderAndLeavesTheChildRunning)
{
    writeWaitingChild("started");
    RecordingRedirector redir;
    ASSERT_TRUE(redir.Open({script.string()}));
    ASSERT_TRUE(waitUntil([&] { return redir.out().find("started") != std::string::npos; }));
    const pid_t pid = redir.childProcess();
    ASSERT_GT(pid, 0);
    redir.Close();
    EXPECT_EQ(redir.readerResult(), 1);
    EXPECT_EQ(redir.childProcess(), 0);
    EXPECT_EQ(redir.out().find("Child process ended"), std::string::npos);
    // The child still runs: it does its last step when told to.
    touchFile(trigger);
    EXPECT_TRUE(waitUntil([&] { return fs::exists(marker); }));
    int status;
    waitpid(pid, &status, 0);
}

TEST_F(Redirector, OpenAgainClosesWhatRanBefore)
{
    writeWaitingChild("first");
    const fs::path second = tmp.path() / "second";
    writeScript(second, "echo second\n");
    RecordingRedirector redir;
    ASSERT_TRUE(redir.Open({script.string()}));
    ASSERT_TRUE(waitUntil([&] { return redir.out().find("first") != std::string::npos; }));
    const pid_t first = redir.childProcess();
    ASSERT_TRUE(redir.Open({second.string()}));
    EXPECT_NE(redir.childProcess(), first);
    ASSERT_TRUE(waitUntil([&] { return redir.readerResult() == 0; }));
    EXPECT_NE(redir.out().find("second\n"), std::string::npos);
    release(first);
}

TEST_F(Redirector, ProgramThatCannotStart)
{
    RecordingRedirector redir;
    EXPECT_FALSE(redir.Open({(tmp.path() / "missing").string()}));
    EXPECT_EQ(redir.err(), "Redirect console error: 2\r\n");
    EXPECT_EQ(redir.childProcess(), 0);
    // Arguments are no command line: a blank and a quote are part of the name.
    EXPECT_FALSE(redir.Open({"/bin/echo \"x\""}));
}

TEST_F(Redirector, ReaderThatDoesNotStopIsEndedForcibly)
{
    writeWaitingChild("stuck");
    StuckRedirector redir;
    ASSERT_TRUE(redir.Open({script.string()}));
    ASSERT_TRUE(waitUntil([&] { return redir.m_bInside.load(); }));
    const pid_t pid = redir.childProcess();
    redir.Close();
    EXPECT_EQ(redir.err(), "The redir thread is dead\r\n");
    EXPECT_EQ(redir.readerResult(), -2);
    EXPECT_EQ(redir.childProcess(), 0);
    release(pid);
}

} // namespace
