// A small, strict reader of HTTP/1.0 and HTTP/1.1 requests for the live
// results server. It accepts only what the pages need: a request line with
// an origin-form target, a bounded number of header lines, no body. Anything
// else is answered with the matching 4xx or 5xx status and the connection
// is closed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rol::live {

struct HttpLimits {
    std::size_t maxRequestBytes = 8192; // request line and header lines together
    std::size_t maxTargetBytes = 256;
    std::size_t maxHeaders = 32;
};

struct HttpRequest {
    std::string method;
    std::string path;  // the target without its query
    std::string query; // after '?', not used by the pages
    int minorVersion = 1;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case

    // The value of the first header of that name (lower case), empty if none.
    std::string header(std::string_view name) const;
    bool keepAlive() const;
};

enum class HttpParse {
    Incomplete, // more bytes are needed
    Complete,   // request and consumed are set
    Bad,        // status is set; answer it and close
};

struct HttpParseResult {
    HttpParse state = HttpParse::Incomplete;
    int status = 0;           // for Bad: 400, 405, 413, 414, 431, 501, 505
    std::size_t consumed = 0; // for Complete: bytes of the request
};

// Reads one request from the front of buffer.
HttpParseResult ParseHttpRequest(std::string_view buffer, const HttpLimits &limits, HttpRequest &request);

// The reason phrase of a status code the server sends.
const char *HttpReason(int status);

} // namespace rol::live
