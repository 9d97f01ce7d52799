/*
 * Edits the skating (start) order of one part (1 to 3) of a competition. m_model holds the
 * competitors, their order under the chosen sort list and their start numbers. The grid shows No.,
 * Name, Nation and the Order column, and only the Order column is typed into, through eventFilter.
 * Digits build up text in the cell, with m_bCellTyped marking it as not yet committed.
 * saveStringGridCell commits it on a row change, focus loss, Enter, arrow keys, a sort change or
 * Save, and refuses out-of-range or duplicate numbers with a beep and a red message. m_bFilling
 * silences the currentCellChanged handler while the code itself moves the cursor. Draw, Reverse
 * and Clear replace the whole order, and Save stores it after asking about competitors left
 * without a number.
 */
#include "CRinkscore/forms/TFrmSkatingOrder.h"

#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/shell/rolmainactions.h"
#include "CRinkscore/widgets/rolfieldtext.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/rolorderdraw.h"
#include "model/records/roltypes.h"
#include "platform/rolplatform.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

namespace {

// Shown in the Order column for a competitor explicitly given start number 0.
const char *const kNoStart = "<doesn't skate>";
// Start numbers have at most two digits; one more shows a typing error as
// out of range instead of overflowing.
constexpr int kMaxDigits = 3;

} // namespace

TFrmSkatingOrder::TFrmSkatingOrder(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("TFrmSkatingOrder");
    setWindowTitle(QStringLiteral("Skating Order"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumWidth(220);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet(QStringLiteral("color: red"));
    SpeedButton1 = new QPushButton(QStringLiteral("Clear"), this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("Clear every start number"));
    BitBtnSave = new QPushButton(QStringLiteral("Save"), this);
    BitBtnSave->setObjectName("BitBtnSave");
    BitBtnDraw = new QPushButton(QStringLiteral("Draw"), this);
    BitBtnDraw->setObjectName("BitBtnDraw");
    EditSeed = new QLineEdit(this);
    EditSeed->setObjectName("EditSeed");
    // Up to ten digits, because 4294967295 has ten. Larger ten-digit values pass this validator
    // and are refused in BitBtnDrawClick.
    EditSeed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), EditSeed));
    EditSeed->setMaximumWidth(110);
    BitBtnReverse = new QPushButton(QStringLiteral("Reverse of result"), this);
    BitBtnReverse->setObjectName("BitBtnReverse");
    ComboBoxReverse = new QComboBox(this);
    ComboBoxReverse->setObjectName("ComboBoxReverse");
    ComboBoxReverse->setMinimumWidth(220);

    auto *pSort = new QHBoxLayout;
    pSort->addWidget(new QLabel(QStringLiteral("Sort list of competitors by"), this));
    pSort->addWidget(ComboBox1);
    pSort->addStretch();
    auto *pProposals = new QHBoxLayout;
    pProposals->addWidget(new QLabel(QStringLiteral("Seed"), this));
    pProposals->addWidget(EditSeed);
    pProposals->addWidget(BitBtnDraw);
    pProposals->addStretch();
    auto *pReverse = new QHBoxLayout;
    pReverse->addWidget(ComboBoxReverse);
    pReverse->addWidget(BitBtnReverse);
    pReverse->addStretch();
    auto *pButtons = new QHBoxLayout;
    pButtons->addWidget(SpeedButton1);
    pButtons->addStretch();
    pButtons->addWidget(BitBtnSave);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pSort);
    pLayout->addWidget(StringGrid1, 1);
    pLayout->addWidget(Label2);
    pLayout->addLayout(pProposals);
    pLayout->addLayout(pReverse);
    pLayout->addLayout(pButtons);

    rol::SetupSelectionGrid(
        StringGrid1, {QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Nation"), QStringLiteral("Order")},
        {30, 230, 50, 90}, false);
    // Cells rather than whole rows are selected, so the Order cell can be current on its own.
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->installEventFilter(this);

    setTabOrder(ComboBox1, StringGrid1);
    setTabOrder(StringGrid1, BitBtnSave);
    setTabOrder(BitBtnSave, EditSeed);
    setTabOrder(EditSeed, BitBtnDraw);
    setTabOrder(BitBtnDraw, ComboBoxReverse);
    setTabOrder(ComboBoxReverse, BitBtnReverse);
    setTabOrder(BitBtnReverse, SpeedButton1);

    // The cursor is kept in the Order column. Code that moves the cursor itself sets m_bFilling,
    // so this handler ignores those moves, including its own calls to goToRow.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow, int) {
        if (m_bFilling || row < 0)
            return;
        // Moving to another row takes the number typed in the row left.
        if (prevRow >= 0 && prevRow != row && !saveStringGridCell(prevRow)) {
            // A refused number keeps the cursor in the row it came from and disables Save.
            BitBtnSave->setEnabled(false);
            goToRow(prevRow);
            return;
        }
        // A click on any other column snaps back to the Order cell of the same row.
        if (col != COL_ORDER) {
            goToRow(row);
            return;
        }
        // Save follows the model's completeness only when the row changes.
        if (prevRow != row)
            BitBtnSave->setEnabled(m_model.isComplete());
    });
    connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, &TFrmSkatingOrder::sortChosen);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmSkatingOrder::SpeedButton1Click);
    connect(BitBtnSave, &QPushButton::clicked, this, &TFrmSkatingOrder::BitBtnSaveClick);
    connect(BitBtnDraw, &QPushButton::clicked, this, &TFrmSkatingOrder::BitBtnDrawClick);
    connect(BitBtnReverse, &QPushButton::clicked, this, &TFrmSkatingOrder::BitBtnReverseClick);

    // The form starts without a competition: empty lists and everything disabled except sorting.
    setCompetition(nullptr, 0);
}

void TFrmSkatingOrder::setCompetition(_Competition *pComp, int iPartNum)
{
    m_pComp = pComp;
    m_iPartNum = iPartNum;
    m_model.init();
    // m_bNoStart is indexed by competitor number, from 1 up to TMaxTene.
    for (bool &b : m_bNoStart)
        b = false;
    m_bCellTyped = false;
    // Only parts 1 to 3 are loaded. Anything else drops the competition, so every action that
    // checks m_pComp does nothing.
    if (pComp && iPartNum >= 1 && iPartNum <= 3) {
        debugPrint("TFrmSkatingOrder::setCompetition: load part %d\n", iPartNum);
        m_model.load(pComp, iPartNum);
    } else {
        m_pComp = nullptr;
    }

    debugPrint("TFrmSkatingOrder::setCompetition: static parts\n");
    ComboBox1->clear();
    for (int i = 0; i < m_model.listCount(); ++i) {
        char szName[64];
        m_model.getListName(i, szName, sizeof szName);
        ComboBox1->addItem(rol::recordTextToWidget(szName));
    }
    // m_iSortIndex records the applied list so sortChosen can go back to it when a commit is
    // refused.
    m_iSortIndex = 0;
    if (ComboBox1->count() > 0) {
        ComboBox1->setCurrentIndex(0);
        m_model.selectList(0);
    }
    Label2->clear();

    ComboBoxReverse->clear();
    if (m_pComp) {
        // Each entry carries its result number as item data, which BitBtnReverseClick reads back.
        for (const rol::sReverseChoice &c : rol::ReverseResultChoices(m_pComp, iPartNum))
            ComboBoxReverse->addItem(rol::recordTextToWidget(c.name), c.iResult);
    }
    ComboBoxReverse->setEnabled(ComboBoxReverse->count() > 0);
    BitBtnReverse->setEnabled(ComboBoxReverse->count() > 0);
    BitBtnDraw->setEnabled(m_pComp != nullptr && m_model.count() > 0);
    EditSeed->setEnabled(BitBtnDraw->isEnabled());
    // A new seed is offered only when there is a competition to draw for.
    rol::setFieldText(EditSeed, m_pComp ? QString::number(rol::NewDrawSeed()) : QString());
    SpeedButton1->setEnabled(m_pComp != nullptr);

    debugPrint("TFrmSkatingOrder::setCompetition: dynamic part\n");
    fillGrid();
    goToRow(0);
    // Save starts disabled and is enabled later through m_model.isComplete().
    BitBtnSave->setEnabled(false);
}

void TFrmSkatingOrder::showEvent(QShowEvent *pEvent)
{
    QWidget::showEvent(pEvent);
    StringGrid1->setFocus();
}

void TFrmSkatingOrder::showNumber(int iRow)
{
    // Grid rows count from 0 and the model's rows from 1. A valid start number shows as digits, 0
    // with m_bNoStart set shows kNoStart, and anything else leaves the cell empty.
    const int c = m_model.competitorInRow(iRow + 1);
    const int n = (c >= 1 && c <= m_model.count()) ? m_model.startNumberOf(c) : 0;
    QString text;
    if (n >= 1 && n <= m_model.count())
        text = QString::number(n);
    else if (c >= 1 && c <= m_model.count() && m_bNoStart[c])
        text = QLatin1String(kNoStart);
    QTableWidgetItem *pItem = StringGrid1->item(iRow, COL_ORDER);
    if (!pItem) {
        pItem = new QTableWidgetItem;
        // No ItemIsEditable flag: Qt's editor never opens, and eventFilter does all the typing.
        pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        StringGrid1->setItem(iRow, COL_ORDER, pItem);
    }
    pItem->setText(text);
}

void TFrmSkatingOrder::fillGrid()
{
    // setRowCount and setItem can move the current cell; m_bFilling keeps the handler from
    // committing during the rebuild.
    m_bFilling = true;
    const int cnt = m_model.count();
    StringGrid1->setRowCount(cnt);
    for (int row = 0; row < cnt; ++row) {
        const int c = m_model.competitorInRow(row + 1);
        char szName[84] = {};
        char szNation[8] = {};
        if (c >= 1 && c <= cnt) {
            m_model.getName(c, szName, sizeof szName);
            m_model.getNation(c, szNation, sizeof szNation);
        }
        const QString texts[3] = {QString::number(row + 1), rol::recordTextToWidget(szName),
                                  rol::recordTextToWidget(szNation)};
        for (int col = 0; col < COL_ORDER; ++col) {
            auto *pItem = new QTableWidgetItem(texts[col]);
            pItem->setFlags(Qt::ItemIsEnabled);
            if (rol::IsHighlightedGridRow(row)) {
                pItem->setForeground(QBrush(rol::HighlightedRowText()));
                pItem->setBackground(QBrush(rol::HighlightedRowBackground()));
            }
            StringGrid1->setItem(row, col, pItem);
        }
        // The Order item is removed so showNumber creates a fresh one with its own flags.
        StringGrid1->setItem(row, COL_ORDER, nullptr);
        showNumber(row);
    }
    // Refilling drops any number typed but not committed.
    m_bCellTyped = false;
    m_bFilling = false;
}

void TFrmSkatingOrder::goToRow(int iRow)
{
    // Out-of-range rows are ignored; goToRow(0) on an empty grid does nothing.
    if (iRow < 0 || iRow >= StringGrid1->rowCount())
        return;
    m_bFilling = true;
    StringGrid1->setCurrentCell(iRow, COL_ORDER);
    m_bFilling = false;
}

void TFrmSkatingOrder::refuse(const QString &text)
{
    rol::beep();
    Label2->setText(text);
}

void TFrmSkatingOrder::forgetTyped(int iRow)
{
    // The refused number leaves the cell, which shows what the competitor
    // has again; the next digit starts a new number instead of being
    // appended to the refused one.
    m_bCellTyped = false;
    showNumber(iRow);
}

void TFrmSkatingOrder::markEdited()
{
    if (m_pComp)
        m_pComp->setAllowChange(false);
}

bool TFrmSkatingOrder::saveStringGridCell(int iRow)
{
    // With nothing typed, or no valid row, there is nothing to commit, and the caller may go on.
    if (!m_bCellTyped || iRow < 0 || iRow >= StringGrid1->rowCount())
        return true;
    QTableWidgetItem *pItem = StringGrid1->item(iRow, COL_ORDER);
    const QString text = pItem ? pItem->text() : QString();
    if (text.isEmpty()) {
        // Nothing typed that counts: the competitor keeps what it had.
        m_bCellTyped = false;
        showNumber(iRow);
        return true;
    }
    bool bOk = false;
    int n = text.toInt(&bOk);
    // The cell holds at most three ASCII digits, so this fallback to 0 is only a guard.
    if (!bOk)
        n = 0;
    const int cnt = m_model.count();
    // With 12 competitors, typing "123" in row 4 is refused with "Number 123 in row 4 must be
    // between 0 and 12!".
    if (n < 0 || n > cnt) {
        refuse(QString::asprintf("Number %d in row %d must be between 0 and %d!", n, iRow + 1, cnt));
        forgetTyped(iRow);
        return false;
    }
    const int c = m_model.competitorInRow(iRow + 1);
    int iOccupant = 0;
    // When the number is taken, CNLCanEnter reports the competitor who holds it; that competitor's
    // name goes into the message.
    if (!m_model.CNLCanEnter(c, n, &iOccupant)) {
        if (iOccupant >= 1 && iOccupant <= cnt) {
            char szName[84];
            m_model.getName(iOccupant, szName, sizeof szName);
            refuse(QStringLiteral("Number %1 is doubled by competitor %2").arg(n).arg(rol::recordTextToWidget(szName)));
        } else {
            refuse(QStringLiteral("Unknown error while entering skating order"));
        }
        forgetTyped(iRow);
        return false;
    }
    m_model.CNLEnter(c, n);
    if (c >= 1 && c <= cnt)
        m_bNoStart[c] = n == 0;
    m_bCellTyped = false;
    showNumber(iRow);
    Label2->clear();
    // Any committed change sets setAllowChange(false) until BitBtnSaveClick stores the order and
    // sets it back to true.
    markEdited();
    return true;
}

bool TFrmSkatingOrder::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pWatched != StringGrid1)
        return QWidget::eventFilter(pWatched, pEvent);
    if (pEvent->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(pEvent)->reason();
        // A popup opening or another window becoming active does not commit. Any other focus loss
        // does, for example tabbing to Save.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (!saveStringGridCell(StringGrid1->currentRow()))
                BitBtnSave->setEnabled(false);
            else
                BitBtnSave->setEnabled(m_model.isComplete());
        }
        // Returning false lets the grid still receive the focus event.
        return false;
    }
    if (pEvent->type() != QEvent::KeyPress)
        return false;
    auto *pKey = static_cast<QKeyEvent *>(pEvent);
    const int row = StringGrid1->currentRow();
    QTableWidgetItem *pItem = row >= 0 ? StringGrid1->item(row, COL_ORDER) : nullptr;
    const QString typed = pKey->text();
    // Only single ASCII digits are taken, so other scripts' digits are ignored. The cell still
    // needs a current row and an existing Order item.
    if (pItem && typed.size() == 1 && typed[0].isDigit() && typed[0].unicode() < 0x80) {
        // The first key in a cell replaces what it shows, as in an edit
        // whose text is selected.
        QString text = m_bCellTyped ? pItem->text() : QString();
        // Digits beyond kMaxDigits are dropped: typing "1234" leaves "123".
        if (text.size() < kMaxDigits)
            text += typed;
        pItem->setText(text);
        m_bCellTyped = true;
        return true;
    }
    switch (pKey->key()) {
    case Qt::Key_Backspace:
        if (pItem) {
            // The first Backspace in an untouched cell empties it. If the user then leaves the
            // row, the empty text is committed as no change, and the old number comes back.
            QString text = m_bCellTyped ? pItem->text() : QString();
            text.chop(1);
            pItem->setText(text);
            m_bCellTyped = true;
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // A refused number keeps the cursor where it is.
        if (!saveStringGridCell(row)) {
            BitBtnSave->setEnabled(false);
            return true;
        }
        // Enter moves down like the Down key. On the last row the cursor stays put after the
        // commit.
        int next = row;
        if (pKey->key() == Qt::Key_Up)
            next = row - 1;
        else
            next = row + 1;
        if (next >= 0 && next < StringGrid1->rowCount())
            goToRow(next);
        BitBtnSave->setEnabled(m_model.isComplete());
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        // Tab, Backtab and Escape go on to the default handling; Escape leaves typed text
        // uncommitted in the cell.
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Moves to another row: the typed number is taken first.
        if (!saveStringGridCell(row)) {
            BitBtnSave->setEnabled(false);
            return true;
        }
        // After a successful commit the grid moves the cursor itself, and the handler finds
        // nothing left to commit.
        return false;
    default:
        // Only digits and Backspace are typed into the order column.
        return !pKey->text().isEmpty() || pKey->key() == Qt::Key_Left || pKey->key() == Qt::Key_Right;
    }
}

void TFrmSkatingOrder::sortChosen(int iIndex)
{
    // activated also fires when the current list is picked again; that changes nothing.
    if (iIndex == m_iSortIndex)
        return;
    if (!saveStringGridCell(StringGrid1->currentRow())) {
        // A refused number puts the combo box back on the list still shown.
        ComboBox1->setCurrentIndex(m_iSortIndex);
        BitBtnSave->setEnabled(false);
        return;
    }
    m_iSortIndex = iIndex;
    m_model.selectList(iIndex);
    fillGrid();
    goToRow(0);
}

void TFrmSkatingOrder::SpeedButton1Click()
{
    if (!m_pComp)
        return;
    // Clears every start number and every no-start mark, then counts as an edit.
    m_model.clear();
    for (bool &b : m_bNoStart)
        b = false;
    fillGrid();
    goToRow(0);
    Label2->clear();
    BitBtnSave->setEnabled(false);
    markEdited();
    StringGrid1->setFocus();
}

void TFrmSkatingOrder::applyOrder(const std::vector<int> &order, bool bUnlistedDoNotSkate)
{
    m_model.setOrder(order.data(), static_cast<int>(order.size()));
    for (int c = 1; c <= TMaxTene; ++c)
        m_bNoStart[c] = bUnlistedDoNotSkate && c <= m_model.count() && m_model.startNumberOf(c) == 0;
    fillGrid();
    goToRow(0);
    markEdited();
    BitBtnSave->setEnabled(m_model.isComplete());
}

void TFrmSkatingOrder::BitBtnDrawClick()
{
    if (!m_pComp || m_model.count() <= 0)
        return;
    // An empty seed gets a new one written into the field, so the lot drawn can be repeated with
    // the seed shown.
    if (EditSeed->text().isEmpty())
        rol::setFieldText(EditSeed, QString::number(rol::NewDrawSeed()));
    bool bOk = false;
    const qulonglong seed = EditSeed->text().toULongLong(&bOk);
    // The seed must fit in 32 bits: 4294967295 passes, but the ten-digit 9999999999, which the
    // validator allows, is refused here.
    if (!bOk || seed > 0xFFFFFFFFull) {
        refuse(QStringLiteral("The seed must be a whole number from 0 to 4294967295."));
        EditSeed->setFocus();
        return;
    }
    applyOrder(rol::DrawSkatingOrder(m_model.count(), static_cast<uint32_t>(seed)), false);
    Label2->setText(QStringLiteral("Order drawn by lot with seed %1").arg(seed));
    StringGrid1->setFocus();
}

void TFrmSkatingOrder::BitBtnReverseClick()
{
    if (!m_pComp || ComboBoxReverse->currentIndex() < 0)
        return;
    const int iResult = ComboBoxReverse->currentData().toInt();
    const std::vector<int> order = rol::ReverseOfStoredResult(m_pComp, iResult);
    // An empty order leaves the current order as it was.
    if (order.empty()) {
        refuse(QStringLiteral("The result holds no ranking."));
        return;
    }
    // Competitors missing from the reversed ranking are marked as not skating, so countUnnumbered
    // does not count them.
    applyOrder(order, true);
    Label2->setText(QStringLiteral("Order by the reverse of the result \"%1\"").arg(ComboBoxReverse->currentText()));
    StringGrid1->setFocus();
}

int TFrmSkatingOrder::countUnnumbered() const
{
    int cnt = 0;
    // Counts only competitors with no start number and no explicit 0.
    for (int c = 1; c <= m_model.count(); ++c) {
        if (m_model.startNumberOf(c) == 0 && !m_bNoStart[c])
            ++cnt;
    }
    return cnt;
}

bool TFrmSkatingOrder::confirmUnnumbered()
{
    // An order without gaps may leave competitors out, and 0 says so on
    // purpose. A competitor merely not reached yet would silently not skate:
    // ask first, No being the answer that stores nothing.
    const int cnt = countUnnumbered();
    if (cnt == 0)
        return true;
    // For example, cnt = 2 gives "2 competitors have no start number and will not skate this part.
    // Save?".
    const std::string text = std::to_string(cnt) + (cnt == 1 ? " competitor has" : " competitors have") +
                             " no start number and will not skate this part. Save?";
    return rol::messageBox(text, "Warning", rol::MsgButtons::YesNoDefaultNo, rol::MsgIcon::Warning) ==
           rol::MsgAnswer::Yes;
}

void TFrmSkatingOrder::BitBtnSaveClick()
{
    if (!m_pComp)
        return;
    // The pending cell is committed first. Saving also needs an order that the model reports as
    // complete.
    if (!saveStringGridCell(StringGrid1->currentRow()) || !m_model.isComplete()) {
        BitBtnSave->setEnabled(false);
        return;
    }
    if (!confirmUnnumbered())
        return;
    // The model writes into the competition through rol::StoreEditReported. If that fails, the
    // function returns and changes stay disallowed.
    if (!rol::StoreEditReported(m_pComp, [this](_Competition &comp) { m_model.save(&comp); }))
        return;
    // Once the order is stored, changes to the competition are allowed again.
    m_pComp->setAllowChange(true);
    goToRow(0);
    BitBtnSave->setEnabled(false);
    StringGrid1->setFocus();
}

void TTVHFrmSkatingOrder::doBefore(_Competition *pComp)
{
    debugPrint("TTVHFrmSkatingOrder::doBefore: iPartNum %d\n", iPartNum);
    // Loading the form resets its grid, seed and reverse choices for part iPartNum, and Save
    // starts disabled.
    m_pForm->setCompetition(pComp, iPartNum);
    debugPrint("TTVHFrmSkatingOrder::doBefore: form filled, Save disabled\n");
}

// Nothing to do after the part, and nothing to print or copy; these stay empty.
void TTVHFrmSkatingOrder::doAfter(_Competition *) {}

void TTVHFrmSkatingOrder::doPrint(_Competition *) {}

void TTVHFrmSkatingOrder::doCopy(_Competition *) {}

bool TTVHFrmSkatingOrder::canSelect(_Competition *pComp)
{
    // The form can be picked only for parts 1 to 3 that are active and have at least one skater.
    if (!pComp || iPartNum < 1 || iPartNum > 3)
        return false;
    const KDA &kda = pComp->data();
    return kda.bPartActive[iPartNum] != 0 && kda.cntSkater >= 1;
}
