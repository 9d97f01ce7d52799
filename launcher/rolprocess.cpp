/*
 * Starts programs with posix_spawn from an argument vector, never through a shell. spawnProgram
 * maps the caller's descriptors onto the child's streams 0 to 2. waitForProgram reaps a child, and
 * captureOutput combines the two around a pipe, with /dev/null as the child's input and error.
 */
#include "launcher/rolprocess.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace rol {

namespace {

// Destroys the file actions on every return from spawnProgram, including the failure paths.
struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

struct SpawnAttr {
    posix_spawnattr_t attr;
    SpawnAttr() { posix_spawnattr_init(&attr); }
    ~SpawnAttr() { posix_spawnattr_destroy(&attr); }
};

} // namespace

pid_t spawnProgram(const std::vector<std::string> &args, const SpawnOptions &options, int *pError)
{
    if (args.empty() || args[0].empty()) {
        if (pError)
            *pError = ENOENT;
        return -1;
    }
    // The pointers point into args, so argv is valid only while args lives. posix_spawn needs the
    // closing null entry.
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    FileActions fa;
    const int targets[3] = {0, 1, 2};
    const int sources[3] = {options.iStdin, options.iStdout, options.iStderr};
    // A source of -1 is skipped, which leaves that stream as the launcher's own.
    for (int i = 0; i < 3; ++i) {
        if (sources[i] >= 0)
            posix_spawn_file_actions_adddup2(&fa.actions, sources[i], targets[i]);
    }
    // Nothing of the launcher but the three standard streams reaches the child.
    posix_spawn_file_actions_addclosefrom_np(&fa.actions, 3);

    SpawnAttr sa;
    short flags = 0;
    if (options.bNewSession)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&sa.attr, flags);

    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, and it takes args[0] as a
    // path without searching PATH.
    const int rc = posix_spawn(&pid, args[0].c_str(), &fa.actions, &sa.attr, argv.data(), environ);
    if (rc != 0) {
        if (pError)
            *pError = rc;
        return -1;
    }
    return pid;
}

int waitForProgram(pid_t pid)
{
    if (pid <= 0)
        return -1;
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, 0) == pid)
            return status;
        if (errno != EINTR)
            return -1;
    }
}

bool captureOutput(const std::vector<std::string> &args, std::string &output)
{
    output.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // When /dev/null cannot be opened, devNull is -1 and the child keeps the launcher's own input
    // and error.
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    SpawnOptions options;
    options.iStdin = devNull;
    options.iStdout = fds[1];
    options.iStderr = devNull;
    const pid_t pid = spawnProgram(args, options);
    // The write end must be closed here. Otherwise the launcher would still hold a writer and read
    // would never see end-of-file after the child exits.
    close(fds[1]);
    if (devNull >= 0)
        close(devNull);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    char buffer[512];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    close(fds[0]);
    const int status = waitForProgram(pid);
    // Output from a child that was killed or exited nonzero stays in output, but the result is
    // false.
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace rol
