// Calling a competitor back, deleting a competitor and the "Remove Competitor
// from Result" form: questions, answers, what changes in the competition and
// what is written to its data file.
#include "CRinkscore/forms/TFormRemoveFromResult.h"
#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/forms/rolwithdraw.h"
#include "formsfixture.h"
#include "model/entry/rolinpututil.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using rol::MsgAnswer;
using rol::MsgButtons;
using rol::test::FixtureSkater;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

const std::vector<FixtureSkater> kFive = {{"Anna", "Ben", "GER"},
                                          {"Clara", "Dan", "ITA"},
                                          {"Eva", "Fred", "FRA"},
                                          {"Gina", "Hugo", "ESP"},
                                          {"Ida", "Jan", "NED"}};

// Fixture giving each test a temporary folder for the competition file and a recorder that
// captures every message box and hands out answers queued beforehand.
class WithdrawalTest : public ::testing::Test
{
protected:
    // Writes a fresh competition of the given kind to DATA001B.ROL in the temporary folder and
    // keeps the path, so a test can compare the file's bytes or reload it. A loop calling make
    // again overwrites the same file, so each pass starts from its own newly written state.
    std::unique_ptr<_Competition> make(int iKind, const std::vector<FixtureSkater> &skaters = kFive)
    {
        path = dir.file("DATA001B.ROL");
        return rol::test::makeCompetition(path, iKind, skaters);
    }
    TempDir dir;
    std::string path;
    // Captures each message box shown (text, caption, buttons) and answers it with the next queued
    // answer.
    HookRecorder hooks;
};

// ---- calling back -----------------------------------------------------------------------

struct CallBackCase {
    const char *label;
    // Call-back flag of competitor 3 before the call.
    uint8_t bBefore;
    MsgAnswer answer;
    // What CallCompetitorBack must return: true only when the flag flipped.
    bool bChanged;
    uint8_t bAfter;
    // Compared as a C string when set; null means only the question is shown.
    const char *report; // second message, or null when none
};

// Yes on a competitor not yet called back sets the flag, while on one already called back it is No
// that clears it. Yes on a called-back competitor, or No on one that is not, leaves the state and
// shows no report. Cancel never changes anything.
const CallBackCase kCallBackCases[] = {
    {"not called back, Yes", 0, MsgAnswer::Yes, true, 1, "Competitor Eva has been called back!"},
    {"not called back, No", 0, MsgAnswer::No, false, 0, nullptr},
    {"not called back, Cancel", 0, MsgAnswer::Cancel, false, 0, nullptr},
    {"called back, No", 1, MsgAnswer::No, true, 0, "Competitor Eva has NOT been called back!"},
    {"called back, Yes", 1, MsgAnswer::Yes, false, 1, nullptr},
    {"called back, Cancel", 1, MsgAnswer::Cancel, false, 1, nullptr},
};

TEST_F(WithdrawalTest, CallBackFollowsTheAnswerAndSavesOnlyAChange)
{
    for (const CallBackCase &c : kCallBackCases) {
        SCOPED_TRACE(c.label);
        auto comp = make(CK_Single);
        comp->competitors()[2].bCalledBack = c.bBefore;
        // Saving after setting the flag makes the file match memory, so the byte comparison below
        // shows whether the call itself wrote anything.
        ASSERT_EQ(comp->save(), 0);
        const auto bytesBefore = rol::test::readBytes(path);
        // Drops messages of earlier passes so that index 0 is this call's question and index 1 its
        // report.
        hooks.clear();
        hooks.queueAnswer(c.answer);

        // Competitor numbers start at 1: number 3 is competitors()[2], Eva.
        EXPECT_EQ(rol::CallCompetitorBack(3, comp.get()), c.bChanged);

        EXPECT_EQ(comp->competitors()[2].bCalledBack, c.bAfter);
        const auto msgs = hooks.messages();
        // The question is always shown; a second box only when the state changed.
        ASSERT_EQ(msgs.size(), c.report ? 2u : 1u);
        // The wording depends on the state before the call; "\r" separates the lines of the
        // message text.
        EXPECT_EQ(msgs[0].text, c.bBefore ? "The competitor Eva has already been called back!\rShould this "
                                            "competitor be called back?"
                                          : "Should competitor Eva be called back?");
        EXPECT_EQ(msgs[0].caption, "Call Competitor Back");
        EXPECT_EQ(msgs[0].buttons, MsgButtons::YesNoCancel);
        if (c.report) {
            EXPECT_EQ(msgs[1].text, c.report);
            EXPECT_EQ(msgs[1].caption, "Information");
            EXPECT_EQ(msgs[1].buttons, MsgButtons::Ok);
            // Written to the file: a fresh load sees the new state.
            auto reloaded = rol::test::loadCompetition(path);
            EXPECT_EQ(reloaded->competitors()[2].bCalledBack, c.bAfter);
        } else {
            // Unchanged bytes show that an answer which changes nothing also saves nothing.
            EXPECT_EQ(rol::test::readBytes(path), bytesBefore) << "nothing may be saved";
        }
        // Only the one competitor's flag is touched.
        for (int n : {1, 2, 4, 5})
            EXPECT_EQ(comp->competitors()[n - 1].bCalledBack, 0) << "competitor " << n;
    }
}

TEST_F(WithdrawalTest, NextSkaterProposalSkipsACalledBackCompetitor)
{
    auto comp = make(CK_Single);
    KDA &kda = comp->data();
    // Competitor 3 comes first in the skating order stored in row 1.
    const int16_t order[5] = {3, 1, 2, 4, 5};
    for (int k = 0; k < 5; ++k)
        kda.SkatingOrder[1][k] = order[k];
    int iProposal = 0;
    // The call passes 2 while the order sits in SkatingOrder[1]; with nobody called back the
    // proposal is the first of that order, competitor 3.
    RolInputUtil::NeuerLaeuferVorschlag(comp.get(), &iProposal, 2);
    ASSERT_EQ(iProposal, 3);

    hooks.queueAnswer(MsgAnswer::Yes);
    ASSERT_TRUE(rol::CallCompetitorBack(3, comp.get()));
    // Once competitor 3 is called back, the next in the order, competitor 1, is proposed instead.
    RolInputUtil::NeuerLaeuferVorschlag(comp.get(), &iProposal, 2);
    EXPECT_EQ(iProposal, 1);

    // Taken back again, the competitor is proposed once more.
    hooks.queueAnswer(MsgAnswer::No);
    // No on a called-back competitor clears the flag and still counts as a change.
    ASSERT_TRUE(rol::CallCompetitorBack(3, comp.get()));
    RolInputUtil::NeuerLaeuferVorschlag(comp.get(), &iProposal, 2);
    EXPECT_EQ(iProposal, 3);
}

TEST_F(WithdrawalTest, NumbersOutsideTheCompetitorsDoNothingSilently)
{
    auto comp = make(CK_Single);
    const auto bytesBefore = rol::test::readBytes(path);
    // Numbers below 1 or above the five competitors must be turned away before any question is
    // asked.
    for (int n : {0, -1, 6, 96, 97}) {
        SCOPED_TRACE(n);
        // A Yes is queued so that a question, if one were asked, would be answered; the empty
        // message list shows none was.
        hooks.queueAnswer(MsgAnswer::Yes);
        EXPECT_FALSE(rol::CallCompetitorBack(n, comp.get()));
        EXPECT_FALSE(rol::DeleteCompetitorWithConfirmation(n, comp.get()));
        EXPECT_TRUE(hooks.messages().empty());
        hooks.clear();
    }
    // A null competition is turned away the same way, without a message.
    EXPECT_FALSE(rol::CallCompetitorBack(1, nullptr));
    EXPECT_FALSE(rol::DeleteCompetitorWithConfirmation(1, nullptr));
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_EQ(comp->data().cntSkater, 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(comp->competitors()[n - 1].bCalledBack, 0);
    // The file is untouched by every call above.
    EXPECT_EQ(rol::test::readBytes(path), bytesBefore);
}

// ---- names per kind ------------------------------------------------------------------------

struct KindCase {
    int iKind;
    const char *name;
};

// Only Single and SoloDance show the first name alone; every other kind joins both name fields
// with " / ".
const KindCase kKindCases[] = {
    {CK_Single, "Clara"},         {CK_SoloDance, "Clara"},       {CK_Pairs, "Clara / Dan"}, {CK_Dance, "Clara / Dan"},
    {CK_Quartets, "Clara / Dan"}, {CK_Precision, "Clara / Dan"}, {CK_Show, "Clara / Dan"},
};

TEST_F(WithdrawalTest, QuestionsAndMessagesNameOneSkaterOnlyInSingleAndSoloDance)
{
    for (const KindCase &c : kKindCases) {
        SCOPED_TRACE(c.iKind);
        const std::string name = c.name;
        auto comp = make(c.iKind);
        // The display name is the same text every message below embeds.
        EXPECT_EQ(rol::CompetitorDisplayName(comp->data(), comp->competitors()[1]), name);

        hooks.clear();
        // Yes calls competitor 2 back, No then takes that back, and Yes deletes. Each of the three
        // calls gives a question and a report, six messages in all.
        hooks.queueAnswer(MsgAnswer::Yes);
        ASSERT_TRUE(rol::CallCompetitorBack(2, comp.get()));
        hooks.queueAnswer(MsgAnswer::No);
        ASSERT_TRUE(rol::CallCompetitorBack(2, comp.get()));
        hooks.queueAnswer(MsgAnswer::Yes);
        ASSERT_TRUE(rol::DeleteCompetitorWithConfirmation(2, comp.get()));
        const auto msgs = hooks.messages();
        ASSERT_EQ(msgs.size(), 6u);
        EXPECT_EQ(msgs[0].text, "Should competitor " + name + " be called back?");
        EXPECT_EQ(msgs[1].text, "Competitor " + name + " has been called back!");
        EXPECT_EQ(msgs[2].text,
                  "The competitor " + name + " has already been called back!\rShould this competitor be called back?");
        EXPECT_EQ(msgs[3].text, "Competitor " + name + " has NOT been called back!");
        EXPECT_EQ(msgs[4].text, "Should the competitor " + name + " be deleted?");
        EXPECT_EQ(msgs[5].text, "Competitor " + name + " has been deleted!");
    }
}

TEST_F(WithdrawalTest, NamesStayInWindows1252)
{
    // Name bytes above 0x7F are kept as they are: the expected text holds the same single bytes,
    // not a multi-byte encoding.
    auto comp = make(CK_Pairs, {{"J\xFCrgen", "Ren\xE9", "AUT"}});
    // Cancel changes nothing, so only the question is recorded.
    hooks.queueAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(rol::CallCompetitorBack(1, comp.get()));
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "Should competitor J\xFCrgen / Ren\xE9 be called back?");
}

// ---- deleting --------------------------------------------------------------------------------

TEST_F(WithdrawalTest, DeletingThirdOfFiveRenumbersAndNamesTheDeletedCompetitor)
{
    // Deleting competitor 3 removes Eva, moves competitors 4 and 5 down to 3 and 4, and rewrites
    // every skating order to match.
    auto comp = make(CK_Single);
    KDA &kda = comp->data();
    const int16_t orders[3][5] = {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {4, 3, 5, 1, 2}};
    for (int part = 0; part < 3; ++part)
        for (int k = 0; k < 5; ++k)
            kda.SkatingOrder[part][k] = orders[part][k];
    // Saved first, so the reloaded file can only show the new state if the delete itself saved.
    ASSERT_EQ(comp->save(), 0);
    hooks.clear();
    hooks.queueAnswer(MsgAnswer::Yes);

    EXPECT_TRUE(rol::DeleteCompetitorWithConfirmation(3, comp.get()));

    const auto msgs = hooks.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text, "Should the competitor Eva be deleted?");
    EXPECT_EQ(msgs[0].caption, "Delete Competitor");
    // The delete question has No as its default button.
    EXPECT_EQ(msgs[0].buttons, MsgButtons::YesNoCancelDefaultNo);
    EXPECT_EQ(msgs[1].text, "Competitor Eva has been deleted!");
    EXPECT_EQ(msgs[1].caption, "Information");
    EXPECT_EQ(msgs[1].buttons, MsgButtons::Ok);

    // Worked for row 1: {5,4,3,2,1} loses 3 to give {5,4,2,1}; numbers above 3 drop by one to give
    // {4,3,2,1}; 0 fills the freed last slot. Row 2 likewise: {4,3,5,1,2} becomes {3,4,1,2,0}.
    const int16_t expected[3][5] = {{1, 2, 3, 4, 0}, {4, 3, 2, 1, 0}, {3, 4, 1, 2, 0}};
    auto reloaded = rol::test::loadCompetition(path);
    // The same checks run on memory and on a fresh load, so the delete is both applied and saved.
    for (const _Competition *c : {comp.get(), reloaded.get()}) {
        EXPECT_EQ(c->data().cntSkater, 4);
        const char *names[] = {"Anna", "Clara", "Gina", "Ida"};
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(rol::fieldStr(c->competitors()[n - 1].szName[0]), names[n - 1]) << n;
        for (int part = 0; part < 3; ++part)
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(c->data().SkatingOrder[part][k], expected[part][k]) << "part " << part << " position " << k;
    }
}

// The question names what goes with the competitor: the parts with marks
// and the places in the stored results; afterwards no result places her.
TEST_F(WithdrawalTest, DeleteQuestionNamesMarksAndPlacesAndTheResultsFollow)
{
    path = dir.file("DATA001B.ROL");
    // Builds a Single competition with only the short programme switched on, one judge and three
    // competitors. Its results are calculated and stored before the file is written.
    auto comp = rol::test::CompetitionBuilder(CK_Single, CM_WOK99)
                    .parts(false, true, false)
                    .judges(1)
                    .competitors(3)
                    .fill([](KDA &, Teilnehmer *tene) {
                        // Competitors 1 and 2 have marks entered in both short lines (50 and 51);
                        // competitor 3 has none.
                        for (int n = 0; n < 3; ++n) {
                            rol::setField(tene[n].szName[0], kFive[n].first);
                            for (int line : {LINE_SHORT_A, LINE_SHORT_B}) {
                                tene[n].Line[line].bEntered = n < 2 ? 1 : 0;
                                tene[n].Line[line].Mark[0] = static_cast<int8_t>(50 + n);
                            }
                        }
                    })
                    .calculated()
                    .write(path);
    hooks.clear();
    hooks.queueAnswer(MsgAnswer::Yes);
    // Deletes Clara, number 2, who has marks and a place in the stored short programme result.
    EXPECT_TRUE(rol::DeleteCompetitorWithConfirmation(2, comp.get()));
    const auto msgs = hooks.messages();
    ASSERT_EQ(msgs.size(), 2u);
    // The question adds the parts holding her marks and her places in the stored results.
    EXPECT_EQ(msgs[0].text, "Should the competitor Clara be deleted?\rMarks in: short programme.\rPlaces in the "
                            "results: Short Programme 1.\rThey are deleted with the competitor.");
    auto reloaded = rol::test::loadCompetition(path);
    auto erg = std::make_unique<Erg>();
    // Left are Anna (number 1, with marks) and Gina (now number 2, without). The stored short
    // result now places only Anna, first.
    ASSERT_EQ(reloaded->loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK);
    ASSERT_EQ(erg->AnzGewLf, 1) << "two competitors, one with marks: one place";
    EXPECT_EQ(erg->Line[0].Skater, 1);
    EXPECT_EQ(erg->Line[0].Place, 1);
}

TEST_F(WithdrawalTest, DeleteGoesOnOnlyAfterYes)
{
    // No and Cancel must both stop the delete.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        auto comp = make(CK_Quartets);
        const auto bytesBefore = rol::test::readBytes(path);
        hooks.clear();
        hooks.queueAnswer(answer);
        // In a quartets competition, competitor 1 is named by both name fields.
        EXPECT_FALSE(rol::DeleteCompetitorWithConfirmation(1, comp.get()));
        ASSERT_EQ(hooks.messages().size(), 1u);
        EXPECT_EQ(hooks.messages()[0].text, "Should the competitor Anna / Ben be deleted?");
        EXPECT_EQ(comp->data().cntSkater, 5);
        EXPECT_EQ(rol::fieldStr(comp->competitors()[0].szName[0]), "Anna");
        // Nothing is written when the delete is refused.
        EXPECT_EQ(rol::test::readBytes(path), bytesBefore);
    }
}

// ---- the main window's "Take Competitor back...": choice, then call back ----------------------

TEST_F(WithdrawalTest, CompetitorChosenByKeyboardIsCalledBack)
{
    auto comp = make(CK_Pairs);
    TFormSelectCompetitor form;
    // The zero-delay timer fires once chooseCompetitor has entered its modal loop. Typing "4" and
    // Return there picks competitor 4.
    QTimer::singleShot(0, &form, [&form] {
        QTest::keyClicks(form.StringGrid1, "4");
        QTest::keyClick(form.StringGrid1, Qt::Key_Return);
        if (form.isVisible())
            form.reject(); // keep the test from waiting when the keys did not close it
    });
    // chooseCompetitor returns the chosen competitor's number, which goes straight into
    // CallCompetitorBack.
    const int iChosen = form.chooseCompetitor(comp.get());
    ASSERT_EQ(iChosen, 4);

    hooks.queueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(rol::CallCompetitorBack(iChosen, comp.get()));
    ASSERT_EQ(hooks.messages().size(), 2u);
    EXPECT_EQ(hooks.messages()[1].text, "Competitor Gina / Hugo has been called back!");
    // Index 3 is number 4; a fresh load shows the call-back was saved.
    EXPECT_EQ(rol::test::loadCompetition(path)->competitors()[3].bCalledBack, 1);
}

// ---- "Remove Competitor from Result" -------------------------------------------------------------

TEST_F(WithdrawalTest, RemoveFromResultFormHoldsItsControls)
{
    TFormRemoveFromResult form;
    EXPECT_EQ(form.windowTitle(), "Remove Competitor from the Result");
    EXPECT_EQ(form.findChild<QGroupBox *>("GroupBoxCompetitor")->title(), "Competitor");
    EXPECT_EQ(form.findChild<QGroupBox *>("GroupBoxComponents")->title(), "Competition Components");
    EXPECT_EQ(form.findChild<QGroupBox *>("GroupBoxReason")->title(), "Reason ");
    ASSERT_NE(form.findChild<QLineEdit *>("EdFilter"), nullptr);
    auto *grid = form.findChild<QTableWidget *>("StringGrid1");
    ASSERT_NE(grid, nullptr);
    // The grid's rows are 15 pixels high.
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 15);
    ASSERT_NE(form.findChild<QComboBox *>("ComboBox1"), nullptr);
    const char *boxes[] = {"Compulsory Figures",
                           "Short Program",
                           "Long Program",
                           "Figures and Short",
                           "Free Program (Short and Long)",
                           "Combined"};
    for (int i = 0; i < 6; ++i) {
        // The boxes are named CheckBox1 to CheckBox6, in the order of the texts above.
        auto *box = form.findChild<QCheckBox *>(QString("CheckBox%1").arg(i + 1));
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(box->text(), boxes[i]);
    }
    const std::pair<const char *, const char *> buttons[] = {
        {"BtnReset", "Reset"}, {"BtnHelp", "Help"}, {"BtnCancel", "Cancel"}, {"BtnOk", "OK"}};
    for (const auto &[objectName, text] : buttons) {
        auto *button = form.findChild<QPushButton *>(objectName);
        ASSERT_NE(button, nullptr) << objectName;
        EXPECT_EQ(button->text(), text);
    }
}

// OK shows a not-supported message and returns Accepted, while Cancel returns Rejected without a
// message. Neither changes the file or the number of competitors.
TEST_F(WithdrawalTest, RemoveFromResultAnswersOkWithNotSupportedAndChangesNothing)
{
    auto comp = make(CK_Single);
    const auto bytesBefore = rol::test::readBytes(path);
    // One form serves both passes; the checks after the loop rely on that.
    TFormRemoveFromResult form;

    struct {
        const char *button;
        int result;
        bool bMessage;
    } const cases[] = {{"BtnOk", QDialog::Accepted, true}, {"BtnCancel", QDialog::Rejected, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        hooks.clear();
        // Fires inside run()'s loop: ticks the third box, types into the filter, then clicks the
        // pass's button.
        QTimer::singleShot(0, &form, [&form, &c] {
            form.CheckBox[2]->setChecked(true);
            QTest::keyClicks(form.EdFilter, "Eva");
            QTest::mouseClick(form.findChild<QPushButton *>(c.button), Qt::LeftButton);
            if (form.isVisible())
                form.reject();
        });
        EXPECT_EQ(form.run(), c.result);
        const auto msgs = hooks.messages();
        if (c.bMessage) {
            ASSERT_EQ(msgs.size(), 1u);
            EXPECT_EQ(msgs[0].text, "Option remove competitior from result\ris not supported by this version of "
                                    "Rinkscore");
            EXPECT_EQ(msgs[0].caption, "Remove Competitior from Result");
            EXPECT_EQ(msgs[0].buttons, MsgButtons::Ok);
        } else {
            EXPECT_TRUE(msgs.empty());
        }
        EXPECT_EQ(rol::test::readBytes(path), bytesBefore);
        EXPECT_EQ(comp->data().cntSkater, 5);
    }
    // The form keeps what was ticked and typed from one use to the next.
    EXPECT_TRUE(form.CheckBox[2]->isChecked());
    // "Eva" was typed once in each of the two passes, so the filter holds "EvaEva": neither OK nor
    // Cancel clears it.
    EXPECT_EQ(form.EdFilter->text(), "EvaEva");
}

} // namespace
