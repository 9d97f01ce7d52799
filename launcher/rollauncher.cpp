/*
 * Searches for what the PDF generator needs (a PDF viewer, a Java runtime and the jsheetgen.jar
 * archive) only through an ILauncherLookups, and builds the generator's command from the results.
 * findViewer, findJava and findArchive each return a struct with a found flag and the paths they
 * tried. buildCommandLine runs all three for the windowed launcher and reports every line.
 * sheetgenMain parses the console options, stops when Java or the archive is missing, then spawns
 * the argument list and waits. A missing viewer only leaves the viewer path empty.
 */
#include "launcher/rollauncher.h"

#include "launcher/rolprocess.h"
#include "platform/rolplatform.h"
#include "platform/rolsystem.h"

#include <cstdarg>
#include <cstdio>
#include <getopt.h>

namespace rol {

namespace {

std::string format(const char *pszFormat, ...) ROL_PRINTF_FORMAT(1, 2);
std::string format(const char *pszFormat, ...)
{
    char buffer[LAUNCHER_COMMAND_BUFFER];
    va_list args;
    va_start(args, pszFormat);
    // vsnprintf cuts output longer than 1023 characters to fit the buffer. A formatting error,
    // signalled by a negative count, gives an empty string.
    const int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer);
}

} // namespace

ViewerSearch findViewer(ILauncherLookups &lookups, const LauncherLineSink &sink)
{
    ViewerSearch result;
    std::string progId;
    std::string command;
    // When this lookup fails, command stays empty, so the association step below is skipped.
    if (lookups.registry_get_dotpdf(progId) == 0) {
        sink(LineKind::Trace, format(".pdf = %s", progId.c_str()));
        sink(LineKind::Trace, progId);
        if (lookups.registry_get_AcroHelper(progId, command) == 0) {
            sink(LineKind::Trace, command);
        } else {
            // Cleared so that a failed lookup contributes no program path.
            command.clear();
            sink(LineKind::Always, format("KEY %s NOT FOUND", progId.c_str()));
        }
    } else {
        sink(LineKind::Always, "Key .pdf NOT FOUND");
    }

    // Takes the quoted first token, or else everything up to the first blank: "\"C:\\A B\\x.exe\"
    // /s" gives C:\A B\x.exe.
    const std::string associated = programPathFromCommand(command);
    sink(LineKind::Trace, format("szAcroHelper2 \"%s\"", associated.c_str()));
    sink(LineKind::Trace, format("Searching for file %s ...", associated.c_str()));
    // The empty check skips the file test when no association was found, and the search falls
    // through to the Reader and then Acrobat.
    if (!associated.empty() && lookups.findFile(associated)) {
        sink(LineKind::Trace, format("MimeType for .pdf is valid %s ...", associated.c_str()));
        result.bFound = true;
        result.path = associated;
        return result;
    }

    std::string reader;
    if (lookups.registry_get_AcrobatReaderExe(reader) == 0 && !reader.empty() && lookups.findFile(reader)) {
        sink(LineKind::Trace, format("AcroRd32.exe is defined %s ...", reader.c_str()));
        result.bFound = true;
        result.path = reader;
        return result;
    }
    std::string acrobat;
    if (lookups.registry_get_AcrobatExe(acrobat) == 0 && !acrobat.empty() && lookups.findFile(acrobat)) {
        sink(LineKind::Trace, format("Acrobat.exe is defined %s ...", acrobat.c_str()));
        result.bFound = true;
        result.path = acrobat;
    }
    // Reached with bFound false and an empty path when no candidate exists.
    return result;
}

JavaSearch findJava(ILauncherLookups &lookups, JavaKey key)
{
    JavaSearch result;
    // On failure the home is emptied, so no partial value leaks into the program path.
    if (lookups.registry_get_JavaPath(key, result.home) != 0)
        result.home.clear();
    // Built even without a home. On Linux an empty home gives "/bin/java", but the next line still
    // reports not found.
    result.program = result.home + LAUNCHER_SEPARATOR + ROL_JAVA_PROGRAM;
    result.bFound = !result.home.empty() && lookups.findFile(result.program);
    return result;
}

ArchiveSearch findArchive(ILauncherLookups &lookups, const std::string &launcherPath)
{
    ArchiveSearch result;
    const std::size_t sep = launcherPath.rfind(LAUNCHER_SEPARATOR);
    if (sep != std::string::npos) {
        // For "/opt/rs/bin/sheetgen" the folder is "/opt/rs/bin" and the archive is looked for as
        // "/opt/rs/bin/jsheetgen.jar".
        result.folder = launcherPath.substr(0, sep);
        result.path = result.folder + LAUNCHER_SEPARATOR + "jsheetgen.jar";
    } else {
        // With no separator the archive is looked for in the current folder, and the share
        // fallback below is not tried.
        result.folder = launcherPath;
        const std::string current = lookups.currentFolder();
        result.path = current.empty() ? std::string("jsheetgen.jar") : current + LAUNCHER_SEPARATOR + "jsheetgen.jar";
    }
    result.bFound = lookups.findFile(result.path);
    if (!result.bFound && sep != std::string::npos) {
        // Installed, the programs lie in bin/ and the archive with its
        // libraries in share/rinkscore/ beside it.
        const std::size_t up = result.folder.rfind(LAUNCHER_SEPARATOR);
        // The parent of the folder: "/opt/rs/bin" gives "/opt/rs/share/rinkscore/jsheetgen.jar". A
        // folder with no separator, such as "bin", gives "../share/rinkscore/jsheetgen.jar".
        const std::string prefix = up == std::string::npos ? std::string("..") : result.folder.substr(0, up);
        const std::string shared = prefix + LAUNCHER_SEPARATOR + "share" + LAUNCHER_SEPARATOR + "rinkscore" +
                                   LAUNCHER_SEPARATOR + "jsheetgen.jar";
        if (lookups.findFile(shared)) {
            result.path = shared;
            result.bFound = true;
        }
    }
    return result;
}

GeneratorCommand makeGeneratorCommand(const std::string &javaProgram, const std::string &viewer,
                                      const std::string &archive, const std::string &orderFile)
{
    GeneratorCommand cmd;
    const std::string arguments =
        format("-Dpdf.viewer=\"%s\" -jar \"%s\" \"%s\"", viewer.c_str(), archive.c_str(), orderFile.c_str());
    // The shown line passes through format and can be cut at 1023 characters. The argument list is
    // not cut, and it carries the viewer option as a single argument without quotes.
    cmd.line = format("\"%s\" %s", javaProgram.c_str(), arguments.c_str());
    cmd.args = {javaProgram, "-Dpdf.viewer=" + viewer, "-jar", archive, orderFile};
    return cmd;
}

bool buildCommandLine(ILauncherLookups &lookups, const std::string &launcherPath, const std::string &orderFile,
                      const std::function<void(const std::string &)> &writeLine, CommandLineFlags &flags,
                      GeneratorCommand &out)
{
    // Reset first, so a false return leaves out empty and only the flags of this run.
    flags = CommandLineFlags();
    out = GeneratorCommand();

    // The kind is dropped because the windowed launcher shows every line.
    const ViewerSearch viewer = findViewer(lookups, [&](LineKind, const std::string &line) { writeLine(line); });
    flags.bViewerFound = viewer.bFound;

    // The windowed launcher asks with the CurrentVersion key, while sheetgenMain uses Fixed14.
    const JavaSearch java = findJava(lookups, JavaKey::CurrentVersion);
    flags.bJavaFound = java.bFound;
    if (java.bFound) {
        writeLine(format("java.exe is defined %s ...", java.program.c_str()));
    } else {
        writeLine("JAVA.EXE 1.4.x/1.5.x/1.6.x not found!");
        writeLine(java.program);
    }

    const ArchiveSearch archive = findArchive(lookups, launcherPath);
    flags.bArchiveFound = archive.bFound;
    writeLine(archive.folder);
    writeLine(format("Java Archive %s", archive.path.c_str()));
    writeLine(format(archive.bFound ? "Java library %s found!" : "Java library %s not found!", archive.path.c_str()));

    // All three searches have run by now, so every line is reported even when one of them failed.
    if (!(flags.bJavaFound && flags.bViewerFound && flags.bArchiveFound))
        return false;
    out = makeGeneratorCommand(java.program, viewer.path, archive.path, orderFile);
    return true;
}

std::string orderPathFromArguments(int argc, const char *const *argv)
{
    // A path with blanks may arrive split into several arguments when the
    // caller did not quote it; the blanks between them belong to the path.
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            path += ' ';
        // Arguments are joined with one blank each: "C:\My" and "Orders\a.txt" give "C:\My
        // Orders\a.txt". A run of several blanks in the original path comes back as one.
        path += argv[i];
    }
    if (path.size() > LAUNCHER_MAX_ORDER_PATH)
        path.resize(LAUNCHER_MAX_ORDER_PATH);
    return path;
}

int sheetgenMain(int argc, char **argv, ILauncherLookups &lookups)
{
    // POSIX rules: the options end at the first argument that is none ("+"), as
    // they do on every system; glibc starts a fresh scan when optind is 0.
    optind = 0;
    int opt;
    // Only -d is known. getopt reports any other option and returns '?', which this loop ignores.
    while ((opt = getopt(argc, argv, "+d")) != -1) {
        if (opt == 'd') {
            setDebugMode(true);
            std::printf("Debuggin enabled...\n");
            std::fflush(stdout);
        }
    }
    debugPrint("argc %d\n", argc);
    debugPrint("optind %d\n", optind);
    if (optind < argc)
        debugPrint("%s\n", argv[optind]);

    // Exactly one argument must remain after the options: the order file.
    if (argc - optind != 1) {
        std::printf("Usage: sheetgen.exe [-d] <Filename>\n");
        std::printf("       -d : enables debug information.\n");
        std::fflush(stdout);
        return 1;
    }
    const std::string orderFile = argv[optind];

    const ViewerSearch viewer = findViewer(lookups, [](LineKind kind, const std::string &line) {
        if (kind == LineKind::Always) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        } else {
            debugPrint("%s\n", line.c_str());
        }
    });

    const JavaSearch java = findJava(lookups, JavaKey::Fixed14);
    if (!java.bFound) {
        std::fprintf(stderr, "JAVA.EXE 1.4.x not found!\n%s\n", java.program.c_str());
        return 1;
    }
    debugPrint("java.exe is defined %s ...\n", java.program.c_str());

    // Started through PATH, argv[0] is the bare name: the program's own
    // folder tells where it lies, not the current folder.
    std::string self = argc > 0 ? argv[0] : "";
    if (self.find(LAUNCHER_SEPARATOR) == std::string::npos) {
        // A bare "sheetgen" run from PATH with programFolder "/usr/bin" becomes
        // "/usr/bin/sheetgen". An empty argv[0] is replaced by "sheetgen" so that findArchive
        // still sees a separator.
        if (const std::string folder = programFolder(); !folder.empty())
            self = folder + LAUNCHER_SEPARATOR + (self.empty() ? std::string("sheetgen") : self);
    }
    const ArchiveSearch archive = findArchive(lookups, self);
    if (!archive.bFound) {
        std::fprintf(stderr, "Java library %s not found!\n", archive.path.c_str());
        return 1;
    }

    const GeneratorCommand cmd = makeGeneratorCommand(java.program, viewer.path, archive.path, orderFile);
    debugPrint("%s\n", cmd.line.c_str());
    // Flushed so that lines already printed appear before anything the generator writes.
    std::fflush(stdout);
    // Started from the argument list, not from cmd.line, so paths need no quoting.
    const pid_t pid = spawnProgram(cmd.args);
    if (pid < 0) {
        std::fprintf(stderr, "CreateProcess failed.");
        return 1;
    }
    waitForProgram(pid);
    // Returns 0 once the wait returns; the generator's own result is not looked at.
    return 0;
}

} // namespace rol
