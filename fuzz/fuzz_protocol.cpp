// Bytes from a remote controller: split into lines, then the number and
// marks fields of every line.
#include "fuzzsupport.h"
#include "remote/rolremproto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, std::size_t size)
{
    rol::fuzz::installHooks();
    cLineFramer framer(256);
    std::size_t pos = 0;
    std::string line;
    while (pos < size) {
        // Feed in uneven pieces, as a socket delivers them.
        const std::size_t piece = 1 + (pData[pos] % 37);
        const std::size_t n = piece < size - pos ? piece : size - pos;
        framer.feed(reinterpret_cast<const char *>(pData + pos), n);
        pos += n;
        for (;;) {
            const cLineFramer::Result r = framer.next(line);
            if (r == cLineFramer::Result::None)
                break;
            if (r == cLineFramer::Result::Line) {
                ParseRemoteNumber(line);
                ParseRemoteMarks(line);
            }
        }
    }
    return 0;
}
