/*
 * Builds the competitor entry page. A grid lists the model's entries plus one empty last row for a
 * new competitor, and the fields below edit the single competitor m_iCurrent. Choosing a row
 * either loads that entry or prepares a new one. "Add"/"Upd." or Enter converts the fields, writes
 * them into the cModSkater model and then refreshes that grid row or appends a fresh empty row.
 * "Save" first takes any typed competitor and then stores the model into the competition.
 * m_bFilling keeps programmatic grid moves from loading entries, and m_bTyped together with the
 * model's changed flag decides the buttons and whether a page change is allowed.
 */
#include "CRinkscore/forms/TFormCompetitorAdd.h"

#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/shell/rolmainactions.h"
#include "CRinkscore/widgets/rolfieldtext.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/rolplatform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

namespace {

QLineEdit *makeEdit(QWidget *parent, const char *pszName)
{
    auto *pEdit = new QLineEdit(parent);
    pEdit->setObjectName(pszName);
    return pEdit;
}

// Asks the model for the name only: the nation buffer is null with size 0. The record text is then
// converted for display.
QString slotName(const cModSkater &model, int iEntry, int iSlot)
{
    char szName[84];
    model.getNameNation(iEntry, iSlot, szName, sizeof szName, nullptr, 0);
    return rol::recordTextToWidget(szName);
}

// Asks the model for the nation only, passing a null name buffer, and converts it for display.
QString slotNation(const cModSkater &model, int iEntry, int iSlot)
{
    char szNation[8];
    model.getNameNation(iEntry, iSlot, nullptr, 0, szNation, sizeof szNation);
    return rol::recordTextToWidget(szNation);
}

} // namespace

TFormCompetitorAdd::TFormCompetitorAdd(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("TFormCompetitorAdd");
    setWindowTitle(QStringLiteral("Add/Change Competitor"));

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");

    Edit1 = makeEdit(this, "Edit1");
    // The number is display only and cannot take focus, so the tab chain starts at Edit2.
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit2 = makeEdit(this, "Edit2");
    Edit3 = makeEdit(this, "Edit3");
    Edit4 = makeEdit(this, "Edit4");
    Edit5 = makeEdit(this, "Edit5");
    Edit6 = makeEdit(this, "Edit6");
    Edit7 = makeEdit(this, "Edit7");
    Edit8 = makeEdit(this, "Edit8");
    Edit9 = makeEdit(this, "Edit9");
    Edit10 = makeEdit(this, "Edit10");
    Edit11 = makeEdit(this, "Edit11");
    Edit12 = makeEdit(this, "Edit12");
    // Names get room for a whole name of the data file; nations are codes.
    for (int s = 0; s < CNT_NAME_SLOTS; ++s) {
        rol::setFieldMinimumChars(nameEdit(s), cModSkater::FILE_NAME_LENGTH);
        rol::setFieldFixedChars(nationEdit(s), SZ_NATION + 1);
    }
    rol::setFieldFixedChars(Edit4, SZ_NATION + 1);
    // The number field is sized for three characters.
    rol::setFieldFixedChars(Edit1, 3);

    Label2 = new QLabel(QStringLiteral("Name"), this);
    Label2->setObjectName("Label2");
    Label4 = new QLabel(QStringLiteral("Assoc."), this);
    Label4->setObjectName("Label4");
    // Slot 0 shares Label2, so the kind-dependent text that setCompetition sets on Label2 labels
    // the first skater.
    LabelSlot[0] = Label2;
    for (int s = 1; s < CNT_NAME_SLOTS; ++s) {
        LabelSlot[s] = new QLabel(QStringLiteral("Skater %1").arg(s + 1), this);
        LabelSlot[s]->setObjectName(QStringLiteral("LabelSlot%1").arg(s));
    }
    BitBtn2 = new QPushButton(QStringLiteral("Add"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn1 = new QPushButton(QStringLiteral("Save"), this);
    BitBtn1->setObjectName("BitBtn1");

    // Row 0 holds the number. Row 1 + s holds slot s: its label, name, "Nation" label and nation
    // edit. The association sits in columns 4 and 5 beside the first skater.
    auto *pFields = new QGridLayout;
    pFields->addWidget(new QLabel(QStringLiteral("No."), this), 0, 0);
    pFields->addWidget(Edit1, 0, 1, Qt::AlignLeft);
    for (int s = 0; s < CNT_NAME_SLOTS; ++s) {
        pFields->addWidget(LabelSlot[s], 1 + s, 0);
        pFields->addWidget(nameEdit(s), 1 + s, 1);
        m_pNationLabel[s] = new QLabel(QStringLiteral("Nation"), this);
        pFields->addWidget(m_pNationLabel[s], 1 + s, 2);
        pFields->addWidget(nationEdit(s), 1 + s, 3);
    }
    pFields->addWidget(Label4, 1, 4);
    pFields->addWidget(Edit4, 1, 5);
    pFields->setColumnStretch(1, 1);

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtn2);
    pButtons->addWidget(BitBtn1);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(StringGrid1, 1);
    pLayout->addLayout(pFields);
    pLayout->addLayout(pButtons);

    // Down the fields in the order a competitor is read out: each name, then
    // its nation, the association after the first skater.
    QWidget *pPrev = Edit2;
    // pPrev is captured by reference, so each call links the previous widget to the next and then
    // moves on. For example, chain(Edit3) links Edit2 to Edit3.
    auto chain = [&](QWidget *pNext) {
        setTabOrder(pPrev, pNext);
        pPrev = pNext;
    };
    chain(Edit3);
    chain(Edit4);
    for (int s = 1; s < CNT_NAME_SLOTS; ++s) {
        chain(nameEdit(s));
        chain(nationEdit(s));
    }
    chain(BitBtn2);
    chain(BitBtn1);
    chain(StringGrid1);

    for (int s = 0; s < CNT_NAME_SLOTS; ++s) {
        for (QLineEdit *pEdit : {nameEdit(s), nationEdit(s)}) {
            // Only user typing fires this. It marks the entry as typed, enables "Add", and through
            // updateButtons blocks a page change.
            connect(pEdit, &QLineEdit::textEdited, this, [this] {
                m_bTyped = true;
                BitBtn2->setEnabled(true);
                updateButtons();
            });
            // Enter in a field adds (or updates) the competitor.
            connect(pEdit, &QLineEdit::returnPressed, this, [this] {
                // Enter does nothing until something has been typed since the last load or add,
                // because "Add" is disabled until then.
                if (BitBtn2->isEnabled())
                    BitBtn2Click();
            });
        }
    }
    connect(Edit4, &QLineEdit::textEdited, this, [this] {
        m_bTyped = true;
        BitBtn2->setEnabled(true);
        updateButtons();
    });
    connect(Edit4, &QLineEdit::returnPressed, this, [this] {
        if (BitBtn2->isEnabled())
            BitBtn2Click();
    });
    // Row changes made while filling the grid are ignored. Row -1 arrives when the grid has no
    // current cell.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_bFilling && row >= 0)
            rowChosen(row);
    });
    connect(BitBtn2, &QPushButton::clicked, this, &TFormCompetitorAdd::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCompetitorAdd::BitBtn1Click);

    setCompetition(nullptr);
}

QLineEdit *TFormCompetitorAdd::nameEdit(int iSlot) const
{
    // Slot s maps to its name edit here. Edit4, the association, sits outside both lists.
    QLineEdit *const edits[CNT_NAME_SLOTS] = {Edit2, Edit5, Edit7, Edit9, Edit11};
    // The slot is not range checked; callers pass 0 to CNT_NAME_SLOTS - 1.
    return edits[iSlot];
}

QLineEdit *TFormCompetitorAdd::nationEdit(int iSlot) const
{
    QLineEdit *const edits[CNT_NAME_SLOTS] = {Edit3, Edit6, Edit8, Edit10, Edit12};
    return edits[iSlot];
}

int TFormCompetitorAdd::usedSlots() const
{
    // Starts at CK_Single so the value is defined even if getKind leaves it untouched.
    uint8_t eKind = CK_Single;
    m_model.getKind(&eKind);
    return cModSkater::usedSlots(eKind);
}

void TFormCompetitorAdd::setCompetition(_Competition *pComp)
{
    debugPrint("TFormCompetitorAdd::FormShow\n");
    m_pComp = pComp;
    m_model.init();
    if (pComp)
        m_model.load(pComp);
    m_bTyped = false;

    uint8_t eKind = CK_Single;
    m_model.getKind(&eKind);
    const bool bAssoc = m_model.getUseAssoc();

    // Clearing and setting up the grid move its current cell; m_bFilling keeps rowChosen from
    // reacting.
    m_bFilling = true;
    StringGrid1->clear();
    if (bAssoc)
        rol::SetupSelectionGrid(
            StringGrid1,
            {QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Nation"), QStringLiteral("Assoc.")},
            {30, 260, 60, 60}, false);
    else
        rol::SetupSelectionGrid(StringGrid1, {QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Nation")},
                                {30, 320, 60}, false);
    StringGrid1->setEnabled(true);
    m_bFilling = false;
    countVisibleRows();

    const int cntSlots = usedSlots();
    // All five slots are cleared, but only the first cntSlots are shown. With cntSlots 2, slots 0
    // and 1 are visible and slots 2 to 4 are hidden.
    for (int s = 0; s < CNT_NAME_SLOTS; ++s) {
        const bool bVisible = s < cntSlots;
        nameEdit(s)->clear();
        nationEdit(s)->clear();
        nameEdit(s)->setMaxLength(m_model.getEditLengthName());
        nationEdit(s)->setMaxLength(m_model.getMaxLengthNation());
        nameEdit(s)->setVisible(bVisible);
        nationEdit(s)->setVisible(bVisible);
        LabelSlot[s]->setVisible(bVisible);
        m_pNationLabel[s]->setVisible(bVisible);
    }
    Edit4->clear();
    Edit4->setMaxLength(m_model.getMaxLengthAssoc());
    Edit4->setVisible(bAssoc);
    Label4->setVisible(bAssoc);
    if (eKind == CK_Single || eKind == CK_SoloDance)
        Label2->setText(QStringLiteral("Name of the Competitor"));
    else if (eKind == CK_Quartets)
        Label2->setText(QStringLiteral("Name"));
    else
        Label2->setText(QStringLiteral("Name of the Ladie/Man"));
    LabelSlot[1]->setText(eKind == CK_Quartets ? QStringLiteral("Skater 2") : QStringLiteral("Partner"));

    // fillGrid builds the rows, then prepareNewEntry selects the empty last row and numbers the
    // fields for it.
    fillGrid();
    prepareNewEntry();
    BitBtn2->setEnabled(false);
    updateButtons();
}

void TFormCompetitorAdd::fillRow(int iNumber)
{
    uint8_t eKind = CK_Single;
    m_model.getKind(&eKind);
    // Number n fills grid row n - 1. A number past the count gets only its number, which makes the
    // empty new row. With a count of 3, rows 1 to 3 are filled and row 4 shows just "4".
    QStringList texts{QString::number(iNumber)};
    if (iNumber <= m_model.getCount()) {
        const int i = iNumber - 1;
        QString name = slotName(m_model, i, 0);
        // Every kind except single and solo dance shows the first two names as "first / second".
        if (eKind != CK_Single && eKind != CK_SoloDance)
            name = QStringLiteral("%1 / %2").arg(name, slotName(m_model, i, 1));
        texts << name << slotNation(m_model, i, 0);
        if (m_model.getUseAssoc()) {
            char szAssoc[8];
            m_model.getAssoc(i, szAssoc, sizeof szAssoc);
            texts << rol::recordTextToWidget(szAssoc);
        }
    }
    rol::SetSelectionGridRow(StringGrid1, iNumber - 1, texts);
}

void TFormCompetitorAdd::fillGrid()
{
    m_bFilling = true;
    const int cnt = m_model.getCount();
    // One row more than the count, for the new entry.
    StringGrid1->setRowCount(cnt + 1);
    for (int n = 1; n <= cnt + 1; ++n)
        fillRow(n);
    StringGrid1->scrollToTop();
    m_bFilling = false;
}

void TFormCompetitorAdd::countVisibleRows()
{
    const int rowHeight = StringGrid1->verticalHeader()->defaultSectionSize();
    // The visible rows are the viewport height divided by the default row height, for example 300
    // / 30 = 10. A row height of 0 gives 0 instead of dividing by zero.
    m_cntVisibleRows = rowHeight > 0 ? StringGrid1->viewport()->height() / rowHeight : 0;
}

void TFormCompetitorAdd::resizeEvent(QResizeEvent *pEvent)
{
    QWidget::resizeEvent(pEvent);
    countVisibleRows();
}

void TFormCompetitorAdd::showEvent(QShowEvent *pEvent)
{
    QWidget::showEvent(pEvent);
    countVisibleRows();
    Edit2->setFocus();
}

void TFormCompetitorAdd::prepareNewEntry()
{
    // The new entry's number is count + 1, matching the empty last row. Selecting that cell under
    // m_bFilling keeps rowChosen from running again.
    m_iCurrent = m_model.getCount() + 1;
    m_model.setNewEntry(true);
    m_bTyped = false;
    Edit1->setText(QString::number(m_iCurrent));
    for (int s = 0; s < CNT_NAME_SLOTS; ++s) {
        nameEdit(s)->clear();
        nationEdit(s)->clear();
    }
    Edit4->clear();
    m_bFilling = true;
    StringGrid1->setCurrentCell(m_iCurrent - 1, 0);
    m_bFilling = false;
}

void TFormCompetitorAdd::loadEntry(int iNumber)
{
    m_iCurrent = iNumber;
    m_model.setNewEntry(false);
    m_bTyped = false;
    Edit1->setText(QString::number(iNumber));
    const int cntSlots = usedSlots();
    for (int s = 0; s < CNT_NAME_SLOTS; ++s) {
        // Slots beyond the kind's count are emptied, so no text is left over from an earlier
        // entry.
        rol::setFieldText(nameEdit(s), s < cntSlots ? slotName(m_model, iNumber - 1, s) : QString());
        rol::setFieldText(nationEdit(s), s < cntSlots ? slotNation(m_model, iNumber - 1, s) : QString());
    }
    char szAssoc[8];
    m_model.getAssoc(iNumber - 1, szAssoc, sizeof szAssoc);
    rol::setFieldText(Edit4, rol::recordTextToWidget(szAssoc));
}

void TFormCompetitorAdd::rowChosen(int iRow)
{
    // Grid row r is competitor r + 1. Rows beyond count + 1 change nothing in the fields, but
    // "Add" is still disabled.
    const int r = iRow + 1;
    if (r >= 1 && r <= m_model.getCount())
        loadEntry(r);
    else if (r == m_model.getCount() + 1)
        prepareNewEntry();
    BitBtn2->setEnabled(false);
    updateButtons();
}

bool TFormCompetitorAdd::saveActiveCompetitor()
{
    const int cnt = m_model.getCount();
    // Only an existing entry (1 to count) or the new one (count + 1) can be saved.
    if (m_iCurrent < 1 || m_iCurrent > cnt + 1)
        return false;
    // The limit applies only when adding; an existing entry can still be updated when the
    // competition is full.
    if (m_iCurrent == cnt + 1 && cnt >= TMaxTene) {
        rol::beep();
        rol::messageBox("A competition holds at most " + std::to_string(TMaxTene) +
                            " competitors; no more can be added.",
                        "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
        return false;
    }
    // Every field is converted before anything changes, so a refused
    // character leaves the model as it was.
    const int cntSlots = usedSlots();
    std::string names[CNT_NAME_SLOTS], nations[CNT_NAME_SLOTS], assoc;
    for (int s = 0; s < cntSlots; ++s) {
        if (!rol::widgetTextToRecord(nameEdit(s)->text(), names[s])) {
            nameEdit(s)->setFocus();
            return false;
        }
        if (!rol::widgetTextToRecord(nationEdit(s)->text(), nations[s])) {
            nationEdit(s)->setFocus();
            return false;
        }
    }
    if (!rol::widgetTextToRecord(Edit4->text(), assoc)) {
        Edit4->setFocus();
        return false;
    }
    // bNew is decided before setCount grows the model. After setCount(cnt + 1), index m_iCurrent -
    // 1 = cnt is valid.
    const bool bNew = m_iCurrent == cnt + 1;
    if (bNew)
        m_model.setCount(cnt + 1);
    // Only the used slots are written; hidden slots keep whatever the model holds.
    for (int s = 0; s < cntSlots; ++s)
        m_model.setNameNation(m_iCurrent - 1, s, names[s].c_str(), nations[s].c_str());
    m_model.setAssoc(m_iCurrent - 1, assoc.c_str());
    m_bFilling = true;
    fillRow(m_iCurrent);
    m_bFilling = false;
    // Adding competitor 4 to a count of 3: setCount(4) and fillRow(4) have filled row index 3, and
    // now row 5 is appended showing just "5".
    if (bNew)
        addLastRowToStringGrid();
    m_model.setChanged(true);
    m_bTyped = false;
    return true;
}

void TFormCompetitorAdd::addLastRowToStringGrid()
{
    m_bFilling = true;
    const int cnt = m_model.getCount();
    StringGrid1->setRowCount(cnt + 1);
    fillRow(cnt + 1);
    // Scrolls to item(cnt, 0), which is the new empty last row.
    StringGrid1->scrollToItem(StringGrid1->item(cnt, 0));
    m_bFilling = false;
}

void TFormCompetitorAdd::updateButtons()
{
    const bool bChanged = m_model.getChanged();
    if (m_pComp)
        m_pComp->setAllowChange(!(bChanged || m_bTyped));
    BitBtn1->setEnabled(m_pComp != nullptr && bChanged);
    // The caption follows the model's new-entry flag: "Add" for the empty row, "Upd." for an
    // existing competitor.
    BitBtn2->setText(m_model.getNewEntry() ? QStringLiteral("Add") : QStringLiteral("Upd."));
}

bool TFormCompetitorAdd::takeTypedCompetitor()
{
    // An empty first name means there is nothing to take, so "Save" can go ahead without a typed
    // entry. Only Edit2 is checked, not the other fields.
    if (Edit2->text().trimmed().isEmpty())
        return true;
    if (!saveActiveCompetitor()) {
        updateButtons();
        return false;
    }
    // After a successful update of an existing entry, the fields also move on to a new empty
    // entry.
    prepareNewEntry();
    BitBtn2->setEnabled(false);
    return true;
}

void TFormCompetitorAdd::BitBtn2Click()
{
    if (!m_pComp || !takeTypedCompetitor())
        return;
    Edit2->setFocus();
    BitBtn2->setEnabled(false);
    updateButtons();
}

void TFormCompetitorAdd::BitBtn1Click()
{
    if (!m_pComp || !takeTypedCompetitor())
        return;
    // On failure the model stays changed and the page keeps its entries, so "Save" stays enabled.
    if (!rol::StoreEditReported(m_pComp, [this](_Competition &comp) { m_model.save(&comp); })) {
        updateButtons();
        return;
    }
    m_model.setChanged(false);
    updateButtons();
    Edit2->setFocus();
}
