// The QR code of the address the live results are served at, so that a
// phone's camera opens the pages without typing.
#pragma once

#include <string>
#include <vector>

namespace rol::live {

struct QrMatrix {
    int width = 0;          // modules per side, 0 when the text could not be encoded
    std::vector<bool> dark; // row by row, width * width modules
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * width + x)]; }
};

// Encodes the text (bytes, error correction level M).
QrMatrix EncodeQr(const std::string &text);

} // namespace rol::live
