/*
 * Lets the user pick, for each compulsory slot of a competition, a figure and its starting foot or
 * a dance, and for dance kinds the O.D. or O.S.P. dance. setCompetition loads the cModFigNames
 * model, refills the name lists for figures or dances, and decides how many slots are shown. Each
 * list's activated handler writes the pick into the model and calls updatePage, which shows the
 * model again and enables Save while the model reports a change. BitBtnSaveClick stores the model
 * into the competition. m_bUpdating is set whenever the code fills or selects list entries, so the
 * handlers ignore those moments.
 */
#include "CRinkscore/forms/TFormCompFigsNames.h"

#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/shell/rolmainactions.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/rolplatform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Turns a foot list index into the variant letter the model keeps: 1 gives 'l', 2 gives 'r', and 0
// (the empty entry) or any other index gives a blank.
char footLetter(int iIndex)
{
    return iIndex == 1 ? 'l' : (iIndex == 2 ? 'r' : ' ');
}

// Does the reverse of footLetter, so a foot list shows the model's letter; any letter other than
// 'l' or 'r' shows the empty entry, index 0.
int footIndex(char cVariant)
{
    return cVariant == 'l' ? 1 : (cVariant == 'r' ? 2 : 0);
}

QComboBox *makeList(QWidget *parent, const QString &name)
{
    auto *pList = new QComboBox(parent);
    pList->setObjectName(name);
    return pList;
}

} // namespace

TFormCompFigsNames::TFormCompFigsNames(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("TFormCompFigsNames");
    setWindowTitle(QStringLiteral("Compulsory Figures"));

    auto *pFigures = new QGroupBox(this);
    auto *pGrid = new QGridLayout(pFigures);
    // The arrays hold the addresses of the member pointers, so one loop can create the four rows
    // and assign each public member. The foot lists are named ComboBox6 to ComboBox9, hence k + 6.
    QLabel **labels[4] = {&Label1, &Label2, &Label3, &Label4};
    QComboBox **lists[4] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4};
    QComboBox **feet[4] = {&ComboBox6, &ComboBox7, &ComboBox8, &ComboBox9};
    for (int k = 0; k < 4; ++k) {
        *labels[k] = new QLabel(QStringLiteral("Figure %1").arg(k + 1), pFigures);
        (*labels[k])->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        *lists[k] = makeList(pFigures, QStringLiteral("ComboBox%1").arg(k + 1));
        (*lists[k])->setMinimumWidth(300);
        *feet[k] = makeList(pFigures, QStringLiteral("ComboBox%1").arg(k + 6));
        (*feet[k])->addItems({QString(), QStringLiteral("left"), QStringLiteral("right")});
        pGrid->addWidget(*labels[k], k, 0);
        pGrid->addWidget(*lists[k], k, 1);
        pGrid->addWidget(*feet[k], k, 2);
    }
    pGrid->setColumnStretch(1, 1);

    GroupBoxOD = new QGroupBox(QStringLiteral("Name of the O.D."), this);
    GroupBoxOD->setObjectName("GroupBoxOD");
    Label5 = new QLabel(QStringLiteral("O.D."), GroupBoxOD);
    Label5->setObjectName("Label5");
    ComboBox5 = makeList(GroupBoxOD, QStringLiteral("ComboBox5"));
    ComboBox5->setMinimumWidth(300);
    auto *pOD = new QHBoxLayout(GroupBoxOD);
    pOD->addWidget(Label5);
    pOD->addWidget(ComboBox5, 1);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    rol::SetupSelectionGrid(StringGrid1,
                            {QStringLiteral("No."), QStringLiteral("Category and Group"), QStringLiteral("Figures")},
                            {30, 140, 240}, true);
    // The predefined groups are two fixed read-only rows; the height limit leaves room for the
    // header and three rows of 30 pixels.
    StringGrid1->setRowCount(2);
    rol::SetSelectionGridRow(
        StringGrid1, 0,
        {QStringLiteral("1"), QStringLiteral("FIRS Senior Group 1"), QStringLiteral("92a/b 93a/b 94a/b 95a/b")});
    rol::SetSelectionGridRow(
        StringGrid1, 1,
        {QStringLiteral("2"), QStringLiteral("FIRS Senior Group 2"), QStringLiteral("100a/b 99a/b 98a/b 97a/b")});
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    StringGrid1->setMaximumHeight(StringGrid1->horizontalHeader()->height() + 3 * 30);
    m_pGroupsLabel = new QLabel(QStringLiteral("Predefined Groups"), this);

    BitBtnSave = new QPushButton(QStringLiteral("Save"), this);
    BitBtnSave->setObjectName("BitBtnSave");
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnSave);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pFigures);
    pLayout->addWidget(GroupBoxOD);
    pLayout->addWidget(m_pGroupsLabel);
    pLayout->addWidget(StringGrid1);
    pLayout->addLayout(pButtons);
    pLayout->addStretch();

    // Gives the tab order ComboBox1, ComboBox6, ComboBox2, ComboBox7, ComboBox3, ComboBox8,
    // ComboBox4, ComboBox9, then ComboBox5 and Save. Each figure list is followed by its own foot
    // list.
    QWidget *pPrev = ComboBox1;
    for (int k = 1; k <= 4; ++k) {
        if (k > 1) {
            setTabOrder(pPrev, figureList(k));
            pPrev = figureList(k);
        }
        setTabOrder(pPrev, footList(k));
        pPrev = footList(k);
    }
    setTabOrder(pPrev, ComboBox5);
    setTabOrder(ComboBox5, BitBtnSave);

    for (int k = 1; k <= 4; ++k) {
        connect(figureList(k), QOverload<int>::of(&QComboBox::activated), this, [this, k](int i) {
            if (m_bUpdating || i < 0)
                return;
            // Item 0 of each name list is empty, and item i reads "i: name", so the list index is
            // the number itself. Slot k counts from 1, but the model counts from 0.
            m_model.setNumber(k - 1, i);
            updatePage();
        });
        connect(footList(k), QOverload<int>::of(&QComboBox::activated), this, [this, k](int i) {
            if (m_bUpdating || i < 0)
                return;
            m_model.setVariant(k - 1, footLetter(i));
            updatePage();
        });
    }
    connect(ComboBox5, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        if (m_bUpdating || i < 0)
            return;
        m_model.setFifthNumber(i);
        updatePage();
    });
    connect(BitBtnSave, &QPushButton::clicked, this, &TFormCompFigsNames::BitBtnSaveClick);

    // Starts the page empty: no competition, figure titles, and Save disabled.
    setCompetition(nullptr);
}

// The slot number k counts from 1 to 4, which is why the arrays are read at k - 1.
QLabel *TFormCompFigsNames::slotLabel(int k) const
{
    QLabel *const labels[4] = {Label1, Label2, Label3, Label4};
    return labels[k - 1];
}

QComboBox *TFormCompFigsNames::figureList(int k) const
{
    QComboBox *const lists[4] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    return lists[k - 1];
}

QComboBox *TFormCompFigsNames::footList(int k) const
{
    QComboBox *const lists[4] = {ComboBox6, ComboBox7, ComboBox8, ComboBox9};
    return lists[k - 1];
}

void TFormCompFigsNames::setCompetition(_Competition *pComp)
{
    m_pComp = pComp;
    // The model is reset before loading. A null competition therefore leaves default values, and
    // bDance stays false whatever kind the reset model reports.
    m_model.init();
    if (pComp)
        m_model.load(pComp);
    const uint8_t eKind = m_model.getKind();
    const bool bDance = pComp && IsDanceKind(eKind);
    setWindowTitle(bDance ? QStringLiteral("Compulsory Dances") : QStringLiteral("Compulsory Figures"));

    m_bUpdating = true;
    for (int k = 1; k <= 4; ++k) {
        slotLabel(k)->setText(QString(bDance ? QStringLiteral("Dance %1") : QStringLiteral("Figure %1")).arg(k));
        QComboBox *pList = figureList(k);
        // Both name lists are rebuilt on every call, because the kind decides whether they hold
        // figure names or compulsory dance names. The leading empty item keeps the list index
        // equal to the name number.
        pList->clear();
        pList->addItem(QString());
        const int cntNames = bDance ? _Competition::compulsoryDanceNameCount() : _Competition::figureNameCount();
        for (int i = 1; i <= cntNames; ++i) {
            const std::string name = bDance ? _Competition::compulsoryDanceName(i) : _Competition::figureName(i, ' ');
            pList->addItem(QStringLiteral("%1: %2").arg(i).arg(rol::recordTextToWidget(name)));
        }
    }
    ComboBox5->clear();
    ComboBox5->addItem(QString());
    for (int i = 1; i <= _Competition::ospDanceNameCount(); ++i)
        ComboBox5->addItem(QStringLiteral("%1: %2").arg(i).arg(rol::recordTextToWidget(_Competition::ospDanceName(i))));
    m_bUpdating = false;

    GroupBoxOD->setVisible(bDance);
    Label5->setText(eKind == CK_SoloDance ? QStringLiteral("O.S.P.") : QStringLiteral("O.D."));
    const bool bSingle = pComp && eKind == CK_Single;
    StringGrid1->setVisible(bSingle);
    m_pGroupsLabel->setVisible(bSingle);

    const int cnt = pComp ? m_model.getCount() : 0;
    // The model's count is clamped to the range 0 to CNT_MARKS_COMP. For dance kinds one more slot
    // is dropped, because the last place holds the O.D./O.S.P. dance. A negative count shows no
    // slots.
    m_cntShown = cnt < 0 ? 0 : (cnt > CNT_MARKS_COMP ? CNT_MARKS_COMP : cnt);
    if (bDance && m_cntShown > CNT_MARKS_COMP - 1)
        m_cntShown = CNT_MARKS_COMP - 1;
    for (int k = 1; k <= 4; ++k) {
        const bool bVisible = k <= m_cntShown;
        slotLabel(k)->setVisible(bVisible);
        figureList(k)->setVisible(bVisible);
        // Only figures have a starting foot, so the foot lists stay hidden for dance kinds.
        footList(k)->setVisible(bVisible && !bDance);
    }

    updatePage();
    // Loading the page must not count as an edit, so the model's changed flag is cleared after
    // updatePage has shown the values.
    m_model.setChanged(false);
    BitBtnSave->setEnabled(false);
}

void TFormCompFigsNames::updatePage()
{
    m_bUpdating = true;
    for (int k = 1; k <= m_cntShown; ++k) {
        const int n = m_model.getNumber(k - 1);
        // A number outside the list, such as one beyond the name table, shows no selection (-1)
        // rather than a wrong entry.
        figureList(k)->setCurrentIndex(n >= 0 && n < figureList(k)->count() ? n : -1);
        footList(k)->setCurrentIndex(footIndex(m_model.getVariant(k - 1)));
    }
    const int od = m_model.getFifthNumber();
    ComboBox5->setCurrentIndex(od >= 0 && od < ComboBox5->count() ? od : -1);
    m_bUpdating = false;
    // While the model reports a change, the competition gets setAllowChange(false).
    // BitBtnSaveClick sets it back to true after a successful store. Save stays disabled when
    // there is no competition.
    if (m_model.getChanged()) {
        if (m_pComp)
            m_pComp->setAllowChange(false);
        BitBtnSave->setEnabled(m_pComp != nullptr);
    } else {
        BitBtnSave->setEnabled(false);
    }
}

void TFormCompFigsNames::BitBtnSaveClick()
{
    if (!m_pComp)
        return;
    // If the store fails or is refused, the method returns at once. The model stays changed and
    // Save stays enabled, so the user can try again.
    if (!rol::StoreEditReported(m_pComp, [this](_Competition &comp) { m_model.save(&comp); }))
        return;
    m_pComp->setAllowChange(true);
    m_model.setChanged(false);
    BitBtnSave->setEnabled(false);
}
