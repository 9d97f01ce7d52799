/*
 * Lets the user pick one competitor of a competition by number. chooseCompetitor gives the dialog
 * a competition, runs it modally and reads the result through getSelected, which clears both the
 * number and the competition. On every show, fillGrid rebuilds the rows from the competition's
 * competitor array. OK, a double-click and Enter all go through BitBtnOkClick, which takes the
 * number from column 0 of the current row and accepts.
 */
#include "CRinkscore/forms/TFormSelectCompetitor.h"

#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/forms/rolwithdraw.h"
#include "CRinkscore/widgets/rollistdialog.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TFormSelectCompetitor::TFormSelectCompetitor(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TFormSelectCompetitor");
    setWindowTitle(QStringLiteral("Select Competitor"));

    Label1 = new QLabel(QStringLiteral("Please select a competitor"), this);
    Label1->setObjectName("Label1");

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    // The three columns (No., Name, Nation) are 30, 320 and 80 pixels wide.
    rol::SetupSelectionGrid(StringGrid1, {QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Nation")},
                            {30, 320, 80}, false);
    // The filter catches Enter and digit keys before the grid handles them.
    StringGrid1->installEventFilter(this);

    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName("BitBtnOk");
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    // Enter is handled by the grid itself; a default button would answer it a second time.
    BitBtnOk->setAutoDefault(false);
    BitBtnCancel->setAutoDefault(false);

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnOk);
    pButtons->addWidget(BitBtnCancel);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Label1);
    pLayout->addWidget(StringGrid1);
    pLayout->addLayout(pButtons);

    connect(BitBtnOk, &QPushButton::clicked, this, &TFormSelectCompetitor::BitBtnOkClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click takes the same path as OK; BitBtnOkClick reads the grid's current row.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { BitBtnOkClick(); });

    // The names take what the dialog gives beyond the three columns.
    StringGrid1->setMinimumHeight(300);
    rol::makeListDialogResizable(this, StringGrid1, 1, QStringLiteral("SelectCompetitor"));
}

void TFormSelectCompetitor::setCompetition(_Competition *pCompetition)
{
    m_pCompetition = pCompetition;
    // A fresh competition clears any number left over from an earlier run.
    m_iSelected = 0;
}

int TFormSelectCompetitor::getSelected()
{
    const int iSelected = m_iSelected;
    // Reading consumes the value, so a later read returns 0 until another OK.
    m_iSelected = 0;
    m_pCompetition = nullptr;
    return iSelected;
}

int TFormSelectCompetitor::chooseCompetitor(_Competition *pCompetition)
{
    setCompetition(pCompetition);
    const bool bAccepted = exec() == QDialog::Accepted;
    // getSelected runs even after Cancel, so the number and the competition are always cleared.
    // Only an accepted dialog returns the number.
    const int iSelected = getSelected();
    return bAccepted ? iSelected : 0;
}

void TFormSelectCompetitor::fillGrid()
{
    StringGrid1->clearSelection();
    StringGrid1->setRowCount(0);

    // A null competition lists nothing, and the count is capped at TMaxTene. For example, a count
    // of TMaxTene + 5 shows TMaxTene rows.
    const int cntSkater = m_pCompetition != nullptr ? std::min<int>(m_pCompetition->data().cntSkater, TMaxTene) : 0;
    if (cntSkater <= 0) {
        rol::SetSelectionGridEmpty(StringGrid1);
        return;
    }
    const KDA &kda = m_pCompetition->data();
    const Teilnehmer *pTene = m_pCompetition->competitors();

    StringGrid1->setEnabled(true);
    StringGrid1->setRowCount(cntSkater);
    for (int i = 0; i < cntSkater; ++i) {
        const Teilnehmer &competitor = pTene[i];
        // Row i shows number i + 1; that displayed number is what BitBtnOkClick returns.
        rol::SetSelectionGridRow(StringGrid1, i,
                                 {QString::number(i + 1),
                                  rol::recordTextToWidget(rol::CompetitorDisplayName(kda, competitor)),
                                  rol::recordTextToWidget(rol::fieldStr(competitor.szNation[0]))});
    }
    // Like a grid that always has a current row: OK right away takes the first competitor.
    StringGrid1->setCurrentCell(0, 0);
}

void TFormSelectCompetitor::BitBtnOkClick()
{
    const int iRow = StringGrid1->currentRow();
    m_iSelected = 0;
    if (StringGrid1->isEnabled() && iRow >= 0 && iRow < StringGrid1->rowCount()) {
        // The number comes from the text of column 0. The third row shows "3", so choosing it
        // gives 3; text that is not a number gives 0.
        const QTableWidgetItem *pItem = StringGrid1->item(iRow, 0);
        if (pItem != nullptr)
            m_iSelected = pItem->text().toInt();
    }
    debugPrint("TFormSelectCompetitor::BitBtnOkClick: selected skater %d\n", m_iSelected);
    // The dialog accepts even when nothing valid was chosen, such as in an empty grid; the caller
    // then receives 0.
    accept();
}

void TFormSelectCompetitor::showEvent(QShowEvent *event)
{
    // The grid is rebuilt before the base show, so the dialog first appears with the current
    // competitors.
    fillGrid();
    StringGrid1->setFocus();
    QDialog::showEvent(event);
}

bool TFormSelectCompetitor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        auto *pKey = static_cast<QKeyEvent *>(event);
        if (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) {
            // Returning true keeps the grid from handling Enter as well.
            BitBtnOkClick();
            return true;
        }
        // Typing a number jumps to it: the grid's own search looks in the
        // current column, so keep the search on the number column.
        if (pKey->key() >= Qt::Key_0 && pKey->key() <= Qt::Key_9 && StringGrid1->currentColumn() != 0 &&
            StringGrid1->currentRow() >= 0) {
            // NoUpdate moves the current cell without touching the selection. The digit then
            // reaches the grid, whose keyboard search now looks in the number column.
            StringGrid1->setCurrentCell(StringGrid1->currentRow(), 0, QItemSelectionModel::NoUpdate);
        }
    }
    return QDialog::eventFilter(watched, event);
}
