/*
 * Keeps the output settings of the run in one toRolStatus and writes them out as RERIZI.STS when
 * that object is destroyed. StatusText turns the numeric settings into words through small name
 * tables. WriteStatusFile stamps the text with the local time and hands it to
 * rol::replaceFileLocked. A failed write is only traced with debugPrint.
 */
#include "config/rolstatus.h"

#include "platform/rolfileio.h"
#include "platform/rolplatform.h"

#include <cstdio>
#include <cstring>
#include <memory>

#define ROL_MODULE "config/rolstatus"

namespace {

// Codes outside the table print as "unknown" instead of indexing past its end; the order of the
// names follows eOutputMode.
const char *outputModeName(uint8_t mode)
{
    static const char *const kNames[] = {"overwrite", "append", "generic"};
    return mode < 3 ? kNames[mode] : "unknown";
}

// Same range guard; index 11 is "file", matching OFK_File.
const char *outputFileKindName(uint8_t kind)
{
    static const char *const kNames[] = {"stdout", "stdprn", "stdaux", "com1", "com2", "com3",     "com4",
                                         "lpt1",   "lpt2",   "lpt3",   "lpt4", "file", "winprint", "clipboard"};
    return kind < 14 ? kNames[kind] : "unknown";
}

// Names in eOutputCode order, with the same guard.
const char *outputCodeName(uint8_t code)
{
    static const char *const kNames[] = {"ascii", "ibm", "iso", "din", "windows", "tex", "rtf", "html"};
    return code < 8 ? kNames[code] : "unknown";
}

// Copies at most NameSize - 1 characters and always terminates, so a longer name is cut to 255. A
// null name gives an empty field.
void copyName(char (&field)[toRolStatus::NameSize], const char *pszName)
{
    const std::size_t n = pszName ? strnlen(pszName, toRolStatus::NameSize - 1) : 0;
    std::memcpy(field, pszName ? pszName : "", n);
    field[n] = '\0';
}

} // namespace

toRolStatus::toRolStatus()
{
    SetStatusFileName("RERIZI.STS");
}

toRolStatus::~toRolStatus()
{
    // For the function-local instance in RolStatus, this runs after main returns, which is when
    // the file gets written.
    WriteStatusFile();
}

void toRolStatus::SetDefaults()
{
    m_iPreskip = 0;
    m_bHeader = true;
    m_bCompress = false;
}

void toRolStatus::SetStatusFileName(const char *pszName)
{
    copyName(m_szStatusFileName, pszName);
}

void toRolStatus::SetOutputFileName(const char *pszName)
{
    copyName(m_szOutputFileName, pszName);
}

std::string toRolStatus::StatusText(const std::tm &when) const
{
    std::string text;
    // Each formatted line is cut by snprintf to 511 characters; the output file line is the only
    // one that can carry a long name.
    char line[2 * NameSize];
    auto add = [&](const char *pszFormat, auto... args) {
        std::snprintf(line, sizeof line, pszFormat, args...);
        text += line;
    };
    add("# %s\n", "RERIZI - Status - File");
    // %02i is only a minimum width, so the year prints with all four digits.
    add("# Created by RERIZI.EXE at %02i/%02i/%02i %02i:%02i:%02i\n\n", when.tm_year + 1900, when.tm_mon + 1,
        when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    add("output mode = %s;\n\n", outputModeName(m_OutputMode));
    add("last output number = %i;\n\n", m_iLastOutputNumber);
    if (m_OutputFileKind == OFK_File)
        add("output file        = \"%s\";\n\n", m_szOutputFileName);
    else
        add("output file        = %s;\n\n", outputFileKindName(m_OutputFileKind));
    add("last information number = %i;\n\n", m_iLastInformationNumber);
    add("output code = %s;\n\n", outputCodeName(m_OutputCode));
    add("%s", m_bFontSwitching ? "enable font switching;\n\n" : "disable font switching;\n\n");
    return text;
}

void toRolStatus::WriteStatusFile() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    WriteStatusFile(local);
}

void toRolStatus::WriteStatusFile(const std::tm &when) const
{
    if (m_szStatusFileName[0] == '\0')
        return;
    std::string error;
    if (!rol::replaceFileLocked(m_szStatusFileName, StatusText(when), error))
        debugPrint("%s\n", error.c_str());
}

toRolStatus &RolStatus()
{
    // Built on the first call and destroyed at program exit, when its destructor writes the status
    // file.
    static toRolStatus status;
    return status;
}
