/*
 * Tests the byte converters between the ANSI and OEM code pages, for single bytes and whole
 * buffers, and the conversions between Windows-1252 and UTF-8.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

TEST(CodePage, SharedCharactersRoundTrip)
{
    // Every character that exists in both code pages comes back unchanged.
    int shared = 0;
    for (int b = 0; b < 256; ++b) {
        const unsigned char oem = rol::ansiToOem(static_cast<unsigned char>(b));
        if (rol::oemToAnsi(oem) == b) {
            ++shared;
        }
        if (b < 0x80) {
            EXPECT_EQ(oem, b) << "ASCII must stay as it is: " << b;
        }
    }
    // Besides the 128 ASCII bytes, at least 90 of the upper bytes must come back unchanged after a
    // trip to OEM and back.
    EXPECT_GE(shared, 128 + 90);
}

TEST(CodePage, KnownLetters)
{
    struct Case {
        unsigned char ansi;
        unsigned char oem;
    };
    // u-umlaut, sharp s, e-acute, A-umlaut, o-slash, pound
    const Case cases[] = {{0xFC, 0x81}, {0xDF, 0xE1}, {0xE9, 0x82}, {0xC4, 0x8E}, {0xF8, 0x9B}, {0xA3, 0x9C}};
    for (const Case &c : cases) {
        EXPECT_EQ(rol::ansiToOem(c.ansi), c.oem) << int(c.ansi);
        EXPECT_EQ(rol::oemToAnsi(c.oem), c.ansi) << int(c.oem);
    }
    char text[] = "M\xFCller";
    // The length leaves out the terminator, so only the six letters are converted.
    rol::ansiToOemBuff(text, sizeof text - 1);
    EXPECT_EQ(std::string(text), "M\x81ller");
    rol::oemToAnsiBuff(text, sizeof text - 1);
    EXPECT_EQ(std::string(text), "M\xFCller");
}

TEST(CodePage, Utf8Conversions)
{
    EXPECT_EQ(rol::cp1252ToUtf8("Kurzk\xFCr \x80"), "Kurzk\xC3\xBCr \xE2\x82\xAC");
    std::string out;
    EXPECT_TRUE(rol::utf8ToCp1252("Kurzk\xC3\xBCr \xE2\x82\xAC", out));
    EXPECT_EQ(out, "Kurzk\xFCr \x80");

    std::size_t bad = 0;
    EXPECT_FALSE(rol::utf8ToCp1252("ab\xE2\x98\x83", out, &bad)) << "a snowman has no Windows-1252 form";
    // bad receives the byte offset at which the failing sequence begins: after the two ASCII bytes
    // here, and after the single letter for the cut-off sequence.
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(rol::utf8ToCp1252("a\xC3", out, &bad)) << "truncated sequence";
    EXPECT_EQ(bad, 1u);
}
