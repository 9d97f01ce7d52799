#include "launcher/rolsheetgenexec.h"

#include "launcher/rollauncher.h"
#include "launcher/rolprocess.h"
#include "platform/rolplatform.h"

#include <cstdio>
#include <pthread.h>

namespace rol {

namespace {

#ifdef _WIN32
constexpr const char *LAUNCHER_PROGRAM = "CSheetgen.exe";
#else
constexpr const char *LAUNCHER_PROGRAM = "CSheetgen";
#endif

void nameThisThread()
{
#ifdef __linux__
    // Linux keeps 15 characters of a thread name.
    pthread_setname_np(pthread_self(), std::string("SheetgenExecutor").substr(0, 15).c_str());
#endif
}

} // namespace

TSheetgenExecutor::TSheetgenExecutor(bool bCreateSuspended, const std::string &orderFilePath,
                                     const std::string &mainProgramPath)
    : m_OrderFilePath(orderFilePath.substr(0, SHEETGEN_MAX_ORDER_PATH))
    , m_MainProgramPath(mainProgramPath)
{
    if (!bCreateSuspended)
        Start();
}

TSheetgenExecutor::~TSheetgenExecutor()
{
    WaitFor();
}

void TSheetgenExecutor::Start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Execute(); });
}

void TSheetgenExecutor::WaitFor()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

std::string TSheetgenExecutor::launcherPath(const std::string &mainProgramPath)
{
    // Without a folder in the path the launcher is looked for in the current
    // folder, never on PATH.
    const std::size_t sep = mainProgramPath.rfind(LAUNCHER_SEPARATOR);
    if (sep == std::string::npos)
        return std::string(".") + LAUNCHER_SEPARATOR + LAUNCHER_PROGRAM;
    return mainProgramPath.substr(0, sep + 1) + LAUNCHER_PROGRAM;
}

std::string TSheetgenExecutor::commandLine() const
{
    char buffer[LAUNCHER_COMMAND_BUFFER];
    std::snprintf(buffer, sizeof buffer, "\"%s\" %s", launcherPath(m_MainProgramPath).c_str(), m_OrderFilePath.c_str());
    return buffer;
}

std::vector<std::string> TSheetgenExecutor::launcherArguments() const
{
    return {launcherPath(m_MainProgramPath), m_OrderFilePath};
}

void TSheetgenExecutor::Execute()
{
    nameThisThread();
    debugPrint("TSheetgenExecutor::Execute: \n");
    debugPrint("%s\n", commandLine().c_str());
    // A launcher that cannot be started leaves no message: the forms dialog
    // has already gone.
    const pid_t pid = spawnProgram(launcherArguments());
    if (pid < 0)
        return;
    waitForProgram(pid);
}

void startSheetgenExecutor(const std::string &orderFilePath, const std::string &mainProgramPath)
{
    // The executor owns itself: its thread ends with CSheetgen and frees it.
    auto executor = std::make_shared<TSheetgenExecutor>(true, orderFilePath, mainProgramPath);
    std::thread([executor] { executor->Execute(); }).detach();
}

} // namespace rol
