/*
 * Collects a championship header and a grid of competitions to create, then makes one data file
 * per complete row. Each non-spontaneous show calls prepare, which reads the championship folder.
 * When files already exist, prepare locks the header to the folder's values and sets the row limit
 * from the highest number in use. TNewCompetitionGrid and TNewCompetitionDelegate route Enter to
 * moveOn, which walks the cells and appends a new row once the last row is complete. cellChanged
 * and cellClicked also append rows, and updateOk decides when Ok is enabled. BitBtnOkClick
 * converts all text before creating any file and records every created path. done asks before
 * unsaved input is discarded.
 */
#include "CRinkscore/forms/TFormNewCompetition.h"

#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/widgets/rolfieldtext.h"
#include "CRinkscore/widgets/rollistdialog.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/rolplatform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

// The grid: Enter moves on instead of reaching the dialog's buttons.
class TNewCompetitionGrid : public QTableWidget
{
public:
    TNewCompetitionGrid(TFormNewCompetition *pForm, QWidget *parent)
        : QTableWidget(parent)
        , m_pForm(pForm)
    {
    }

protected:
    void keyPressEvent(QKeyEvent *pEvent) override
    {
        // Enter while no editor is open moves to the next cell instead of activating anything
        // else.
        if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
            m_pForm->moveOn();
            pEvent->accept();
            return;
        }
        QTableWidget::keyPressEvent(pEvent);
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Enter ends an editor with this hint, but so does a move to another
        // row; only the first moves on.
        const bool bEnter = m_bEnterInEditor && hint == QAbstractItemDelegate::SubmitModelCache;
        // The flag is reset on every close, so a later close caused by leaving the row cannot
        // reuse a stale Enter.
        m_bEnterInEditor = false;
        // Replacing the hint with NoHint stops the view's own move, so only moveOn decides where
        // the cursor goes after Enter.
        QTableWidget::closeEditor(editor, bEnter ? QAbstractItemDelegate::NoHint : hint);
        if (bEnter)
            m_pForm->moveOn();
    }

public:
    // Set by the delegate when Enter reaches a cell editor.
    bool m_bEnterInEditor = false;

private:
    TFormNewCompetition *m_pForm;
};

namespace {

const char *const kKindTexts[7] = {"Singles", "Pairs", "Dance", "Quartets", "Precision", "Show", "Solodance"};
const char *const kRuleTexts[2] = {"International", "German"};

// The drop-down list of "Type" and "Rules" and the line editor of
// "Competition". A choice in the list is written at once and hands the
// focus back to the grid.
class TNewCompetitionDelegate : public QStyledItemDelegate
{
public:
    explicit TNewCompetitionDelegate(TNewCompetitionGrid *pGrid)
        : QStyledItemDelegate(pGrid)
        , m_pGrid(pGrid)
    {
    }

protected:
    bool eventFilter(QObject *pEditor, QEvent *pEvent) override
    {
        // The filter sees keys before the editor does and only marks Enter; the base filter still
        // does the commit and close for it.
        if (pEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(pEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_pGrid->m_bEnterInEditor = true;
        }
        return QStyledItemDelegate::eventFilter(pEditor, pEvent);
    }

public:
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The Competition editor limits input to the record's text size.
        if (index.column() == TFormNewCompetition::COL_COMPETITION) {
            auto *pEdit = new QLineEdit(parent);
            pEdit->setMaxLength(SZ_TEXT);
            return pEdit;
        }
        if (index.column() != TFormNewCompetition::COL_TYPE && index.column() != TFormNewCompetition::COL_RULES)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *pList = new QComboBox(parent);
        pList->setObjectName("RowEditor");
        if (index.column() == TFormNewCompetition::COL_TYPE)
            for (const char *pszText : kKindTexts)
                pList->addItem(QLatin1String(pszText));
        else
            for (const char *pszText : kRuleTexts)
                pList->addItem(QLatin1String(pszText));
        // A choice commits at once and closes with NoHint, so the cursor stays on the cell and
        // cellChanged sees the new text right away.
        connect(pList, QOverload<int>::of(&QComboBox::activated), this, [this, pList](int) {
            auto *self = const_cast<TNewCompetitionDelegate *>(this);
            emit self->commitData(pList);
            emit self->closeEditor(pList, QAbstractItemDelegate::NoHint);
        });
        return pList;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *pList = qobject_cast<QComboBox *>(editor)) {
            // An empty cell matches no entry, so findText gives -1 and the list opens with nothing
            // chosen.
            pList->setCurrentIndex(pList->findText(index.data().toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *pList = qobject_cast<QComboBox *>(editor)) {
            // With nothing chosen, currentText is empty, so the cell stays empty and the row stays
            // incomplete.
            model->setData(index, pList->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TNewCompetitionGrid *m_pGrid;
};

} // namespace

bool StringToCompKind(const char *pszText, int *piKind)
{
    // The kind code is the text's position in kKindTexts, so "Pairs" gives 1. On unknown text,
    // *piKind is left unchanged.
    for (int i = 0; i < 7; ++i) {
        if (std::strcmp(pszText, kKindTexts[i]) == 0) {
            *piKind = i;
            return true;
        }
    }
    debugPrint("StringToCompKind: unknown string\n");
    return false;
}

bool StringToCalcMethod(const char *pszText, int *piCalcMethod)
{
    // Only the two texts of kRuleTexts are known; each maps to its own calculation method
    // constant.
    if (std::strcmp(pszText, kRuleTexts[0]) == 0) {
        *piCalcMethod = CM_CIPA;
        return true;
    }
    if (std::strcmp(pszText, kRuleTexts[1]) == 0) {
        *piCalcMethod = CM_WOK99;
        return true;
    }
    debugPrint("StringToCalcMethod: unknown calculation method\n");
    return false;
}

TFormNewCompetition::TFormNewCompetition(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TFormNewCompetition");
    setWindowTitle(QStringLiteral("New Competitions"));

    EditChampionship = new QLineEdit(this);
    EditChampionship->setObjectName("EditChampionship");
    EditChampionship->setMaxLength(SZ_CHAMPIONSHIP);
    EditVenue = new QLineEdit(this);
    EditVenue->setObjectName("EditVenue");
    EditVenue->setMaxLength(SZ_TEXT);
    EditDate = new QLineEdit(this);
    EditDate->setObjectName("EditDate");
    EditDate->setMaxLength(SZ_TEXT);
    auto *pHeader = new QFormLayout;
    pHeader->addRow(QStringLiteral("Championship"), EditChampionship);
    pHeader->addRow(QStringLiteral("Venue"), EditVenue);
    pHeader->addRow(QStringLiteral("Date"), EditDate);

    auto *pGrid = new TNewCompetitionGrid(this, this);
    StringGrid1 = pGrid;
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setItemDelegate(new TNewCompetitionDelegate(pGrid));
    StringGrid1->setColumnCount(4);
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Index"), QStringLiteral("Competition"), QStringLiteral("Type"), QStringLiteral("Rules")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // CurrentChanged opens the editor as soon as a cell becomes current, so moveOn's
    // setCurrentCell goes straight into editing.
    StringGrid1->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    StringGrid1->setTabKeyNavigation(true);
    StringGrid1->setColumnWidth(COL_INDEX, 50);
    StringGrid1->setColumnWidth(COL_COMPETITION, 260);
    StringGrid1->setColumnWidth(COL_TYPE, 90);
    StringGrid1->setColumnWidth(COL_RULES, 90);

    BitBtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BitBtnOk->setObjectName("BitBtnOk");
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    // Enter belongs to the fields and the grid, never to a default button.
    BitBtnOk->setAutoDefault(false);
    BitBtnCancel->setAutoDefault(false);
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnOk);
    pButtons->addWidget(BitBtnCancel);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pHeader);
    pLayout->addWidget(StringGrid1, 1);
    pLayout->addLayout(pButtons);
    rol::makeListDialogResizable(this, StringGrid1, COL_RULES, QStringLiteral("NewCompetitions"));

    setTabOrder(EditChampionship, EditVenue);
    setTabOrder(EditVenue, EditDate);
    setTabOrder(EditDate, StringGrid1);
    setTabOrder(StringGrid1, BitBtnOk);
    setTabOrder(BitBtnOk, BitBtnCancel);

    for (QLineEdit *pEdit : {EditChampionship, EditVenue, EditDate}) {
        // textEdited fires only for user typing, not for the setFieldText calls in prepare, so
        // filling the fields does not count as a change.
        connect(pEdit, &QLineEdit::textEdited, this, [this] {
            m_bModified = true;
            updateOk();
        });
        connect(pEdit, &QLineEdit::editingFinished, this, &TFormNewCompetition::updateOk);
        // Enter in a header field moves the focus on, like Tab.
        connect(pEdit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    connect(StringGrid1, &QTableWidget::cellChanged, this, &TFormNewCompetition::cellChanged);
    // The press, not the click: a click that opens the cell's editor ends
    // in the editor and is never reported as a click.
    connect(StringGrid1, &QTableWidget::cellPressed, this, &TFormNewCompetition::cellClicked);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormNewCompetition::BitBtnOkClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNewCompetition::prepare()
{
    // m_bFilling stops cellChanged from counting the grid's reset as a user change.
    m_bFilling = true;
    m_created.clear();
    _Championship &champ = _Championship::instance();
    std::vector<sRolFileSearchRec> files;
    char szChampionship[SZ_CHAMPIONSHIP + 1];
    char szVenue[SZ_TEXT + 1];
    char szDate[SZ_TEXT + 1];
    champ.listCompetitionFiles(files, szChampionship, sizeof szChampionship, szVenue, sizeof szVenue, szDate,
                               sizeof szDate);
    // When the folder already holds competitions, the header fields show the values
    // listCompetitionFiles returned and cannot be edited.
    m_bFilesExist = !files.empty();
    for (QLineEdit *pEdit : {EditChampionship, EditVenue, EditDate}) {
        pEdit->clear();
        pEdit->setEnabled(!m_bFilesExist);
        pEdit->setReadOnly(m_bFilesExist);
    }
    if (m_bFilesExist) {
        rol::setFieldText(EditChampionship, rol::recordTextToWidget(szChampionship));
        rol::setFieldText(EditVenue, rol::recordTextToWidget(szVenue));
        rol::setFieldText(EditDate, rol::recordTextToWidget(szDate));
        // The row limit shrinks with the highest number in use; for example, a highest number of
        // 10 gives 89, so at most 88 data rows.
        m_iMaxRows = 99 - champ.getHighestNumber();
    } else {
        m_iMaxRows = 99;
    }

    StringGrid1->setRowCount(0);
    m_bFilling = false;
    // m_bFilling is cleared first; appendRow sets it again around its own item changes.
    appendRow();
    // The flags are reset after the blank row is added, so a fresh dialog starts unmodified with
    // Ok disabled.
    m_bModified = false;
    BitBtnOk->setEnabled(false);
}

void TFormNewCompetition::showEvent(QShowEvent *pEvent)
{
    QDialog::showEvent(pEvent);
    // The dialog lives for the whole run: every opening starts afresh from
    // the folder as it is now.
    if (!pEvent->spontaneous())
        prepare();
    if (m_bFilesExist) {
        StringGrid1->setFocus();
        StringGrid1->setCurrentCell(0, COL_COMPETITION);
    } else {
        EditChampionship->setFocus();
    }
}

void TFormNewCompetition::appendRow()
{
    // The previous flag is restored rather than cleared, so a call made while filling leaves the
    // flag set.
    const bool bWasFilling = m_bFilling;
    m_bFilling = true;
    const int row = StringGrid1->rowCount();
    StringGrid1->insertRow(row);
    auto *pIndex = new QTableWidgetItem(QString::number(row + 1));
    // Only enabled: the index cell cannot be selected or edited.
    pIndex->setFlags(Qt::ItemIsEnabled);
    StringGrid1->setItem(row, COL_INDEX, pIndex);
    for (int col = COL_COMPETITION; col <= COL_RULES; ++col)
        StringGrid1->setItem(row, col, new QTableWidgetItem(QString()));
    m_bFilling = bWasFilling;
}

QString TFormNewCompetition::cell(int row, int col) const
{
    const QTableWidgetItem *pItem = StringGrid1->item(row, col);
    return pItem ? pItem->text() : QString();
}

bool TFormNewCompetition::rowComplete(int row) const
{
    // A row with some cells filled but not all is neither complete nor empty.
    return !cell(row, COL_COMPETITION).isEmpty() && !cell(row, COL_TYPE).isEmpty() && !cell(row, COL_RULES).isEmpty();
}

bool TFormNewCompetition::rowEmpty(int row) const
{
    return cell(row, COL_COMPETITION).isEmpty() && cell(row, COL_TYPE).isEmpty() && cell(row, COL_RULES).isEmpty();
}

void TFormNewCompetition::cellChanged(int row, int col)
{
    if (m_bFilling)
        return;
    m_bModified = true;
    const int last = StringGrid1->rowCount() - 1;
    // Only a change of Type or Rules can complete the last row and grow the grid; with m_iMaxRows
    // 99, growth stops when rowCount reaches 98, because 99 < 99 is false.
    if ((col == COL_TYPE || col == COL_RULES) && row == last && rowComplete(last) &&
        StringGrid1->rowCount() + 1 < m_iMaxRows)
        appendRow();
    updateOk();
}

void TFormNewCompetition::cellClicked(int row, int col)
{
    const int last = StringGrid1->rowCount() - 1;
    // Pressing the first row's Competition cell while the last row is complete appends a row; for
    // example, with 2 full rows it adds row 3 and moves there.
    if (row == 0 && col == COL_COMPETITION && rowComplete(last) && StringGrid1->rowCount() + 1 < m_iMaxRows) {
        appendRow();
        // The view finishes the press on the clicked cell first; the move to
        // the new row comes after it.
        QMetaObject::invokeMethod(
            this, [this, last] { StringGrid1->setCurrentCell(last + 1, COL_COMPETITION); }, Qt::QueuedConnection);
    }
    updateOk();
}

void TFormNewCompetition::moveOn()
{
    const int row = StringGrid1->currentRow();
    const int col = StringGrid1->currentColumn();
    if (row < 0)
        return;
    // Below the Rules column, Enter goes to the next column in the same row.
    if (col < COL_RULES) {
        StringGrid1->setCurrentCell(row, col + 1);
        return;
    }
    const int last = StringGrid1->rowCount() - 1;
    // From Rules, Enter goes to the start of the next row, or, on a complete last row with room
    // left, to a newly appended row; otherwise the cursor stays where it is.
    if (row < last) {
        StringGrid1->setCurrentCell(row + 1, COL_COMPETITION);
    } else if (rowComplete(last) && StringGrid1->rowCount() + 1 < m_iMaxRows) {
        appendRow();
        StringGrid1->setCurrentCell(last + 1, COL_COMPETITION);
    }
    updateOk();
}

void TFormNewCompetition::updateOk()
{
    // All three header fields must hold text.
    bool bOk = !EditChampionship->text().isEmpty() && !EditVenue->text().isEmpty() && !EditDate->text().isEmpty();
    const int last = StringGrid1->rowCount() - 1;
    // Every row except the last must be complete.
    for (int row = 0; bOk && row < last; ++row)
        bOk = rowComplete(row);
    // A half-filled last row would be dropped without a word, so it keeps
    // "Ok" disabled even when it is the only row.
    if (bOk && last >= 0)
        bOk = rowComplete(last) || rowEmpty(last);
    BitBtnOk->setEnabled(bOk);
}

void TFormNewCompetition::BitBtnOkClick()
{
    // The slot can also be invoked while the button is disabled, so it checks updateOk's verdict
    // again.
    if (!BitBtnOk->isEnabled())
        return;
    // Every text is converted before the first file is made, so a refused
    // character creates nothing.
    std::string champ, venue, date;
    if (!rol::widgetTextToRecord(EditChampionship->text(), champ) ||
        !rol::widgetTextToRecord(EditVenue->text(), venue) || !rol::widgetTextToRecord(EditDate->text(), date))
        return;
    struct NewRow {
        std::string name, type, rules;
        int gridRow = 0;
    };
    std::vector<NewRow> rows;
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        // Empty rows are skipped; updateOk has already made sure that no half-filled row remains.
        if (!rowComplete(row))
            continue;
        NewRow r;
        if (!rol::widgetTextToRecord(cell(row, COL_COMPETITION), r.name)) {
            StringGrid1->setCurrentCell(row, COL_COMPETITION);
            return;
        }
        // The Type and Rules texts come from the fixed lists, so they are copied without the
        // conversion used for typed text.
        r.type = cell(row, COL_TYPE).toStdString();
        r.rules = cell(row, COL_RULES).toStdString();
        // The grid row is kept so that a failure can remove the rows already created.
        r.gridRow = row;
        rows.push_back(r);
    }

    _Championship &championship = _Championship::instance();
    char szHome[ROL_SEARCH_FULL_MAX] = {};
    championship.getChampHome(szHome, sizeof szHome);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NewRow &r = rows[i];
        int iKind = 0;
        int iCalcMethod = 0;
        // The return values are ignored: list texts always match, and the codes start at 0.
        StringToCompKind(r.type.c_str(), &iKind);
        StringToCalcMethod(r.rules.c_str(), &iCalcMethod);
        debugPrint("TFormNewCompetition::BitBtnOkClick: create %s %s %s\n", r.name.c_str(), r.type.c_str(),
                   r.rules.c_str());
        // The number is chosen under the folder's lock: another program
        // creating at the same time gets another one.
        std::string path, error;
        if (!_Championship::createCompetitionIn(szHome, champ.c_str(), venue.c_str(), date.c_str(), r.name.c_str(),
                                                iKind, iCalcMethod, path, error)) {
            const std::string text = "The competition " + r.name + " could not be created:\r" + error +
                                     (i > 0 ? "\rThe competitions before it were created and leave the list." : "");
            rol::messageBox(text.c_str(), "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
            // What was created leaves the list, so that OK again creates only the rest.
            for (std::size_t k = i; k-- > 0;)
                StringGrid1->removeRow(rows[k].gridRow);
            return;
        }
        debugPrint("TFormNewCompetition::BitBtnOkClick: FileName %s\n", path.c_str());
        // Paths are recorded as each file is made, so createdFiles also lists the files from an OK
        // that stopped at a failure.
        m_created.push_back(path);
    }
    // Cleared before accept, so done does not ask about input that has just been saved.
    m_bModified = false;
    accept();
}

void TFormNewCompetition::done(int r)
{
    // Cancel, Escape and closing the window all end here with a rejection; after a change, any
    // answer but Yes keeps the dialog open.
    if (r != QDialog::Accepted && m_bModified &&
        rol::messageBox("Data has been changed and not yet saved!\rDiscard all changes you have been made so far?",
                        "Warning", rol::MsgButtons::YesNoDefaultNo, rol::MsgIcon::Warning) != rol::MsgAnswer::Yes)
        return;
    QDialog::done(r);
}
