// Starts the windowed forms launcher CSheetgen beside the main program with the
// path of the order file, on a thread of its own, and waits for it there so
// that the main window stays usable while the sheets are produced.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace rol {

// The longest order file path the executor keeps.
constexpr std::size_t SHEETGEN_MAX_ORDER_PATH = 1023;

class TSheetgenExecutor
{
public:
    // Starts at once unless bCreateSuspended; mainProgramPath is the main
    // program's own file path.
    TSheetgenExecutor(bool bCreateSuspended, const std::string &orderFilePath, const std::string &mainProgramPath);
    // Waits for the thread (and so for CSheetgen) to end.
    ~TSheetgenExecutor();
    TSheetgenExecutor(const TSheetgenExecutor &) = delete;
    TSheetgenExecutor &operator=(const TSheetgenExecutor &) = delete;

    void Start();
    void WaitFor();

    // The launcher program beside the main program, and the command line as
    // it is traced; the program is started from launcherArguments.
    static std::string launcherPath(const std::string &mainProgramPath);
    std::string commandLine() const;
    std::vector<std::string> launcherArguments() const;

    const std::string &OrderFilePath() const { return m_OrderFilePath; }

    // The thread's body: starts CSheetgen and waits for it.
    void Execute();

private:
    std::string m_OrderFilePath;
    std::string m_MainProgramPath;
    std::thread m_thread;
};

// The main program's way: the executor lives until CSheetgen has ended and
// then goes away by itself; nobody waits for it.
void startSheetgenExecutor(const std::string &orderFilePath, const std::string &mainProgramPath);

} // namespace rol
