// The output settings of the program and the status file RERIZI.STS that
// records them when the program ends.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Output file kinds (toRolStatus::OutputFileKind); 11 names a file.
enum eOutputFileKind : uint8_t {
    OFK_Stdout = 0,
    OFK_Stdprn = 1,
    OFK_Stdaux = 2,
    OFK_Com1 = 3,
    OFK_Com2 = 4,
    OFK_Com3 = 5,
    OFK_Com4 = 6,
    OFK_Lpt1 = 7,
    OFK_Lpt2 = 8,
    OFK_Lpt3 = 9,
    OFK_Lpt4 = 10,
    OFK_File = 11,
    OFK_WinPrint = 12,
    OFK_Clipboard = 13,
};

enum eOutputMode : uint8_t { OM_Overwrite = 0, OM_Append = 1, OM_Generic = 2 };

enum eOutputCode : uint8_t {
    OC_Ascii = 0,
    OC_Ibm = 1,
    OC_Iso = 2,
    OC_Din = 3,
    OC_Windows = 4,
    OC_Tex = 5,
    OC_Rtf = 6,
    OC_Html = 7,
};

class toRolStatus
{
public:
    static constexpr std::size_t NameSize = 256;

    toRolStatus();
    // Writes the status file (see WriteStatusFile).
    ~toRolStatus();
    toRolStatus(const toRolStatus &) = delete;
    toRolStatus &operator=(const toRolStatus &) = delete;

    // The three settings that RERIZI.INI may change, back to their defaults:
    // preskip 0, header on, compress off.
    void SetDefaults();
    void SetPreskip(int32_t iPreskip) { m_iPreskip = iPreskip; }
    void SetHeader(bool bHeader) { m_bHeader = bHeader; }
    void SetCompress(bool bCompress) { m_bCompress = bCompress; }
    int32_t Preskip() const { return m_iPreskip; }
    bool Header() const { return m_bHeader; }
    bool Compress() const { return m_bCompress; }

    // The file written at the end; empty means no file. At most 255
    // characters are kept.
    void SetStatusFileName(const char *pszName);
    const char *StatusFileName() const { return m_szStatusFileName; }

    void SetOutputMode(uint8_t mode) { m_OutputMode = mode; }
    void SetOutputFileKind(uint8_t kind) { m_OutputFileKind = kind; }
    // Used when the kind is OFK_File; at most 255 characters are kept.
    void SetOutputFileName(const char *pszName);
    void SetOutputCode(uint8_t code) { m_OutputCode = code; }
    void SetFontSwitching(bool bOn) { m_bFontSwitching = bOn; }
    void SetLastOutputNumber(int32_t iNumber) { m_iLastOutputNumber = iNumber; }
    void SetLastInformationNumber(int32_t iNumber) { m_iLastInformationNumber = iNumber; }
    uint8_t OutputMode() const { return m_OutputMode; }
    uint8_t OutputFileKind() const { return m_OutputFileKind; }
    const char *OutputFileName() const { return m_szOutputFileName; }
    uint8_t OutputCode() const { return m_OutputCode; }
    bool FontSwitching() const { return m_bFontSwitching; }
    int32_t LastOutputNumber() const { return m_iLastOutputNumber; }
    int32_t LastInformationNumber() const { return m_iLastInformationNumber; }

    // Writes the status file stamped with the current local time (or with the
    // given time). Nothing happens when the name is empty or the file cannot
    // be created. Preskip, header and compress are not written.
    void WriteStatusFile() const;
    void WriteStatusFile(const std::tm &when) const;

    // The text that WriteStatusFile writes.
    std::string StatusText(const std::tm &when) const;

private:
    uint8_t m_OutputMode = OM_Overwrite;
    int32_t m_iLastOutputNumber = 0;
    uint8_t m_OutputFileKind = OFK_Stdprn;
    char m_szOutputFileName[NameSize] = {};
    char m_szStatusFileName[NameSize] = {};
    int32_t m_iLastInformationNumber = 0;
    uint8_t m_OutputCode = OC_Ibm;
    bool m_bFontSwitching = true;
    int32_t m_iPreskip = 0;
    bool m_bHeader = true;
    bool m_bCompress = false;
};

// The one status record of the run, created on first use and written to
// RERIZI.STS in the current directory when the program ends. A run that must
// not leave the file behind (a test) empties its name first.
toRolStatus &RolStatus();
