// Conversions between the OEM code page 850 in which competition data files
// keep their strings, the Windows-1252 code page of the records in memory,
// and Unicode at the edges (GUI, XML, CSV).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rol {

// One byte. Characters that exist in both code pages map to each other; the
// few that exist in only one are replaced by a near ASCII form or '?'.
unsigned char oemToAnsi(unsigned char c);
unsigned char ansiToOem(unsigned char c);

// In-place conversion of exactly len bytes (NUL bytes stay NUL).
void oemToAnsiBuff(char *pBuffer, std::size_t len);
void ansiToOemBuff(char *pBuffer, std::size_t len);

// Windows-1252 <-> Unicode. Bytes that Windows-1252 leaves undefined map to
// the C1 control of the same value, as Windows does.
char16_t cp1252ToUnicode(unsigned char c);
// Returns -1 when the character has no Windows-1252 form.
int unicodeToCp1252(char32_t c);

std::string cp1252ToUtf8(std::string_view text);
// Converts UTF-8 to Windows-1252. Returns false (and leaves out the rest) at
// the first character that Windows-1252 cannot hold or at broken UTF-8;
// pBadOffset then receives the byte offset of that character.
bool utf8ToCp1252(std::string_view utf8, std::string &out, std::size_t *pBadOffset = nullptr);

// Appends one code point as UTF-8.
void appendUtf8(std::string &out, char32_t cp);

// Reads the code point of the UTF-8 sequence at pText[i] (n bytes in all) and
// moves i past it. A broken sequence gives U+FFFD and moves past the bytes
// that belonged to it.
char32_t decodeUtf8(const char *pText, std::size_t n, std::size_t &i);

// Appends the UTF-8 text as UTF-16 to out while out stays within maxUnits
// units; a character that does not fit whole ends the copy. Broken
// sequences become U+FFFD.
void appendUtf8AsUtf16(std::u16string &out, const char *pText, std::size_t n, std::size_t maxUnits);

} // namespace rol
