// Escaping of texts from competition files for the pages and the JSON API.
#include "live/rolliveqr.h"
#include "live/rollivetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <gtest/gtest.h>

using rol::live::htmlEscape;
using rol::live::jsonString;

TEST(LiveText, HtmlEscapesEveryMarkupCharacter)
{
    // Each of the five markup characters gets an entity, with the apostrophe as a numeric one, so
    // the text is safe inside element content and quoted attributes.
    EXPECT_EQ(htmlEscape("<script>alert('x')</script> & \"q\""),
              "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;");
    // Bytes above ASCII are left untouched, so only the markup characters are rewritten.
    EXPECT_EQ(htmlEscape("Chlo\xC3\xA9 M\xC3\xB6llenbeck"), "Chlo\xC3\xA9 M\xC3\xB6llenbeck");
}

TEST(LiveText, JsonStringsParseBackToTheText)
{
    struct Case {
        std::string text;
        // An empty expectation cannot clash with a real case, because jsonString always adds the
        // surrounding quotes.
        std::string expectedLiteral; // empty: only the round trip is checked
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"quote \" backslash \\", "\"quote \\\" backslash \\\\\""},
        {"</script><!--", "\"\\u003c/script\\u003e\\u003c!--\""},
        {std::string("nul\0bell\x07", 9), "\"nul\\u0000bell\\u0007\""},
        {"line\nfeed\ttab\r", "\"line\\nfeed\\ttab\\r\""},
        {"sep \xE2\x80\xA8 para \xE2\x80\xA9", "\"sep \\u2028 para \\u2029\""},
        {"M\xC3\xBCnster", "\"M\xC3\xBCnster\""},
    };
    for (const Case &c : cases) {
        const std::string literal = jsonString(c.text);
        if (!c.expectedLiteral.empty()) {
            EXPECT_EQ(literal, c.expectedLiteral) << c.text;
        }
        // The literal is wrapped in an array because QJsonDocument only parses an object or array
        // at the top level.
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString("[" + literal + "]"));
        ASSERT_TRUE(doc.isArray()) << literal;
        EXPECT_EQ(doc.array().at(0).toString().toStdString(), c.text) << literal;
    }
}

TEST(LiveText, InvalidUtf8BecomesReplacementCharacters)
{
    // A lone continuation byte, an overlong slash, a surrogate and a cut sequence.
    const std::string bad = std::string("a\x80") + "\xC0\xAF" + "\xED\xA0\x80" + "z\xE2\x82";
    const std::string literal = jsonString(bad);
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString("[" + literal + "]"));
    ASSERT_TRUE(doc.isArray()) << literal;
    const QString parsed = doc.array().at(0).toString();
    // The stray 0x80 after 'a' must become one replacement character at once.
    EXPECT_TRUE(parsed.startsWith(QStringLiteral("a\uFFFD")));
    // The overlong form must not decode to a real slash.
    EXPECT_FALSE(parsed.contains(QChar('/')));
    // Decoding recovers after the bad bytes, so the valid 'z' survives.
    EXPECT_TRUE(parsed.contains(QChar('z')));
}

TEST(LiveQr, AddressGivesAQrSymbolWithItsFinderPatterns)
{
    const rol::live::QrMatrix qr = rol::live::EncodeQr("http://192.168.178.23:8080/");
    // Twenty-one modules is the smallest symbol, version 1.
    ASSERT_GE(qr.width, 21);
    EXPECT_EQ((qr.width - 17) % 4, 0) << "a QR symbol is 17 + 4 * version modules wide";
    // The three finder patterns: a dark 7x7 ring around a light ring around a dark 3x3 core.
    for (const auto &[ox, oy] : {std::pair{0, 0}, std::pair{qr.width - 7, 0}, std::pair{0, qr.width - 7}}) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                // Rows and columns 1 and 5 fall in neither set and so must be light.
                const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
                const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                EXPECT_EQ(qr.at(ox + x, oy + y), ring || core) << ox << "," << oy << " at " << x << "," << y;
            }
        }
    }
    // Another address gives another symbol.
    EXPECT_NE(qr.dark, rol::live::EncodeQr("http://192.168.178.24:8080/").dark);
}
