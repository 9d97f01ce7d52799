/*
 * Reads RERIZI.INI with a recursive-descent parser built on toGenericParser's scanner, and stores
 * what it finds in the global text and name tables and the status object. ParseFile skips to each
 * '[' and picks a section parser by keyword. Each section parser loops while its keywords appear
 * and returns on any other token, which it leaves for ParseFile. Values reach the On... hooks,
 * which clear a table when its list begins and convert each text to Windows-1252 before storing
 * it. Errors are printed with their position and counted, and parsing then continues;
 * LoadConfiguration finds the file and returns that count.
 */
#include "config/toparseini.h"

#include "config/configdiag.h"
#include "config/rolstatus.h"
#include "config/roltexts.h"
#include "platform/codepage.h"
#include "platform/rolplatform.h"

#include <string>

#define ROL_MODULE "config/toparseini"

namespace {

// Values are at most 255 characters; [setinit] code at most 63.
constexpr int ValueCapacity = 255;
// Both capacities exclude the NUL, so the buffers built from them are declared one byte larger.
constexpr int SetinitCapacity = 63;

// RERIZI.INI is a Windows-1252 file. A file saved by a UTF-8 editor is
// recognised by its texts being valid UTF-8 with non-ASCII characters, and
// those texts are converted; everything else is taken byte for byte.
std::string toAnsi(const char *pszText)
{
    // Pure ASCII text is returned without a conversion attempt. When utf8ToCp1252 reports failure,
    // the original bytes are kept unchanged.
    const std::string text = pszText;
    bool bAscii = true;
    for (const char c : text)
        bAscii = bAscii && static_cast<unsigned char>(c) < 0x80;
    std::string converted;
    if (!bAscii && rol::utf8ToCp1252(text, converted))
        return converted;
    return text;
}

} // namespace

// ---- toGenericParser -------------------------------------------------------------------

void toGenericParser::Accept(int iSym)
{
    // On a mismatch the token is not consumed, so the next parse step sees it again; the error is
    // printed and counted by ErrorExpected.
    if (Sym() == iSym)
        GetSym();
    else
        ErrorExpected(iSym, Sym(), "Syntax Error");
}

// Prints the position and message and counts one error. It never advances the scanner, so callers
// that must move past a bad token call GetSym themselves.
void toGenericParser::Error(const char *pszMessage)
{
    ShowPosition();
    debugPrint("\n");
    if (pszMessage != nullptr && *pszMessage != '\0')
        debugPrint("       %s\n", pszMessage);
    ++m_ErrorCount;
}

void toGenericParser::ErrorExpected(int iExpected, int iFound, const char *pszMessage)
{
    ShowPosition();
    const std::string expected = SymbolName(iExpected);
    const std::string found = SymbolName(iFound);
    debugPrint("ERROR: Symbol ");
    rol::config::debugWrite(expected.data(), expected.size());
    debugPrint(" expected, but symbol ");
    rol::config::debugWrite(found.data(), found.size());
    debugPrint(" found!\n");
    if (pszMessage != nullptr && *pszMessage != '\0')
        debugPrint("       %s\n", pszMessage);
    ++m_ErrorCount;
}

// Expects '= string ;'. If a token other than a string follows '=', one token is skipped unless it
// is ';'. For example, "name = 5;" reports one error and then resumes at the ';'.
void toGenericParser::ReadStringValue(char *pBuffer, int iCapacity)
{
    ROL_ASSERT(pBuffer != NULL);
    // The buffer starts empty, so it stays empty when no string is scanned.
    pBuffer[0] = '\0';
    // The target is set before '=' is accepted: accepting it scans the string
    // that follows straight into the caller's buffer.
    SetStringTarget(pBuffer, iCapacity);
    Accept(symEqual);
    if (Sym() == symString || Sym() == symDString) {
        GetSym();
    } else {
        Error("Expected token: <string const>.");
        if (Sym() != symSemicolon)
            GetSym();
    }
    // When no string was scanned the target still points at the caller's
    // buffer, which must not receive a later string.
    ResetStringTarget();
    Accept(symSemicolon);
    debugPrint("FOUND: %s\n", pBuffer);
}

void toGenericParser::ReadIntValue(int32_t &iResult)
{
    Accept(symEqual);
    // iResult becomes 0 when no integer follows '=', and callers pass that 0 on.
    iResult = 0;
    if (Sym() == symInt) {
        iResult = IntValue();
        GetSym();
    } else {
        Error("Expected token: <int const>.");
        if (Sym() != symSemicolon)
            GetSym();
    }
    Accept(symSemicolon);
    debugPrint("FOUND INT: %d\n", iResult);
}

// ---- toParseIni -------------------------------------------------------------------------

toParseIni::toParseIni()
{
    // Comments start with '#' only, and quotes around strings are stripped. Each EnterKeyword
    // result is the symbol number that Sym() is later compared with.
    SetPercentComments(false);
    SetHashComments(true);
    SetStripQuotes(true);

    symPrinter = EnterKeyword("printer");
    symCompulsory = EnterKeyword("compulsory");
    symLanguage = EnterKeyword("language");
    symSingle = EnterKeyword("single");
    symDance = EnterKeyword("dance");
    symFigures = EnterKeyword("figures");
    symOriginal = EnterKeyword("original");
    symSet = EnterKeyword("set");
    symPattern = EnterKeyword("pattern");
    symOsp = EnterKeyword("osp");
    symName = EnterKeyword("name");
    symSize = EnterKeyword("size");
    symNormal = EnterKeyword("normal");
    symLarge = EnterKeyword("large");
    symSmall = EnterKeyword("small");
    symTiny = EnterKeyword("tiny");
    symSeries = EnterKeyword("series");
    symMedium = EnterKeyword("medium");
    symBold = EnterKeyword("bold");
    symShape = EnterKeyword("shape");
    symUp = EnterKeyword("up");
    symSlanted = EnterKeyword("slanted");
    symItalic = EnterKeyword("italic");
    symSmallcaps = EnterKeyword("smallcaps");
    symUnderline = EnterKeyword("underline");
    symWidth = EnterKeyword("width");
    symOn = EnterKeyword("on");
    symOff = EnterKeyword("off");
    symNlq = EnterKeyword("nlq");
    symDraft = EnterKeyword("draft");
    symLinefeed = EnterKeyword("linefeed");
    symReturn = EnterKeyword("return");
    symFormfeed = EnterKeyword("formfeed");
    symReset = EnterKeyword("reset");
    symBeep = EnterKeyword("beep");
    symCode = EnterKeyword("code");
    symAscii = EnterKeyword("ascii");
    symDin = EnterKeyword("din");
    symIbm = EnterKeyword("ibm");
    symIso = EnterKeyword("iso");
    symWindows = EnterKeyword("windows");
    symTex = EnterKeyword("tex");
    symFirst = EnterKeyword("first");
    symSecond = EnterKeyword("second");
    symEnable = EnterKeyword("enable");
    symDisable = EnterKeyword("disable");
    symFont = EnterKeyword("font");
    symSwitching = EnterKeyword("switching");
    symOutput = EnterKeyword("output");
    symPreskip = EnterKeyword("preskip");
    symHeader = EnterKeyword("header");
    symCompress = EnterKeyword("compress");
    symTrue = EnterKeyword("true");
    symFalse = EnterKeyword("false");
    symSetinit = EnterKeyword("setinit");
}

bool toParseIni::SymIsOneOf(std::initializer_list<int> syms) const
{
    for (const int s : syms) {
        if (Sym() == s)
            return true;
    }
    return false;
}

int toParseIni::ParseFile(const char *pszPath)
{
    ROL_ASSERT(pszPath != NULL);
    // A missing file is reported through fatalText with code 1. LoadConfiguration locates the file
    // before this is called.
    if (!OpenFile(pszPath))
        rol::config::fatalText(1, "No file %s\n", pszPath);
    // The first token is read before the loop, so Sym() is valid at its first test.
    GetSym();
    OnBeginParse();
    while (Sym() != symEof) {
        // Each stray token before a '[' is reported and skipped, and each one counts as one error.
        while (Sym() != symLBracket && Sym() != symEof) {
            ErrorExpected(symLBracket, Sym(), "Skipping this token!");
            GetSym();
        }
        if (Sym() == symLBracket)
            GetSym();
        if (Sym() == symPrinter) {
            GetSym();
            Accept(symRBracket);
            ParsePrinter();
            debugPrint("Section: [printer] done.\n");
        } else if (Sym() == symCompulsory) {
            GetSym();
            Accept(symRBracket);
            ParseCompulsory();
            debugPrint("Section: [compulsory] done.\n");
        } else if (Sym() == symLanguage) {
            GetSym();
            Accept(symRBracket);
            ParseLanguage();
            debugPrint("Section: [language] done.\n");
        } else if (Sym() == symOutput) {
            GetSym();
            Accept(symRBracket);
            ParseOutput();
            debugPrint("Section: [output] done.\n");
        } else if (Sym() == symSetinit) {
            GetSym();
            Accept(symRBracket);
            ParseSetinit();
            debugPrint("Section: [setinit] done.\n");
        } else {
            // Not consumed: the next pass skips to the next '['.
            Error("Expected tokens: printer, compulsory, language, setinit!");
        }
    }
    // The file is closed before OnEndParse runs.
    CloseFile();
    OnEndParse();
    // The count covers errors from Accept, Error, ErrorExpected and the entry numbering in
    // ParseEntries.
    return m_ErrorCount;
}

// Reads printer settings in any order until a token that starts none of them. The values are only
// checked and are not passed to any hook. size, series and shape take a bare keyword with no '='
// or ';', so "size large" is complete, while code needs "code = ibm;".
void toParseIni::ParsePrinter()
{
    char scratch[ValueCapacity + 1];
    for (;;) {
        if (SymIsOneOf({symName, symNlq, symDraft, symLinefeed, symReturn, symFormfeed, symReset, symBeep})) {
            GetSym();
            ReadStringValue(scratch, ValueCapacity);
        } else if (Sym() == symSize) {
            GetSym();
            if (SymIsOneOf({symNormal, symLarge, symSmall, symTiny}))
                GetSym();
            else
                Error("Expected tokens: normal, large, small, tiny\n");
        } else if (Sym() == symSeries) {
            GetSym();
            if (SymIsOneOf({symMedium, symBold}))
                GetSym();
            else
                Error("Expected tokens: medium, bold\n");
        } else if (Sym() == symShape) {
            GetSym();
            if (SymIsOneOf({symUp, symSlanted, symItalic, symSmallcaps}))
                GetSym();
            else
                Error("Expected tokens: up, slanted, italic, smallcaps\n");
        } else if (Sym() == symUnderline) {
            // underline stands alone, without a value.
            GetSym();
        } else if (Sym() == symCode) {
            GetSym();
            Accept(symEqual);
            if (SymIsOneOf({symAscii, symDin, symIbm, symIso, symWindows, symTex}))
                GetSym();
            else
                Error("Tokens expected: ascii, din, ibm, iso, windows, tex.");
            Accept(symSemicolon);
        } else if (Sym() == symEnable || Sym() == symDisable) {
            GetSym();
            Accept(symFont);
            Accept(symSwitching);
            Accept(symSemicolon);
        } else {
            // The unknown token stays for ParseFile, which treats anything but '[' as a token to
            // skip.
            return;
        }
    }
}

// Accepts "single figures = {...};", "dance compulsory = {...};" or "dance figures = {...};", and
// "dance original set pattern = {...};". Each list clears its table before its entries are read,
// so a repeated list replaces the earlier one.
void toParseIni::ParseCompulsory()
{
    while (Sym() == symSingle || Sym() == symDance) {
        if (Sym() == symSingle) {
            GetSym();
            Accept(symFigures);
            Accept(symEqual);
            Accept(symLBrace);
            OnBeginSingleFigures();
            const int count = ParseEntries(ListKind::SingleFigures);
            OnEndList();
            debugPrint("%i Single Compulsory Figures.\n", count);
            Accept(symRBrace);
            Accept(symSemicolon);
            continue;
        }
        // After 'dance', the next keyword picks the list. Any other keyword returns with 'dance'
        // already consumed.
        GetSym();
        if (Sym() == symCompulsory || Sym() == symFigures) {
            OnBeginCompulsoryDances();
            GetSym();
            Accept(symEqual);
            Accept(symLBrace);
            const int count = ParseEntries(ListKind::CompulsoryDances);
            OnEndList();
            debugPrint("%i Dance Compulsory Figures.\n", count);
        } else if (Sym() == symOriginal) {
            OnBeginOspDances();
            GetSym();
            Accept(symSet);
            Accept(symPattern);
            Accept(symEqual);
            Accept(symLBrace);
            const int count = ParseEntries(ListKind::OspDances);
            OnEndList();
            debugPrint("%i Dance Original Set Pattern .\n", count);
        } else {
            return;
        }
        Accept(symRBrace);
        Accept(symSemicolon);
    }
}

// Reads "N = text;" entries for as long as an integer leads. count follows the last correctly
// numbered entry: for 1, 2, 4, 5, count stays 2, and both 4 and 5 are errors, yet both are stored
// under their own numbers.
int toParseIni::ParseEntries(ListKind kind)
{
    char text[ValueCapacity + 1];
    int count = 0;
    while (Sym() == symInt) {
        const int iNumber = IntValue();
        // Entries are numbered 1, 2, 3 and so on; a wrong number is an error
        // but the entry is still stored under the number given.
        if (iNumber == count + 1) {
            count = iNumber;
        } else {
            ShowPosition();
            debugPrint("ERROR: Expected <int const> has to have the value %i.\n", count + 1);
            debugPrint("       And not the value %i.\n", iNumber);
            ++m_ErrorCount;
        }
        GetSym();
        ReadStringValue(text, ValueCapacity);
        switch (kind) {
        case ListKind::SingleFigures:
            OnSingleFigure(iNumber, text);
            break;
        case ListKind::CompulsoryDances:
            OnCompulsoryDance(iNumber, text);
            break;
        case ListKind::OspDances:
            OnOspDance(iNumber, text);
            break;
        }
    }
    // The value returned is only used for the count message.
    return count;
}

void toParseIni::ParseLanguage()
{
    char text[ValueCapacity + 1];
    // Each language block reads "N = text;" pairs, and a block is written "first = {...};" or
    // "second = {...};".
    bool bSeenFirst = false;
    bool bSeenSecond = false;
    while (Sym() == symFirst || Sym() == symSecond) {
        const bool bFirst = Sym() == symFirst;
        bool &bSeen = bFirst ? bSeenFirst : bSeenSecond;
        // A repeated block is an error, but it is read and replaces the first.
        if (bSeen)
            Error(bFirst ? "Strings for the first language already defined."
                         : "Strings for the second language already defined.");
        bSeen = true;
        GetSym();
        if (bFirst)
            OnBeginFirstLanguage();
        else
            OnBeginSecondLanguage();
        Accept(symEqual);
        Accept(symLBrace);
        // iHighest restarts in every block. For 1, 5, 3, the 3 is reported as not greater than 5
        // but is still stored, and m_ErrorCount stays unchanged.
        int iHighest = 0;
        while (Sym() == symInt) {
            const int iNumber = IntValue();
            // Gaps are allowed; a number that does not rise is reported and
            // still stored, without counting as an error.
            if (iNumber > iHighest) {
                iHighest = iNumber;
            } else {
                ShowPosition();
                debugPrint("ERROR: Expected <int const> has to have a value greater %i.\n", iHighest);
                debugPrint("       And not the value %i.\n", iNumber);
            }
            GetSym();
            ReadStringValue(text, ValueCapacity);
            if (bFirst)
                OnFirstLanguageString(iNumber, text);
            else
                OnSecondLanguageString(iNumber, text);
        }
        Accept(symRBrace);
        Accept(symSemicolon);
        // OnEndLanguage runs only after the closing "};" has been accepted.
        OnEndLanguage();
    }
}

// Reads preskip, header and compress in any order and brackets them with OnBeginOutput and
// OnEndOutput.
void toParseIni::ParseOutput()
{
    OnBeginOutput();
    for (;;) {
        if (Sym() == symPreskip) {
            GetSym();
            // A missing integer leaves 0, and that 0 is still passed to OnPreskip.
            int32_t iCount = 0;
            ReadIntValue(iCount);
            OnPreskip(iCount);
        } else if (Sym() == symHeader) {
            ParseFlag(&toParseIni::OnHeader, symOn, symOff, "Expected tokens: on, off.\n");
        } else if (Sym() == symCompress) {
            ParseFlag(&toParseIni::OnCompress, symTrue, symFalse, "Expected tokens: true, false.\n");
        } else {
            break;
        }
    }
    OnEndOutput();
}

// The first GetSym consumes the setting's own keyword. The hook gets true for iSymOn and false for
// iSymOff, so "header = off;" calls OnHeader(false).
void toParseIni::ParseFlag(void (toParseIni::*hook)(bool), int iSymOn, int iSymOff, const char *pszMessage)
{
    GetSym();
    Accept(symEqual);
    if (Sym() == iSymOn || Sym() == iSymOff) {
        (this->*hook)(Sym() == iSymOn);
        GetSym();
        Accept(symSemicolon);
    } else {
        // The value is not consumed: the missing ';' is reported next.
        Error(pszMessage);
        Accept(symSemicolon);
    }
}

// Reads only "code = string;", keeping at most 63 characters in a scratch buffer that no hook
// receives. Any other token returns to ParseFile.
void toParseIni::ParseSetinit()
{
    if (Sym() == symCode) {
        char scratch[SetinitCapacity + 1];
        Accept(symCode);
        ReadStringValue(scratch, SetinitCapacity);
    }
}

// ---- hooks ------------------------------------------------------------------------------

void toParseIni::OnBeginSingleFigures()
{
    // A slot the list leaves out stays empty afterwards; the built-in names are not kept.
    SingleFigureNames.Clear();
}
void toParseIni::OnBeginCompulsoryDances()
{
    CompulsoryDanceNames.Clear();
}
void toParseIni::OnBeginOspDances()
{
    OspDanceNames.Clear();
}

void toParseIni::OnSingleFigure(int iNumber, const char *pszText)
{
    // The temporary string from toAnsi lives until the end of the full expression, so c_str()
    // stays valid for the whole PutString call.
    SingleFigureNames.PutString(iNumber, toAnsi(pszText).c_str());
}

void toParseIni::OnCompulsoryDance(int iNumber, const char *pszText)
{
    CompulsoryDanceNames.PutString(iNumber, toAnsi(pszText).c_str());
}

void toParseIni::OnOspDance(int iNumber, const char *pszText)
{
    OspDanceNames.PutString(iNumber, toAnsi(pszText).c_str());
}

void toParseIni::OnBeginFirstLanguage()
{
    // Only the file's texts remain after this. GetText falls back to DefaultTexts for any slot the
    // file leaves out.
    FirstLanguageTexts.Clear();
}
void toParseIni::OnBeginSecondLanguage()
{
    SecondLanguageTexts.Clear();
}

void toParseIni::OnFirstLanguageString(int iNumber, const char *pszText)
{
    FirstLanguageTexts.PutString(iNumber, toAnsi(pszText).c_str());
}

void toParseIni::OnSecondLanguageString(int iNumber, const char *pszText)
{
    SecondLanguageTexts.PutString(iNumber, toAnsi(pszText).c_str());
}

void toParseIni::OnPreskip(int32_t iCount)
{
    RolStatus().SetPreskip(iCount);
}
void toParseIni::OnHeader(bool bOn)
{
    RolStatus().SetHeader(bOn);
}
void toParseIni::OnCompress(bool bOn)
{
    RolStatus().SetCompress(bOn);
}

// ---- loading ----------------------------------------------------------------------------

int LoadConfiguration()
{
    toParseIni parser;
    char path[4096];
    // bSearchFurther is true, so the ZIZEZE_DAVI folder and the PATH folders are searched as well.
    // When nothing is found, path holds the bare name, and the messages show that name.
    const bool bFound = LocateFile("RERIZI.INI", path, sizeof path, true);
    debugPrint("Loading configuration file %s.\n", path);
    if (!bFound) {
        debugPrint("WARNING: No file %s!\n", path);
        // A missing file is not an error: 0 is returned, and the tables loaded at start-up stay in
        // force.
        return 0;
    }
    const int errors = parser.ParseFile(path);
    if (errors != 0)
        debugPrint("Errors encountered while parsing file %s!\n", path);
    return errors;
}
