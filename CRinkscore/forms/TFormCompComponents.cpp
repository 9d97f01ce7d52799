/*
 * Edits a competition's parts (compulsory, short and long, or the dance equivalents), the number
 * of compulsory items, and the weighting between the parts. The widgets write into a cModCompParts
 * model, and each change calls updatePage. updatePage mirrors the model onto the widgets and gets
 * the weightings that fit the active parts from FillRelationCandidates. It lists them in the grid
 * and applies one at once when it is the only candidate. setCompetition loads a competition and
 * flags a stored weighting that does not fit. BitBtnSaveClick stores the model, and m_bUpdating
 * keeps grid signals from feeding back while updatePage refills it.
 */
#include "CRinkscore/forms/TFormCompComponents.h"

#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/shell/rolmainactions.h"
#include "model/calc/rolrelcandidates.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/rolplatform.h"

#include <QCheckBox>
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

// A denominator of 1 shows as a whole number: (3, 1) gives "3" and (1, 2) gives "1/2".
QString fractionText(int iNumerator, int iDenominator)
{
    return iDenominator == 1 ? QString::number(iNumerator) : QStringLiteral("%1/%2").arg(iNumerator).arg(iDenominator);
}

} // namespace

// A zero numerator gives "0" even when the denominator is 0: (0, 0) gives "0" and (5, 0) gives
// "inf.".
QString TFormCompComponents::factorText(int iNumerator, int iDenominator)
{
    if (iNumerator == 0)
        return QStringLiteral("0");
    if (iDenominator == 0)
        return QStringLiteral("inf.");
    return fractionText(iNumerator, iDenominator);
}

TFormCompComponents::TFormCompComponents(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("TFormCompComponents");
    setWindowTitle(QStringLiteral("Competition Components"));

    auto *pParts = new QGroupBox(QStringLiteral("Competition Parts"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Compulsory Figures"), pParts);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox2 = new QCheckBox(QStringLiteral("Short Programme"), pParts);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox3 = new QCheckBox(QStringLiteral("Long Programme"), pParts);
    CheckBox3->setObjectName("CheckBox3");
    auto *pPartsLayout = new QVBoxLayout(pParts);
    pPartsLayout->addWidget(CheckBox1);
    pPartsLayout->addWidget(CheckBox2);
    pPartsLayout->addWidget(CheckBox3);

    GroupBox2 = new QGroupBox(QStringLiteral("Number of Compulsory Figures"), this);
    GroupBox2->setObjectName("GroupBox2");
    ComboBox1 = new QComboBox(GroupBox2);
    ComboBox1->setObjectName("ComboBox1");
    // Only an initial list; setCompetition refills it to fit the kind of competition.
    for (int i = 1; i <= CNT_MARKS_COMP; ++i)
        ComboBox1->addItem(QString::number(i));
    auto *pItemsLayout = new QVBoxLayout(GroupBox2);
    pItemsLayout->addWidget(ComboBox1);
    pItemsLayout->addStretch();

    // The minimum width keeps the value labels, which start empty, from collapsing.
    auto makeLabel = [this](const char *pszName, const QString &text = QString()) {
        auto *pLabel = new QLabel(text, this);
        pLabel->setObjectName(pszName);
        pLabel->setMinimumWidth(50);
        return pLabel;
    };
    Label9 = makeLabel("Label9", QStringLiteral("Compulsory"));
    Label10 = makeLabel("Label10", QStringLiteral("Short"));
    Label11 = makeLabel("Label11", QStringLiteral("Long"));
    Label3 = makeLabel("Label3");
    Label4 = makeLabel("Label4");
    Label5 = makeLabel("Label5");
    Label6 = makeLabel("Label6");
    Label7 = makeLabel("Label7");
    Label8 = makeLabel("Label8");
    auto *pRelation = new QGroupBox(QStringLiteral("Competition Relation"), this);
    // Row 0 holds the part names, row 1 the top sums and row 2 the factors; columns 1 to 3 are the
    // parts, and the stretch in column 4 keeps them to the left.
    auto *pValues = new QGridLayout(pRelation);
    pValues->addWidget(Label9, 0, 1);
    pValues->addWidget(Label10, 0, 2);
    pValues->addWidget(Label11, 0, 3);
    pValues->addWidget(new QLabel(QStringLiteral("Top Sum"), pRelation), 1, 0);
    pValues->addWidget(Label3, 1, 1);
    pValues->addWidget(Label5, 1, 2);
    pValues->addWidget(Label7, 1, 3);
    pValues->addWidget(new QLabel(QStringLiteral("Factor"), pRelation), 2, 0);
    pValues->addWidget(Label4, 2, 1);
    pValues->addWidget(Label6, 2, 2);
    pValues->addWidget(Label8, 2, 3);
    pValues->setColumnStretch(4, 1);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    // Eight columns to match updatePage's rows: a "Top Sums" cell and three sums, then a "Factor"
    // cell and three factors.
    rol::SetupSelectionGrid(StringGrid1,
                            {QString(), QStringLiteral("Comp."), QStringLiteral("Short"), QStringLiteral("Long"),
                             QString(), QStringLiteral("Comp."), QStringLiteral("Short"), QStringLiteral("Long")},
                            {70, 55, 55, 55, 55, 55, 55, 55}, false);

    LabelStored = new QLabel(this);
    LabelStored->setObjectName("LabelStored");
    LabelStored->setWordWrap(true);
    LabelStored->setStyleSheet(QStringLiteral("color: red"));
    LabelStored->setVisible(false);

    BitBtnSave = new QPushButton(QStringLiteral("Save"), this);
    BitBtnSave->setObjectName("BitBtnSave");

    auto *pLeft = new QVBoxLayout;
    pLeft->addWidget(pParts);
    pLeft->addWidget(GroupBox2);
    auto *pTop = new QHBoxLayout;
    pTop->addLayout(pLeft);
    pTop->addWidget(pRelation, 1);
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnSave);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(new QLabel(QStringLiteral("Weightings for these parts (choose one):"), this));
    pLayout->addWidget(StringGrid1, 1);
    pLayout->addWidget(LabelStored);
    pLayout->addLayout(pButtons);

    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CheckBox3);
    setTabOrder(CheckBox3, ComboBox1);
    setTabOrder(ComboBox1, StringGrid1);
    setTabOrder(StringGrid1, BitBtnSave);

    // clicked, not toggled: only user clicks reach the model, because setChecked in updatePage
    // does not emit clicked.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool b) { partToggled(0, b); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool b) { partToggled(1, b); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this](bool b) { partToggled(2, b); });
    // activated comes only from the user. Index i shows i + 1, so the model gets i + 1 items.
    connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        if (i < 0)
            return;
        m_model.setItems(i + 1);
        updatePage();
    });
    // Refilling the grid in updatePage emits currentCellChanged, so m_bUpdating blocks that
    // feedback. Row -1 from a cleared selection and rows beyond the candidates are ignored.
    auto choose = [this](int row) {
        if (m_bUpdating || row < 0 || row >= m_relation.GetCount())
            return;
        updateCompPartsFromRelation(row);
        updatePage();
    };
    connect(StringGrid1, &QTableWidget::cellClicked, this, [choose](int row, int) { choose(row); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [choose](int row, int, int, int) { choose(row); });
    connect(BitBtnSave, &QPushButton::clicked, this, &TFormCompComponents::BitBtnSaveClick);

    // Starts with no competition: default kind and method, and the part controls disabled.
    setCompetition(nullptr);
}

void TFormCompComponents::setCompetition(_Competition *pComp)
{
    m_pComp = pComp;
    // The model and kind are reset first, so a null competition leaves single-skating defaults
    // with the CIPA method.
    m_model = cModCompParts();
    m_eKind = CK_Single;
    m_eCalcMethod = CM_CIPA;
    if (pComp) {
        m_model.load(pComp);
        const KDA &kda = pComp->data();
        m_eKind = kda.Wettbewerb;
        m_eCalcMethod = kda.CalcMethod;
    }
    const bool bDance = IsDanceKind(m_eKind);
    CheckBox1->setText(bDance ? QStringLiteral("Compulsory Dance") : QStringLiteral("Compulsory Figures"));
    CheckBox2->setText(bDance ? QStringLiteral("Original Set Pattern Dance/Original Dance")
                              : QStringLiteral("Short Programme"));
    CheckBox3->setText(bDance ? QStringLiteral("Free Dance") : QStringLiteral("Long Programme"));
    Label9->setText(bDance ? QStringLiteral("Comp. D.") : QStringLiteral("Compulsory"));
    Label10->setText(bDance ? QStringLiteral("OSP/OD") : QStringLiteral("Short"));
    Label11->setText(bDance ? QStringLiteral("Free D.") : QStringLiteral("Long"));
    GroupBox2->setTitle(bDance ? QStringLiteral("Number of Compulsory Dances")
                               : QStringLiteral("Number of Compulsory Figures"));
    StringGrid1->setHorizontalHeaderLabels(
        bDance ? QStringList{QString(), QStringLiteral("CD"), QStringLiteral("OSP/OD"), QStringLiteral("Free D."),
                             QString(), QStringLiteral("CD"), QStringLiteral("OSP/OD"), QStringLiteral("FreeD.")}
               : QStringList{QString(), QStringLiteral("Comp."), QStringLiteral("Short"), QStringLiteral("Long"),
                             QString(), QStringLiteral("Comp."), QStringLiteral("Short"), QStringLiteral("Long")});
    // A dance competition has at most three compulsory dances: the data file
    // keeps the O.D./O.S.P. dance in the place of the fourth.
    ComboBox1->clear();
    // A dance competition's list is one shorter.
    for (int i = 1; i <= (bDance ? CNT_MARKS_COMP - 1 : CNT_MARKS_COMP); ++i)
        ComboBox1->addItem(QString::number(i));
    for (QWidget *pWidget : std::initializer_list<QWidget *>{CheckBox1, CheckBox2, CheckBox3, ComboBox1})
        pWidget->setEnabled(pComp != nullptr);

    // The file's weighting is read before updatePage, because updatePage applies the only fitting
    // candidate and may replace it.
    int loaded[CNT_PARTS][2];
    for (int p = 0; p < CNT_PARTS; ++p)
        m_model.getWeighting(p, &loaded[p][0], &loaded[p][1]);
    // Marked unchanged first, so that updatePage keeps Save off; the comparison below decides
    // whether the page counts as changed.
    m_model.setChanged(false);
    updatePage();
    // The only weighting that fits is shown at once. When the file holds
    // another one, the page differs from the file: it says so, and counts as
    // changed, so that "Save" stores it and leaving the page asks first.
    bool bTaken = false;
    for (int p = 0; p < CNT_PARTS; ++p) {
        int n = 0, d = 1;
        m_model.getWeighting(p, &n, &d);
        bTaken = bTaken || n != loaded[p][0] || d != loaded[p][1];
    }
    bTaken = bTaken && pComp != nullptr;
    m_model.setChanged(bTaken);
    // Left off while the page differs from the file; a successful save turns it back on.
    if (pComp)
        pComp->setAllowChange(!bTaken);
    LabelStored->setVisible(bTaken);
    if (bTaken) {
        int fitting[CNT_PARTS][2];
        for (int p = 0; p < CNT_PARTS; ++p)
            m_model.getWeighting(p, &fitting[p][0], &fitting[p][1]);
        LabelStored->setText(QStringLiteral("The stored weighting (%1) does not fit these parts; the only one that "
                                            "fits (%2) is shown. \"Save\" stores it.")
                                 .arg(weightingText(loaded), weightingText(fitting)));
    } else {
        LabelStored->clear();
    }
    // Save is on only when the page differs from the file and the model validates.
    BitBtnSave->setEnabled(bTaken && m_model.validate());
}

// Each part's label text followed by its factor, for example "Compulsory 1/2, Short 1, Long 0",
// with dance names for a dance competition.
QString TFormCompComponents::weightingText(const int weighting[CNT_PARTS][2]) const
{
    const QLabel *const names[CNT_PARTS] = {Label9, Label10, Label11};
    QStringList parts;
    for (int p = 0; p < CNT_PARTS; ++p)
        parts << names[p]->text() + QLatin1Char(' ') + factorText(weighting[p][0], weighting[p][1]);
    return parts.join(QStringLiteral(", "));
}

void TFormCompComponents::partToggled(int iPart, bool bOn)
{
    m_model.setActive(iPart, bOn);
    // The item count applies only to the compulsory part.
    if (iPart == 0)
        ComboBox1->setEnabled(bOn);
    updatePage();
}

void TFormCompComponents::updateCompPartsFromRelation(int iIndex)
{
    debugPrint("TFormCompComponents::updateCompPartsFromRelation: Selected Relation: %d\n", iIndex);
    // Copies candidate iIndex's top sum and factor into each part of the model.
    int32_t ts[3] = {}, num[3] = {}, den[3] = {1, 1, 1};
    m_relation.GetEntry(iIndex, ts, num, den);
    for (int p = 0; p < CNT_PARTS; ++p) {
        m_model.setMaxPoints(p, ts[p]);
        m_model.setWeighting(p, num[p], den[p]);
    }
}

void TFormCompComponents::updatePage()
{
    // Set for the whole refill, so grid signals raised here do not re-enter choose.
    m_bUpdating = true;
    CheckBox1->setChecked(m_model.getActive(0));
    CheckBox2->setChecked(m_model.getActive(1));
    CheckBox3->setChecked(m_model.getActive(2));
    const int items = m_model.getItems();
    // -1 shows no choice when the count is outside the list, for example a stored count above the
    // dance list's length.
    ComboBox1->setCurrentIndex(items >= 1 && items <= ComboBox1->count() ? items - 1 : -1);
    if (m_pComp)
        ComboBox1->setEnabled(m_model.getActive(0));

    const bool bActive[3] = {m_model.getActive(0), m_model.getActive(1), m_model.getActive(2)};
    FillRelationCandidates(m_relation, m_eKind, m_eCalcMethod, bActive, items);
    const int cnt = m_relation.GetCount();
    // A single candidate is applied straight away, so the model always holds it.
    if (cnt == 1)
        updateCompPartsFromRelation(0);

    StringGrid1->clearSelection();
    if (cnt == 0) {
        rol::SetSelectionGridEmpty(StringGrid1);
    } else {
        StringGrid1->setRowCount(cnt);
        // The first row whose factors equal the model's becomes current; with no match no cell is
        // current.
        int iChosen = -1;
        for (int r = 0; r < cnt; ++r) {
            int32_t ts[3], num[3], den[3];
            m_relation.GetEntry(r, ts, num, den);
            QStringList texts{QStringLiteral("Top Sums")};
            for (int p = 0; p < 3; ++p)
                texts << QString::number(ts[p]);
            texts << QStringLiteral("Factor");
            bool bSame = true;
            for (int p = 0; p < 3; ++p) {
                texts << fractionText(num[p], den[p]);
                int n = 0, d = 1;
                m_model.getWeighting(p, &n, &d);
                bSame = bSame && n == num[p] && d == den[p];
            }
            rol::SetSelectionGridRow(StringGrid1, r, texts);
            if (bSame && iChosen < 0)
                iChosen = r;
        }
        // With one candidate there is nothing to choose, so the grid is disabled.
        StringGrid1->setEnabled(cnt >= 2);
        if (iChosen >= 0)
            StringGrid1->setCurrentCell(iChosen, 0);
        else
            StringGrid1->setCurrentCell(-1, -1);
    }

    QLabel *const sums[3] = {Label3, Label5, Label7};
    QLabel *const factors[3] = {Label4, Label6, Label8};
    for (int p = 0; p < CNT_PARTS; ++p) {
        int n = 0, d = 1;
        m_model.getWeighting(p, &n, &d);
        sums[p]->setText(QString::number(m_model.getMaxPoints(p)));
        // An inactive part shows factor 0, whatever the model holds.
        factors[p]->setText(bActive[p] ? factorText(n, d) : QStringLiteral("0"));
    }

    // A changed model turns the competition's changes off, and Save goes on when a competition is
    // loaded and the model validates.
    if (m_model.getChanged()) {
        if (m_pComp)
            m_pComp->setAllowChange(false);
        BitBtnSave->setEnabled(m_pComp != nullptr && m_model.validate());
    } else {
        BitBtnSave->setEnabled(false);
    }
    m_bUpdating = false;
}

void TFormCompComponents::BitBtnSaveClick()
{
    if (!m_pComp || !m_model.validate())
        return;
    // When storing fails, the page is marked changed again, so it still counts as unsaved.
    if (!rol::StoreEditReported(m_pComp, [this](_Competition &comp) { m_model.save(&comp); })) {
        m_model.setChanged(true);
        return;
    }
    // After a successful store the competition allows changes again, and the note about the stored
    // weighting disappears.
    m_pComp->setAllowChange(true);
    BitBtnSave->setEnabled(false);
    LabelStored->setVisible(false);
}
