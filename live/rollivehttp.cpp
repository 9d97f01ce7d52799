/*
 * Parses one HTTP request head from the front of a byte buffer and reports Incomplete, Complete
 * with the bytes consumed, or Bad with a status to answer. ParseHttpRequest resets the request,
 * checks line endings and size limits before the head is whole, then splits and validates the
 * request line, reads header fields one per CRLF, and last refuses any body and a wrong Host
 * count. Header names are stored in lower case, which is what header() and keepAlive() look them
 * up by. HttpReason gives the phrase for each status the server sends.
 */
#include "live/rollivehttp.h"

#include <algorithm>
#include <cctype>

namespace rol::live {

namespace {

// The token characters of HTTP: ASCII letters and digits plus the listed punctuation; the cast to
// unsigned char keeps bytes above 0x7F from reaching isalnum as negative values.
bool isTokenChar(char c)
{
    if (std::isalnum(static_cast<unsigned char>(c)))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view s)
{
    // An empty string is not a token, so an empty method or a field such as ":x" with nothing
    // before the colon fails.
    return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar);
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips only spaces and tabs at both ends, the optional whitespace around a header value; inner
// tabs stay.
std::string_view trimOws(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// consumed stays 0, so a caller never removes bytes for a Bad result.
HttpParseResult bad(int status)
{
    HttpParseResult r;
    r.state = HttpParse::Bad;
    r.status = status;
    return r;
}

// Called only after GET and HEAD are ruled out: these known methods get 405, any other token 501.
bool isKnownOtherMethod(std::string_view m)
{
    for (const char *known : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "CONNECT"}) {
        if (m == known)
            return true;
    }
    return false;
}

} // namespace

// A linear scan with an exact comparison, so name must already be lower case; with duplicates the
// first wins, and a missing header and an empty value both give an empty string.
std::string HttpRequest::header(std::string_view name) const
{
    for (const auto &[n, v] : headers) {
        if (n == name)
            return v;
    }
    return std::string();
}

// HTTP/1.0 stays open only when the whole lowered value is "keep-alive"; HTTP/1.1 stays open
// unless "close" appears anywhere in it, so "keep-alive, close" closes. Only the first Connection
// header is looked at.
bool HttpRequest::keepAlive() const
{
    const std::string connection = lower(header("connection"));
    if (minorVersion == 0)
        return connection == "keep-alive";
    return connection.find("close") == std::string::npos;
}

HttpParseResult ParseHttpRequest(std::string_view buffer, const HttpLimits &limits, HttpRequest &request)
{
    // Reset first so that no field of an earlier parse survives a Bad or Incomplete result;
    // minorVersion returns to 1.
    request = HttpRequest();
    // Stray empty lines before a request are allowed by the protocol; a few only.
    std::size_t start = 0;
    // start can only be 0, 2, 4 or 6 when tested, so at most four leading CRLF pairs are skipped;
    // a fifth is then read as the request line and refused.
    while (start + 1 < buffer.size() && start < 8 && buffer[start] == '\r' && buffer[start + 1] == '\n')
        start += 2;

    // Lines end in CRLF; a bare LF (or a NUL) is refused at once rather than
    // waited on until the request times out.
    for (std::size_t i = start; i < buffer.size(); ++i) {
        // Scans the whole buffer, pipelined bytes after this head included. Right after skipped
        // CRLFs, buffer[start - 1] is '\n', so an LF at start is refused too.
        if ((buffer[i] == '\n' && (i == 0 || buffer[i - 1] != '\r')) || buffer[i] == '\0')
            return bad(400);
    }
    const std::size_t end = buffer.find("\r\n\r\n", start);
    if (end == std::string_view::npos) {
        // A request line that is already too long says more than a full buffer.
        const std::size_t lineEnd = buffer.find("\r\n", start);
        // Measured from start; with no CRLF yet, everything received counts as the request line.
        const std::size_t lineLen = lineEnd == std::string_view::npos ? buffer.size() - start : lineEnd - start;
        // 32 bytes of slack for the method, spaces and version: with the default 256, a line
        // longer than 288 bytes gets 414 before the head is complete.
        if (lineLen > limits.maxTargetBytes + 32)
            return bad(414);
        // Without a head end, a buffer that has reached the limit can never become valid, so 431
        // ends the wait.
        if (buffer.size() >= limits.maxRequestBytes)
            return bad(431);
        return {};
    }
    // The limit covers the head with its blank line: with 8192, an end found at 8189 means 8193
    // bytes and 431.
    if (end + 4 > limits.maxRequestBytes)
        return bad(431);

    // The head excludes the final CRLFCRLF, so its last header line has no CRLF after it.
    const std::string_view head = buffer.substr(start, end - start);
    // A bare LF or CR inside the head is not accepted.
    std::size_t pos = head.find("\r\n");
    const std::string_view line = head.substr(0, pos);

    const std::size_t sp1 = line.find(' ');
    // Exactly two single spaces: "GET  / HTTP/1.1" gives an empty target (400 below) and a third
    // space gives 400 here.
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 == std::string_view::npos || sp2 == std::string_view::npos ||
        line.find(' ', sp2 + 1) != std::string_view::npos)
        return bad(400);
    const std::string_view method = line.substr(0, sp1);
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (!isToken(method))
        return bad(400);
    // Only the two exact strings are served; another eight-byte "HTTP/" version such as "HTTP/2.0"
    // gets 505, anything else 400.
    if (version == "HTTP/1.1")
        request.minorVersion = 1;
    else if (version == "HTTP/1.0")
        request.minorVersion = 0;
    else if (version.size() == 8 && version.substr(0, 5) == "HTTP/")
        return bad(505);
    else
        return bad(400);
    // The length is checked before the form, so an overlong target gets 414 even if it is also
    // malformed.
    if (target.size() > limits.maxTargetBytes)
        return bad(414);
    // Only origin form: an absolute URL or "*" gets 400.
    if (target.empty() || target[0] != '/')
        return bad(400);
    // Control bytes, space, DEL and every byte from 0x80 up are refused, so non-ASCII must arrive
    // percent-encoded.
    for (const char c : target) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return bad(400);
    }
    // The method is judged after the target, so a POST with a bad target gets 400, not 405; the
    // comparison is case-sensitive, so "get" gets 501.
    if (method != "GET" && method != "HEAD")
        return bad(isKnownOtherMethod(method) ? 405 : 501);
    request.method = std::string(method);
    // With no '?', substr(0, npos) keeps the whole target and query stays empty.
    const std::size_t q = target.find('?');
    request.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos)
        request.query = std::string(target.substr(q + 1));
    // Only the path is checked for '#'; one after '?' stays in query.
    if (request.path.find('#') != std::string::npos)
        return bad(400);

    // Each pass takes the text between pos + 2 and the next CRLF, or to the end of the head for
    // the last line.
    while (pos != std::string_view::npos) {
        const std::size_t next = head.find("\r\n", pos + 2);
        const std::string_view field =
            head.substr(pos + 2, next == std::string_view::npos ? std::string_view::npos : next - pos - 2);
        pos = next;
        if (field.empty())
            return bad(400);
        // Folded lines are obsolete and refused.
        if (field[0] == ' ' || field[0] == '\t')
            return bad(400);
        // A field between two CRLFs can still hold a lone CR or LF.
        if (field.find('\r') != std::string_view::npos || field.find('\n') != std::string_view::npos)
            return bad(400);
        const std::size_t colon = field.find(':');
        // The name must be a token, so "Host : x" (space before the colon) is refused.
        if (colon == std::string_view::npos || !isToken(field.substr(0, colon)))
            return bad(400);
        // Checked before the field is added: at most maxHeaders fields are kept, and one more
        // gives 431.
        if (request.headers.size() >= limits.maxHeaders)
            return bad(431);
        const std::string_view value = trimOws(field.substr(colon + 1));
        for (const char c : value) {
            // Tabs and bytes from 0x80 up pass; other control bytes and DEL do not.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                return bad(400);
        }
        request.headers.emplace_back(lower(field.substr(0, colon)), std::string(value));
    }
    // The field checks never looked at the request line, so the whole head is checked again: with
    // any LF, every LF must follow a CR and every CR precede an LF; with no LF at all, any CR
    // stands alone.
    if (head.find('\n') != std::string_view::npos) {
        // Every LF must be part of a CRLF.
        for (std::size_t i = 0; i < head.size(); ++i) {
            if (head[i] == '\n' && (i == 0 || head[i - 1] != '\r'))
                return bad(400);
            if (head[i] == '\r' && (i + 1 >= head.size() || head[i + 1] != '\n'))
                return bad(400);
        }
    } else if (head.find('\r') != std::string_view::npos) {
        return bad(400);
    }

    // The pages take no body; a request that announces one is refused. Any
    // Transfer-Encoding (even an empty one) and a second Content-Length are
    // refused too: a proxy in front could read the body differently and pass
    // a second request through in it.
    int cntHost = 0, cntLength = 0;
    for (const auto &h : request.headers) {
        cntHost += h.first == "host" ? 1 : 0;
        cntLength += h.first == "content-length" ? 1 : 0;
        if (h.first == "transfer-encoding")
            return bad(400);
    }
    const std::string length = request.header("content-length");
    // One Content-Length whose trimmed value is exactly "0" is accepted; "00", a larger value or
    // two headers give 400.
    if (cntLength > 1 || (cntLength == 1 && length != "0"))
        return bad(400);
    // HTTP/1.1 needs exactly one Host; HTTP/1.0 may send none or one.
    if (cntHost > 1 || (request.minorVersion == 1 && cntHost == 0))
        return bad(400);

    HttpParseResult r;
    r.state = HttpParse::Complete;
    // Counted from the buffer's first byte, so skipped leading CRLFs and the blank line are
    // removed along with the request.
    r.consumed = end + 4;
    return r;
}

// Every branch returns a string literal; a code not listed gets "Error".
const char *HttpReason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}

} // namespace rol::live
