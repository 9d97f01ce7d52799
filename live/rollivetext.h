// Escaping for the live results pages and their JSON API. Every text that
// comes from a competition file goes through one of these before it reaches
// a page or a JSON document.
#pragma once

#include <string>
#include <string_view>

namespace rol::live {

// Text for HTML element content and quoted attribute values: & < > " ' as
// character references.
std::string htmlEscape(std::string_view utf8);

// A JSON string literal with its quotes. Control characters, the quote, the
// backslash and < > & (so that the text may also sit inside a script or a
// page) are written as escapes; U+2028 and U+2029 too. Bytes that are not
// valid UTF-8 become U+FFFD.
std::string jsonString(std::string_view utf8);

// 64-bit FNV-1a of the bytes, as 16 hexadecimal digits: the entity tags.
std::string contentHash(std::string_view bytes);

// The bytes in the gzip format (RFC 1952), as sent with Content-Encoding:
// gzip; empty when zlib fails.
std::string gzipBytes(std::string_view bytes);

} // namespace rol::live
