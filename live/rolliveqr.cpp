/*
 * Encodes text as a QR module grid through libqrencode (8-bit mode, smallest fitting version,
 * level M), taking each module's low bit as dark; on failure width stays 0.
 */
#include "live/rolliveqr.h"

#include <qrencode.h>

namespace rol::live {

QrMatrix EncodeQr(const std::string &text)
{
    QrMatrix matrix;
    QRcode *code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (code == nullptr)
        return matrix;
    matrix.width = code->width;
    matrix.dark.resize(static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width));
    for (std::size_t i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return matrix;
}

} // namespace rol::live
