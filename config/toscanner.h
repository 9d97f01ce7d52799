// The scanner of the configuration language: symbols, identifiers and
// keywords, strings, numbers and comments, read from a file through a small
// line window, with the error position display used by the parser.
//
// Texts are bytes as they stand in the file (Windows-1252 for RERIZI.INI).
// Conditions the scanner cannot go on from (a line longer than its window,
// a string not closed on its line, too many identifiers) end the program
// with exit code 1 after their message; everything else is reported on the
// debug console and skipped.
#pragma once

#include "config/tostrstore.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Names (identifiers and keywords) by entry index 1 to 599, in 521 hash
// chains over a string pool. Names are compared byte by byte, case-sensitive.
class toIdentTable : public toStrPool
{
public:
    static constexpr int MaxEntries = 599;
    static constexpr int HashSize = 521;

    toIdentTable();

    // The entry index of the text (at most 255 bytes), inserting it if new.
    int MakeIdent(const char *pszText);
    // The name of an entry ("" for an index that holds none).
    std::string Name(int iIndex) const;
    int Count() const { return m_cntIdents; }

private:
    static int Hash(const char *pText, std::size_t len);

    struct Entry {
        int32_t iHandle = 0;
        uint8_t len = 0;
        int16_t iNext = 0;
    };
    Entry m_Entries[MaxEntries + 1]; // [0] unused
    int16_t m_Heads[HashSize] = {};  // entry index, 0 = empty chain
    int m_cntIdents = 0;
};

// Symbol kinds of GetSym. Keywords have codes from 201 on.
enum eSymbol : int {
    symNull = 0,
    symReal = 3,
    symInt = 4,
    symString = 5,  // in single quotes
    symDString = 6, // in double quotes
    symLParen = 7,
    symRParen = 8,
    symLBrace = 9,
    symRBrace = 10,
    symLBracket = 11,
    symRBracket = 12,
    symComma = 13,
    symSemicolon = 14,
    symPeriod = 15,
    symPercent = 16,
    symEqual = 17,
    symBackslash = 18,
    symSlash = 19,
    symPlus = 20,
    symMinus = 21,
    symBecomes = 23,
    symColon = 25,
    symHash = 26,
    symIdent = 99,
    symFirstKeyword = 201,
    symEof = 1000,
};

class toScanner
{
public:
    // Size of the scanner's own string buffer (511 characters and the NUL).
    static constexpr std::size_t StringBufferSize = 512;
    // The read window: a block of 512 bytes is read behind the unread rest of
    // the previous one, so a line longer than about 512 bytes cannot be held.
    static constexpr int WindowSize = 1026;
    static constexpr int BlockSize = 512;

    toScanner();
    virtual ~toScanner();
    toScanner(const toScanner &) = delete;
    toScanner &operator=(const toScanner &) = delete;

    // Opens the file to scan (binary reads; line ends are handled here).
    bool OpenFile(const char *pszPath);
    void CloseFile();

    // Enters a keyword and returns its symbol code (entry index + 200).
    int EnterKeyword(const char *pszText);
    // Reads the next symbol; Sym() tells its kind.
    void GetSym();

    int Sym() const { return m_Sym; }
    int32_t IntValue() const { return m_iValue; }
    float FloatValue() const { return m_fValue; }
    double RealValue() const { return m_dValue; }
    const std::string &NumberText() const { return m_NumberText; }
    // The text of the last string symbol, whatever its target.
    const std::string &LastString() const { return m_LastString; }
    // The scanner's own string buffer (the target unless one is set).
    const char *StringBuffer() const { return m_szString; }
    // Code of the last identifier symbol (entry index + 200).
    int IdentCode() const { return m_iIdentCode; }
    int HighestKeyword() const { return m_iHighestKeyword; }
    int LineNumber() const { return m_iLine; }

    // The next string symbol is copied into pBuffer, cut to iCapacity
    // characters and NUL-terminated (pBuffer holds iCapacity + 1 bytes);
    // afterwards the target is the scanner's own buffer again.
    void SetStringTarget(char *pBuffer, int iCapacity);
    void ResetStringTarget();

    // The display text of a symbol kind for messages.
    std::string SymbolName(int iSym) const;
    // Shows the current line, a caret under the current symbol and its line
    // and column on the debug console.
    void ShowPosition() const;

    // Options, with their defaults.
    void SetDigitsInIdents(bool bOn) { m_bDigitsInIdents = bOn; }         // off
    void SetStripQuotes(bool bOn) { m_bStripQuotes = bOn; }               // off
    void SetNoCommaDecimal(bool bOn) { m_bNoCommaDecimal = bOn; }         // off: a comma is a decimal point
    void SetUnderscoreInIdents(bool bOn) { m_bUnderscoreInIdents = bOn; } // off
    void SetCComments(bool bOn) { m_bCComments = bOn; }                   // off: // and /* */
    void SetPercentComments(bool bOn) { m_bPercentComments = bOn; }       // on: % to the line end
    void SetPascalComments(bool bOn) { m_bPascalComments = bOn; }         // off: (* *)
    void SetHashComments(bool bOn) { m_bHashComments = bOn; }             // off: # to the line end

protected:
    toIdentTable m_Idents;

private:
    static constexpr int EndOfData = -1;

    int Cur() const;
    int Peek(int iAhead) const;
    void Advance();
    void GetBuffer();
    void NewLine();
    bool IsIdentStart(int c) const;
    bool IsIdentChar(int c) const;
    void ReadIdent(std::string text);
    void ReadNumber(bool bNegative);
    void ReadString(int quote);
    void SkipToLineEnd();
    void SkipNestedComment(char open1, char open2, char close1, char close2);
    void StoreString(const std::string &text);

    // Window and positions.
    unsigned char m_Window[WindowSize] = {};
    int m_CharsRead = 0;
    int m_CurrentIndex = 0;
    int m_LastEol = -1;
    int m_DataEnd = 0; // first position after the valid bytes
    bool m_bMoreData = false;
    int m_LineStart = 0;
    int m_SymStart = 0;
    int m_iLine = 0;

    // Symbol.
    int m_Sym = symNull;
    int32_t m_iValue = 0;
    float m_fValue = 0;
    double m_dValue = 0;
    std::string m_NumberText;
    std::string m_LastString;
    int m_iIdentCode = 0;
    int m_iHighestKeyword = 200;

    // String target.
    char m_szString[StringBufferSize] = {};
    char *m_pTarget = m_szString;
    int m_iTargetCapacity = StringBufferSize - 1;

    bool m_bDigitsInIdents = false;
    bool m_bStripQuotes = false;
    bool m_bNoCommaDecimal = false;
    bool m_bUnderscoreInIdents = false;
    bool m_bCComments = false;
    bool m_bPercentComments = true;
    bool m_bPascalComments = false;
    bool m_bHashComments = false;

    std::unique_ptr<FILE, int (*)(FILE *)> m_File;
};
