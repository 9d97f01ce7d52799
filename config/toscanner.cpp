/*
 * Keeps names in hash chains over a string pool and turns a file into symbols for the
 * configuration parser. GetSym skips blanks, line ends and comments, hands identifiers, numbers
 * and strings to ReadIdent, ReadNumber and ReadString, and reads everything else as a one- or
 * two-character symbol. Bytes come through a window: GetBuffer reads 512-byte blocks and carries
 * the unread part after the last line end in front of each new block, and NewLine calls it only
 * when the scan reaches that line end. A name counts as a keyword when its code is no higher than
 * the highest keyword entered, so every keyword must be entered before any identifier is scanned.
 * Conditions the scanner cannot continue from end the program through fatalText; other problems
 * are printed and scanning goes on.
 */
#include "config/toscanner.h"

#include "config/configdiag.h"
#include "platform/rolplatform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

#define ROL_MODULE "config/toscanner"

using rol::config::fatalText;

namespace {

// 255 is the most an entry's one-byte length field can hold; number texts are kept to 64
// characters.
constexpr std::size_t MaxNameLength = 255;
constexpr std::size_t MaxNumberText = 64;
// Fraction digits beyond this add nothing a double can hold.
constexpr int MaxFractionDigits = 17;

// ASCII only: bytes above 127 are never letters or digits.
bool isLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for a byte that is no digit in the base; hex letters count in either case, so 'b' in
// base 16 gives 11.
int digitValue(int c, int base)
{
    if (isDigit(c))
        return c - '0';
    if (base == 16) {
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
    }
    return -1;
}

std::string format(const char *pszFormat, ...) ROL_PRINTF_FORMAT(1, 2);
std::string format(const char *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    // The length pass gets its own copy because vsnprintf consumes the va_list it is given, and
    // args is still needed for the second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string text;
    // A failed or empty format gives an empty string.
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pszFormat, args);
        text.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    return text;
}

} // namespace

// ---- toIdentTable --------------------------------------------------------------------

toIdentTable::toIdentTable()
    : toStrPool(2048)
{
}

// Example: "ab" starts at 97, then becomes 97*16+98 = 1650, and 1650 % 521 = 87. Each step stays
// below 521*16+128, so the int cannot overflow.
int toIdentTable::Hash(const char *pText, std::size_t len)
{
    if (len == 0)
        return 0;
    // Characters count as signed bytes. Bytes above 127 could drive the value
    // below zero, where no chain exists: such values are folded back into the
    // table instead of indexing outside it.
    int h = static_cast<signed char>(pText[0]);
    if (h < 0)
        h += HashSize;
    for (std::size_t i = 1; i < len; ++i) {
        h = h * 16 + static_cast<signed char>(pText[i]);
        h %= HashSize;
        if (h < 0)
            h += HashSize;
    }
    return h;
}

// Returns an index from 1 to 599. Index 0 is never used, so a zero in m_Heads or iNext ends a
// chain. A text longer than 255 bytes is looked up and stored cut to its first 255 bytes.
int toIdentTable::MakeIdent(const char *pszText)
{
    ROL_ASSERT(pszText != NULL);
    const std::size_t len = strnlen(pszText, MaxNameLength);
    const int h = Hash(pszText, len);
    for (int i = m_Heads[h]; i != 0; i = m_Entries[i].iNext) {
        if (i < 0 || i > MaxEntries)
            fatalText(1, "range check error in IDENTS.toIdentTable.MakeIdent (CurIdent)!\n");
        if (m_Entries[i].len == len && CompareString(m_Entries[i].iHandle, pszText, len))
            return i;
    }
    // A 600th distinct name ends the program.
    if (m_cntIdents + 1 > MaxEntries)
        fatalText(1, "Hash table overflow in UNIT Idents FUNCTION MakeIdent.\n");
    const int iHandle = PutString(std::string(pszText, len).c_str());
    const int i = ++m_cntIdents;
    m_Entries[i].iHandle = iHandle;
    m_Entries[i].len = static_cast<uint8_t>(len);
    // A new entry goes to the front of its chain.
    m_Entries[i].iNext = m_Heads[h];
    m_Heads[h] = static_cast<int16_t>(i);
    return i;
}

// Reads the stored text back through a 256-byte buffer, which holds the longest name and its NUL.
std::string toIdentTable::Name(int iIndex) const
{
    if (iIndex < 1 || iIndex > m_cntIdents)
        return {};
    char buffer[MaxNameLength + 1];
    ReadString(m_Entries[iIndex].iHandle, buffer, sizeof buffer);
    return buffer;
}

// ---- toScanner: window ----------------------------------------------------------------

toScanner::toScanner()
    : m_File(nullptr, &std::fclose)
{
    // The window starts with a single line end that is also the last one, so
    // the first GetSym counts line 1 and reads the first block.
    m_Window[BlockSize + 1] = '\n';
    // Every position points at the single sentinel line end at 513. Because m_CurrentIndex equals
    // m_LastEol, the first GetSym sees '\n', and NewLine then calls GetBuffer, which carries
    // nothing and reads the first block at 513.
    m_CurrentIndex = m_LastEol = m_LineStart = m_SymStart = BlockSize + 1;
    m_DataEnd = BlockSize + 2;
    m_bMoreData = true;
}

toScanner::~toScanner() = default;

// A path that cannot be opened leaves no file and returns false. GetBuffer then reads zero bytes,
// so scanning ends at once.
bool toScanner::OpenFile(const char *pszPath)
{
    ROL_ASSERT(pszPath != NULL);
    // Bytes as they are: the scanner itself skips carriage returns.
    m_File.reset(std::fopen(pszPath, "rb"));
    return m_File != nullptr;
}

void toScanner::CloseFile()
{
    m_File.reset();
}

// Window bytes are unsigned (0 to 255), so they never collide with EndOfData (-1).
int toScanner::Cur() const
{
    return (m_CurrentIndex >= 0 && m_CurrentIndex < m_DataEnd) ? m_Window[m_CurrentIndex] : EndOfData;
}

int toScanner::Peek(int iAhead) const
{
    const int i = m_CurrentIndex + iAhead;
    return (i >= 0 && i < m_DataEnd) ? m_Window[i] : EndOfData;
}

// The window is refilled only at a line end, through NewLine. Reaching the end of the data while
// the file goes on therefore means the whole window holds part of a single line.
void toScanner::Advance()
{
    ++m_CurrentIndex;
    // Running into the end of the window while the file goes on means the
    // line does not fit the window.
    if (m_CurrentIndex > WindowSize - 1 || (m_CurrentIndex >= m_DataEnd && m_bMoreData))
        fatalText(1, "Scanner buffer overflow!\n");
}

// Example: 100 bytes followed the last line end. They move to 413..512, the next block lands at
// 513..1024, and scanning resumes at 413. A carried rest above 513 bytes cannot fit and is fatal.
void toScanner::GetBuffer()
{
    // The unread rest after the last line end moves down to end just before
    // the block, and the next block is read behind it.
    const int from = m_LastEol + 1;
    const int count = std::max(0, m_DataEnd - from);
    const int newIndex = BlockSize + 1 - count;
    if (newIndex < 0 || newIndex > WindowSize - 1)
        fatalText(1, "Scanner buffer overflow!\n");
    std::memmove(&m_Window[newIndex], &m_Window[from], static_cast<std::size_t>(count));
    m_CurrentIndex = newIndex;

    m_CharsRead = m_File ? static_cast<int>(std::fread(&m_Window[BlockSize + 1], 1, BlockSize, m_File.get())) : 0;
    m_DataEnd = BlockSize + 1 + m_CharsRead;
    m_LastEol = -1;
    // Finds the last line end of the new block, or leaves -1. With no line end in a block that has
    // more data behind it, Advance later stops the program.
    for (int i = BlockSize + m_CharsRead; i >= BlockSize + 1; --i) {
        if (m_Window[i] == '\n') {
            m_LastEol = i;
            break;
        }
    }
    // A full block may or may not be the last one; look ahead one byte.
    m_bMoreData = false;
    // Without this look-ahead, a file that ends exactly on a block boundary would look unfinished,
    // and Advance would stop the program at its last byte.
    if (m_File && m_CharsRead == BlockSize) {
        const int c = std::fgetc(m_File.get());
        if (c != EOF) {
            std::ungetc(c, m_File.get());
            m_bMoreData = true;
        }
    }
    m_LineStart = m_CurrentIndex;
}

// The line end itself is skipped either way: GetBuffer resumes at m_LastEol + 1.
void toScanner::NewLine()
{
    ++m_iLine;
    if (m_CurrentIndex == m_LastEol) {
        // A last line without a line end is still read; the end of the data
        // then ends the file.
        GetBuffer();
    } else {
        Advance();
        m_LineStart = m_CurrentIndex;
    }
}

// ---- toScanner: symbols ----------------------------------------------------------------

int toScanner::EnterKeyword(const char *pszText)
{
    const int iCode = m_Idents.MakeIdent(pszText) + 200;
    // Keyword codes run from 201 upward in the order the keywords are entered. Any later name gets
    // a code above this maximum.
    m_iHighestKeyword = std::max(m_iHighestKeyword, iCode);
    return iCode;
}

bool toScanner::IsIdentStart(int c) const
{
    return isLetter(c) || (c == '_' && m_bUnderscoreInIdents);
}

bool toScanner::IsIdentChar(int c) const
{
    return IsIdentStart(c) || (m_bDigitsInIdents && isDigit(c));
}

// A null buffer restores the scanner's own buffer. A negative capacity becomes 0, so only the NUL
// is written.
void toScanner::SetStringTarget(char *pBuffer, int iCapacity)
{
    if (pBuffer == nullptr) {
        ResetStringTarget();
        return;
    }
    m_pTarget = pBuffer;
    m_iTargetCapacity = std::max(iCapacity, 0);
}

void toScanner::ResetStringTarget()
{
    m_pTarget = m_szString;
    m_iTargetCapacity = StringBufferSize - 1;
}

void toScanner::GetSym()
{
    // Cleared first, so the symEof checks after SkipNestedComment see only what that comment scan
    // set.
    m_Sym = symNull;
    for (;;) {
        // Only blanks are skipped here. A tab reaches the default case and is reported as an
        // illegal character.
        while (Cur() == ' ')
            Advance();
        m_SymStart = m_CurrentIndex;
        const int c = Cur();
        if (c == EndOfData) {
            m_Sym = symEof;
            return;
        }
        if (IsIdentStart(c)) {
            ReadIdent({});
            return;
        }
        if (isDigit(c)) {
            ReadNumber(false);
            return;
        }
        auto single = [this](int sym) {
            Advance();
            m_Sym = sym;
        };
        switch (c) {
        case '\n':
            NewLine();
            continue;
        case '\r':
            Advance();
            continue;
        // Ctrl-Z is not consumed, so every later GetSym returns symEof again.
        case 26: // Ctrl-Z ends a text file
            m_Sym = symEof;
            return;
        case '"':
        case '\'':
            ReadString(c);
            return;
        case '#':
            if (m_bHashComments) {
                SkipToLineEnd();
                continue;
            }
            single(symHash);
            return;
        case '%':
            if (m_bPercentComments) {
                SkipToLineEnd();
                continue;
            }
            single(symPercent);
            return;
        case '(':
            if (m_bPascalComments && Peek(1) == '*') {
                SkipNestedComment('(', '*', '*', ')');
                if (m_Sym == symEof)
                    return;
                continue;
            }
            single(symLParen);
            return;
        case ')':
            single(symRParen);
            return;
        case ',':
            single(symComma);
            return;
        case ';':
            single(symSemicolon);
            return;
        case '.':
            single(symPeriod);
            return;
        case '=':
            single(symEqual);
            return;
        case '[':
            single(symLBracket);
            return;
        case ']':
            single(symRBracket);
            return;
        case '{':
            single(symLBrace);
            return;
        case '}':
            single(symRBrace);
            return;
        case '+':
        case '-':
            // A sign joins a number only when a digit follows at once: "-5" is one symInt of -5,
            // while "- 5" is symMinus and then symInt.
            if (isDigit(Peek(1))) {
                Advance();
                ReadNumber(c == '-');
                return;
            }
            single(c == '+' ? symPlus : symMinus);
            return;
        case '/':
            if (m_bCComments && Peek(1) == '/') {
                SkipToLineEnd();
                continue;
            }
            if (m_bCComments && Peek(1) == '*') {
                SkipNestedComment('/', '*', '*', '/');
                if (m_Sym == symEof)
                    return;
                continue;
            }
            single(symSlash);
            return;
        case ':':
            Advance();
            if (Cur() == '=') {
                Advance();
                m_Sym = symBecomes;
            } else {
                m_Sym = symColon;
            }
            return;
        // A backslash directly before a letter starts an identifier whose name includes it, so
        // "\abc" is looked up as "\abc".
        case '\\':
            Advance();
            if (IsIdentStart(Cur())) {
                ReadIdent("\\");
                return;
            }
            m_Sym = symBackslash;
            return;
        // The byte is reported with its position and then skipped.
        default:
            ShowPosition();
            debugPrint("Illegal character found in input file!\n");
            Advance();
            continue;
        }
    }
}

// text carries a prefix such as the backslash. Characters beyond 255 are consumed but not kept.
void toScanner::ReadIdent(std::string text)
{
    // Names longer than the table's length byte can hold are cut.
    while (IsIdentChar(Cur())) {
        if (text.size() < MaxNameLength)
            text += static_cast<char>(Cur());
        Advance();
    }
    const int iCode = m_Idents.MakeIdent(text.c_str()) + 200;
    // Any name entered before or as the highest keyword becomes that keyword's symbol. Any other
    // name is symIdent, and its code is kept for IdentCode.
    if (iCode > 200 && iCode <= m_iHighestKeyword) {
        m_Sym = iCode;
    } else {
        m_Sym = symIdent;
        m_iIdentCode = iCode;
    }
}

void toScanner::ReadNumber(bool bNegative)
{
    m_NumberText = bNegative ? "-" : "";
    auto keep = [this](int c) {
        if (m_NumberText.size() < MaxNumberText)
            m_NumberText += static_cast<char>(c);
    };
    int base = 10;
    // "0x" without hex digits after it still scans as the integer 0.
    if (Cur() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
        keep('0');
        keep(Peek(1));
        Advance();
        Advance();
        base = 16;
    }
    // The integer wraps around like the 32-bit register it stands for; the
    // real values grow as far as a double goes.
    uint32_t value = 0;
    double real = 0;
    for (int d; (d = digitValue(Cur(), base)) >= 0;) {
        // Example: "4294967297" wraps to 1 in the 32-bit value, while real keeps 4294967297.
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
        real = real * base + d;
        keep(Cur());
        Advance();
    }
    m_Sym = symInt;
    // With the default options a comma is a decimal point, so "1,2" scans as the one real 1.2
    // rather than two integers. The fraction digits are decimal even after a hex integer part.
    if (Cur() == '.' || (Cur() == ',' && !m_bNoCommaDecimal)) {
        m_Sym = symReal;
        keep('.');
        Advance();
        double fraction = 0;
        double divisor = 1;
        // Example: "2.125" gives fraction 125 and divisor 1000, so real becomes 2.125. Digits past
        // the 17th are consumed and kept in the text but not added.
        for (int n = 0; isDigit(Cur()); ++n) {
            if (n < MaxFractionDigits) {
                fraction = fraction * 10 + (Cur() - '0');
                divisor *= 10;
            }
            keep(Cur());
            Advance();
        }
        real += fraction / divisor;
    }
    if (bNegative) {
        value = 0u - value;
        real = -real;
    }
    m_iValue = static_cast<int32_t>(value);
    m_dValue = real;
    // A double too large for a float becomes HUGE_VAL of the same sign rather than going through a
    // plain conversion.
    m_fValue = std::fabs(real) > FLT_MAX ? static_cast<float>(std::copysign(HUGE_VAL, real)) : static_cast<float>(real);
}

void toScanner::ReadString(int quote)
{
    std::string text;
    if (!m_bStripQuotes)
        text += static_cast<char>(quote);
    Advance();
    for (;;) {
        const int c = Cur();
        // A string must close on its own line; a line end or the end of the data inside it stops
        // the program.
        if (c == '\r' || c == '\n' || c == EndOfData) {
            ResetStringTarget();
            fatalText(1, "Error 102\n");
        }
        // Only the opening kind of quote closes the string, so "it's" keeps its apostrophe.
        if (c == quote) {
            Advance();
            break;
        }
        if (c != '\\') {
            text += static_cast<char>(c);
            Advance();
            continue;
        }
        const int next = Peek(1);
        if (next == '\r' || next == '\n' || next == EndOfData) {
            // The line ends inside the string; the check above reports it.
            Advance();
            continue;
        }
        Advance();
        if (next == '"' || next == '\'' || next == '\\') {
            text += static_cast<char>(next);
            Advance();
        } else if (next == 'n') {
            text += "\r\n";
            Advance();
        } else if (next == 'x') {
            Advance();
            int value = 0;
            for (int k = 0; k < 2 && digitValue(Cur(), 16) >= 0; ++k) {
                value = value * 16 + digitValue(Cur(), 16);
                Advance();
            }
            text += static_cast<char>(value);
        } else if (isDigit(next)) {
            // Up to three digits, read in base 8.
            int value = 0;
            // Digits 8 and 9 are taken too and multiplied in base 8: "\101" gives 65, and "\18"
            // gives 16.
            for (int k = 0; k < 3 && isDigit(Cur()); ++k) {
                value = value * 8 + (Cur() - '0');
                Advance();
            }
            text += static_cast<char>(value & 0xFF);
        } else {
            // Any other escape keeps both characters, so "\t" stays a backslash and a t.
            text += '\\';
            text += static_cast<char>(next);
            Advance();
        }
    }
    if (!m_bStripQuotes)
        text += static_cast<char>(quote);
    StoreString(text);
    m_Sym = (quote == '"') ? symDString : symString;
}

// LastString always keeps the whole text. Example: with capacity 10, a 15-character text puts 10
// characters and a NUL at index 10 into the target. The reset at the end means a target set by
// SetStringTarget serves one string only.
void toScanner::StoreString(const std::string &text)
{
    m_LastString = text;
    const std::size_t capacity = static_cast<std::size_t>(m_iTargetCapacity);
    // The target has room for its capacity and no more: a longer text is cut.
    const std::size_t n = std::min(text.size(), capacity);
    if (text.size() > capacity)
        debugPrint("toScanner::GetSym: string cut to %i characters.\n", m_iTargetCapacity);
    std::memcpy(m_pTarget, text.data(), n);
    m_pTarget[n] = '\0';
    ResetStringTarget();
}

// Stops on the line end without consuming it, so GetSym's '\n' case counts the line and refills
// the window.
void toScanner::SkipToLineEnd()
{
    for (int c = Cur(); c != '\n' && c != EndOfData; c = Cur())
        Advance();
}

// Nesting is counted: "(* a (* b *) c *)" goes to depth 1, 2, 1 and 0, and ends after the final
// close. Line ends go through NewLine so line counting and refilling continue. An unclosed comment
// sets symEof.
void toScanner::SkipNestedComment(char open1, char open2, char close1, char close2)
{
    Advance();
    Advance();
    int depth = 1;
    for (;;) {
        const int c = Cur();
        if (c == EndOfData) {
            debugPrint("End of file encountered while scanning comment!\n");
            ShowPosition();
            m_Sym = symEof;
            return;
        }
        if (c == 26) {
            debugPrint("End of file while scanning comment\n");
            ShowPosition();
            m_Sym = symEof;
            return;
        }
        if (c == '\n') {
            NewLine();
            continue;
        }
        if (c == open1 && Peek(1) == open2) {
            Advance();
            Advance();
            ++depth;
        } else if (c == close1 && Peek(1) == close2) {
            Advance();
            Advance();
            if (--depth == 0)
                return;
        } else {
            Advance();
        }
    }
}

// ---- toScanner: messages ----------------------------------------------------------------

std::string toScanner::SymbolName(int iSym) const
{
    struct Punct {
        int iSym;
        const char *pszText;
    };
    static const Punct kPunct[] = {
        {symLParen, "("},   {symRParen, ")"},     {symLBrace, "{"},    {symRBrace, "}"}, {symLBracket, "["},
        {symRBracket, "]"}, {symComma, ","},      {symSemicolon, ";"}, {symPeriod, "."}, {symPercent, "%"},
        {symEqual, "="},    {symBackslash, "\\"}, {symSlash, "/"},     {symPlus, "+"},   {symMinus, "-"},
        {symBecomes, ":="}, {symColon, ":"},      {symHash, "#"},
    };
    switch (iSym) {
    case symNull:
        return "null     ";
    case symReal:
        return format("real const %5.5f ", m_dValue);
    case symInt:
        return format("int const %5i ", m_iValue);
    case symString:
    case symDString: {
        // String texts are cut to 255 characters in messages.
        const std::string text = m_LastString.substr(0, MaxNameLength);
        return std::string("string ") + (iSym == symString ? "'" : "\"") + " " + text + " ";
    }
    case symIdent:
        return "<ident>  ";
    case symEof:
        return "<eof>    ";
    default:
        break;
    }
    for (const Punct &p : kPunct) {
        if (p.iSym == iSym) {
            // A backquote, the symbol, an apostrophe, blanks up to nine characters.
            std::string text = std::string("`") + p.pszText + "'";
            text.resize(9, ' ');
            return text;
        }
    }
    // A keyword's name is read back from its entry, at index iSym - 200.
    if (iSym >= symFirstKeyword && iSym <= m_iHighestKeyword)
        return format("sym= %4i  ", iSym) + m_Idents.Name(iSym - 200) + " ";
    return format("sym= %4i", iSym) + " ????? Keyword ?????";
}

// Prints the current line up to its line end or the end of the data, then a caret under the start
// of the last symbol. Example: with the line starting at 513 and the symbol at 520, the caret
// stands after 7 blanks and the column reads 7.
void toScanner::ShowPosition() const
{
    const int start = std::clamp(m_LineStart, 0, m_DataEnd);
    int end = start;
    while (end < m_DataEnd && m_Window[end] != '\n')
        ++end;
    rol::config::debugWrite(reinterpret_cast<const char *>(&m_Window[start]), static_cast<std::size_t>(end - start));
    debugPrint("\n");
    const int column = std::max(0, m_SymStart - m_LineStart);
    rol::config::debugBlanks(static_cast<std::size_t>(column));
    debugPrint("^\n");
    debugPrint(".l %i  (.c %i)\n", m_iLine, column);
    debugPrint("\n");
}
