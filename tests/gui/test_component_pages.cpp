// The components page (parts, number of compulsory items, weighting
// candidates, validation), the figure names page and the relation dialog.
#include "CRinkscore/forms/TFormCompComponents.h"
#include "CRinkscore/forms/TFormCompFigsNames.h"
#include "CRinkscore/forms/TFormCompRelation.h"
#include "config/roltexts.h"
#include "formsfixture.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

QString cell(QTableWidget *pGrid, int row, int col)
{
    QTableWidgetItem *pItem = pGrid->item(row, col);
    return pItem ? pItem->text() : QString();
}

class ComponentPagesTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so every competition and form built below
    // starts with the tables already loaded.
    static void SetUpTestSuite() { LoadBuiltinTables(); }

    // A competition of the kind with the parts (compulsory, short, long),
    // cntItems compulsory items and every weight 1.
    std::unique_ptr<_Competition> make(int iKind, bool c, bool s, bool l, int cntItems = 0, int iMethod = CM_CIPA)
    {
        // Every call to make writes the same file name in the fixture's temp directory, so a
        // second make in one test overwrites the first file, and the later loadCompetition(path)
        // reads back whatever Save wrote last.
        path = dir.file("DATA001B.ROL");
        auto comp = rol::test::makeCompetition(path, iKind, {{"Anna", "Ben", "GER"}});
        KDA &kda = comp->data();
        // Indices 1 to 3 of bPartActive are compulsory, short and long. An active part gets
        // multiplier 1 and an inactive one 0, and every divisor is 1, so the stored weighting is
        // 1/1 for each active part.
        kda.CalcMethod = static_cast<uint8_t>(iMethod);
        kda.bPartActive[1] = c;
        kda.bPartActive[2] = s;
        kda.bPartActive[3] = l;
        kda.cntFigures = static_cast<int16_t>(cntItems);
        kda.MultComp = c ? 1 : 0;
        kda.MultShort = s ? 1 : 0;
        kda.MultLong = l ? 1 : 0;
        kda.DivComp = kda.DivShort = kda.DivLong = 1;
        // The file on disk starts equal to the object, so anything different after a Save came
        // from the page. EXPECT rather than ASSERT still returns the competition.
        EXPECT_EQ(comp->save(), 0);
        return comp;
    }
    static void clickRow(QTableWidget *pGrid, int row)
    {
        // Clicks column 1, the first sum column, not the label in column 0. The visual rect has a
        // real position only once the form is shown and laid out, which is why the clicking test
        // resizes and shows the form first.
        const QRect rect = pGrid->visualRect(pGrid->model()->index(row, 1));
        QTest::mouseClick(pGrid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    static void choose(QComboBox *pList, int index)
    {
        // setCurrentIndex does not emit activated, because Qt emits that signal only for a user's
        // choice. The signal is emitted by hand so that the form's handler for a choice runs.
        pList->setCurrentIndex(index);
        emit pList->activated(index);
    }

    // dir owns the temporary directory for the test's files; hooks records the debug text and the
    // beeps raised during the test.
    TempDir dir;
    std::string path;
    HookRecorder hooks;
};

} // namespace

TEST_F(ComponentPagesTest, SinglesWithThreePartsOfferFourWeightings)
{
    auto comp = make(CK_Single, true, true, true, 2);
    TFormCompComponents form;
    form.resize(800, 500);
    form.show();
    // doBefore fills the page from the competition; the form is shown first so that clickRow can
    // find the row's rectangle.
    TTVHFormCompComponents handler(&form);
    handler.doBefore(comp.get());
    EXPECT_EQ(form.CheckBox1->text(), "Compulsory Figures");
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.ComboBox1->currentText(), "2");
    ASSERT_EQ(form.StringGrid1->rowCount(), 4);
    EXPECT_TRUE(form.StringGrid1->isEnabled());
    // Expected sums per row for compulsory, short and long. Row 0 pairs with the factors 1/2 and
    // 3/2 in columns 6 and 7, which Save later stores as MultShort 1 / DivShort 2 and MultLong 3 /
    // DivLong 2.
    const char *const sums[4][3] = {{"40", "10", "30"}, {"20", "20", "40"}, {"20", "10", "30"}, {"20", "10", "20"}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cell(form.StringGrid1, r, 0), "Top Sums");
        EXPECT_EQ(cell(form.StringGrid1, r, 4), "Factor");
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(cell(form.StringGrid1, r, 1 + p), sums[r][p]) << "row " << r << " part " << p;
    }
    EXPECT_EQ(cell(form.StringGrid1, 0, 6), "1/2");
    EXPECT_EQ(cell(form.StringGrid1, 0, 7), "3/2");
    // Before a row is chosen nothing is pending. queryAllowChange is true here, turns false while
    // the page holds an unsaved weighting, and is true again after Save.
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    EXPECT_TRUE(comp->queryAllowChange());

    // Choosing row 0 copies its compulsory sum, its number of items and its two factors into the
    // labels, and logs the index of the selected relation.
    clickRow(form.StringGrid1, 0);
    EXPECT_EQ(form.Label3->text(), "40");
    EXPECT_EQ(form.Label4->text(), "2");
    EXPECT_EQ(form.Label6->text(), "1/2");
    EXPECT_EQ(form.Label8->text(), "3/2");
    // The debug line is matched with its trailing newline.
    EXPECT_NE(hooks.debugText().find("TFormCompComponents::updateCompPartsFromRelation: Selected Relation: 0\n"),
              std::string::npos);
    EXPECT_FALSE(comp->queryAllowChange());
    // 3/2 has a divisor the model takes: the weighting can be saved.
    ASSERT_TRUE(form.BitBtnSave->isEnabled());
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    EXPECT_TRUE(comp->queryAllowChange());
    // Reads the file back rather than the object in memory, so these checks see only what Save
    // wrote.
    auto stored = rol::test::loadCompetition(path);
    const KDA &kda = stored->data();
    EXPECT_EQ(kda.cntFigures, 2);
    EXPECT_EQ(kda.MultComp, 2);
    EXPECT_EQ(kda.DivComp, 1);
    EXPECT_EQ(kda.MultShort, 1);
    EXPECT_EQ(kda.DivShort, 2);
    EXPECT_EQ(kda.MultLong, 3);
    EXPECT_EQ(kda.DivLong, 2);
}

TEST_F(ComponentPagesTest, ValidationAndCandidatesPerChoice)
{
    // Each row: the kind, the parts and items after the clicks, the number
    // of candidates, whether "Save" is enabled.
    struct Case {
        const char *name;
        int iKind;
        bool c, s, l;
        int items;
        int cntCandidates;
        bool bSave;
    };
    // A case's parts are the state after the clicks. The number of items is the text in the list,
    // chosen by index items - 1.
    const Case cases[] = {
        {"pairs short and long: one candidate taken at once", CK_Pairs, false, true, true, 0, 1, true},
        {"pairs, three parts: no candidate, and no weight for the compulsory part", CK_Pairs, true, true, true, 1, 0,
         false},
        {"singles, no part at all", CK_Single, false, false, false, 0, 0, false},
        {"singles, compulsory without a number of figures", CK_Single, true, false, false, 0, 1, false},
        {"dance, compulsory dance and OD, two dances", CK_Dance, true, true, false, 2, 1, true},
        {"singles, long alone", CK_Single, false, false, true, 0, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from short and long active, compulsory off and no items, and then
        // toggles to its target.
        auto comp = make(c.iKind, false, true, true);
        TFormCompComponents form;
        form.setCompetition(comp.get());
        // click() toggles, so each box is clicked only when its state differs from the target.
        if (form.CheckBox1->isChecked() != c.c)
            form.CheckBox1->click();
        if (form.CheckBox2->isChecked() != c.s)
            form.CheckBox2->click();
        if (form.CheckBox3->isChecked() != c.l)
            form.CheckBox3->click();
        if (c.items > 0)
            choose(form.ComboBox1, c.items - 1);
        // The list for the number of items is enabled exactly when the compulsory part is checked.
        EXPECT_EQ(form.ComboBox1->isEnabled(), c.c);
        EXPECT_EQ(form.candidates().GetCount(), c.cntCandidates);
        // The grid is enabled only when there are at least two candidates to choose from. A single
        // candidate is taken without a choice.
        EXPECT_EQ(form.StringGrid1->isEnabled(), c.cntCandidates >= 2);
        EXPECT_EQ(form.BitBtnSave->isEnabled(), c.bSave);
        // In every case, Save's enabled state agrees with the model's own validation.
        EXPECT_EQ(form.model().validate(), c.bSave);
    }
}

TEST_F(ComponentPagesTest, PairsShortAndLongTakeTheirOnlyWeightingAtOnce)
{
    // Starts with short alone; clicking CheckBox3 below adds the long part.
    auto comp = make(CK_Pairs, false, true, false);
    TFormCompComponents form;
    form.setCompetition(comp.get());
    form.CheckBox3->click();
    // One row and a disabled grid: the only candidate, with short 20 and long 60, so the long
    // factor in Label8 is 3.
    ASSERT_EQ(form.StringGrid1->rowCount(), 1);
    EXPECT_FALSE(form.StringGrid1->isEnabled());
    EXPECT_EQ(cell(form.StringGrid1, 0, 1), "0");
    EXPECT_EQ(cell(form.StringGrid1, 0, 2), "20");
    EXPECT_EQ(cell(form.StringGrid1, 0, 3), "60");
    EXPECT_EQ(form.Label5->text(), "20");
    EXPECT_EQ(form.Label7->text(), "60");
    EXPECT_EQ(form.Label8->text(), "3");
    EXPECT_EQ(form.Label3->text(), "0");
    EXPECT_EQ(form.Label4->text(), "0");

    // Clearing the compulsory part clears the number and disables the list.
    form.CheckBox1->click();
    EXPECT_TRUE(form.ComboBox1->isEnabled());
    form.CheckBox1->click();
    EXPECT_FALSE(form.ComboBox1->isEnabled());
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    EXPECT_FALSE(form.CheckBox2->isHidden());

    // With the compulsory part cleared again, Save stores the only candidate: long 3, compulsory
    // 0.
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    auto stored = rol::test::loadCompetition(path);
    EXPECT_EQ(stored->data().MultLong, 3);
    EXPECT_EQ(stored->data().bPartActive[3], 1);
    EXPECT_EQ(stored->data().MultComp, 0);
}

TEST_F(ComponentPagesTest, AStoredWeightingThatDoesNotFitIsNamedAndCountsAsAChange)
{
    // Stored: every part weighs 1. Pairs with short and long fit only 1 and 3.
    auto comp = make(CK_Pairs, false, true, true);
    TFormCompComponents form;
    form.resize(800, 500);
    form.show();
    TTVHFormCompComponents handler(&form);
    handler.doBefore(comp.get());
    // The stored weighting of 0, 1 and 1 is not a candidate for these parts, so the page names it
    // and shows the candidate instead.
    EXPECT_FALSE(form.LabelStored->isHidden());
    EXPECT_EQ(form.LabelStored->text(), "The stored weighting (Compulsory 0, Short 1, Long 1) does not fit these "
                                        "parts; the only one that fits (Compulsory 0, Short 1, Long 3) is shown. "
                                        "\"Save\" stores it.");
    // The candidate shown counts as an unsaved change without any click, so Save is enabled and
    // the competition refuses a change until it is saved.
    EXPECT_TRUE(form.model().getChanged());
    EXPECT_FALSE(comp->queryAllowChange());
    ASSERT_TRUE(form.BitBtnSave->isEnabled());

    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    EXPECT_TRUE(form.LabelStored->isHidden());
    EXPECT_TRUE(comp->queryAllowChange());
    EXPECT_EQ(rol::test::loadCompetition(path)->data().MultLong, 3);

    // Once stored, the page shows the file as it is: nothing to say, no change.
    handler.doBefore(comp.get());
    EXPECT_TRUE(form.LabelStored->isHidden());
    EXPECT_FALSE(form.model().getChanged());
    EXPECT_TRUE(comp->queryAllowChange());
    EXPECT_FALSE(form.BitBtnSave->isEnabled());

    // A dance competition names its parts as the page does; its original
    // and free dance fit only the weights 1 and 1.
    auto dance = make(CK_Dance, false, true, true);
    dance->data().MultLong = 3;
    handler.doBefore(dance.get());
    EXPECT_EQ(form.LabelStored->text(), "The stored weighting (Comp. D. 0, OSP/OD 1, Free D. 3) does not fit these "
                                        "parts; the only one that fits (Comp. D. 0, OSP/OD 1, Free D. 1) is shown. "
                                        "\"Save\" stores it.");
}

TEST_F(ComponentPagesTest, DanceTextsAndAtMostThreeDances)
{
    auto comp = make(CK_Dance, true, true, true, 2, CM_WOK);
    TFormCompComponents form;
    form.setCompetition(comp.get());
    EXPECT_EQ(form.CheckBox1->text(), "Compulsory Dance");
    EXPECT_EQ(form.CheckBox2->text(), "Original Set Pattern Dance/Original Dance");
    EXPECT_EQ(form.CheckBox3->text(), "Free Dance");
    EXPECT_EQ(form.GroupBox2->title(), "Number of Compulsory Dances");
    EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(2)->text(), "OSP/OD");
    // Three entries in the list, so at most three compulsory dances can be chosen.
    EXPECT_EQ(form.ComboBox1->count(), 3);
    // Old rules: a base of 6.
    EXPECT_EQ(cell(form.StringGrid1, 0, 1), "12");
    // factorText gives "0" for a zero numerator and "inf." for a zero divisor, without dividing.
    // Otherwise it gives numerator/divisor.
    EXPECT_EQ(TFormCompComponents::factorText(0, 4), "0");
    EXPECT_EQ(TFormCompComponents::factorText(3, 0), "inf.");
    EXPECT_EQ(TFormCompComponents::factorText(3, 2), "3/2");
}

TEST_F(ComponentPagesTest, FigureNamesForSingles)
{
    // Singles with only the compulsory part and three figures: slots one to three are shown and
    // the fourth slot is hidden.
    auto comp = make(CK_Single, true, false, false, 3);
    TFormCompFigsNames form;
    TTVHFormCompFigsNames handler(&form);
    handler.doBefore(comp.get());
    EXPECT_EQ(form.Label1->text(), "Figure 1");
    EXPECT_FALSE(form.ComboBox3->isHidden());
    EXPECT_TRUE(form.ComboBox4->isHidden()) << "three figures";
    EXPECT_TRUE(form.ComboBox9->isHidden());
    EXPECT_FALSE(form.ComboBox7->isHidden());
    EXPECT_TRUE(form.GroupBoxOD->isHidden());
    EXPECT_FALSE(form.StringGrid1->isHidden());
    // Row 1 of the grid holds this group name in column 1.
    EXPECT_EQ(cell(form.StringGrid1, 1, 1), "FIRS Senior Group 2");
    ASSERT_GT(form.ComboBox1->count(), 10);
    // Item 0 is empty for no figure, and item n reads "n: name", so the index chosen is the figure
    // number stored: index 5 stores FigureNo 5.
    EXPECT_EQ(form.ComboBox1->itemText(0), "");
    char szName[128];
    // The expected text comes from the same name lookup for figure 5 with a blank variant, read as
    // Latin-1.
    GetSingleFigureName(5, ' ', szName, sizeof szName);
    EXPECT_EQ(form.ComboBox1->itemText(5), QString("5: %1").arg(QString::fromLatin1(szName)));
    EXPECT_EQ(form.ComboBox7->itemText(1), "left");

    choose(form.ComboBox2, 5);
    // ComboBox7 is the variant list of the second slot; its item 1 stores 'l' in FigureVariant[1].
    choose(form.ComboBox7, 1);
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
    EXPECT_FALSE(comp->queryAllowChange());
    EXPECT_EQ(form.model().getVariant(1), 'l');
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    EXPECT_TRUE(comp->queryAllowChange());
    auto stored = rol::test::loadCompetition(path);
    EXPECT_EQ(stored->data().FigureNo[1], 5);
    EXPECT_EQ(stored->data().FigureVariant[1], 'l');
}

TEST_F(ComponentPagesTest, FigureNamesForDance)
{
    // The checks below run for both kinds; only the label of the short part differs between them.
    for (int iKind : {CK_Dance, CK_SoloDance}) {
        SCOPED_TRACE(iKind);
        // Four items, but the fourth slot belongs to the short part's dance, chosen in ComboBox5.
        auto comp = make(iKind, true, true, false, 4);
        TFormCompFigsNames form;
        form.setCompetition(comp.get());
        EXPECT_EQ(form.Label2->text(), "Dance 2");
        EXPECT_FALSE(form.ComboBox3->isHidden());
        EXPECT_TRUE(form.ComboBox4->isHidden()) << "the fourth place keeps the O.D.";
        EXPECT_TRUE(form.ComboBox6->isHidden()) << "no foot for dances";
        EXPECT_FALSE(form.GroupBoxOD->isHidden());
        EXPECT_EQ(form.Label5->text(), iKind == CK_Dance ? "O.D." : "O.S.P.");
        EXPECT_TRUE(form.StringGrid1->isHidden());
        char szName[128];
        GetCompulsoryDanceName(2, szName, sizeof szName);
        EXPECT_EQ(form.ComboBox1->itemText(2), QString("2: %1").arg(QString::fromLatin1(szName)));
        choose(form.ComboBox1, 2);
        // ComboBox5 index 3 is stored in FigureNo[3], the fourth slot.
        choose(form.ComboBox5, 3);
        QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
        auto stored = rol::test::loadCompetition(path);
        EXPECT_EQ(stored->data().FigureNo[0], 2);
        EXPECT_EQ(stored->data().FigureNo[3], 3);
    }
}

TEST_F(ComponentPagesTest, RelationDialogChecksAndStores)
{
    // Singles with short and long only. The results below show edits 1 to 3 as the multipliers and
    // 4 to 6 as the divisors of compulsory, short and long, so the compulsory pair is disabled.
    auto comp = make(CK_Single, false, true, true);
    TFormCompRelation dialog;
    dialog.show();
    dialog.setCompetition(comp.get());
    EXPECT_EQ(dialog.windowTitle(), "Competition Relation");
    EXPECT_FALSE(dialog.MaskEdit1->isEnabled());
    EXPECT_FALSE(dialog.MaskEdit4->isEnabled());
    EXPECT_TRUE(dialog.MaskEdit5->isEnabled());
    EXPECT_EQ(dialog.MaskEdit3->text(), "1");
    // OK stays disabled until the entries are accepted.
    EXPECT_FALSE(dialog.BitBtnOk->isEnabled());

    struct Entry {
        QLineEdit *pEdit;
        const char *pszText;
        bool bAccepted;
    };
    // Each text is typed over the selection. A refused value beeps once and takes the focus back;
    // an accepted one is silent.
    const Entry entries[] = {
        {dialog.MaskEdit5, "3", false},  {dialog.MaskEdit5, "8", false}, {dialog.MaskEdit5, "10", true},
        {dialog.MaskEdit2, "11", false}, {dialog.MaskEdit2, "0", true},  {dialog.MaskEdit3, "3", true},
        {dialog.MaskEdit6, "2", true},
    };
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.pszText);
        // Cleared for each entry, so the beep count belongs to that entry alone.
        hooks.clear();
        e.pEdit->setFocus();
        e.pEdit->selectAll();
        QTest::keyClicks(e.pEdit, e.pszText);
        // Typing alone does not end the edit without Return or a focus change, so the signal that
        // runs the check is emitted by hand.
        emit e.pEdit->editingFinished();
        EXPECT_EQ(hooks.beeps(), e.bAccepted ? 0 : 1);
        if (!e.bAccepted) {
            EXPECT_EQ(dialog.focusWidget(), e.pEdit) << "the focus returns";
        }
    }
    // Two digits at most.
    dialog.MaskEdit6->selectAll();
    QTest::keyClicks(dialog.MaskEdit6, "123");
    EXPECT_EQ(dialog.MaskEdit6->text(), "12");
    // Puts back the divisor that was accepted before, since "12" would replace it.
    dialog.MaskEdit6->setText("2");
    EXPECT_TRUE(dialog.BitBtnOk->isEnabled());
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    EXPECT_TRUE(dialog.stored());
    auto stored = rol::test::loadCompetition(path);
    const KDA &kda = stored->data();
    EXPECT_EQ(kda.MultShort, 0);
    EXPECT_EQ(kda.DivShort, 10);
    EXPECT_EQ(kda.MultLong, 3);
    EXPECT_EQ(kda.DivLong, 2);
    EXPECT_EQ(kda.MultComp, 0) << "a part the competition lacks is not touched";
}

TEST_F(ComponentPagesTest, RelationDialogFromTheMenuFunction)
{
    auto comp = make(CK_Single, true, true, true, 1);
    // The dialog is modal: it is answered from the event loop.
    QTimer::singleShot(0, [] {
        auto *pDialog = qobject_cast<TFormCompRelation *>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        pDialog->MaskEdit1->setText("4");
        QTest::mouseClick(pDialog->BitBtnOk, Qt::LeftButton);
    });
    // Returns true after OK, and the value typed reaches the file.
    EXPECT_TRUE(rol::RunCompetitionRelationDialog(nullptr, comp.get()));
    EXPECT_EQ(rol::test::loadCompetition(path)->data().MultComp, 4);

    QTimer::singleShot(0, [] {
        auto *pDialog = qobject_cast<TFormCompRelation *>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        pDialog->MaskEdit1->setText("7");
        QTest::mouseClick(pDialog->BitBtnCancel, Qt::LeftButton);
    });
    // Cancel returns false and writes nothing, so the 7 is lost and the file keeps 4.
    EXPECT_FALSE(rol::RunCompetitionRelationDialog(nullptr, comp.get()));
    EXPECT_EQ(rol::test::loadCompetition(path)->data().MultComp, 4);
}
