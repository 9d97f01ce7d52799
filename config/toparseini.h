// The parser of RERIZI.INI, the optional configuration file that can replace
// the figure and dance names, the texts of the two report languages and three
// output settings.
//
// toGenericParser adds error reporting and "= value ;" pairs to the scanner;
// toParseIni knows the sections of RERIZI.INI and hands what it reads to
// virtual hooks whose own implementation fills the global tables (roltexts.h)
// and the status record (rolstatus.h). Errors are reported with their
// position on the debug console and counted; parsing always goes on to the
// end of the file. The fatal conditions of the scanner and of the tables (an
// entry number outside its table, for example) end the program.
#pragma once

#include "config/toscanner.h"

#include <cstdint>
#include <initializer_list>

class toGenericParser : public toScanner
{
public:
    int ErrorCount() const { return m_ErrorCount; }

    // Reads the next symbol when the current one is of the kind; otherwise
    // reports a syntax error and stays.
    void Accept(int iSym);
    // Shows the position and the message and counts an error.
    void Error(const char *pszMessage);
    void ErrorExpected(int iExpected, int iFound, const char *pszMessage);

    // "= string ;": the string goes straight into pBuffer (iCapacity
    // characters and the NUL); pBuffer is empty when there is no string.
    void ReadStringValue(char *pBuffer, int iCapacity);
    // "= integer ;": iResult is 0 when there is no integer.
    void ReadIntValue(int32_t &iResult);

protected:
    int m_ErrorCount = 0;
};

class toParseIni : public toGenericParser
{
public:
    // Enters the keywords of RERIZI.INI and sets its options: '%' is a
    // symbol, '#' starts a comment to the line end, quotes are not stored.
    toParseIni();

    // Parses one file and returns the number of errors counted. A file that
    // cannot be opened ends the program. A parser object reads one file.
    int ParseFile(const char *pszPath);

protected:
    // What the parser read. The implementations here store into the global
    // tables and the status record; a list or language block clears its
    // table when it begins, so it replaces the table's whole contents.
    virtual void OnBeginParse() {}
    virtual void OnEndParse() {}
    virtual void OnBeginSingleFigures();
    virtual void OnBeginCompulsoryDances();
    virtual void OnBeginOspDances();
    virtual void OnEndList() {}
    virtual void OnSingleFigure(int iNumber, const char *pszText);
    virtual void OnCompulsoryDance(int iNumber, const char *pszText);
    virtual void OnOspDance(int iNumber, const char *pszText);
    virtual void OnBeginFirstLanguage();
    virtual void OnBeginSecondLanguage();
    virtual void OnFirstLanguageString(int iNumber, const char *pszText);
    virtual void OnSecondLanguageString(int iNumber, const char *pszText);
    virtual void OnEndLanguage() {}
    virtual void OnBeginOutput() {}
    virtual void OnEndOutput() {}
    virtual void OnPreskip(int32_t iCount);
    virtual void OnHeader(bool bOn);
    virtual void OnCompress(bool bOn);

    // Keyword symbol codes, 201 (printer) to 255 (setinit).
    int symPrinter, symCompulsory, symLanguage, symSingle, symDance, symFigures, symOriginal, symSet, symPattern,
        symOsp, symName, symSize, symNormal, symLarge, symSmall, symTiny, symSeries, symMedium, symBold, symShape,
        symUp, symSlanted, symItalic, symSmallcaps, symUnderline, symWidth, symOn, symOff, symNlq, symDraft,
        symLinefeed, symReturn, symFormfeed, symReset, symBeep, symCode, symAscii, symDin, symIbm, symIso, symWindows,
        symTex, symFirst, symSecond, symEnable, symDisable, symFont, symSwitching, symOutput, symPreskip, symHeader,
        symCompress, symTrue, symFalse, symSetinit;

private:
    enum class ListKind { SingleFigures, CompulsoryDances, OspDances };

    bool SymIsOneOf(std::initializer_list<int> syms) const;
    void ParsePrinter();
    void ParseCompulsory();
    int ParseEntries(ListKind kind);
    void ParseLanguage();
    void ParseOutput();
    void ParseFlag(void (toParseIni::*hook)(bool), int iSymOn, int iSymOff, const char *pszMessage);
    void ParseSetinit();
};

// Finds RERIZI.INI (current directory, ZIZEZE_DAVI, the program's folder,
// PATH) and parses it into the global tables and the status record. Returns
// the number of errors counted, 0 when there is no file (the built-in
// defaults then stay).
int LoadConfiguration();
