// The two halves of XML file handling that the abbreviations file and the
// remote controller's event mapping share: the loop that feeds a file to an
// expat parser, and the writer that puts UTF-16 text into an XML file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

// Feeds an open file to an expat parser block by block. A read error ("Read
// error") or a parse error ("Parse error at line %u:\n%s") ends the program
// with exit code -1, as a damaged hand-edited XML file does. bProgress traces
// one dot per block.
struct XML_ParserStruct;
void XmlParseFile(XML_ParserStruct *pParser, std::FILE *pFile, bool bProgress);

// Writes UTF-16 text as UTF-8 XML text content or attribute value into pOut:
// '"', '&', '<' and '>' become &quot; &amp; &lt; &gt;. A surrogate pair becomes
// one four-byte character, a lone surrogate U+FFFD. The text ends at its
// first NUL. Writing stops before the first character whose piece would not
// fit the capacity (NUL included), so no piece is ever split. Returns the
// length written.
std::size_t XmlWriteText(const char16_t *pText, char *pOut, std::size_t capacity);
std::size_t XmlWriteText(std::u16string_view text, char *pOut, std::size_t capacity);
