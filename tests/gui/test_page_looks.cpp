// How the pages read at their real size: filled fields show the start of
// their text with the whole text as tool tip when it does not fit, name
// fields are wide enough for a whole name and nation fields narrow, and the
// selection grids keep every text readable, selected or not (contrast
// measured on the drawn pixels).
#include "CRinkscore/forms/TFormCompetition.h"
#include "CRinkscore/forms/TFormJury.h"
#include "CRinkscore/forms/TFormNewCompetition.h"
#include "CRinkscore/forms/TFormSelCompetition.h"
#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/widgets/rolfieldtext.h"
#include "config/roltexts.h"
#include "formsfixture.h"
#include "model/competition/rolchampionship.h"
#include "reports/reportfixture.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTreeWidget>

#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <functional>

#include <gtest/gtest.h>

using rol::test::FixtureSkater;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// The data pane of the main window at its smallest size (800 x 600 less the
// 185-pixel tree, the bars and the frames).
const QSize kPaneSize(590, 480);

// Used where a text must overflow a narrow field: at 80 pixels it does not fit, which the tool-tip
// test asserts.
const char kLongChampionship[] = "Deutsche Meisterschaft Rollkunstlauf 2024 in Freiburg im Breisgau";
// A name of this length must show whole in every jury name field.
const char kLongName[] = "Hans-Peter Kleinschmidt-Hoffmann"; // 32 characters

// Every filled line edit of the widget shows its first character and carries
// the whole text as tool tip exactly when the text does not fit.
void expectFieldsShowTheirStart(const QWidget &page)
{
    int filled = 0;
    for (const QLineEdit *pEdit : page.findChildren<QLineEdit *>()) {
        if (pEdit->text().isEmpty())
            continue;
        ++filled;
        SCOPED_TRACE(pEdit->objectName().toStdString());
        // QLineEdit::setText leaves the cursor at the end of the text, so position 0 proves the
        // page moved the view back to the start.
        EXPECT_EQ(pEdit->cursorPosition(), 0);
        // The tool tip is checked against the fit test itself, so the rule holds whatever width
        // the layout gives each field.
        if (rol::fieldTextFits(pEdit))
            EXPECT_TRUE(pEdit->toolTip().isEmpty());
        else
            EXPECT_EQ(pEdit->toolTip(), pEdit->text());
    }
    // Counting the filled edits keeps a page whose fields were never filled from passing with no
    // checks at all.
    EXPECT_GT(filled, 0) << "the page shows no text at all";
}

class PageLooksTest : public ::testing::Test
{
protected:
    // Builds a singles competition whose one skater has the long name, with long texts in its
    // other fields. Every MaxJudges judge slot gets the long name and a nation, not only the nine
    // counted, so any judge row the jury page shows is filled.
    std::unique_ptr<_Competition> makeLong()
    {
        auto comp =
            rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Single, {{kLongName, "", "GER"}}, "Ladies",
                                       kLongChampionship, "Eissporthalle am Franz-Siegel-Ring", "14.-16. June 2024");
        KDA &kda = comp->data();
        kda.cntJudges = 9;
        rol::setField(kda.szReferee, kLongName);
        rol::setField(kda.szRefereeNat, "GER");
        for (int j = 0; j < MaxJudges; ++j) {
            rol::setField(kda.Judge[j].szName, kLongName);
            rol::setField(kda.Judge[j].szNation, "SUI");
        }
        EXPECT_EQ(comp->save(), 0);
        return comp;
    }

    TempDir dir;
    HookRecorder hooks;
};

TEST_F(PageLooksTest, DetailsAndJuryShowTheStartOfLongTexts)
{
    auto comp = makeLong();
    TFormCompetition details;
    // Both pages take the size of the data pane at the main window's smallest size before they are
    // filled and shown, so the fit test sees their real widths.
    details.resize(kPaneSize);
    details.setCompetition(comp.get());
    details.show();
    expectFieldsShowTheirStart(details);

    TFormJury jury;
    jury.resize(kPaneSize);
    jury.setCompetition(comp.get());
    jury.show();
    expectFieldsShowTheirStart(jury);
}

TEST_F(PageLooksTest, ToolTipFollowsTheFieldsWidthAndText)
{
    // A bare line edit of fixed width. setFieldText must put the cursor at the start and set the
    // tool tip because 80 pixels cannot hold the text.
    QLineEdit edit;
    edit.setFixedWidth(80);
    edit.show();
    rol::setFieldText(&edit, kLongChampionship);
    EXPECT_EQ(edit.cursorPosition(), 0);
    EXPECT_FALSE(rol::fieldTextFits(&edit));
    EXPECT_EQ(edit.toolTip(), QString(kLongChampionship));
    // Wide enough now: no tool tip.
    edit.setFixedWidth(1200);
    // Only the width changed here and the tool tip goes away, so a resize alone makes the edit
    // check the fit again.
    EXPECT_TRUE(rol::fieldTextFits(&edit));
    EXPECT_TRUE(edit.toolTip().isEmpty());
    // Typed text is watched as well.
    edit.setFixedWidth(80);
    // Plain setText, not setFieldText, updates the tool tip too. A short text at 80 pixels gets
    // none, and the long name gets itself as tip.
    edit.setText("Cup");
    EXPECT_TRUE(edit.toolTip().isEmpty());
    edit.setText(kLongName);
    EXPECT_EQ(edit.toolTip(), QString(kLongName));
}

TEST_F(PageLooksTest, JuryNamesHaveRoomAndNationsAreNarrow)
{
    auto comp = makeLong();
    TFormJury jury;
    jury.resize(kPaneSize);
    jury.setCompetition(comp.get());
    jury.show();
    for (int j = 0; j < MaxJudges; ++j) {
        SCOPED_TRACE(j + 1);
        EXPECT_TRUE(rol::fieldTextFits(jury.EDJName[j])) << "a 32-character name shows whole";
        // Name fields must be over three times as wide as nation fields, and both must end inside
        // their parent rather than be cut by it.
        EXPECT_GT(jury.EDJName[j]->width(), 3 * jury.EDJNat[j]->width());
        EXPECT_LE(jury.EDJName[j]->geometry().right(), jury.EDJName[j]->parentWidget()->width());
        EXPECT_LE(jury.EDJNat[j]->geometry().right(), jury.EDJNat[j]->parentWidget()->width());
    }
}

// The colour of the drawn text of a cell: of the pixels left of the cell's
// right end, the one that differs most from the background there.
struct CellColours {
    QColor background;
    QColor text;
};

// Assumes the text is drawn left of the cell's last few pixels. The background is sampled 2 pixels
// inside the right edge at mid height, and the search for text stops 5 pixels before that edge, so
// the sampled area is never scanned.
CellColours cellColours(const QImage &image, const QRect &cell)
{
    CellColours colours;
    colours.background = image.pixelColor(cell.right() - 2, cell.center().y());
    // 1.0 is the lowest possible ratio, that of a colour against itself. If every pixel equals the
    // background, the text stays the background colour and the caller's 4.5 check fails.
    double best = 1.0;
    colours.text = colours.background;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x < cell.right() - 4; ++x) {
            const QColor c = image.pixelColor(x, y);
            const double ratio = rol::ContrastRatio(c, colours.background);
            if (ratio > best) {
                best = ratio;
                colours.text = c;
            }
        }
    }
    return colours;
}

TEST_F(PageLooksTest, GridTextsReadWellSelectedOrNot)
{
    // Four skaters give the grid at least the two rows compared below.
    std::vector<FixtureSkater> skaters;
    for (int i = 1; i <= 4; ++i)
        skaters.push_back({"Skater Number " + std::to_string(i), "", "GER"});
    auto comp = rol::test::makeCompetition(dir.file("DATA002B.ROL"), CK_Single, skaters);
    TFormSelectCompetitor form;
    form.setCompetition(comp.get());
    form.show();
    QTableWidget *grid = form.StringGrid1;

    // Row 1 (highlighted) and row 2 (plain), each once selected and once not.
    for (const int selected : {0, 1}) {
        // setCurrentCell moves the selection. With selected 0 the highlighted row is selected and
        // the plain row is not; with 1 it is the other way round.
        grid->setCurrentCell(selected, 0);
        // The viewport is grabbed after the selection changes, so the image holds the colours
        // actually painted for that selection.
        const QImage image = grid->viewport()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < grid->columnCount(); ++col) {
                SCOPED_TRACE(QString("row %1 col %2, row %3 selected").arg(row).arg(col).arg(selected).toStdString());
                const CellColours c = cellColours(image, grid->visualItemRect(grid->item(row, col)));
                // The contrast ratio runs from 1 (equal colours) to 21 (black on white). Every
                // cell's text needs at least 4.5 against its own background.
                EXPECT_GE(rol::ContrastRatio(c.text, c.background), 4.5)
                    << "text " << c.text.name().toStdString() << " on " << c.background.name().toStdString();
            }
        }
        // The selected highlighted row still shows that it is one.
        if (selected == 0) {
            // Column 1 of row 0 must be drawn in the text colour kept for a selected highlighted
            // row, so selecting the row does not hide its highlight.
            const CellColours c = cellColours(image, grid->visualItemRect(grid->item(0, 1)));
            EXPECT_EQ(c.text, rol::SelectedHighlightedRowText());
        }
    }
    form.reject();
}

// Every child lies inside its parent, every column and its title are whole
// in the grid's view, and no scroll bar shows without something to scroll.
void expectListDialogWhole(QDialog &dialog, QTableWidget *grid, bool bRowsScroll)
{
    // Hidden children and separate windows are skipped. Every other child's geometry, in its
    // parent's coordinates, must fit in the parent's rectangle from (0,0).
    for (const QWidget *pChild : dialog.findChildren<QWidget *>()) {
        if (!pChild->isVisible() || pChild->isWindow())
            continue;
        const QRect inParent(QPoint(0, 0), pChild->parentWidget()->size());
        EXPECT_TRUE(inParent.contains(pChild->geometry()))
            << pChild->metaObject()->className() << " " << pChild->objectName().toStdString();
    }
    const QHeaderView *pHeader = grid->horizontalHeader();
    // Each column must start at or after the view's left edge, end within the viewport width, and
    // be at least as wide as its title in the header font.
    for (int i = 0; i < pHeader->count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(pHeader->sectionViewportPosition(i), 0);
        EXPECT_LE(pHeader->sectionViewportPosition(i) + pHeader->sectionSize(i), grid->viewport()->width());
        const QString title = grid->horizontalHeaderItem(i)->text();
        EXPECT_LE(pHeader->fontMetrics().horizontalAdvance(title), pHeader->sectionSize(i)) << title.toStdString();
    }
    // bRowsScroll says whether the rows outnumber the view. The vertical bar must show exactly
    // then, and a horizontal bar must never show.
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_EQ(grid->verticalScrollBar()->isVisible(), bRowsScroll);
}

TEST_F(PageLooksTest, ListDialogsAreWholeAtTheirSmallestSizeAndKeepTheirSize)
{
    std::vector<FixtureSkater> many;
    // 96 entries with 32-character names are too many rows for the smallest dialog. The list must
    // scroll vertically, yet its columns must still fit across.
    for (int i = 1; i <= 96; ++i)
        many.push_back({"Wolfgang-Maximilian Wiesenthaler" /* 32 */, "", "GER"});
    auto big = rol::test::makeCompetition(dir.file("DATA003B.ROL"), CK_Single, many);
    // One short entry, so nothing may scroll.
    auto small = rol::test::makeCompetition(dir.file("DATA004B.ROL"), CK_Single, {{"Ann", "", "ITA"}});

    for (_Competition *pComp : {big.get(), small.get()}) {
        const bool bMany = pComp == big.get();
        SCOPED_TRACE(bMany ? "96 competitors" : "one competitor");
        TFormSelectCompetitor form;
        form.setCompetition(pComp);
        form.show();
        // Minimum and maximum width differ, so the dialog can be made larger. The checks then run
        // at the minimum, the tightest case.
        EXPECT_LT(form.minimumSize().width(), form.maximumSize().width()) << "the dialog can be resized";
        form.resize(form.minimumSize());
        // Lets the resize and the layout take effect before any position or size is measured.
        QApplication::processEvents();
        expectListDialogWhole(form, form.StringGrid1, bMany);
        form.reject();
    }

    // The competition list and the creation dialog are checked the same way, with no competition
    // given. Neither may show a vertical bar.
    TFormSelCompetition competitions;
    competitions.show();
    competitions.resize(competitions.minimumSize());
    QApplication::processEvents();
    expectListDialogWhole(competitions, competitions.StringGrid1, false);
    competitions.reject();

    TFormNewCompetition creation;
    creation.show();
    creation.resize(creation.minimumSize());
    QApplication::processEvents();
    expectListDialogWhole(creation, creation.StringGrid1, false);
    creation.reject();

    // The size the user gives a dialog is where it opens next time.
    QSize chosen;
    {
        TFormSelectCompetitor form;
        form.setCompetition(small.get());
        form.show();
        // 150 by 120 pixels above the minimum. The next dialog, built after this one is rejected,
        // is expected to open at exactly this size.
        chosen = form.minimumSize() + QSize(150, 120);
        form.resize(chosen);
        form.reject();
    }
    TFormSelectCompetitor again;
    again.setCompetition(small.get());
    again.show();
    EXPECT_EQ(again.size(), chosen);
    again.reject();
}

// Every page of the three trees, in the main window at its smallest size,
// with the largest competition: 96 competitors with 32-character names and
// 9 judges.
class LargePagesTest : public ::testing::TestWithParam<int>
{
};

// The test builds its own folder, hooks and display guard because LargePagesTest has no members.
// The tables are loaded before the competition file is made.
TEST_P(LargePagesTest, EveryPageIsWholeAtTheSmallestWindow)
{
    TempDir dir;
    HookRecorder hooks;
    reporttest::DisplayGuard display;
    LoadBuiltinTables();
    reporttest::CompetitionSpec spec;
    spec.iKind = GetParam();
    spec.cntSkater = 96;
    spec.cntJudges = 9;
    // bComp is set only for singles and dance, and only then are two figures given (cntFigures 2,
    // else 0).
    spec.bComp = spec.iKind == CK_Single || spec.iKind == CK_Dance;
    spec.cntFigures = spec.bComp ? 2 : 0;
    spec.bShort = true;
    spec.bLong = true;
    spec.bAssistent = true;
    auto comp = reporttest::makeCompetitionFile(dir, spec);
    // The generated names are replaced by 32-character ones in both name slots of each of the 96
    // competitors, and every judge slot gets a long name, before the file is saved.
    Teilnehmer *pTene = comp->competitors();
    for (int n = 0; n < 96; ++n) {
        rol::setField(pTene[n].szName[0], "Wolfgang-Maximilian Wiesenthaler");
        rol::setField(pTene[n].szName[1], "Walburga Mechthild Windmuehlener");
    }
    KDA *pKda = &comp->data();
    for (int j = 0; j < MaxJudges; ++j)
        rol::setField(pKda->Judge[j].szName, "Hildegard Wachtmeister-Wolkenste");
    ASSERT_EQ(comp->save(), 0);
    const std::string file = dir.file("DATA001B.ROL");
    // The test's own copy is released after saving. The application then opens the file by path,
    // so the pages read what save() wrote.
    comp.reset();

    _Championship champ;
    champ.setChampHome(dir.path().string().c_str());
    // The application's home is the temporary folder. It is shown and shrunk to its minimum size
    // before the competition is opened.
    TFormApplication app(champ);
    app.createMenuMapping();
    app.show();
    app.resize(app.minimumSize());
    ASSERT_TRUE(app.openCompetition(file.c_str()));

    std::vector<int> nodes;
    // Walks the tree depth-first and records the node of every item, top-level and nested.
    std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *pItem) {
        nodes.push_back(TFormApplication::nodeOf(pItem));
        for (int i = 0; i < pItem->childCount(); ++i)
            collect(pItem->child(i));
    };
    for (int i = 0; i < app.TreeView1->topLevelItemCount(); ++i)
        collect(app.TreeView1->topLevelItem(i));
    // Requiring more than 20 nodes keeps a tree that failed to fill from passing the loop with no
    // checks.
    ASSERT_GT(nodes.size(), 20u);

    for (const int node : nodes) {
        SCOPED_TRACE("node " + std::to_string(node));
        ASSERT_TRUE(app.selectNode(node));
        QApplication::processEvents();
        QWidget *pPage = app.paneWindow();
        // A node with no page of its own has nothing to check.
        if (pPage == nullptr)
            continue;
        for (QWidget *pChild : pPage->findChildren<QWidget *>()) {
            if (!pChild->isVisible() || pChild->isWindow())
                continue;
            const std::string name =
                std::string(pChild->metaObject()->className()) + " " + pChild->objectName().toStdString();
            QWidget *pParent = pChild->parentWidget();
            // What a scroll area shows may be larger than its view: it scrolls.
            const bool bScrolled = pParent && qobject_cast<QAbstractScrollArea *>(pParent->parentWidget()) &&
                                   qobject_cast<QAbstractScrollArea *>(pParent->parentWidget())->viewport() == pParent;
            // A child whose parent is a scroll area's viewport is scrolled content and may be
            // larger than the view. Every other child must fit inside its parent.
            if (!bScrolled) {
                EXPECT_TRUE(QRect(QPoint(0, 0), pParent->size()).contains(pChild->geometry()))
                    << name << " lies outside its parent";
            }
            // Only filled, editable edits without focus are checked. A focused edit has its cursor
            // wherever typing left it.
            if (auto *pEdit = qobject_cast<QLineEdit *>(pChild);
                pEdit && !pEdit->text().isEmpty() && !pEdit->hasFocus() && pEdit->isReadOnly() == false) {
                EXPECT_EQ(pEdit->cursorPosition(), 0) << name << " shows the end of its text";
            }
            // Tables without a visible header or without a model are skipped, and so are hidden or
            // untitled sections.
            if (auto *pTable = qobject_cast<QTableView *>(pChild)) {
                const QHeaderView *pHeader = pTable->horizontalHeader();
                if (!pHeader->isVisible() || pTable->model() == nullptr)
                    continue;
                for (int i = 0; i < pHeader->count(); ++i) {
                    const QString title = pTable->model()->headerData(i, Qt::Horizontal).toString();
                    if (pHeader->isSectionHidden(i) || title.isEmpty())
                        continue;
                    // Each title needs its text width plus 4 pixels inside its section. For
                    // example, a title 60 pixels wide fails in a 63-pixel section.
                    EXPECT_LE(pHeader->fontMetrics().horizontalAdvance(title) + 4, pHeader->sectionSize(i))
                        << name << ": the title \"" << title.toStdString() << "\" is cut";
                }
            }
        }
    }
}

// Runs the page walk once per kind, with test names Singles, Pairs and Dance instead of the raw
// kind values.
INSTANTIATE_TEST_SUITE_P(Kinds, LargePagesTest, ::testing::Values(CK_Single, CK_Pairs, CK_Dance),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == CK_Single  ? std::string("Singles")
                                    : info.param == CK_Pairs ? std::string("Pairs")
                                                             : std::string("Dance");
                         });

TEST(GridColours, ContrastRatioOfKnownPairs)
{
    // The two ends of the ratio scale: black on white gives 21, and a colour on itself gives 1.
    EXPECT_NEAR(rol::ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(rol::ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // Pure red on yellow, the colours as first given, is too faint.
    EXPECT_LT(rol::ContrastRatio(Qt::red, Qt::yellow), 4.5);
    // The highlighted row's own text and background pair reaches the 4.5 minimum that pure red on
    // yellow misses.
    EXPECT_GE(rol::ContrastRatio(rol::HighlightedRowText(), rol::HighlightedRowBackground()), 4.5);
}

} // namespace
