#include "config/roltexts.h"
#include "configtesthelp.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using rol::cp1252ToUtf8;
using rol::test::ConfigTest;
using rol::test::EnvGuard;
using rol::test::FatalExit;
using rol::test::writeText;

namespace {

std::string u8text(int iSlot, bool bSecond)
{
    return cp1252ToUtf8(GetText(iSlot, bSecond));
}

std::string slotText(const toStrStore &store, int iSlot)
{
    char buffer[256];
    store.GetString(iSlot, buffer, sizeof buffer);
    return buffer;
}

int filledSlots(const toStrStore &store)
{
    int n = 0;
    for (int i = 1; i <= store.SlotCount(); ++i)
        n += store.HasString(i) ? 1 : 0;
    return n;
}

} // namespace

using BuiltinTexts = ConfigTest;

TEST_F(BuiltinTexts, GermanTableHoldsEveryListedText)
{
    EXPECT_EQ(filledSlots(DefaultTexts), 193);
    EXPECT_EQ(filledSlots(FirstLanguageTexts), 193);
    // Expected texts in UTF-8: this also proves the Windows-1252 bytes. Every
    // text given one by one is here; the series built from a kind word and
    // the part words are sampled so that each word is met at least once.
    const struct {
        int iSlot;
        const char *pszText;
    } cases[] = {
        {1, "Teilnehmerliste"},
        {2, "Notenliste"},
        {3, "Wertungsgericht"},
        {4, "Ergebnisinformation"},
        {5, "Information Nr."},
        {6, "kein Ergebnis!"},
        {11, "Startfolge Kurzkür"},
        {23, "Ergebnis Pflicht und Kurzkür"},
        {34, "Punktetabelle Kürlaufen"},
        {46, "Platzziffern Pflicht Figur #"},
        {52, "Majoritätstabelle Kür"},
        {60, "Startfolge Pflichttänze"},
        {73, "Ergebnis Pflicht (Tänze und OSP)"},
        {84, "Punktetabelle Freier Spurenbildtanz und Kürtanz"},
        {96, "Platzziffern Pflichttanz #"},
        {105, "Majoritätstabelle Kombination"},
        {110, "Ergebnisinformation Pflicht"},
        {111, "Ergebnisinformation Kurkür"},
        {112, "Ergebnisinformation Kür"},
        {121, "Ergebnisinformation Freier Spurenbildtanz"},
        {150, "Name"},
        {151, "Namen"},
        {152, "Nation"},
        {153, "Verband"},
        {154, "END"},
        {155, "PF"},
        {156, "KK"},
        {157, "K"},
        {158, "KP"},
        {159, "PT"},
        {160, "OSP"},
        {161, "PF"},
        {162, "KT"},
        {163, "M.V."},
        {164, "S.M.V."},
        {165, "B-Kür"},
        {166, "B-Kurzkür"},
        {167, "B-OSP"},
        {168, "Tot Vic"},
        {169, "Punkte"},
        {170, "PUNKTE"},
        {171, "Krit"},
        {172, "Schiedsrichter"},
        {173, "Assistent"},
        {174, "Calculator"},
        {175, "Wertungsrichter #"},
        {176, "Pflichtfigur #"},
        {177, "Pflichttänze"},
        {178, "Spurenbildtanz"},
        {179, "Start der Tänze"},
        {180, "Start der Figuren"},
        {181, "Berechnungsvorschrift"},
        {182, "Wettbewerbsart"},
        {183, "Einzel"},
        {184, "Paare"},
        {185, "Gruppen"},
        {186, "Tanz"},
        {187, "Formation"},
        {188, "Wettbewerbsteile"},
        {189, "Anzahl der Pflichtfiguren"},
        {190, "Anzahl der Läufer"},
        {191, "Anzahl der Wertungsrichter"},
        {192, "Multiplikator Pflicht"},
        {193, "Multiplikator Kurzkür"},
        {194, "Multiplikator Kür"},
        {195, "Multiplikator Pflichttanz"},
        {196, "Multiplikator Spurenbildtanz"},
        {197, "Multiplikator Kürtanz"},
        {198, "Preisrichter"},
        {199, "Anzahl der Preisrichter"},
        {200, "Bemerkung"},
        {201, "Pflicht"},
        {202, "Pflichttanz"},
        {203, "Kurzkür"},
        {204, "Kür"},
        {205, "Kürtanz"},
        {206, "Einlaufgruppen"},
        {207, "Anzahl der bewerteten Teilnehmer"},
        {208, "Anzahl der ausgefallenen Teilnehmer"},
        {209, "Figur #"},
        {210, "Tanz #"},
        {211, "CEPA Show"},
        {212, "Winner of the Gold Medal and World Champion"},
        {213, "2nd place and Winner of the Silver Medal"},
        {214, "3rd place and Winner of the Bronze Medal"},
        {215, "OD"},
        {216, "Original Tanz"},
        {220, "AWARDS CEREMONY Compulsory Figures"},
        {221, "AWARDS CEREMONY Short Programme"},
        {222, "AWARDS CEREMONY Long Programme"},
        {223, "AWARDS CEREMONY Compulsory and Short"},
        {224, "AWARDS CEREMONY Free (Short and Long)"},
        {225, "AWARDS CEREMONY Combined"},
        {230, "AWARDS CEREMONY Compulsory Dance"},
        {231, "AWARDS CEREMONY Original Dance"},
        {232, "AWARDS CEREMONY Free Dance"},
        {233, "AWARDS CEREMONY Compulsory Dance and O.D."},
        {234, "AWARDS CEREMONY O.D. and Free Dance"},
        {235, "AWARDS CEREMONY Dance Final"},
        {242, "Startfolge Kürtanz"},
        {276, "Platzziffern Pflichttanz #"},
        {295, "Ergebnisinformation Kombination"},
        {300, "AWARDS CEREMONY Compulsory Dance"},
        {301, "AWARDS CEREMONY Original Set Pattern Dance"},
        {302, "AWARDS CEREMONY Free Dance"},
        {303, "AWARDS CEREMONY Compulsory Dance and O.S.P"},
        {304, "AWARDS CEREMONY O.S.P. and Free Dance"},
        {305, "AWARDS CEREMONY Dance Final"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cp1252ToUtf8(slotText(DefaultTexts, c.iSlot)), c.pszText) << "slot " << c.iSlot;
        EXPECT_EQ(cp1252ToUtf8(slotText(FirstLanguageTexts, c.iSlot)), c.pszText) << "slot " << c.iSlot;
    }
    // The dance series from slot 240 on repeat those from slot 60.
    const int repeats[][3] = {{60, 240, 3}, {70, 250, 6}, {80, 260, 6}, {90, 270, 7}, {100, 280, 6}, {120, 290, 6}};
    for (const auto &r : repeats) {
        for (int k = 0; k < r[2]; ++k)
            EXPECT_EQ(slotText(DefaultTexts, r[1] + k), slotText(DefaultTexts, r[0] + k)) << "slot " << r[1] + k;
    }
    for (int empty : {7, 9, 13, 26, 47, 63, 97, 106, 116, 126, 149, 217, 226, 236, 243, 277, 296, 306})
        EXPECT_FALSE(DefaultTexts.HasString(empty)) << "slot " << empty;
    // "Kurzkür" is one byte per letter: ü is 0xFC.
    EXPECT_EQ(slotText(DefaultTexts, 203), "Kurzk\xFCr");
}

TEST_F(BuiltinTexts, FrenchTableHoldsItsSlots)
{
    EXPECT_EQ(filledSlots(SecondLanguageTexts), 67);
    // Every one of its texts, so that with the count no slot is left unchecked.
    const struct {
        int iSlot;
        const char *pszText;
    } cases[] = {
        {1, "Teilnehmerliste"},
        {2, "Notenliste"},
        {3, "Jury"},
        {4, "Ergebnisinformation"},
        {5, "Information Nr."},
        {6, "pas de Résultats!"},
        {10, "ordre de passage Figures imposées"},
        {11, "ordre de passage Programme court"},
        {12, "ordre de passage Programme long"},
        {20, "Résultats Figures imposées"},
        {21, "Résultats Programme court"},
        {22, "Résultats Programme long"},
        {23, "Résultats Figures imposées et Programme court"},
        {24, "Résultats Programme libre"},
        {25, "Résultats Combiné"},
        {30, "Tableaux des Points Figures imposées"},
        {31, "Tableaux des Points Programme court"},
        {32, "Tableaux des Points Programme long"},
        {33, "Tableaux des Points Figures imposées et Programme court"},
        {34, "Tableaux des Points Programme libre"},
        {35, "Tableaux des Points Combiné"},
        {40, "Classement Figures imposées"},
        {41, "Classement Programme court"},
        {42, "Classement Programme long"},
        {43, "Classement Figures imposées et Programme court"},
        {44, "Classement Programme libre"},
        {45, "Classement Combiné"},
        {46, "Classement Figures imposée #"},
        {50, "Tableau de Majoritée Figures imposées"},
        {51, "Tableau de Majoritée Programme court"},
        {52, "Tableau de Majoritée Programme longue"},
        {53, "Tableau de Majoritée Figures imposées et Programme court"},
        {54, "Tableau de Majoritée Programme libre"},
        {55, "Tableau de Majoritée Combiné"},
        {60, "ordre de passage Danses imposées"},
        {61, "ordre de passage danses de créativité"},
        {62, "ordre de passage Danse libre"},
        {70, "Résultats Danses imposées"},
        {71, "Résultats danses de créativité"},
        {72, "Résultats Danse libre"},
        {73, "Résultats danses imposées et O.S.P."},
        {74, "Résultats O.S.P. et Danse libre"},
        {75, "Résultats Combiné"},
        {80, "Tableaux des Points Danses imposées"},
        {81, "Tableaux des Points danses de créativité"},
        {82, "Tableaux des Points Danse libre"},
        {83, "Tableaux des Points danses imposées et O.S.P."},
        {84, "Tableaux des Points O.S.P. et Danse libre"},
        {85, "Tableaux des Points Combiné"},
        {90, "Classement Danses imposées"},
        {91, "Classement danses de créativité"},
        {92, "Classement Danse libre"},
        {93, "Classement danses imposées et O.S.P."},
        {94, "Classement O.S.P. et Danse libre"},
        {95, "Classement Combiné"},
        {96, "Classement Danse imposée #"},
        {100, "Tableau de Majoritée Danses imposées"},
        {101, "Tableau de Majoritée danses de créativité"},
        {102, "Tableau de Majoritée Danse libre"},
        {103, "Tableau de Majoritée danses imposées et O.S.P."},
        {104, "Tableau de Majoritée O.S.P. et Danse libre"},
        {105, "Tableau de Majoritée Combiné"},
        {209, "Figure #"},
        {210, "Danse #"},
        {211, "CEPA Show"},
        {215, "OD"},
        {216, "Original Tanz"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cp1252ToUtf8(slotText(SecondLanguageTexts, c.iSlot)), c.pszText) << "slot " << c.iSlot;
    for (int empty : {110, 150, 212, 240})
        EXPECT_FALSE(SecondLanguageTexts.HasString(empty)) << "slot " << empty;
}

TEST_F(BuiltinTexts, NameTables)
{
    EXPECT_EQ(SingleFigureNames.HighestSlot(), 41);
    EXPECT_EQ(CompulsoryDanceNames.HighestSlot(), 35);
    EXPECT_EQ(OspDanceNames.HighestSlot(), 15);
    EXPECT_EQ(slotText(SingleFigureNames, 7), slotText(SingleFigureNames, 8));
    EXPECT_EQ(cp1252ToUtf8(slotText(SingleFigureNames, 24)), "Einfuß-Achter #va");
    EXPECT_EQ(slotText(SingleFigureNames, 41), "Gegendreier-Paragraph #ra");
    EXPECT_EQ(cp1252ToUtf8(slotText(CompulsoryDanceNames, 5)), "Europäischer Walzer");
    EXPECT_EQ(slotText(CompulsoryDanceNames, 35), "14 Step plus");
    EXPECT_EQ(slotText(OspDanceNames, 15), "Latin Combination");
}

using TextLookup = ConfigTest;

TEST_F(TextLookup, SecondLanguageFallsBackToFirstThenDefault)
{
    EXPECT_EQ(GetText(3, true), "Jury");
    EXPECT_EQ(GetText(3, false), "Wertungsgericht");
    EXPECT_EQ(GetText(150, true), "Name");
    EXPECT_EQ(GetText(150, false), "Name");

    // A first language that defines only slot 20: slot 21 comes from the defaults.
    FirstLanguageTexts.Clear();
    FirstLanguageTexts.PutString(20, "Results Compulsory");
    EXPECT_EQ(GetText(20, false), "Results Compulsory");
    EXPECT_EQ(u8text(21, false), "Ergebnis Kurzkür");

    char small[5];
    GetText(3, small, sizeof small, false);
    EXPECT_STREQ(small, "Wert");
}

TEST_F(TextLookup, TitlesCombineTheLanguages)
{
    EXPECT_EQ(cp1252ToUtf8(GetTitleText(20, 1, LANG_BOTH)), "Résultats Programme court / Ergebnis Kurzkür");
    EXPECT_EQ(GetTitleText(150, 0, LANG_BOTH), "Name");
    EXPECT_EQ(GetTitleText(3, 0, LANG_SECOND), "Jury");
    EXPECT_EQ(GetTitleText(3, 0, LANG_FIRST), "Wertungsgericht");
    // Neither language asked for: the default table.
    EXPECT_EQ(GetTitleText(3, 0, 0), "Wertungsgericht");

    char small[12];
    GetTitleText(3, 0, LANG_BOTH, small, sizeof small);
    EXPECT_STREQ(small, "Jury / Wert");
}

TEST_F(TextLookup, ASlotMissingEverywhereIsAnInternalError)
{
    for (const bool bTitle : {false, true}) {
        m_Hooks.clear();
        try {
            if (bTitle)
                GetTitleText(7, 0, LANG_BOTH);
            else
                GetText(7, true);
            FAIL() << "the program did not end";
        } catch (const FatalExit &e) {
            EXPECT_EQ(e.exitCode, 1);
        }
        ASSERT_EQ(m_Hooks.messages().size(), 1u);
        EXPECT_EQ(m_Hooks.messages()[0].caption, "Fatal Error");
        EXPECT_EQ(m_Hooks.messages()[0].text, "Requested String is not available in the default language table.\r"
                                              "This is a internal and a fatal error!");
    }
    EXPECT_THROW(GetText(351, false), FatalExit);
}

TEST_F(TextLookup, FigureAndDanceNames)
{
    char name[64];
    GetSingleFigureName(1, 'r', name, sizeof name);
    EXPECT_STREQ(name, "Bogen-Achter Rva");
    GetSingleFigureName(5, 'l', name, sizeof name);
    EXPECT_STREQ(name, "Schlangenbogen Lva");
    // A blank variant ends the name before its '#'.
    GetSingleFigureName(1, ' ', name, sizeof name);
    EXPECT_STREQ(name, "Bogen-Achter ");
    for (const int number : {0, -1, 42}) {
        std::strcpy(name, "junk");
        GetSingleFigureName(number, 'l', name, sizeof name);
        EXPECT_STREQ(name, "") << number;
    }
    GetSingleFigureName(1, 'r', name, 8);
    EXPECT_STREQ(name, "Bogen-A");

    GetCompulsoryDanceName(14, name, sizeof name);
    EXPECT_STREQ(name, "Argentinischer Tango");
    GetCompulsoryDanceName(36, name, sizeof name);
    EXPECT_STREQ(name, "");
    GetOspDanceName(8, name, sizeof name);
    EXPECT_STREQ(name, "Cha Cha Cha");
    GetOspDanceName(16, name, sizeof name);
    EXPECT_STREQ(name, "");
}

TEST(TextHelpers, ReplaceHashMark)
{
    char text[] = "Wertungsrichter #";
    EXPECT_TRUE(ReplaceHashMark('0' + 3, text));
    EXPECT_STREQ(text, "Wertungsrichter 3");
    EXPECT_FALSE(ReplaceHashMark('x', text));
    std::string two = "# and #";
    EXPECT_TRUE(ReplaceHashMark(':', two)); // judge 10 gives the character after '9'
    EXPECT_EQ(two, ": and :");
}

TEST(TextHelpers, StatusLabels)
{
    EXPECT_EQ(GetStatusLabel(1), " S.M.V.  ");
    EXPECT_EQ(GetStatusLabel(8), "  6b B-Note");
    EXPECT_EQ(GetStatusLabel(39), "   7a    ");
    EXPECT_EQ(GetStatusLabel(99), " Punkte  ");
    EXPECT_EQ(cp1252ToUtf8(GetStatusLabel(200)), "zurückgenommen");
    EXPECT_EQ(cp1252ToUtf8(GetStatusLabel(204)), "Teilnahme außer Konkurrenz");
    EXPECT_EQ(GetStatusLabel(255), "keine Ahnung");
    for (const int unknown : {0, 9, 21, 100, 208, 256, -1})
        EXPECT_EQ(GetStatusLabel(unknown), "") << unknown;
}

TEST(TextHelpers, FormatFixed)
{
    const struct {
        long value;
        int width;
        int decimals;
        const char *pszText;
    } cases[] = {
        {1234, 6, 1, " 123.4"},    {5, 3, 2, ""},
        {5, 4, 2, "0.05"},         {0, 5, 1, "  0.0"},
        {123456, 4, 1, "12345.6"}, {54321, 8, 3, "  54.321"},
        {7, 3, 0, " 7.0"},         {1, 1, 0, ""},
        {-15, 6, 1, "  -1.5"},     {42, 25, 20, "   0.00000000000000000042"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.pszText)
            << c.value << " " << c.width << " " << c.decimals;
    char small[4];
    FormatFixed(1234, 6, 1, small, sizeof small);
    EXPECT_STREQ(small, " 12");
}

using LocateFileTest = ConfigTest;

TEST_F(LocateFileTest, FindsNamesWithoutRegardToCase)
{
    writeText(file("rerizi.ini"), "");
    char path[512];
    EXPECT_TRUE(LocateFile("RERIZI.INI", path, sizeof path, false));
    EXPECT_STREQ(path, "rerizi.ini");
    EXPECT_NE(m_Hooks.debugText().find("LocateFile: rerizi.ini\n"), std::string::npos);

    // Two spellings: the exact one wins, then the first in name order.
    writeText(file("RERIZI.INI"), "");
    EXPECT_TRUE(LocateFile("RERIZI.INI", path, sizeof path, false));
    EXPECT_STREQ(path, "RERIZI.INI");
    EXPECT_TRUE(LocateFile("Rerizi.Ini", path, sizeof path, false));
    EXPECT_STREQ(path, "RERIZI.INI");

    // A folder of that name is not a file.
    std::filesystem::create_directory(file("ROLABBRV.XML"));
    EXPECT_FALSE(LocateFile("rolabbrv.xml", path, sizeof path, false));
    EXPECT_STREQ(path, "rolabbrv.xml");
}

TEST_F(LocateFileTest, SearchesTheEnvironmentFolderAndPathOnlyWhenAsked)
{
    const std::filesystem::path conf = m_Dir.path() / "conf";
    const std::filesystem::path bin = m_Dir.path() / "bin";
    std::filesystem::create_directories(conf);
    std::filesystem::create_directories(bin);
    writeText((conf / "Rerizi.ini").string(), "");
    writeText((bin / "rolabbrv.xml").string(), "");
    EnvGuard davi("ZIZEZE_DAVI", conf.string());
    EnvGuard path("PATH", "/nonexistent:" + bin.string());

    char found[512];
    EXPECT_FALSE(LocateFile("RERIZI.INI", found, sizeof found, false));
    EXPECT_STREQ(found, "RERIZI.INI");
    EXPECT_TRUE(LocateFile("RERIZI.INI", found, sizeof found, true));
    EXPECT_EQ(std::string(found), (conf / "Rerizi.ini").string());

    // A trailing separator is not doubled.
    EnvGuard davi2("ZIZEZE_DAVI", conf.string() + "/");
    EXPECT_TRUE(LocateFile("rerizi.ini", found, sizeof found, true));
    EXPECT_EQ(std::string(found), (conf / "Rerizi.ini").string());

    EXPECT_FALSE(LocateFile("ROLABBRV.XML", found, sizeof found, false));
    EXPECT_TRUE(LocateFile("ROLABBRV.XML", found, sizeof found, true));
    EXPECT_EQ(std::string(found), (bin / "rolabbrv.xml").string());

    char tiny[6];
    EXPECT_TRUE(LocateFile("ROLABBRV.XML", tiny, sizeof tiny, true));
    EXPECT_EQ(std::strlen(tiny), 5u);
}

TEST_F(LocateFileTest, FindsFilesBesideTheProgram)
{
    const std::filesystem::path exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string name = "locate-beside-" + m_Dir.path().filename().string() + ".ini";
    writeText((exeDir / name).string(), "");
    char found[1024];
    const bool bFound = LocateFile(name.c_str(), found, sizeof found, false);
    std::filesystem::remove(exeDir / name);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(std::string(found), (exeDir / name).string());
}
