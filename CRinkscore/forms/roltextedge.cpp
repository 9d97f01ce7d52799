/*
 * Converts text between Qt widgets and the Windows-1252 records, checking that each character also
 * survives the data file's code page 850.
 */
#include "CRinkscore/forms/roltextedge.h"

#include "platform/codepage.h"
#include "platform/rolplatform.h"

#include <cstdio>

namespace rol {

bool widgetTextToRecord(const QString &text, std::string &out)
{
    const QByteArray utf8 = text.toUtf8();
    std::string cp1252;
    std::size_t badOffset = 0;
    // A first pass refuses any character that Windows-1252 lacks and records its UTF-8 byte
    // offset.
    bool bOk =
        utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), cp1252, &badOffset);
    if (bOk) {
        // The data file keeps code page 850: a character that does not come
        // back unchanged from it would be stored as something else.
        for (std::size_t i = 0; i < cp1252.size(); ++i) {
            const auto c = static_cast<unsigned char>(cp1252[i]);
            if (oemToAnsi(ansiToOem(c)) != c) {
                bOk = false;
                // Converting the accepted prefix back to UTF-8 turns the Windows-1252 index into a
                // UTF-8 byte offset. For example, "é" before the bad character is one byte in
                // Windows-1252 and two in UTF-8, giving offset 2.
                badOffset = QString::fromUtf8(cp1252ToUtf8(cp1252.substr(0, i))).toUtf8().size();
                break;
            }
        }
    }
    if (!bOk) {
        std::size_t i = badOffset;
        const char32_t cp = decodeUtf8(utf8.constData(), static_cast<std::size_t>(utf8.size()), i);
        std::string shown;
        appendUtf8(shown, cp);
        std::string shown1252;
        // A character that Windows-1252 cannot show in the message is written as its code point,
        // such as "U+20AC".
        if (!utf8ToCp1252(shown, shown1252)) {
            char szCode[16];
            std::snprintf(szCode, sizeof szCode, "U+%04X", static_cast<unsigned>(cp));
            shown1252 = szCode;
        }
        messageBox("The character \"" + shown1252 + "\" cannot be stored in the data file.", "Error", MsgButtons::Ok,
                   MsgIcon::Error);
        return false;
    }
    // out is assigned only here, so a refused text leaves it untouched.
    out = cp1252;
    return true;
}

QString recordTextToWidget(const std::string &text)
{
    return QString::fromUtf8(cp1252ToUtf8(text).c_str());
}

std::string utf8ToMessageText(const std::string &utf8)
{
    std::string text;
    return utf8ToCp1252(utf8, text) ? text : utf8;
}

} // namespace rol
