// The event mapping: events built from the competition files, remctrl.xml
// written and read back, binding and unbinding by controller.
#include "remote/rolmodremctrl.h"

#include "model/competition/rolchampionship.h"

#include "remotetesthelp.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

using rol::test::AssertionFailed;
using rol::test::CompSetup;
using rol::test::FatalExit;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

std::string utf8(const std::u16string &text)
{
    // The records hold UTF-16 text; converting it lets the tests compare against UTF-8 literals.
    return RemoteUtf16ToUtf8(text);
}

struct ExpectedEvent {
    const char *displayName; // UTF-8
    // The event number the controller asks by.
    int iIndexEvent;
    // The result number this event answers; it can differ from the event number, e.g. the long
    // programme is event 3 but gives result 5 when a short programme exists.
    int iIndexResult;
    int iItems;
    int iMarks;
    const char *firstItem;
};

struct BuildCase {
    const char *label;
    CompSetup setup;
    std::vector<ExpectedEvent> events;
};

// Every case uses the name Ladies, 5 skaters and 7 judges, which the mapping test checks for each
// event.
CompSetup setup(int kind, int method, std::vector<int> parts, int cntFigures = 0)
{
    CompSetup s;
    s.name = "Ladies";
    s.kind = kind;
    s.method = method;
    s.parts = std::move(parts);
    s.cntFigures = cntFigures;
    s.cntSkater = 5;
    s.cntJudges = 7;
    return s;
}

class MappingTest : public ::testing::Test
{
protected:
    // Builds the data file name with a three-digit number, e.g. 7 gives DATA007B.ROL.
    std::string file(int n) const
    {
        char name[16];
        std::snprintf(name, sizeof name, "DATA%03dB.ROL", n);
        return dir.file(name);
    }

    // Collects debug and error text for debugText() and errorText(); clear() empties it before the
    // step being traced.
    HookRecorder hooks;
    TempDir dir;
    ModelRemoteMgmr mgmr;
};

// Events appear in part order: figures, short, long, then the combined event with no marks. Which
// of them appear, along with their result numbers and item names, depends on the kind, the rule
// set and the parts.
const BuildCase kBuildCases[] = {
    {"singles with every part",
     setup(CK_Single, CM_WOK99, {PART_COMP, PART_SHORT, PART_LONG}, 3),
     {{"Ladies Pflicht", 1, 1, 3, 1, "Name of the Compulsory Figure"},
      {"Ladies K\u00fcrlaufen", 2, 2, 1, 2, "Kurzk\u00fcr"},
      {"Ladies K\u00fcrlaufen", 3, 5, 1, 2, "K\u00fcr"},
      {"Ladies ", 6, 6, 1, 0, "Kombination"}}},
    {"singles with figures and long programme",
     setup(CK_Single, CM_WOK99, {PART_COMP, PART_LONG}, 2),
     {{"Ladies Pflicht", 1, 1, 2, 1, "Name of the Compulsory Figure"},
      {"Ladies K\u00fcrlaufen", 3, 3, 1, 2, "K\u00fcr"},
      {"Ladies ", 6, 6, 1, 0, "Kombination"}}},
    {"international pairs with every part",
     setup(CK_Pairs, CM_CIPA, {PART_COMP, PART_SHORT, PART_LONG}, 1),
     {{"Ladies Figures", 1, 1, 1, 1, "Name of the Compulsory Figure"},
      {"Ladies Freeskating", 2, 2, 1, 2, "Short Programme"},
      {"Ladies Freeskating", 3, 5, 1, 2, "Long Programme"},
      {"Ladies ", 6, 6, 1, 0, "Combined"}}},
    // Without the compulsory dances the free dance answers the original and
    // free dance together (result 5): result 6 needs the compulsory part.
    {"dance with original and free dance",
     setup(CK_Dance, CM_WOK99, {PART_SHORT, PART_LONG}),
     {{"Ladies ", 2, 2, 1, 2, "Original Tanz"}, {"Ladies ", 3, 5, 1, 2, "K\u00fcrtanz"}}},
    {"dance with the free dance alone",
     setup(CK_Dance, CM_WOK99, {PART_LONG}),
     {{"Ladies ", 3, 3, 1, 2, "K\u00fcrtanz"}}},
    {"international dance with every part",
     setup(CK_Dance, CM_CIPA_OLD_VARIANT, {PART_COMP, PART_SHORT, PART_LONG}, 2),
     {{"Ladies Compulsory Dances", 1, 1, 2, 1, "Name of the Compulsory Dance"},
      {"Ladies ", 2, 4, 1, 2, "Original Dance"},
      {"Ladies ", 3, 6, 1, 2, "Free Dance"}}},
    {"solo dance with compulsory dances",
     setup(CK_SoloDance, CM_WOK, {PART_COMP}, 4),
     {{"Ladies Pflichtt\u00e4nze", 1, 1, 4, 1, "Name des Pflichttanzes"}}},
};

} // namespace

TEST_F(MappingTest, EventsFollowTheKindPartsAndRuleSet)
{
    for (const BuildCase &c : kBuildCases) {
        SCOPED_TRACE(c.label);
        // The previous case's file is removed so only the current one is in the folder; rebuilding
        // on the same manager must replace the events rather than append to them.
        std::filesystem::remove(file(1));
        rol::test::makeCompetition(file(1), c.setup);
        mgmr.setFolder(dir.path().string().c_str());
        mgmr.createCompetitionMapping();
        ASSERT_TRUE(mgmr.isLoaded());
        ASSERT_EQ(mgmr.count(), static_cast<int>(c.events.size()));
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const ExpectedEvent &e = c.events[i];
            const auto rec = mgmr.event(i);
            SCOPED_TRACE(e.displayName);
            EXPECT_EQ(utf8(rec->getDisplayName()), e.displayName);
            EXPECT_EQ(rec->getIndexEvent(), e.iIndexEvent);
            EXPECT_EQ(rec->getIndexResult(), e.iIndexResult);
            EXPECT_EQ(rec->getNumberOfItems(), e.iItems);
            EXPECT_EQ(rec->getNumberOfMarks(), e.iMarks);
            EXPECT_EQ(utf8(rec->getNameFirstItem()), e.firstItem);
            EXPECT_EQ(utf8(rec->getCompetitionName()), "Ladies");
            EXPECT_EQ(utf8(rec->getCompetitionDataFile()), "DATA001B.ROL");
            EXPECT_EQ(rec->getNumberOfJudges(), 7);
            EXPECT_EQ(rec->getNumberOfSkaters(), 5);
            // A freshly built mapping enables no mark input, order or result support and binds no
            // controller or competition.
            EXPECT_FALSE(rec->getSupportMarkInputAndOrder());
            EXPECT_FALSE(rec->getSupportResult());
            EXPECT_EQ(rec->getControllerNo(), 0);
            EXPECT_EQ(rec->getCompetition(), nullptr);
        }
    }
}

TEST_F(MappingTest, FilesAreTakenInNameOrderAndTheMappingIsWritten)
{
    CompSetup dance = setup(CK_Dance, CM_CIPA, {PART_SHORT});
    dance.name = "Juniors";
    // The files are created out of order, number 7 before number 2, yet the mapping takes
    // DATA002B.ROL first.
    rol::test::makeCompetition(file(7), dance);
    rol::test::makeCompetition(file(2), setup(CK_Single, CM_CIPA, {PART_SHORT, PART_LONG}));
    mgmr.setFolder(dir.path().string().c_str());
    ASSERT_FALSE(mgmr.mappingFileExists());
    // Cleared so the trace holds only what createCompetitionMapping writes.
    hooks.clear();
    mgmr.createCompetitionMapping();

    ASSERT_EQ(mgmr.count(), 3);
    EXPECT_EQ(utf8(mgmr.event(0)->getCompetitionDataFile()), "DATA002B.ROL");
    EXPECT_EQ(utf8(mgmr.event(1)->getCompetitionDataFile()), "DATA002B.ROL");
    EXPECT_EQ(utf8(mgmr.event(2)->getDisplayName()), "Juniors ");
    EXPECT_TRUE(mgmr.mappingFileExists());
    const std::string trace = hooks.debugText();
    // The first file appears in the trace with its full path, and the later one by its name alone.
    EXPECT_NE(trace.find("ModelRemoteMgmr::createCompetitionMapping: " + file(2) + "\n"), std::string::npos);
    EXPECT_NE(trace.find("ModelRemoteMgmr::createCompetitionMapping: DATA007B.ROL\n"), std::string::npos);
    EXPECT_NE(trace.find("ModelRemoteMgmr::createCompetitionMapping: start writing XML file\n"), std::string::npos);

    // A new manager reads the same numbering from the file.
    ModelRemoteMgmr again;
    // A folder given with a trailing slash finds the same file.
    again.setFolder((dir.path().string() + "/").c_str());
    again.load();
    ASSERT_EQ(again.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again.event(i)->getDisplayName(), mgmr.event(i)->getDisplayName());
        EXPECT_EQ(again.event(i)->getIndexResult(), mgmr.event(i)->getIndexResult());
    }

    // An index equal to the count fails an assertion, which the hooks turn into an exception.
    EXPECT_THROW(mgmr.event(3), AssertionFailed);
}

TEST_F(MappingTest, AnEmptyFolderWritesNoFile)
{
    mgmr.setFolder(dir.path().string().c_str());
    mgmr.createCompetitionMapping();
    EXPECT_TRUE(mgmr.isLoaded());
    EXPECT_EQ(mgmr.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("remctrl.xml")));
    // With no events, writing the mapping file reports failure.
    EXPECT_FALSE(mgmr.writeRmteCntrlFile());
}

TEST_F(MappingTest, TheFileIsWrittenLineByLineAndReadBackWhole)
{
    auto rec = std::make_shared<cEventRec>();
    // "<Cup & \"Co\">", e acute, a CJK character and a character beyond the BMP.
    rec->setDisplayName(u"<Cup & \"Co\"> \u00e9\u4e2d\U0001F600");
    rec->setCompetitionName(u"Ladies");
    rec->setCompetitionDataFile(u"DATA001B.ROL");
    rec->setNameFirstItem(u"Kurzk\u00fcr");
    rec->setNumberOfSkaters(12);
    rec->setNumberOfItems(3);
    rec->setNumberOfMarks(1);
    rec->setNumberOfJudges(5);
    rec->setSupportMarkInputAndOrder(true);
    rec->setSupportResult(false);
    rec->setIndexEvent(1);
    rec->setIndexResult(4);
    mgmr.setFolder(dir.path().string().c_str());
    // The manager's event list is replaced by this single record before it is written.
    mgmr.setEvents({rec});
    ASSERT_TRUE(mgmr.writeRmteCntrlFile());

    // The file is written with CRLF line ends, two-space indents, a fixed element order, XML
    // escapes for <, &, " and >, and non-ASCII text as UTF-8 bytes.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<events>\r\n"
                                 "  <entity>\r\n"
                                 "    <display-name>&lt;Cup &amp; &quot;Co&quot;&gt; \xC3\xA9\xE4\xB8\xAD"
                                 "\xF0\x9F\x98\x80</display-name>\r\n"
                                 "    <competition-name>Ladies</competition-name>\r\n"
                                 "    <competition-data-file>DATA001B.ROL</competition-data-file>\r\n"
                                 "    <number-of-skaters>12</number-of-skaters>\r\n"
                                 "    <name-first-item>Kurzk\xC3\xBCr</name-first-item>\r\n"
                                 "    <number-of-items>3</number-of-items>\r\n"
                                 "    <number-of-marks>1</number-of-marks>\r\n"
                                 "    <number-of-judges>5</number-of-judges>\r\n"
                                 "    <support-mark-input-and-order>true</support-mark-input-and-order>\r\n"
                                 "    <support-result>false</support-result>\r\n"
                                 "    <index-event>1</index-event>\r\n"
                                 "    <index-result>4</index-result>\r\n"
                                 "  </entity>\r\n"
                                 "</events>\r\n";
    const auto bytes = rol::test::readBytes(dir.file("remctrl.xml"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    ModelRemoteMgmr again;
    again.setFolder(dir.path().string().c_str());
    again.load();
    ASSERT_EQ(again.count(), 1);
    const auto back = again.event(0);
    EXPECT_EQ(back->getDisplayName(), rec->getDisplayName());
    EXPECT_EQ(back->getCompetitionName(), u"Ladies");
    EXPECT_EQ(back->getCompetitionDataFile(), u"DATA001B.ROL");
    EXPECT_EQ(back->getNameFirstItem(), u"Kurzk\u00fcr");
    EXPECT_EQ(back->getNumberOfSkaters(), 12);
    EXPECT_EQ(back->getNumberOfItems(), 3);
    EXPECT_EQ(back->getNumberOfMarks(), 1);
    EXPECT_EQ(back->getNumberOfJudges(), 5);
    EXPECT_TRUE(back->getSupportMarkInputAndOrder());
    EXPECT_FALSE(back->getSupportResult());
    EXPECT_EQ(back->getIndexEvent(), 1);
    EXPECT_EQ(back->getIndexResult(), 4);
    // The controller number is not stored in the file, so a loaded record is unbound.
    EXPECT_EQ(back->getControllerNo(), 0);
}

TEST_F(MappingTest, HandWrittenValuesAreReadLeniently)
{
    const std::string longName(200, 'x');
    // The name differs in case from the one the program writes.
    rol::test::writeBytes(dir.file("REMCTRL.XML"), [&] {
        const std::string text = "<?xml version=\"1.0\"?>\n<events>\n"
                                 " <entity><display-name>  spaced  </display-name>"
                                 "<support-result>TRUE</support-result>"
                                 "<support-mark-input-and-order>yes</support-mark-input-and-order>"
                                 "<number-of-judges> 7</number-of-judges><number-of-skaters>12x</number-of-skaters>"
                                 "<number-of-items>none</number-of-items><unknown>5</unknown></entity>\n"
                                 " <entity><display-name>" +
                                 longName +
                                 "</display-name><support-result>1</support-result>"
                                 "<support-mark-input-and-order>True</support-mark-input-and-order>"
                                 "<number-of-judges>400</number-of-judges>"
                                 "<number-of-skaters>-5</number-of-skaters>"
                                 "<number-of-items>99999999999</number-of-items></entity>\n"
                                 "</events>\n";
        return std::vector<unsigned char>(text.begin(), text.end());
    }());
    mgmr.setFolder(dir.path().string().c_str());
    // The upper-case file name is still found as the mapping file.
    ASSERT_TRUE(mgmr.mappingFileExists());
    hooks.clear();
    mgmr.load();
    ASSERT_EQ(mgmr.count(), 2);
    const auto first = mgmr.event(0);
    // Text values are kept untrimmed.
    EXPECT_EQ(first->getDisplayName(), u"  spaced  ");
    EXPECT_TRUE(first->getSupportResult());
    // For booleans, TRUE, True and 1 read as true, while yes reads as false.
    EXPECT_FALSE(first->getSupportMarkInputAndOrder());
    EXPECT_EQ(first->getNumberOfJudges(), 7);
    // Counts read their leading digits, so "12x" gives 12 and " 7" gives 7; "none" gives 0, and
    // the unknown element is ignored.
    EXPECT_EQ(first->getNumberOfSkaters(), 12);
    EXPECT_EQ(first->getNumberOfItems(), 0);

    // Texts are cut to the field; counts beyond what a competition holds
    // are held to its limits.
    const auto second = mgmr.event(1);
    // Text longer than cEventRec::TextMax is cut to that length.
    EXPECT_EQ(second->getDisplayName(), std::u16string(cEventRec::TextMax, u'x'));
    EXPECT_TRUE(second->getSupportResult());
    EXPECT_TRUE(second->getSupportMarkInputAndOrder());
    // Judges 400 are held to MaxJudges, skaters -5 give 0, and an overflowing item count is held
    // to CNT_MARKS_COMP.
    EXPECT_EQ(second->getNumberOfJudges(), MaxJudges);
    EXPECT_EQ(second->getNumberOfSkaters(), 0);
    EXPECT_EQ(second->getNumberOfItems(), CNT_MARKS_COMP);

    const std::string trace = hooks.debugText();
    EXPECT_NE(trace.find("Entity found\n"), std::string::npos);
    EXPECT_NE(trace.find("LoadEventMapFile endElement:   spaced  \n"), std::string::npos);
}

TEST_F(MappingTest, AnUnreadableFileGivesAnEmptyMappingAndMalformedXmlEndsTheProgram)
{
    // A folder without a mapping file loads as an empty mapping and still counts as loaded.
    mgmr.setFolder(dir.file("missing").c_str());
    mgmr.load();
    EXPECT_TRUE(mgmr.isLoaded());
    EXPECT_EQ(mgmr.count(), 0);

    // The display-name element is closed by the wrong tag.
    const std::string broken = "<events><entity><display-name>x</entity></events>";
    rol::test::writeBytes(dir.file("remctrl.xml"), std::vector<unsigned char>(broken.begin(), broken.end()));
    mgmr.setFolder(dir.path().string().c_str());
    try {
        mgmr.load();
        // load() must not return after a parse error; the hooks turn the program's exit into
        // FatalExit carrying exit code -1.
        FAIL() << "a parse error must end the program";
    } catch (const FatalExit &e) {
        EXPECT_EQ(e.exitCode, -1);
    }
    // The error text must begin with the parse error and its line number.
    EXPECT_EQ(hooks.errorText().rfind("Parse error at line 1:\n", 0), 0u) << hooks.errorText();
}

TEST_F(MappingTest, BindingMatchesNameAndFileExactlyAndUnbindsByController)
{
    CompSetup men = setup(CK_Single, CM_CIPA, {PART_SHORT, PART_LONG});
    men.name = "Men";
    rol::test::makeCompetition(file(1), setup(CK_Single, CM_CIPA, {PART_SHORT, PART_LONG}));
    rol::test::makeCompetition(file(2), men);
    mgmr.setFolder(dir.path().string().c_str());
    mgmr.createCompetitionMapping();
    ASSERT_EQ(mgmr.count(), 4);

    auto ladies = rol::test::loadCompetition(file(1));
    auto menComp = rol::test::loadCompetition(file(2));
    hooks.clear();
    // activateEvents returns the number of events it bound, here two for each competition.
    EXPECT_EQ(mgmr.activateEvents(ladies.get(), 1), 2);
    EXPECT_EQ(mgmr.activateEvents(menComp.get(), 2), 2);
    const std::string trace = hooks.debugText();
    // For each event it binds, the trace shows a check line followed by an activate line naming
    // the data file and the competition.
    EXPECT_NE(trace.find("ModelRemoteMgmr::activateEvents: started\n"
                         "ModelRemoteMgmr::activateEvents check [DATA001B.ROL] Ladies\n"
                         "ModelRemoteMgmr::activateEvents activate [DATA001B.ROL] Ladies\n"),
              std::string::npos)
        << trace;
    EXPECT_EQ(mgmr.event(0)->getCompetition(), ladies.get());
    EXPECT_EQ(mgmr.event(3)->getCompetition(), menComp.get());
    EXPECT_EQ(mgmr.event(3)->getControllerNo(), 2);

    hooks.clear();
    // Only the events bound to controller 2 are cleared; those of controller 1 keep their binding.
    mgmr.clrCompetitionByControllerNo(2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(mgmr.event(i)->getControllerNo(), 1);
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(mgmr.event(i)->getControllerNo(), 0);
        EXPECT_EQ(mgmr.event(i)->getCompetition(), nullptr);
    }
    EXPECT_NE(hooks.debugText().find("ModelRemoteMgmr::clrCompetitionByControllerNo: started iControllerNo 2\n"
                                     "ModelRemoteMgmr::clrCompetitionByControllerNo: check\n"
                                     "ModelRemoteMgmr::clrCompetitionByControllerNo: check\n"
                                     "ModelRemoteMgmr::clrCompetitionByControllerNo: check\n"
                                     "ModelRemoteMgmr::clrCompetitionByControllerNo: cleared index 2\n"),
              std::string::npos)
        << hooks.debugText();

    // A competition renamed after the mapping was written, and a file that
    // got another number, bind nothing.
    KDA *kda = &menComp->data();
    // The appended space makes the name differ from the mapped one, and binding needs an exact
    // match of name and file.
    rol::setField(kda->szCompetition, "Men ");
    ASSERT_EQ(menComp->save(), RFC_OK);
    EXPECT_EQ(mgmr.activateEvents(menComp.get(), 2), 0);
    // The copy has the Ladies name but the file name DATA003B.ROL, which no event maps, so nothing
    // binds.
    std::filesystem::copy_file(file(1), file(3));
    auto copy = rol::test::loadCompetition(file(3));
    EXPECT_EQ(mgmr.activateEvents(copy.get(), 2), 0);
    // A null competition fails an assertion.
    EXPECT_THROW(mgmr.activateEvents(nullptr, 1), AssertionFailed);
}

TEST_F(MappingTest, OpeningTheRemoteControllerBuildsOnceAndReadsAfterwards)
{
    rol::test::makeCompetition(file(1), setup(CK_Single, CM_CIPA, {PART_SHORT, PART_LONG}));
    _Championship championship;
    // The championship's home folder is where OpenRemoteMapping looks for competition files.
    ASSERT_TRUE(championship.setChampHome(dir.path().string().c_str()));
    hooks.clear();
    // With no mapping file present, opening builds the mapping from the competition files and
    // writes the file.
    OpenRemoteMapping(mgmr, championship);
    EXPECT_EQ(mgmr.count(), 2);
    EXPECT_TRUE(mgmr.mappingFileExists());
    // rfind with position 0 checks that the trace starts with these four lines.
    EXPECT_EQ(hooks.debugText().rfind("TFormApplication::RemoteController1Click: bDirectoryIsValid=false\n"
                                      "TFormApplication::RemoteController1Click: New working directory\n"
                                      "TFormApplication::RemoteController1Click: there is no mapping\n"
                                      "TFormApplication::RemoteController1Click: there is not a remote control file\n",
                                      0),
              0u)
        << hooks.debugText();

    // The file now decides the numbering, even after the folder changed.
    auto comp = rol::test::loadCompetition(file(1));
    ASSERT_EQ(mgmr.activateEvents(comp.get(), 1), 2);
    // DATA000B.ROL would come first in name order if the mapping were rebuilt; it does not,
    // because the existing file is read instead.
    rol::test::makeCompetition(file(0), setup(CK_Single, CM_CIPA, {PART_SHORT}));
    hooks.clear();
    OpenRemoteMapping(mgmr, championship);
    EXPECT_NE(hooks.debugText().find("TFormApplication::RemoteController1Click: there is a remote control file\n"),
              std::string::npos);
    ASSERT_EQ(mgmr.count(), 2);
    EXPECT_EQ(utf8(mgmr.event(0)->getCompetitionDataFile()), "DATA001B.ROL");
    // Reading the file creates new records, so the binding made above is gone.
    EXPECT_EQ(mgmr.event(0)->getControllerNo(), 0) << "a reloaded list holds new, unbound records";
}
