// Bytes from a reader of the live results: requests read one after another
// from the front of the buffer, as the server does with pipelined requests.
#include "live/rollivehttp.h"
#include "live/rollivetext.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char *>(pData), size);
    const rol::live::HttpLimits limits;
    for (;;) {
        rol::live::HttpRequest request;
        const rol::live::HttpParseResult r = rol::live::ParseHttpRequest(rest, limits, request);
        if (r.state != rol::live::HttpParse::Complete)
            break;
        if (r.consumed == 0 || r.consumed > rest.size() || (request.method != "GET" && request.method != "HEAD"))
            std::abort();
        rest.remove_prefix(r.consumed);
    }
    // The escapes take any bytes.
    const std::string_view all(reinterpret_cast<const char *>(pData), size);
    (void)rol::live::htmlEscape(all);
    (void)rol::live::jsonString(all);
    return 0;
}
