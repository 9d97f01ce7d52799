/*
 * Carries out the start-up steps that need no window, most of which StartRinkscore calls in order.
 * Several share the championship singleton's home folder. SetUpHomeFolder sets it,
 * CreateChampionshipFolder and InstallDemoChampionship read it, and
 * UseRememberedChampionshipFolder replaces it with the folder kept in QSettings. Failures are
 * shown through messageBox, and start-up continues.
 */
#include "CRinkscore/shell/rolstartup.h"

#include "config/rolabbrv.h"
#include "config/roltexts.h"
#include "config/toparseini.h"
#include "model/competition/rolchampionship.h"
#include "platform/rolplatform.h"
#include "platform/rolsystem.h"

#include <QProcess>
#include <QSettings>
#include <QStringList>

#include <cstdlib>
#include <filesystem>

namespace rol {

bool ParseDebugOptions(const std::vector<std::string> &args)
{
    bool bDebug = false;
    for (const std::string &arg : args) {
        // Scanning stops at "--", at a lone "-" or empty string, and at the first non-option, so
        // {"file", "-d"} returns false. Every letter is checked, so "-xd" returns true.
        if (arg == "--")
            break;
        if (arg.size() < 2 || arg[0] != '-')
            break;
        for (std::size_t k = 1; k < arg.size(); ++k) {
            if (arg[k] == 'd' || arg[k] == 'D')
                bDebug = true;
        }
    }
    return bDebug;
}

std::string MakeVersionText(const std::string &version, const std::string &buildId)
{
    // An empty build id gives e.g. "3.0.unknown" for version "3.0".
    return version + "." + (buildId.empty() ? std::string("unknown") : buildId);
}

std::string SetUpHomeFolder()
{
    _Championship &championship = _Championship::instance();
    char szHome[CHAMP_PATH_BUFFER];
    // On failure the championship home is not changed and an empty string is returned.
    if (!GetDefaultHomeFolder(szHome, sizeof szHome)) {
        messageBox("Can't get Rinkscore Data Directory", "Error", MsgButtons::Ok, MsgIcon::Error);
        return std::string();
    }
    debugPrint("Rerizi home: %s\n", szHome);
    championship.setChampHome(szHome);
    return szHome;
}

bool CreateChampionshipFolder()
{
    char szHome[CHAMP_PATH_BUFFER];
    _Championship::instance().getChampHome(szHome, sizeof szHome);
    debugPrint("CRinkscore::WinMain: Home %s\n", szHome);
    // An empty home means there is nothing to create, and no message is shown.
    if (szHome[0] == '\0')
        return false;
    if (CreateFolderPath(szHome))
        return true;
    messageBox(std::string("The championship folder\r") + szHome +
                   "\rcannot be created. Choose another one with \"Open Championship Folder...\".",
               "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

int InstallDemoChampionship(const std::string &sourceFolder)
{
    namespace fs = std::filesystem;
    char szHome[CHAMP_PATH_BUFFER];
    _Championship::instance().getChampHome(szHome, sizeof szHome);
    std::error_code ec;
    if (sourceFolder.empty() || szHome[0] == '\0' || !fs::is_directory(sourceFolder, ec))
        return 0;
    const fs::path target = fs::path(szHome) / "Demo";
    // An error while testing for Demo counts as an existing folder, so nothing is written when the
    // state is unknown.
    if (fs::exists(target, ec) || ec)
        return 0;
    if (!fs::create_directory(target, ec))
        return 0;
    int cntCopied = 0;
    // Only regular files directly in the source are copied. Each copy has its own error code, so
    // one failing file does not stop the rest. A Demo folder left empty still blocks later
    // installs.
    for (const fs::directory_entry &entry : fs::directory_iterator(sourceFolder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        std::error_code copyError;
        if (fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::skip_existing, copyError))
            ++cntCopied;
    }
    debugPrint("Demo championship: %d files copied to %s\n", cntCopied, target.string().c_str());
    return cntCopied;
}

namespace {

const char *const kFolderKey = "Championship/Folder";

// QSettings cannot be copied, so returning it by value relies on C++17 guaranteed copy elision,
// both here and at the caller that initialises from it.
QSettings programSettings()
{
    return QSettings(QStringLiteral("Tallwood"), QStringLiteral("Rinkscore"));
}

} // namespace

std::string RememberedChampionshipFolder()
{
    // Uses the local 8-bit encoding, as RememberChampionshipFolder does, so a path round-trips.
    return programSettings().value(QLatin1String(kFolderKey)).toString().toLocal8Bit().toStdString();
}

void RememberChampionshipFolder(const std::string &folder)
{
    QSettings settings = programSettings();
    if (folder.empty())
        settings.remove(QLatin1String(kFolderKey));
    else
        settings.setValue(QLatin1String(kFolderKey), QString::fromLocal8Bit(folder.c_str()));
    settings.sync();
}

bool UseRememberedChampionshipFolder()
{
    const std::string folder = RememberedChampionshipFolder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return false;
    if (!_Championship::instance().setChampHome(folder.c_str()))
        return false;
    debugPrint("Championship folder last used: %s\n", folder.c_str());
    return true;
}

std::string DemoChampionshipSource()
{
    if (const char *pszDemo = std::getenv("ROL_DEMO_CHAMPIONSHIP"); pszDemo != nullptr && *pszDemo != '\0')
        return pszDemo;
    const std::string data = programDataFolder();
    return data.empty() ? std::string() : (std::filesystem::path(data) / "demo-championship").string();
}

std::vector<std::string> FileArguments(const std::vector<std::string> &args)
{
    std::vector<std::string> files;
    bool bOptions = true;
    for (const std::string &arg : args) {
        if (bOptions && arg == "--") {
            bOptions = false;
            continue;
        }
        // Before "--", any argument of two or more characters starting with '-' is skipped
        // wherever it stands, and a lone "-" is kept. E.g. {"a.rol", "-d", "--", "-b.rol"} gives
        // {"a.rol", "-b.rol"}.
        if (bOptions && arg.size() >= 2 && arg[0] == '-')
            continue;
        if (!arg.empty())
            files.push_back(arg);
    }
    return files;
}

int RunVersionUpdate(const std::string &programFolder)
{
    const std::string path = (std::filesystem::path(programFolder) / "Run_Version_Update").string();
    debugPrint("Execute if available: %s\n", path.c_str());
    // rc stays 1 when the updater is absent or fails to start. Once it has started, rc is 0
    // whatever its exit code.
    int rc = 1;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setProgram(QString::fromStdString(path));
        process.start();
        if (process.waitForStarted(-1)) {
            // The updater may take as long as it needs; start-up waits.
            process.waitForFinished(-1);
            rc = 0;
        }
    }
    debugPrint("Execute [rc=%d]\n", rc);
    return rc;
}

int LoadConfigurationFile()
{
    return LoadConfiguration();
}

namespace {

struct AbbreviationsFailed {
    int exitCode;
};

} // namespace

bool LoadAbbreviationsFile()
{
    // The reader ends the program on a damaged file; here its message is
    // collected and shown instead, and start-up goes on without long names.
    std::string message;
    const TextSink oldSink =
        setErrorSink([&message](const char *pText, std::size_t len) { message.append(pText, len); });
    // The reader calls the fatal exit handler on a damaged file. Throwing from it unwinds out of
    // LoadAbbreviations instead of ending the program.
    const FatalExitHandler oldExit = setFatalExitHandler([](int code) { throw AbbreviationsFailed{code}; });
    bool bLoaded = false;
    bool bFailed = false;
    try {
        bLoaded = LoadAbbreviations();
    } catch (const AbbreviationsFailed &) {
        bFailed = true;
    }
    // The handlers are restored in reverse order of installation before anything is shown.
    setFatalExitHandler(oldExit);
    setErrorSink(oldSink);
    if (!bFailed)
        return bLoaded;
    // Drops whatever was read before the failure, so the registry is empty.
    Abbreviations.Clear();
    char szPath[4096];
    LocateFile("ROLABBRV.XML", szPath, sizeof szPath, true);
    // Trailing newlines from the reader are cut so the box ends with the reason.
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    messageBox("The abbreviations file\r" + std::string(szPath) + "\rcannot be read:\r" + message +
                   "\rRinkscore goes on without the long club names.",
               "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

} // namespace rol
