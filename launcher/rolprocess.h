// Starting programs without a shell. Every program is started from an argument
// list: nothing in a path or an argument can change which program runs.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace rol {

struct SpawnOptions {
    // Descriptors that become the child's standard input, output and error;
    // -1 keeps the launcher's own one.
    int iStdin = -1;
    int iStdout = -1;
    int iStderr = -1;
    // The child leads a session of its own, so that it outlives the launcher's
    // terminal and is not hit by signals meant for the launcher.
    bool bNewSession = false;
};

// Starts args[0] (a path: it is never looked up on PATH) with args as its
// argument list and the launcher's environment and current folder. Every other
// descriptor of the launcher stays closed in the child. Returns the child's
// process id, or -1 with errno in *pError when the program cannot be started.
pid_t spawnProgram(const std::vector<std::string> &args, const SpawnOptions &options = {}, int *pError = nullptr);

// Waits without a time limit for the child to end; returns its exit status as
// waitpid reports it, or -1 when there is no such child.
int waitForProgram(pid_t pid);

// Runs a program found by its full path and returns what it wrote on its
// standard output; false when it could not be started or did not exit with 0.
bool captureOutput(const std::vector<std::string> &args, std::string &output);

} // namespace rol
