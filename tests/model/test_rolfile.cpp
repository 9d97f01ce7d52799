/*
 * Checks the competition file's reader and writer against its byte layout: a 256-byte base header,
 * a 768-byte table of contents at 256, a 1024-byte extended header at 1024, three 104-byte order
 * blocks up to 2360, then an area of 688-byte competitor records, followed by the victory and
 * result blocks. Each fixed block ends in a little-endian CRC-16/ARC, so the helpers read and
 * patch raw bytes and reseal blocks to damage a file in controlled ways. The fixture creates a
 * fresh file per test, and every save takes a table of contents obtained by loading the same file.
 */
#include "model/file/rolfile.h"
#include "platform/fixedstr.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;
using rol::test::writeBytes;

namespace {

using Bytes = std::vector<unsigned char>;

// Reads a little-endian word; b.at throws std::out_of_range for an offset past the end instead of
// reading beyond the vector.
unsigned le16(const Bytes &b, std::size_t off)
{
    return b.at(off) | (b.at(off + 1) << 8);
}
// Two 16-bit halves, low half first: bytes 00 01 00 00 at off give 256.
uint32_t le32(const Bytes &b, std::size_t off)
{
    return le16(b, off) | (static_cast<uint32_t>(le16(b, off + 2)) << 16);
}
// Writes the low byte first; only the low 16 bits of v are stored.
void setLe16(Bytes &b, std::size_t off, unsigned v)
{
    b.at(off) = v & 0xFF;
    b.at(off + 1) = (v >> 8) & 0xFF;
}
// Stores the CRC of a fixed block's preceding bytes in its last two bytes,
// so that a changed value is read as intact.
void reseal(Bytes &b, std::size_t start, std::size_t size)
{
    setLe16(b, start + size - 2, cCRC::of(&b[start], size - 2));
}
bool blockIntact(const Bytes &b, std::size_t start, std::size_t size)
{
    // With CRC-16/ARC, a CRC taken over a block including its stored little-endian CRC comes out
    // zero, so zero means the stored value matches the bytes before it.
    return cCRC::of(&b[start], size) == 0;
}

// One loaded competition: the KDA with header fields and skating orders, a competitor table
// allocated as a Tene, and the table of contents; value-initialised, so everything starts zeroed.
struct Records {
    KDA kda{};
    std::unique_ptr<Teilnehmer[]> tene{new Tene{}};
    tsToc toc{};
};

// Fills one competitor with distinct values in every field the file keeps.
void fillCompetitor(Teilnehmer &t, int n)
{
    for (int i = 0; i < CNT_NAME_SLOTS; ++i) {
        // The \xFC and \xC4 characters check the translation to and from code page 850 in the
        // record bytes.
        rol::setField(t.szName[i], "Skater " + std::to_string(n) + "/" + std::to_string(i) + " M\xFCller");
        rol::setField(t.szNation[i], i % 2 ? "GER" : "ITA\xC4");
    }
    rol::setField(t.szAssoc, "BAY");
    t.Reserved1[0] = 1;
    t.Reserved1[2] = 3;
    // Odd n stores 1 and even n stores 0, so competitor 2 has 0 in the file.
    t.bCalledBack = n % 2;
    t.Reserved2[1] = 7;
    t.RemovedCode[5] = 201;
    for (int k = 0; k < MAX_MARK_LINES; ++k) {
        t.Line[k].bEntered = 1;
        for (int j = 0; j < _COUNT_MAX_MARK_; ++j)
            t.Line[k].Mark[j] = static_cast<int8_t>(10 + n + k + j);
        t.Line[k].Sum = static_cast<int16_t>(-300 + n * 10 + k);
    }
    for (int r = 0; r < CNT_RESULT_BLOCKS; ++r) {
        t.ResultBlock[r].bComplete = 1;
        for (int j = 0; j < 10; ++j)
            t.ResultBlock[r].JudgeTotal[j] = 100000 * n + 1000 * r + j;
        t.GrandTotal[r] = -1 - n * r;
    }
}

class RolFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file("DATA001B.ROL");
        // Each test starts from a newly created singles file under CM_WOK99, with the venue
        // "Z\xFCrich" to check code page conversion.
        ASSERT_EQ(CreateCompetitionFile(path.c_str(), "Deutsche Meisterschaft", "Z\xFCrich", "1.-3. Mai", "Damen",
                                        CK_Single, CM_WOK99),
                  RFC_OK);
    }

    // A failed load is reported, but the records are returned anyway, so later checks still run.
    Records load()
    {
        Records r;
        EXPECT_EQ(LoadCompetition(path.c_str(), &r.toc, &r.kda, r.tene.get()), RFC_OK);
        return r;
    }

    // Loads, sets cnt competitors (filled with fillCompetitor) and saves.
    int saveCompetitors(Records &r, int cnt)
    {
        for (int n = 0; n < cnt; ++n)
            fillCompetitor(r.tene[n], n + 1);
        // cntSkater decides how many records are written, and the save updates r.toc in place.
        r.kda.cntSkater = static_cast<int16_t>(cnt);
        return SaveCompetition(path.c_str(), &r.toc, &r.kda, r.tene.get());
    }

    HookRecorder hooks;
    TempDir dir;
    std::string path;
};

} // namespace

// 0xBB3D is the standard check value of CRC-16/ARC for "123456789"; feeding the data in two pieces
// must give the same value as one call.
TEST(Crc, Crc16ArcCheckValue)
{
    EXPECT_EQ(cCRC::of("123456789", 9), 0xBB3D);
    cCRC crc;
    crc.add("1234", 4);
    crc.add("56789", 5);
    EXPECT_EQ(crc.value(), 0xBB3D);
}

TEST(CompetitorArea, TargetIsNextMultipleOfFourWithEightSpareAndAtMost96)
{
    const struct {
        int used, target;
    } cases[] = {{0, 8}, {1, 12}, {10, 20}, {12, 20}, {13, 24}, {84, 92}, {88, 96}, {89, 96}, {96, 96}};
    for (const auto &c : cases)
        EXPECT_EQ(CompetitorAreaTarget(c.used), c.target) << "used " << c.used;
}

TEST_F(RolFileTest, CreatedFileHasTheLayoutByteForByte)
{
    const Bytes b = readBytes(path);
    // A new file ends right after the three order blocks at 2360 bytes, which the table of
    // contents also gives as FileAllocPtr.
    ASSERT_EQ(b.size(), NEW_FILE_SIZE);

    // base header
    EXPECT_EQ(le16(b, 0), 0x4443u);
    // Text fields start at 2, 82, 122 and 162, that is 80, 40 and 40 bytes apart, each
    // NUL-terminated inside its field.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[2])), "Deutsche Meisterschaft");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[82])), "Z\x81rich") << "strings are kept in code page 850";
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[122])), "1.-3. Mai");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[162])), "Damen");
    EXPECT_EQ(le16(b, 242), 256u);
    // The table of contents is recorded as starting at 256 (offset 244) with size 768 (offset
    // 248); the damage cases below patch these same words.
    EXPECT_EQ(le32(b, 244), 256u);
    EXPECT_EQ(le16(b, 248), 768u);
    EXPECT_EQ(le16(b, 250), 850u);
    EXPECT_TRUE(blockIntact(b, 0, 256));

    // table of contents
    const std::size_t t = 256;
    // The leading fields match the dump's order: Size 768, the two flag bytes, FileAllocPtr 2360,
    // TocStart 256.
    const struct {
        std::size_t off;
        uint32_t value;
        int width;
    } toc[] = {{0, 768, 2},
               {2, 0, 1},
               {3, 0, 1},
               {4, 2360, 4},
               {8, 256, 4},
               {12, 0, 4},
               {16, 256, 4},
               {20, 1024, 4},
               {24, 1024, 4},
               {28, 0, 4},
               {32, 0, 4},
               {36, 0, 2},
               {38, 0, 2},
               {44, 64, 2},
               {46, 8, 2},
               {48, 192, 2},
               {50, 8, 2},
               {52, 320, 2},
               {54, 4, 2},
               // order entries {start, size, no}
               {324, 2048, 4},
               {328, 104, 4},
               {332, 0, 2},
               {340, 2152, 4},
               {344, 104, 4},
               {348, 1, 2},
               {356, 2256, 4},
               {360, 104, 4},
               {364, 2, 2},
               {372, 0, 4}};
    // The order entries are 16 bytes apart: start, size and number, with blocks at 2048, 2152 and
    // 2256 of 104 bytes each; the entry at 372 is empty.
    for (const auto &f : toc) {
        const uint32_t v = f.width == 4 ? le32(b, t + f.off) : f.width == 2 ? le16(b, t + f.off) : b[t + f.off];
        EXPECT_EQ(v, f.value) << "table of contents offset " << f.off;
    }
    // Offsets 68 to 323 hold the result and victory entries, all zero until a result is saved.
    for (std::size_t off = 68; off < 324; ++off)
        ASSERT_EQ(b[t + off], 0) << "result and victory entries are empty, offset " << off;
    EXPECT_TRUE(blockIntact(b, 256, 768));

    // extended header: zero but kind, rule set, registration order and bShowAssoc for rule set 8
    for (std::size_t off = 0; off < 1022; ++off) {
        const unsigned expected = off == 522 ? CK_Single : off == 523 ? CM_WOK99 : (off == 524 || off == 798) ? 1 : 0;
        ASSERT_EQ(b[1024 + off], expected) << "extended header offset " << off;
    }
    EXPECT_TRUE(blockIntact(b, 1024, 1024));
    // New order blocks are zero throughout, their CRC bytes too; a CRC-16/ARC over zero bytes is
    // zero, so these blocks count as intact.
    for (std::size_t off = 2048; off < 2360; ++off)
        ASSERT_EQ(b[off], 0) << "empty order blocks, offset " << off;
}

TEST_F(RolFileTest, InternationalFileDoesNotShowAssociations)
{
    // Creating never replaces a file: the fixture's goes first.
    const auto fixture = readBytes(path);
    // The refusal returns RFC_WRITE, names the path in the error text, and leaves the old bytes in
    // place.
    EXPECT_EQ(CreateCompetitionFile(path.c_str(), "", "", "", "Herren", CK_Pairs, CM_CIPA), RFC_WRITE);
    EXPECT_NE(RolFileLastError().find(path + ": file exists"), std::string::npos) << RolFileLastError();
    EXPECT_EQ(readBytes(path), fixture);
    std::filesystem::remove(path);
    ASSERT_EQ(CreateCompetitionFile(path.c_str(), "", "", "", "Herren", CK_Pairs, CM_CIPA), RFC_OK);
    const Records r = load();
    // Pairs under CM_CIPA get OPT_SHOW_ASSOC 0, unlike the fixture's singles file under CM_WOK99.
    EXPECT_EQ(r.kda.Option[OPT_SHOW_ASSOC], 0);
    EXPECT_EQ(r.kda.Wettbewerb, CK_Pairs);
    EXPECT_EQ(r.kda.CalcMethod, CM_CIPA);
}

TEST_F(RolFileTest, FreshFileLoadsEmpty)
{
    const Records r = load();
    // The tag set on creation marks the strings as converted, so the venue loads back as
    // "Z\xFCrich" although the file holds \x81.
    EXPECT_EQ(r.kda.FileTag, OEM_FILE_TAG);
    EXPECT_EQ(rol::fieldStr(r.kda.szVenue), "Z\xFCrich");
    EXPECT_EQ(r.kda.cntSkater, 0);
    EXPECT_EQ(r.kda.bPartActive[0], 1);
    EXPECT_EQ(r.kda.Option[OPT_SHOW_ASSOC], 1);
    for (int p = 0; p < CNT_PARTS; ++p)
        for (int k = 0; k < TMaxTene; ++k)
            ASSERT_EQ(r.kda.SkatingOrder[p][k], 0);
    EXPECT_EQ(r.toc.CompetitorNoUsed, 0);
    EXPECT_EQ(r.toc.FileAllocPtr, NEW_FILE_SIZE);
    EXPECT_EQ(r.toc.bMemTocChanged, 0);

    char champ[8];
    char venue[64];
    bool bOem = false;
    EXPECT_EQ(
        ReadCompetitionHeader(path.c_str(), champ, sizeof champ, venue, sizeof venue, nullptr, 0, nullptr, 0, &bOem),
        RFC_OK);
    // The 8-byte buffer keeps seven characters and the terminator.
    EXPECT_STREQ(champ, "Deutsch") << "cut to the buffer";
    EXPECT_STREQ(venue, "Z\xFCrich");
    EXPECT_TRUE(bOem);
}

TEST_F(RolFileTest, EveryFieldSurvivesSaveAndLoad)
{
    Records r = load();
    KDA &k = r.kda;
    // 80 characters fill the whole 80-byte championship field in the file, and all of them must
    // still come back.
    rol::setField(k.szChampionship, std::string(80, 'C'));
    rol::setField(k.szCompetition, "Junioren \xE9lite");
    k.Wettbewerb = CK_Quartets;
    k.CalcMethod = CM_CIPA;
    k.bPartActive[1] = k.bPartActive[2] = k.bPartActive[3] = 1;
    k.cntFigures = 3;
    k.bCompShortCombined = 1;
    rol::setField(k.szReferee, "Referee \xC5");
    rol::setField(k.szRefereeNat, "NOR");
    rol::setField(k.szAssistent, "Assistant");
    rol::setField(k.szAssistentNat, "SUI");
    k.cntJudges = MaxJudges;
    for (int j = 0; j < MaxJudges; ++j) {
        rol::setField(k.Judge[j].szName, "Judge " + std::to_string(j + 1));
        rol::setField(k.Judge[j].szNation, "NA" + std::to_string(j));
    }
    // Each part gets a different rotation of 1 to 12, so mixing up part indexes would show.
    for (int p = 0; p < CNT_PARTS; ++p)
        for (int n = 0; n < 12; ++n)
            k.SkatingOrder[p][n] = static_cast<int16_t>((n + p) % 12 + 1);
    for (int i = 0; i < 20; ++i)
        k.Reserved[i] = static_cast<uint8_t>(i * 7);
    k.MultComp = 1;
    k.DivComp = 5;
    k.MultShort = 2;
    k.DivShort = 5;
    k.MultLong = 2;
    k.DivLong = 5;
    const int16_t figures[] = {12, 34, 255, 0};
    std::memcpy(k.FigureNo, figures, sizeof figures);
    std::memcpy(k.FigureVariant, "lr  ", 4);
    for (int i = 0; i < CNT_OPTIONS; ++i)
        k.Option[i] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(saveCompetitors(r, 12), RFC_OK);

    const Records back = load();
    // Comparing whole structs by bytes catches any field that is dropped or altered, not just the
    // ones set here.
    EXPECT_EQ(std::memcmp(&back.kda, &r.kda, sizeof(KDA)), 0);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(std::memcmp(&back.tene[n], &r.tene[n], sizeof(Teilnehmer)), 0) << "competitor " << n + 1;
}

TEST_F(RolFileTest, CompetitorRecordsHaveTheLayoutByteForByte)
{
    Records r = load();
    ASSERT_EQ(saveCompetitors(r, 2), RFC_OK);
    const Bytes b = readBytes(path);
    // Records are 688 bytes from CompetitorAreaStart 2360, so the second starts at 3048.
    const std::size_t rec = 2360 + 688; // second record
    ASSERT_GE(b.size(), rec + 688);
    EXPECT_EQ(le16(b, rec), 1u) << "CompNo is the 0-based position";
    // Names start at offset 2 in code page 850, so \xFC is stored as \x81 and \xC4 as \x8E.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[rec + 2])), "Skater 2/0 M\x81ller");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[rec + 34]), 4), "ITA\x8E");
    EXPECT_EQ(b[rec + 38], 0) << "codes keep four characters in their eight bytes";
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[rec + 202])), "BAY");
    // Reserved1 is a byte array from 210, so elements 0 and 2 land at 210 and 212; Reserved2[1] is
    // at 216 and RemovedCode[5] at 223.
    EXPECT_EQ(b[rec + 210], 1);
    EXPECT_EQ(b[rec + 212], 3);
    EXPECT_EQ(b[rec + 214], 0) << "bCalledBack of competitor 2";
    EXPECT_EQ(b[rec + 216], 7);
    EXPECT_EQ(b[rec + 223], 201);
    // mark line 7: bEntered, nine marks, Sum
    const std::size_t line7 = rec + 226 + 12 * 7;
    EXPECT_EQ(b[line7], 1);
    EXPECT_EQ(b[line7 + 1], 10 + 2 + 7);
    EXPECT_EQ(b[line7 + 9], 10 + 2 + 7 + 8);
    EXPECT_EQ(static_cast<int16_t>(le16(b, line7 + 10)), -300 + 20 + 7);
    // result block 5: bComplete, ten judge totals, GrandTotal[5]
    const std::size_t block5 = rec + 322 + 45 * 5;
    EXPECT_EQ(b[block5], 1);
    // Block r starts at 322 + 45 r, with judge total j at 1 + 4 j and GrandTotal at 41: here
    // 205003 and -11.
    EXPECT_EQ(le32(b, block5 + 1 + 4 * 3), 200000u + 5000u + 3u);
    EXPECT_EQ(static_cast<int32_t>(le32(b, block5 + 41)), -1 - 2 * 5);
    // Six result blocks end at 322 + 6 × 45 = 592; bytes 592 to 685 are zero, and the record's CRC
    // follows at 686.
    for (std::size_t off = 592; off < 686; ++off)
        ASSERT_EQ(b[rec + off], 0) << "offset " << off;
    EXPECT_TRUE(blockIntact(b, rec, 688));
}

TEST_F(RolFileTest, CompetitorAreaGrowsWhileNothingFollowsIt)
{
    Records r = load();
    // Ten competitors give a target of 20 slots, so 20 × 688 = 13760 bytes are reserved, though
    // only ten records are written.
    ASSERT_EQ(saveCompetitors(r, 10), RFC_OK);
    EXPECT_EQ(r.toc.CompetitorAreaStart, 2360u);
    EXPECT_EQ(r.toc.CompetitorNoMax, 20);
    EXPECT_EQ(r.toc.CompetitorAreaSize, 13760u);
    EXPECT_EQ(r.toc.CompetitorNoUsed, 10);
    EXPECT_EQ(r.toc.bMemTocChanged, 0) << "written with the save";
    EXPECT_EQ(readBytes(path).size(), 2360u + 10 * 688) << "only the used records are written";

    // Thirteen raises the target to 24; with nothing after the area it grows in place, the start
    // stays the same, and FileAllocPtr moves to 2360 + 24 × 688 = 18872.
    ASSERT_EQ(saveCompetitors(r, 13), RFC_OK);
    EXPECT_EQ(r.toc.CompetitorAreaStart, 2360u);
    EXPECT_EQ(r.toc.CompetitorNoMax, 24);
    EXPECT_EQ(r.toc.CompetitorAreaSize, 24u * 688);
    EXPECT_EQ(r.toc.FileAllocPtr, 2360u + 24 * 688);

    const Records back = load();
    EXPECT_EQ(back.toc.CompetitorNoMax, 24);
    EXPECT_EQ(back.kda.cntSkater, 13);
    EXPECT_EQ(rol::fieldStr(back.tene[12].szName[0]), "Skater 13/0 M\xFCller");
}

TEST_F(RolFileTest, AreaStaysAtMost96Slots)
{
    Records r = load();
    // Ninety gives 92 + 8 = 100, capped at TMaxTene.
    ASSERT_EQ(saveCompetitors(r, 90), RFC_OK);
    EXPECT_EQ(r.toc.CompetitorNoMax, TMaxTene);
    ASSERT_EQ(saveCompetitors(r, 96), RFC_OK);
    EXPECT_EQ(r.toc.CompetitorNoMax, TMaxTene);
    EXPECT_EQ(load().kda.cntSkater, 96);
}

TEST_F(RolFileTest, FewerCompetitorsKeepTheUsedCount)
{
    Records r = load();
    ASSERT_EQ(saveCompetitors(r, 5), RFC_OK);
    // Lowering cntSkater leaves CompetitorNoUsed at 5, and the fifth record stays readable.
    r.kda.cntSkater = 4;
    ASSERT_EQ(SaveCompetition(path.c_str(), &r.toc, &r.kda, r.tene.get()), RFC_OK);
    EXPECT_EQ(r.toc.CompetitorNoUsed, 5);
    const Records back = load();
    EXPECT_EQ(back.kda.cntSkater, 4);
    EXPECT_EQ(rol::fieldStr(back.tene[4].szName[0]), "Skater 5/0 M\xFCller") << "record 5 is still written";
}

TEST_F(RolFileTest, LongNamesAreCutTo32Characters)
{
    Records r = load();
    r.kda.cntSkater = 1;
    const std::string name35 = "Alexandra-Katharina von Hohenstein";
    // The competitor name and the judge name are both cut to 32 characters in the file.
    rol::setField(r.tene[0].szName[0], name35 + "X");
    rol::setField(r.kda.Judge[0].szName, name35);
    ASSERT_EQ(SaveCompetition(path.c_str(), &r.toc, &r.kda, r.tene.get()), RFC_OK);
    const Records back = load();
    EXPECT_EQ(rol::fieldStr(back.tene[0].szName[0]), name35.substr(0, 32));
    EXPECT_EQ(rol::fieldStr(back.kda.Judge[0].szName), name35.substr(0, 32));
}

TEST_F(RolFileTest, NinthJudgeIsStoredTwiceAndReadFromTheCopy)
{
    Records r = load();
    // With fewer than nine judges the ninth is written twice: in its regular slot at 2 + 40 × 8 of
    // the extended header, and as a copy at 442 (name) and 474 (nation).
    r.kda.cntJudges = 5;
    rol::setField(r.kda.Judge[8].szName, "Nine");
    rol::setField(r.kda.Judge[8].szNation, "NIN");
    ASSERT_EQ(SaveCompetition(path.c_str(), &r.toc, &r.kda, r.tene.get()), RFC_OK);

    Bytes b = readBytes(path);
    const std::size_t ext = 1024;
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[ext + 2 + 40 * 8])), "Nine");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[ext + 442])), "Nine");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[ext + 474])), "NIN");

    b[ext + 2 + 40 * 8] = 'X'; // the regular slot is not what is read
    // Resealing keeps the CRC valid, so only the changed slot differs, and the load still returns
    // "Nine" from the copy.
    reseal(b, ext, 1024);
    writeBytes(path, b);
    EXPECT_EQ(rol::fieldStr(load().kda.Judge[8].szName), "Nine");

    // With nine judges the copy area stays zero, and the name is read from the regular slot, which
    // this save rewrote.
    r.kda.cntJudges = 9;
    ASSERT_EQ(SaveCompetition(path.c_str(), &r.toc, &r.kda, r.tene.get()), RFC_OK);
    b = readBytes(path);
    EXPECT_EQ(b[ext + 442], 0) << "no copy with nine judges";
    EXPECT_EQ(rol::fieldStr(load().kda.Judge[8].szName), "Nine");
}

TEST_F(RolFileTest, ResultsRoundTripWithTheirLayout)
{
    Records r = load();
    ASSERT_EQ(saveCompetitors(r, 3), RFC_OK); // 12 slots
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov{});
    *erg = Erg{};
    erg->bSorted = 1;
    erg->AnzGewLf = 2;
    erg->index = 2;
    erg->cntRemoved = 1;
    erg->Line[0] = ErgLine{3, 1, 1, {30, 5, 0, 0, 40, 16, 200, 0, 0, 23}};
    erg->Line[1] = ErgLine{1, 2, 99, {10}};
    erg->Line[2] = ErgLine{2, 0, static_cast<int16_t>(static_cast<int8_t>(200)), {}};
    tov[0][1] = 30;
    tov[1][0] = 0;
    tov[2][0] = 90;
    tov[0][2] = 15;
    ASSERT_EQ(SaveResult(path.c_str(), &r.toc, 2, erg.get(), tov.get()), RFC_OK);

    // The victory block follows the 12-slot area at 2360 + 12 × 688 = 10616 and is 12 × 14 + 18 =
    // 186 bytes: a 16-byte header, 14 bytes per slot (a row number and twelve one-byte cells) and
    // a CRC; index 1 holds result 2.
    const uint32_t victoryStart = 2360 + 12 * 688;
    EXPECT_EQ(r.toc.CalcToc[1].Start, victoryStart);
    EXPECT_EQ(r.toc.CalcToc[1].Size, 12u * 14 + 18);
    EXPECT_EQ(r.toc.CalcToc[1].No, 2);
    // The result block starts at the next multiple of four, 186 rounded up to 188, so at 10804;
    // its 490 bytes are a 32-byte header, 38 bytes per slot and a CRC.
    const uint32_t resultStart = victoryStart + ((12 * 14 + 18 + 3) / 4) * 4;
    EXPECT_EQ(r.toc.ResultToc[1].Start, resultStart);
    EXPECT_EQ(r.toc.ResultToc[1].Size, 12u * 38 + 34);
    EXPECT_EQ(r.toc.bMemTocChanged, 0);

    const Bytes b = readBytes(path);
    // The first header word is the block size and the second the result number; the others follow
    // from the 12 slots.
    const unsigned victoryHeader[] = {186, 2, 12, 12, 14, 12, 12, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(le16(b, victoryStart + 2 * i), victoryHeader[i]) << "victory header word " << i;
    EXPECT_EQ(le16(b, victoryStart + 16 + 14 * 2), 2u) << "row number of row 2";
    // tov[2][0] = 90 is the first cell of row 2, at 16 + 2 × 14 + 2.
    EXPECT_EQ(b[victoryStart + 16 + 14 * 2 + 2], 90);
    EXPECT_EQ(le16(b, victoryStart + 186 - 2), cCRC::of(&b[victoryStart], 186 - 2));

    const unsigned resultHeader[] = {490, 2, 12, 12, 38, 12, 12};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(le16(b, resultStart + 2 * i), resultHeader[i]) << "result header word " << i;
    // bSorted, AnzGewLf, cntRemoved and index sit at 14, 16, 18 and 20 of the result header.
    EXPECT_EQ(b[resultStart + 14], 1);
    EXPECT_EQ(le16(b, resultStart + 16), 2u);
    EXPECT_EQ(le16(b, resultStart + 18), 1u);
    EXPECT_EQ(le16(b, resultStart + 20), 2u);
    const std::size_t line0 = resultStart + 32;
    // Each line holds Skater, DecidedBy, Place and then ten criteria words from 6, so Crit[9] is
    // at 24 and holds 23.
    EXPECT_EQ(le16(b, line0), 3u);
    EXPECT_EQ(le16(b, line0 + 2), 1u) << "DecidedBy comes before Place in the file";
    EXPECT_EQ(le16(b, line0 + 4), 1u);
    EXPECT_EQ(le16(b, line0 + 6 + 2 * 9), 23u);
    EXPECT_EQ(le16(b, resultStart + 32 + 38 * 2 + 2), 0xFFC8u) << "widened status code";
    EXPECT_EQ(le16(b, resultStart + 490 - 2), cCRC::of(&b[resultStart], 490 - 2));

    auto ergBack = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tovBack(new Tov);
    Records again = load();
    ASSERT_EQ(LoadResult(path.c_str(), &again.toc, 2, ergBack.get(), tovBack.get()), RFC_OK);
    EXPECT_EQ(std::memcmp(ergBack.get(), erg.get(), sizeof(Erg)), 0);
    EXPECT_EQ(std::memcmp(tovBack.get(), tov.get(), sizeof(Tov)), 0);

    // Saving again reuses the blocks and leaves the table of contents alone.
    erg->Line[1].Place = 3;
    ASSERT_EQ(SaveResult(path.c_str(), &again.toc, 2, erg.get(), tov.get()), RFC_OK);
    EXPECT_EQ(again.toc.ResultToc[1].Start, resultStart);
    EXPECT_EQ(again.toc.FileAllocPtr, r.toc.FileAllocPtr);
    ASSERT_EQ(LoadResult(path.c_str(), &again.toc, 2, ergBack.get(), nullptr), RFC_OK);
    EXPECT_EQ(ergBack->Line[1].Place, 3);
}

TEST_F(RolFileTest, UnsavedResultLoadsCleared)
{
    Records r = load();
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov);
    std::memset(erg.get(), 0x5A, sizeof(Erg));
    std::memset(tov.get(), 0x5A, sizeof(Tov));
    // Result 5 was never saved: the load reports RFC_OK and zeroes both tables over their 0x5A
    // fill.
    EXPECT_EQ(LoadResult(path.c_str(), &r.toc, 5, erg.get(), tov.get()), RFC_OK);
    EXPECT_EQ(erg->AnzGewLf, 0);
    EXPECT_EQ(erg->Line[TMaxTene - 1].Crit[9], 0);
    EXPECT_EQ(tov[TMaxTene - 1][TMaxTene - 1], 0);
}

TEST_F(RolFileTest, LoadingAResultOfAMissingFileFailsToOpen)
{
    // The table of contents says nothing is stored, but the file itself is
    // gone: that is an open failure, not an empty result.
    Records r = load();
    std::filesystem::remove(path);
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov);
    std::memset(erg.get(), 0x5A, sizeof(Erg));
    EXPECT_EQ(LoadResult(path.c_str(), &r.toc, 4, erg.get(), tov.get()), RFC_OPEN);
    EXPECT_EQ(erg->AnzGewLf, 0) << "the tables are cleared all the same";
    // Null tables are accepted; the missing file alone yields RFC_OPEN.
    EXPECT_EQ(LoadResult(path.c_str(), &r.toc, 4, nullptr, nullptr), RFC_OPEN);
}

TEST_F(RolFileTest, ResultsCalculatedBeforeAnyCompetitorCanBeStoredLater)
{
    // "Calculate Results" on a competition that has no competitors yet, then
    // the competitors are entered and the results calculated again.
    Records r = load();
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov{});
    *erg = Erg{};
    erg->index = 2;
    erg->bSorted = 1;
    // All six results are saved while the area has no competitor slot yet.
    for (int res = 1; res <= 6; ++res)
        ASSERT_EQ(SaveResult(path.c_str(), &r.toc, res, erg.get(), tov.get()), RFC_OK) << "result " << res;

    // Three competitors give the area 12 slots; result 2 is then saved again with three lines and
    // must load back with them.
    ASSERT_EQ(saveCompetitors(r, 3), RFC_OK);
    ASSERT_EQ(r.toc.CompetitorNoMax, 12);
    erg->AnzGewLf = 3;
    erg->Line[0] = ErgLine{2, 1, 1, {20}};
    erg->Line[1] = ErgLine{3, 2, 1, {10}};
    erg->Line[2] = ErgLine{1, 3, 1, {0}};
    tov[1][0] = 30;
    tov[1][2] = 30;
    EXPECT_EQ(SaveResult(path.c_str(), &r.toc, 2, erg.get(), tov.get()), RFC_OK);

    const Records back = load();
    auto ergBack = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tovBack(new Tov);
    tsToc toc = back.toc;
    ASSERT_EQ(LoadResult(path.c_str(), &toc, 2, ergBack.get(), tovBack.get()), RFC_OK);
    EXPECT_EQ(ergBack->AnzGewLf, 3);
    EXPECT_EQ(ergBack->Line[0].Skater, 2);
    EXPECT_EQ(ergBack->Line[2].Place, 3);
    EXPECT_EQ(tovBack[1][2], 30);
}

TEST_F(RolFileTest, AreaCannotGrowOnceAResultFollowsIt)
{
    Records r = load();
    ASSERT_EQ(saveCompetitors(r, 10), RFC_OK); // 20 slots
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov{});
    *erg = Erg{};
    // Result 1 is stored after the 20-slot area, so the area can no longer grow in place.
    ASSERT_EQ(SaveResult(path.c_str(), &r.toc, 1, erg.get(), tov.get()), RFC_OK);

    ASSERT_EQ(saveCompetitors(r, 20), RFC_OK) << "fits the free slots";
    EXPECT_EQ(r.toc.CompetitorNoMax, 20);
    const Bytes before = readBytes(path);
    hooks.clear();
    // Twenty-one competitors would need a 21st slot, so the save is refused with RFC_AREA_FULL and
    // a message that starts with the refusal and includes the dump line (hex 0014 = 20).
    EXPECT_EQ(saveCompetitors(r, 21), RFC_AREA_FULL);
    const std::string err = hooks.errorText();
    EXPECT_EQ(err.rfind("Can't add more competitors.\n", 0), 0u) << err;
    EXPECT_NE(err.find("CompetitorNoMax      0014       20\n"), std::string::npos) << err;
    // The refused save leaves the in-memory count, the file bytes and what loads back unchanged.
    EXPECT_EQ(r.toc.CompetitorNoUsed, 20);
    EXPECT_EQ(readBytes(path), before) << "a refused save changes nothing";
    EXPECT_EQ(load().kda.cntSkater, 20);
    EXPECT_EQ(load().toc.CompetitorNoUsed, 20);
}

TEST_F(RolFileTest, DumpListsTheTableOfContents)
{
    Records r = load();
    // Each dump line pads the field name to 21 characters, then gives the value as four hex digits
    // and right-aligned decimal: 0300 = 768, 0938 = 2360.
    const std::string dump = FormatToc(&r.toc);
    EXPECT_EQ(dump.rfind("Size                 0300      768\n"
                         "bMemTocChanged       0000        0\n"
                         "bIsNewFormat         0000        0\n"
                         "FileAllocPtr         0938     2360\n"
                         "TocStart             0100      256\n",
                         0),
              0u)
        << dump;
    // The result and calc tables are printed as numbered Start, Size and No triples.
    EXPECT_NE(dump.find("OrderTocNo           0004        4\n0 Result Toc\nStart                0000        0\n"
                        "Size                 0000        0\nNo                   0000        0\n1 Result Toc\n"),
              std::string::npos);
    EXPECT_NE(dump.find("7 Calc Toc\n"), std::string::npos);
    // The first "Order" in the dump is OrderTocStartRel, so no order entry is printed on its own.
    EXPECT_EQ(dump.find("Order"), dump.find("OrderTocStartRel")) << "order entries are not listed";
}

// ---- damaged and foreign files ------------------------------------------------------------

namespace {

// One damage case: a patch applied to a good file, the code LoadCompetition must return, and which
// parts must still have been read.
struct Damage {
    const char *name;
    std::function<void(Bytes &)> apply;
    int expectedRc;
    bool bKdaRead; // the extended header made it into KDA
    // Whether competitor records reached the table; no case here expects them to.
    bool bRecordsRead;
    const char *message; // start of the standard-error text, or ""
};

} // namespace

TEST_F(RolFileTest, DamagedFilesGiveTheirCodeAndLeaveUnreadRecordsZero)
{
    Records r = load();
    // Three judges and an order entry give the loaded KDA a recognisable cntJudges and put data
    // into an order block that can be damaged.
    r.kda.cntJudges = 3;
    r.kda.SkatingOrder[1][0] = 2;
    ASSERT_EQ(saveCompetitors(r, 2), RFC_OK);
    const Bytes good = readBytes(path);
    const std::size_t rec1 = r.toc.CompetitorAreaStart + 688;

    // The cases hit each block's CRC, a record resealed with a wrong CompNo, truncations, and
    // out-of-range counts; after damage to an order block or a record, KDA is still loaded with
    // cntJudges 3, since the extended header is read first.
    const Damage cases[] = {
        {"flipped byte in the table of contents", [](Bytes &b) { b[256 + 100] ^= 0x01; }, RFC_CRC, false, false,
         "CRC err in RWToc CRC is "},
        {"flipped byte in the extended header", [](Bytes &b) { b[1024 + 10] ^= 0x40; }, RFC_CRC, false, false,
         "CRC err in RWExtendedHeader CRC is "},
        {"flipped byte in an order block", [](Bytes &b) { b[2152 + 6] ^= 0x01; }, RFC_CRC, true, false, ""},
        {"flipped byte in a competitor record", [rec1](Bytes &b) { b[rec1 + 300] ^= 0x80; }, RFC_CRC, true, false, ""},
        {"competitor record in the wrong place",
         [rec1](Bytes &b) {
             // CompNo 0 in the second record contradicts its position 1; resealing keeps the CRC
             // valid, so only the consistency check catches it.
             setLe16(b, rec1, 0);
             reseal(b, rec1, 688);
         },
         RFC_INCONSISTENT, true, false, ""},
        {"file cut inside the competitor area", [rec1](Bytes &b) { b.resize(rec1 + 100); }, RFC_READ, true, false, ""},
        {"file cut inside the extended header", [](Bytes &b) { b.resize(1500); }, RFC_READ, false, false, ""},
        {"file cut inside the base header", [](Bytes &b) { b.resize(100); }, RFC_READ, false, false, ""},
        {"more used records than slots",
         [](Bytes &b) {
             // CompetitorNoUsed at offset 38 of the table becomes 40, above the 12 slots that two
             // competitors get.
             setLe16(b, 256 + 38, 40);
             reseal(b, 256, 768);
         },
         RFC_INCONSISTENT, false, false, ""},
        {"more slots than a result can hold",
         [](Bytes &b) {
             // CompetitorNoMax at offset 36 becomes 200, more lines than a result holds.
             setLe16(b, 256 + 36, 200);
             reseal(b, 256, 768);
         },
         RFC_INCONSISTENT, false, false, ""},
        {"table of contents size disagrees", [](Bytes &b) { setLe16(b, 248, 1000); }, RFC_INCONSISTENT, false, false,
         ""},
        {"table of contents outside the file", [](Bytes &b) { b[244 + 2] = 0x7F; }, RFC_READ, false, false, ""},
        {"competitor count above the table",
         [](Bytes &b) {
             // Extended-header byte 717 holds the competitor count; 200 is above TMaxTene.
             b[1024 + 717] = 200;
             reseal(b, 1024, 1024);
         },
         RFC_INCONSISTENT, false, false, ""},
        {"judge count above nine",
         [](Bytes &b) {
             setLe16(b, 1024, 12);
             reseal(b, 1024, 1024);
         },
         RFC_INCONSISTENT, false, false, ""},
        {"competitor number above the table in a skating order",
         [](Bytes &b) {
             // The first entry of the first order block becomes 97, one above TMaxTene's 96.
             b[2048 + 6] = 97;
             reseal(b, 2048, 104);
         },
         RFC_INCONSISTENT, true, false, ""},
    };

    for (const Damage &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = good;
        c.apply(damaged);
        writeBytes(path, damaged);
        hooks.clear();

        Records back;
        std::memset(&back.kda, 0x77, sizeof back.kda); // load must clear what it cannot read
        std::memset(back.tene.get(), 0x77, sizeof(Tene));
        EXPECT_EQ(LoadCompetition(path.c_str(), &back.toc, &back.kda, back.tene.get()), c.expectedRc);
        // cntJudges is 3 only when the extended header reached KDA, and the last slot of the table
        // must be zero in every case.
        EXPECT_EQ(back.kda.cntJudges, c.bKdaRead ? 3 : 0);
        EXPECT_EQ(back.tene[1].Line[0].bEntered, c.bRecordsRead ? 1 : 0);
        EXPECT_EQ(back.tene[TMaxTene - 1].Line[7].Mark[8], 0);
        if (*c.message) {
            EXPECT_EQ(hooks.errorText().rfind(c.message, 0), 0u) << hooks.errorText();
        }

        // A failed load leaves nothing that could write the file back.
        EXPECT_NE(SaveCompetition(path.c_str(), &back.toc, &back.kda, back.tene.get()), RFC_OK);
        auto erg = std::make_unique<Erg>();
        std::unique_ptr<TovRow[]> tov(new Tov{});
        *erg = Erg{};
        // Neither save may go through with the table from a failed load, and the file must keep
        // its damaged bytes.
        EXPECT_NE(SaveResult(path.c_str(), &back.toc, 1, erg.get(), tov.get()), RFC_OK);
        EXPECT_EQ(readBytes(path), damaged) << "the damaged file was written";
    }
}

TEST_F(RolFileTest, DamagedResultBlocksAreRejected)
{
    Records r = load();
    ASSERT_EQ(saveCompetitors(r, 3), RFC_OK);
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov{});
    *erg = Erg{};
    erg->AnzGewLf = 3;
    tov[0][1] = 10;
    ASSERT_EQ(SaveResult(path.c_str(), &r.toc, 3, erg.get(), tov.get()), RFC_OK);
    const Bytes good = readBytes(path);
    // Result 3 is at index 2 of both tables of contents.
    const std::size_t victory = r.toc.CalcToc[2].Start;
    const std::size_t result = r.toc.ResultToc[2].Start;

    // A changed victory cell (row 0, cell 1, where tov[0][1] = 10) fails the CRC, while a wrong
    // row number, size or result number is reported as inconsistent; when only the result block is
    // damaged, the victory table has already been read, so tov[0][1] keeps 10.
    const struct {
        const char *name;
        std::size_t offset;
        unsigned char value;
        int expectedRc;
        bool bTovRead;
    } cases[] = {
        {"victory cell", victory + 16 + 2 + 1, 99, RFC_CRC, false},
        {"victory row number", victory + 16 + 14, 5, RFC_INCONSISTENT, false},
        {"victory block size", victory, 0x10, RFC_INCONSISTENT, false},
        {"victory result number", victory + 2, 4, RFC_INCONSISTENT, false},
        {"result line", result + 32 + 6, 1, RFC_CRC, true},
        {"result field count", result + 4, 13, RFC_INCONSISTENT, true},
        {"result line count", result + 10, 11, RFC_INCONSISTENT, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = good;
        damaged.at(c.offset) = c.value;
        writeBytes(path, damaged);
        // The 0x33 fill shows whether LoadResult cleared each table.
        std::memset(erg.get(), 0x33, sizeof(Erg));
        std::memset(tov.get(), 0x33, sizeof(Tov));
        EXPECT_EQ(LoadResult(path.c_str(), &r.toc, 3, erg.get(), tov.get()), c.expectedRc);
        EXPECT_EQ(erg->AnzGewLf, 0) << "a result that did not load stays clear";
        EXPECT_EQ(tov[0][1], c.bTovRead ? 10 : 0);
        EXPECT_EQ(tov[50][50], 0);
    }

    // A table of contents whose entry disagrees with the block size is not written through.
    writeBytes(path, good);
    tsToc wrongSize = r.toc;
    wrongSize.ResultToc[2].Size += 4;
    // A table entry four bytes larger than the block, or one with number 4 for result 3, makes
    // SaveResult refuse without writing.
    EXPECT_EQ(SaveResult(path.c_str(), &wrongSize, 3, erg.get(), tov.get()), RFC_INCONSISTENT);
    tsToc wrongNo = r.toc;
    wrongNo.CalcToc[2].No = 4;
    EXPECT_EQ(SaveResult(path.c_str(), &wrongNo, 3, erg.get(), tov.get()), RFC_INCONSISTENT);
}

TEST_F(RolFileTest, MissingFilesAndForeignTags)
{
    Records r;
    const std::string missing = dir.file("DATA002B.ROL");
    EXPECT_EQ(LoadCompetition(missing.c_str(), &r.toc, &r.kda, r.tene.get()), RFC_OPEN);
    EXPECT_EQ(ReadCompetitionHeader(missing.c_str(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), RFC_OPEN);
    Records loaded = load();
    // SaveCompetition only opens existing files, so the loaded table of contents can't create the
    // missing file.
    EXPECT_EQ(SaveCompetition(missing.c_str(), &loaded.toc, &loaded.kda, loaded.tene.get()), RFC_OPEN);
    EXPECT_FALSE(std::filesystem::exists(missing)) << "save never creates a file";
    // A path inside a folder that doesn't exist gives RFC_OPEN.
    EXPECT_EQ(CreateCompetitionFile(dir.file("no/such/folder/DATA001B.ROL").c_str(), "", "", "", "", 0, 6), RFC_OPEN);

    // A file without the OEM tag keeps its strings as they are, and is saved that way.
    Bytes b = readBytes(path);
    // Clearing the tag word marks the strings as not converted: the venue loads with its stored
    // \x81, and a saved \xF6 reaches byte 83 unchanged.
    setLe16(b, 0, 0);
    writeBytes(path, b);
    Records foreign = load();
    EXPECT_EQ(foreign.kda.FileTag, 0);
    EXPECT_EQ(rol::fieldStr(foreign.kda.szVenue), "Z\x81rich");
    rol::setField(foreign.kda.szVenue, "K\xF6ln");
    ASSERT_EQ(SaveCompetition(path.c_str(), &foreign.toc, &foreign.kda, foreign.tene.get()), RFC_OK);
    EXPECT_EQ(readBytes(path)[82 + 1], 0xF6);
}

TEST_F(RolFileTest, RandomDamageNeverBreaksTheReader)
{
    Records r = load();
    r.kda.cntJudges = 5;
    ASSERT_EQ(saveCompetitors(r, 6), RFC_OK);
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov{});
    *erg = Erg{};
    ASSERT_EQ(SaveResult(path.c_str(), &r.toc, 2, erg.get(), tov.get()), RFC_OK);
    const Bytes good = readBytes(path);

    uint32_t seed = 12345;
    // A linear congruential generator with the common C rand constants; the low eight bits are
    // dropped from each value.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Each round XORs one to eight bytes with a nonzero mask, so every chosen byte changes, and
    // every fifth round also cuts the file short.
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = good;
        const int flips = 1 + next() % 8;
        for (int i = 0; i < flips; ++i)
            damaged[next() % damaged.size()] ^= static_cast<unsigned char>(1 + next() % 255);
        if (round % 5 == 0)
            damaged.resize(next() % damaged.size());
        writeBytes(path, damaged);
        Records back;
        const int rc = LoadCompetition(path.c_str(), &back.toc, &back.kda, back.tene.get());
        // Whatever the damage, the load must return one of these codes.
        ASSERT_TRUE(rc == RFC_OK || rc == RFC_READ || rc == RFC_CRC || rc == RFC_INCONSISTENT || rc == RFC_SEEK)
            << "round " << round << " rc " << rc;
        // The return code of LoadResult is ignored; the call just has to return, and the loaded
        // counts must stay within their limits.
        LoadResult(path.c_str(), &back.toc, 2, erg.get(), tov.get());
        ASSERT_LE(back.kda.cntSkater, TMaxTene);
        ASSERT_LE(back.kda.cntJudges, MaxJudges);
    }
}
