// The jury page: filling from a competition, the number of judges, which
// judges are saved, the edits' lengths and the refusal of characters the
// data file cannot keep.
#include "CRinkscore/forms/TFormJury.h"
#include "formsfixture.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Each test builds its own competition file with make, fills a fresh TFormJury from it, and then
// either looks at the widgets or reloads the file to see what a save wrote; hooks collects the
// messages, beeps and debug lines the form produces.
class JuryFormTest : public ::testing::Test
{
protected:
    // A competition with n judges named "Judge j" of nation "Nj", referee and
    // assistant; judges beyond n are filled too, to see that they are not shown.
    std::unique_ptr<_Competition> make(int n)
    {
        // The path is kept so the tests can reload the saved file later and compare it with what
        // the form wrote.
        path = dir.file("DATA001B.ROL");
        auto comp = rol::test::makeCompetition(path, CK_Single, {});
        KDA &kda = comp->data();
        // The count is set as given, even for values the list does not offer (0, 2, 4, 11), so
        // tests can see how the form handles an invalid count.
        kda.cntJudges = static_cast<int16_t>(n);
        rol::setField(kda.szReferee, "Rita Ref");
        rol::setField(kda.szRefereeNat, "GER");
        rol::setField(kda.szAssistent, "Alan Assist");
        rol::setField(kda.szAssistentNat, "ITA");
        for (int j = 1; j <= MaxJudges; ++j) {
            rol::setField(kda.Judge[j - 1].szName, "Judge " + std::to_string(j));
            rol::setField(kda.Judge[j - 1].szNation, "N" + std::to_string(j));
        }
        // The file is saved before the form sees it, so it is the baseline that later reloads are
        // checked against; for example, "Judge 1" must still be there after a refused save.
        EXPECT_EQ(comp->save(), 0);
        return comp;
    }
    // Leaves the edit as the user does, by moving the focus on.
    static void typeInto(QLineEdit *pEdit, const QString &text)
    {
        // Focus and select-all make the typed text replace the old contents, so "Judge 1" becomes
        // "Łukasz" rather than "Judge 1Łukasz".
        pEdit->setFocus();
        pEdit->selectAll();
        // keyClicks takes ASCII only; other letters come as key events with their text.
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(pEdit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // The end of the edit is signalled by emitting editingFinished directly, while the focus
        // is still in the edit; the form marks itself modified when this signal arrives.
        emit pEdit->editingFinished();
    }
    // Chooses a number with the keyboard: Home, then down the list.
    static void chooseNumber(TFormJury &form, int n)
    {
        // The list is not in ascending order, so the index comes from the text: for n = 1 the
        // index is 4, which means Home and then four Down presses.
        const int index = form.CBNumberJudges->findText(QString::number(n));
        ASSERT_GE(index, 0);
        form.CBNumberJudges->setFocus();
        QTest::keyClick(form.CBNumberJudges, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(form.CBNumberJudges, Qt::Key_Down);
        // The choice is made with keys rather than setCurrentIndex, so the form reacts to it the
        // same way it would for a user.
        ASSERT_EQ(form.CBNumberJudges->currentIndex(), index);
    }
    static void leaveList(TFormJury &form)
    {
        // The reason matters: a FocusOut with ActiveWindowFocusReason does not count as leaving
        // the list, but a tab-reason FocusOut does, and it beeps when no number is chosen.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(form.CBNumberJudges, &focusOut);
    }

    TempDir dir;
    std::string path;
    HookRecorder hooks;
};

TEST_F(JuryFormTest, FillingShowsTheJudgesOfTheNumber)
{
    // Only the counts the list offers; each pass rewrites the same file with a new count.
    for (int n : {1, 3, 5, 7, 9}) {
        SCOPED_TRACE(n);
        auto comp = make(n);
        TFormJury form;
        form.setCompetition(comp.get());
        EXPECT_EQ(form.CBNumberJudges->currentText(), QString::number(n));
        EXPECT_EQ(form.numberOfJudges(), n);
        EXPECT_EQ(form.EDRefree->text(), "Rita Ref");
        EXPECT_EQ(form.EDRefereeNat->text(), "GER");
        EXPECT_EQ(form.EDAssistent->text(), "Alan Assist");
        EXPECT_EQ(form.EDAssistentNat->text(), "ITA");
        for (int j = 1; j <= MaxJudges; ++j) {
            SCOPED_TRACE(j);
            // The file holds every judge, but edits beyond n must be empty.
            EXPECT_EQ(form.EDJName[j - 1]->text(), j <= n ? QString("Judge %1").arg(j) : QString());
            EXPECT_EQ(form.EDJNat[j - 1]->text(), j <= n ? QString("N%1").arg(j) : QString());
        }
        // Filling alone is not an edit, so save stays disabled.
        EXPECT_FALSE(form.BitBtnSave->isEnabled());
    }
    // The filling goes through the form's show handler, which writes this debug line.
    EXPECT_NE(hooks.debugText().find("TFormJury::FormShow\n"), std::string::npos);
}

TEST_F(JuryFormTest, ListOrderLengthsAndNames)
{
    TFormJury form;
    QStringList entries;
    for (int i = 0; i < form.CBNumberJudges->count(); ++i)
        entries << form.CBNumberJudges->itemText(i);
    // The order is 3, 5, 7, 9, 1; chooseNumber depends on it through findText.
    EXPECT_EQ(entries, QStringList({"3", "5", "7", "9", "1"}));
    EXPECT_EQ(form.EDRefree->maxLength(), 40);
    EXPECT_EQ(form.EDRefereeNat->maxLength(), 4);
    EXPECT_EQ(form.EDAssistent->maxLength(), 40);
    EXPECT_EQ(form.EDAssistentNat->maxLength(), 4);
    for (int j = 1; j <= 9; ++j) {
        // The arrays are indexed from 0 but the object names from 1, so EDJName[0] must be the
        // widget named EDJName1.
        EXPECT_EQ(form.findChild<QLineEdit *>(QString("EDJName%1").arg(j)), form.EDJName[j - 1]);
        EXPECT_EQ(form.findChild<QLineEdit *>(QString("EDJNat%1").arg(j)), form.EDJNat[j - 1]);
        EXPECT_EQ(form.EDJName[j - 1]->maxLength(), 40);
        EXPECT_EQ(form.EDJNat[j - 1]->maxLength(), 4);
    }
    // A nation of more than four characters is cut by the edit itself.
    form.EDRefereeNat->setFocus();
    // Seven letters are typed; the 4-character limit keeps only the first four.
    QTest::keyClicks(form.EDRefereeNat, "GERMANY");
    EXPECT_EQ(form.EDRefereeNat->text(), "GERM");
}

TEST_F(JuryFormTest, TabGoesDownTheForm)
{
    TFormJury form;
    QStringList expected = {"EDRefree", "EDRefereeNat", "EDAssistent", "EDAssistentNat", "CBNumberJudges"};
    for (int j = 1; j <= 9; ++j)
        expected << QString("EDJName%1").arg(j) << QString("EDJNat%1").arg(j);
    expected << "BitBtnSave";
    QStringList chain;
    QWidget *pWidget = form.EDRefree;
    // The walk follows nextInFocusChain and records only widgets that take tab focus, so labels
    // are skipped; it stops after wrapping back to the start or once as many names as expected
    // have been collected.
    do {
        if (pWidget->focusPolicy() & Qt::TabFocus)
            chain << pWidget->objectName();
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != form.EDRefree && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
}

TEST_F(JuryFormTest, InvalidOddNumberSelectsNothing)
{
    // None of these counts is in the list, so nothing is selected.
    for (int n : {0, 2, 4, 11}) {
        SCOPED_TRACE(n);
        auto comp = make(n);
        TFormJury form;
        form.setCompetition(comp.get());
        EXPECT_EQ(form.CBNumberJudges->currentIndex(), -1);
        // With no judges even the referee, which the file holds as "Rita Ref", is left empty; for
        // 2, 4 and 11 only the list is checked.
        if (n == 0) {
            EXPECT_TRUE(form.EDRefree->text().isEmpty());
            EXPECT_TRUE(form.EDJName[0]->text().isEmpty());
        }
    }
}

TEST_F(JuryFormTest, EmptyJurySavesOnlyAfterANumberIsChosen)
{
    auto comp = make(0);
    TFormJury form;
    form.setCompetition(comp.get());
    typeInto(form.EDRefree, "New Referee");
    // The edit counts as a change, but save needs a chosen number first.
    EXPECT_TRUE(form.isModified());
    EXPECT_FALSE(form.BitBtnSave->isEnabled());

    // Leaving the list without a choice beeps and keeps the focus there.
    hooks.clear();
    // Another window taking the focus is not leaving the list.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Losing focus because another window became active does not beep.
    QApplication::sendEvent(form.CBNumberJudges, &deactivated);
    EXPECT_EQ(hooks.beeps(), 0);
    leaveList(form);
    EXPECT_EQ(hooks.beeps(), 1);
    EXPECT_FALSE(form.BitBtnSave->isEnabled());

    // Choosing 3 is what finally enables save.
    chooseNumber(form, 3);
    EXPECT_EQ(form.numberOfJudges(), 3);
    ASSERT_TRUE(form.BitBtnSave->isEnabled());
    typeInto(form.EDJName[0], "First");
    typeInto(form.EDJNat[0], "FRA");
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    // A successful save disables the button again.
    EXPECT_FALSE(form.BitBtnSave->isEnabled());

    // The reload reads a new object from disk, so these checks see the file and not the form's
    // memory.
    auto stored = rol::test::loadCompetition(path);
    const KDA &kda = stored->data();
    EXPECT_EQ(kda.cntJudges, 3);
    EXPECT_EQ(rol::fieldStr(kda.szReferee), "New Referee");
    EXPECT_EQ(rol::fieldStr(kda.Judge[0].szName), "First");
    EXPECT_EQ(rol::fieldStr(kda.Judge[0].szNation), "FRA");
    // The edits were empty, so the other places are stored empty.
    EXPECT_EQ(rol::fieldStr(kda.szAssistent), "");
    EXPECT_EQ(rol::fieldStr(kda.Judge[1].szName), "");
}

TEST_F(JuryFormTest, FewerJudgesClearsTheOthersInTheFile)
{
    auto comp = make(5);
    TFormJury form;
    form.setCompetition(comp.get());
    // Going from 5 judges down to 3.
    chooseNumber(form, 3);
    EXPECT_EQ(form.numberOfJudges(), 3);
    ASSERT_TRUE(form.BitBtnSave->isEnabled());
    // Judges 4 and 5 are still in their edits but beyond the number.
    EXPECT_EQ(form.EDJName[3]->text(), "Judge 4");
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);

    auto stored = rol::test::loadCompetition(path);
    const KDA &kda = stored->data();
    EXPECT_EQ(kda.cntJudges, 3);
    EXPECT_EQ(rol::fieldStr(kda.szReferee), "Rita Ref");
    EXPECT_EQ(rol::fieldStr(kda.szAssistentNat), "ITA");
    // Slots beyond the number are cleared in the file, not just hidden.
    for (int j = 1; j <= MaxJudges; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(rol::fieldStr(kda.Judge[j - 1].szName), j <= 3 ? "Judge " + std::to_string(j) : "");
        EXPECT_EQ(rol::fieldStr(kda.Judge[j - 1].szNation), j <= 3 ? "N" + std::to_string(j) : "");
    }
}

TEST_F(JuryFormTest, MoreJudgesSavesTheNewOnesAndTheSameNumberChangesNothing)
{
    auto comp = make(3);
    TFormJury form;
    form.setCompetition(comp.get());
    // Leaving the list with a valid number already selected neither beeps nor counts as a change.
    leaveList(form);
    EXPECT_EQ(hooks.beeps(), 0);
    EXPECT_FALSE(form.isModified());
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    // Leaving an edit without a change does not count either.
    form.EDRefree->setFocus();
    // editingFinished with the text unchanged leaves the form unmodified.
    emit form.EDRefree->editingFinished();
    EXPECT_FALSE(form.BitBtnSave->isEnabled());

    chooseNumber(form, 5);
    typeInto(form.EDJName[3], "Fourth");
    typeInto(form.EDJName[4], "Fifth");
    // Judges beyond the number would be ignored, so they cannot be typed into.
    EXPECT_FALSE(form.EDJName[5]->isEnabled());
    // Judge 7's edit is disabled, so the typed keys do not change it and it stays empty.
    typeInto(form.EDJName[6], "Seventh, ignored");
    EXPECT_EQ(form.EDJName[6]->text(), "");
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);

    auto stored = rol::test::loadCompetition(path);
    const KDA &kda = stored->data();
    EXPECT_EQ(kda.cntJudges, 5);
    // Judges already within the number keep their names.
    EXPECT_EQ(rol::fieldStr(kda.Judge[2].szName), "Judge 3");
    EXPECT_EQ(rol::fieldStr(kda.Judge[3].szName), "Fourth");
    EXPECT_EQ(rol::fieldStr(kda.Judge[4].szName), "Fifth");
    EXPECT_EQ(rol::fieldStr(kda.Judge[6].szName), "");
}

TEST_F(JuryFormTest, OnlyTheJudgesOfTheNumberCanBeEdited)
{
    struct Case {
        int number;
        int lastEnabled; // judges 1..lastEnabled enabled, the others disabled
    };
    // Each case pairs a count with the last enabled judge; for 0 no judge edit is enabled.
    const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {7, 7}, {9, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        auto comp = make(c.number);
        TFormJury form;
        form.setCompetition(comp.get());
        for (int j = 1; j <= MaxJudges; ++j) {
            EXPECT_EQ(form.EDJName[j - 1]->isEnabled(), j <= c.lastEnabled) << "judge " << j;
            EXPECT_EQ(form.EDJNat[j - 1]->isEnabled(), j <= c.lastEnabled) << "judge " << j;
        }
        // The referee and assistant fields stay enabled for every count.
        EXPECT_TRUE(form.EDRefree->isEnabled());
        EXPECT_TRUE(form.EDAssistentNat->isEnabled());
    }
    // Choosing another number offers its judges at once.
    auto comp = make(3);
    TFormJury form;
    form.setCompetition(comp.get());
    chooseNumber(form, 7);
    // The effect is checked after leaving the list; EDJName[6] is judge 7 and EDJName[7] is judge
    // 8.
    leaveList(form);
    EXPECT_TRUE(form.EDJName[6]->isEnabled());
    EXPECT_FALSE(form.EDJName[7]->isEnabled());
    chooseNumber(form, 1);
    leaveList(form);
    EXPECT_TRUE(form.EDJName[0]->isEnabled());
    EXPECT_FALSE(form.EDJName[1]->isEnabled());
}

TEST_F(JuryFormTest, NamesOutsideTheDataFilesCodePageAreRefused)
{
    auto comp = make(1);
    TFormJury form;
    form.setCompetition(comp.get());
    // "Ł" has no Windows-1252 form; "Š" has one but code page 850 lacks it.
    for (const char *pszName : {"Łukasz", "Šárka"}) {
        SCOPED_TRACE(pszName);
        hooks.clear();
        typeInto(form.EDJName[0], QString::fromUtf8(pszName));
        // The name is accepted by the edit and save is enabled; the refusal only comes at save
        // time.
        ASSERT_TRUE(form.BitBtnSave->isEnabled());
        QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
        const auto messages = hooks.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Error");
        EXPECT_NE(messages[0].text.find("cannot be stored in the data file"), std::string::npos);
        // After the refusal save stays enabled so the name can be corrected, and the file keeps
        // "Judge 1".
        EXPECT_TRUE(form.BitBtnSave->isEnabled());
        EXPECT_EQ(rol::fieldStr(rol::test::loadCompetition(path)->data().Judge[0].szName), "Judge 1");
    }
    // Accented letters that both code pages hold are stored.
    typeInto(form.EDJName[0], QString::fromUtf8("Jürgen Café"));
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    // The file holds the Windows-1252 single bytes for ü and é.
    EXPECT_EQ(rol::fieldStr(rol::test::loadCompetition(path)->data().Judge[0].szName), "J\xFCrgen Caf\xE9");
    TFormJury again;
    auto reloaded = rol::test::loadCompetition(path);
    // A new form reading the reloaded file turns those bytes back into the same text.
    again.setCompetition(reloaded.get());
    EXPECT_EQ(again.EDJName[0]->text(), QString::fromUtf8("Jürgen Café"));
}

TEST_F(JuryFormTest, HandlerFillsTheFormAndIsAlwaysSelectable)
{
    auto comp = make(7);
    TFormJury form;
    // The handler drives the form given to it.
    TTVHFormJury handler(&form);
    EXPECT_TRUE(handler.canSelect(comp.get()));
    // Selecting is allowed even without a competition.
    EXPECT_TRUE(handler.canSelect(nullptr));
    EXPECT_FALSE(handler.canPrint());
    EXPECT_FALSE(handler.canCopy());
    handler.doBefore(comp.get());
    EXPECT_EQ(form.numberOfJudges(), 7);
    EXPECT_EQ(form.EDJName[6]->text(), "Judge 7");
    // With no competition the form empties: count 0, empty edits, save disabled.
    handler.doBefore(nullptr);
    EXPECT_EQ(form.numberOfJudges(), 0);
    EXPECT_TRUE(form.EDJName[0]->text().isEmpty());
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
}

} // namespace
