/*
 * Edits the weighting of the three parts in a modal dialog with six edits. Each edit takes up to
 * two digits: MaskEdit1 to MaskEdit3 hold the multipliers (edit indices 0 to 2), MaskEdit4 to
 * MaskEdit6 the divisors (indices 3 to 5). setCompetition fills them from the competition's KDA
 * record. checkEdit tests an edit when it is left, and BitBtnOkClick tests all of them again
 * before anything is stored. RunCompetitionRelationDialog wraps the whole exchange and reports
 * through stored() whether the competition was changed.
 */
#include "CRinkscore/forms/TFormCompRelation.h"

#include "CRinkscore/shell/rolmainactions.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/rolplatform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormCompRelation::TFormCompRelation(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TFormCompRelation");
    setWindowTitle(QStringLiteral("Competition Relation"));

    QLineEdit **edits[6] = {&MaskEdit1, &MaskEdit2, &MaskEdit3, &MaskEdit4, &MaskEdit5, &MaskEdit6};
    for (int i = 0; i < 6; ++i) {
        auto *pEdit = new QLineEdit(this);
        pEdit->setObjectName(QStringLiteral("MaskEdit%1").arg(i + 1));
        // The validator also accepts an empty text. Such a text fails toInt, which checkEdit and
        // BitBtnOkClick then refuse.
        pEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), pEdit));
        pEdit->setMaxLength(2);
        pEdit->setMaximumWidth(50);
        *edits[i] = pEdit;
    }
    auto *pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(QStringLiteral("Multiplier"), this), 0, 1);
    pGrid->addWidget(new QLabel(QStringLiteral("Divisor"), this), 0, 2);
    const char *const parts[3] = {"Compulsory", "Short", "Long"};
    for (int p = 0; p < 3; ++p) {
        pGrid->addWidget(new QLabel(QLatin1String(parts[p]), this), p + 1, 0);
        pGrid->addWidget(edit(p), p + 1, 1);
        pGrid->addWidget(edit(p + 3), p + 1, 2);
    }
    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName("BitBtnOk");
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    BitBtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BitBtnHelp->setObjectName("BitBtnHelp");
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnOk);
    pButtons->addWidget(BitBtnCancel);
    pButtons->addWidget(BitBtnHelp);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pButtons);

    // Across each part: its multiplier, then its divisor.
    QWidget *pPrev = MaskEdit1;
    // With MaskEdit1 as the start, the loop gives MaskEdit1, MaskEdit4, MaskEdit2, MaskEdit5,
    // MaskEdit3, MaskEdit6, then OK.
    for (int i : {3, 1, 4, 2, 5}) {
        setTabOrder(pPrev, edit(i));
        pPrev = edit(i);
    }
    setTabOrder(pPrev, BitBtnOk);

    for (int i = 0; i < 6; ++i) {
        QLineEdit *pEdit = edit(i);
        connect(pEdit, &QLineEdit::textChanged, this, [this] {
            // setCompetition calls setText, which emits textChanged. Without this guard, filling
            // the dialog would mark it modified and enable OK.
            if (m_bFilling)
                return;
            m_bModified = true;
            BitBtnOk->setEnabled(true);
        });
        connect(pEdit, &QLineEdit::editingFinished, this, [this, pEdit] { checkEdit(pEdit); });
    }
    BitBtnOk->setDefault(true);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormCompRelation::BitBtnOkClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setCompetition(nullptr);
}

QLineEdit *TFormCompRelation::edit(int i) const
{
    QLineEdit *const edits[6] = {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5, MaskEdit6};
    return edits[i];
}

bool TFormCompRelation::isValidDivisor(int n)
{
    return n == 1 || n == 2 || n == 4 || n == 5 || n == 10;
}

bool TFormCompRelation::isValidMultiplier(int n)
{
    return n >= 0 && n <= 10;
}

void TFormCompRelation::setCompetition(_Competition *pComp)
{
    m_pComp = pComp;
    m_bFilling = true;
    // bPartActive is read at p + 1 for parts 0 to 2, so the three parts sit at indices 1 to 3. The
    // edits of parts the competition lacks still show their stored values but are disabled. A null
    // competition leaves every edit empty and disabled.
    const KDA *pKda = pComp ? &pComp->data() : nullptr;
    const int16_t mult[3] = {pKda ? pKda->MultComp : int16_t(0), pKda ? pKda->MultShort : int16_t(0),
                             pKda ? pKda->MultLong : int16_t(0)};
    const int16_t div[3] = {pKda ? pKda->DivComp : int16_t(0), pKda ? pKda->DivShort : int16_t(0),
                            pKda ? pKda->DivLong : int16_t(0)};
    for (int p = 0; p < 3; ++p) {
        const bool bHas = pKda && pKda->bPartActive[p + 1];
        edit(p)->setText(pKda ? QString::number(mult[p]) : QString());
        edit(p + 3)->setText(pKda ? QString::number(div[p]) : QString());
        edit(p)->setEnabled(bHas);
        edit(p + 3)->setEnabled(bHas);
    }
    m_bFilling = false;
    m_bModified = false;
    m_bStored = false;
    BitBtnOk->setEnabled(false);
}

bool TFormCompRelation::checkEdit(QLineEdit *pEdit)
{
    // A disabled edit is always accepted. Its part is absent, and BitBtnOkClick never writes it.
    if (!pEdit->isEnabled())
        return true;
    bool bOk = false;
    const int n = pEdit->text().toInt(&bOk);
    bool bValid = true;
    // Divisor edits must parse to 1, 2, 4, 5 or 10: for example "5" passes, while "3" or an empty
    // text fails. MaskEdit2 and MaskEdit3 must parse to 0 to 10. MaskEdit1 gets no range test here
    // and only adds its modified flag to m_bModified.
    if (pEdit == MaskEdit4 || pEdit == MaskEdit5 || pEdit == MaskEdit6)
        bValid = bOk && isValidDivisor(n);
    else if (pEdit == MaskEdit2 || pEdit == MaskEdit3)
        bValid = bOk && isValidMultiplier(n);
    else
        m_bModified = m_bModified || pEdit->isModified();
    if (!bValid) {
        rol::beep();
        pEdit->setFocus();
        pEdit->selectAll();
    }
    return bValid;
}

void TFormCompRelation::BitBtnOkClick()
{
    // With no competition or nothing typed, OK closes the dialog the same way Cancel does, and
    // stored() stays false.
    if (!m_pComp || !m_bModified) {
        reject();
        return;
    }
    // The edit with the focus has not been left; every value counts.
    for (int i = 0; i < 6; ++i) {
        if (!checkEdit(edit(i)))
            return;
        bool bOk = false;
        edit(i)->text().toInt(&bOk);
        // checkEdit does not parse MaskEdit1, so this test catches an enabled edit whose text is
        // not a number, such as an empty one.
        if (edit(i)->isEnabled() && !bOk) {
            rol::beep();
            edit(i)->setFocus();
            return;
        }
    }
    // The weights as typed, for the parts the competition has.
    int16_t typed[3][2] = {};
    for (int p = 0; p < 3; ++p) {
        typed[p][0] = static_cast<int16_t>(edit(p)->text().toInt());
        typed[p][1] = static_cast<int16_t>(edit(p + 3)->text().toInt());
    }
    // apply writes only the active parts and only the values that differ. It reports whether any
    // value changed.
    const auto apply = [&typed](KDA &kda) {
        int16_t *mult[3] = {&kda.MultComp, &kda.MultShort, &kda.MultLong};
        int16_t *div[3] = {&kda.DivComp, &kda.DivShort, &kda.DivLong};
        bool bChanged = false;
        for (int p = 0; p < 3; ++p) {
            if (!kda.bPartActive[p + 1])
                continue;
            if (typed[p][0] != *mult[p]) {
                *mult[p] = typed[p][0];
                bChanged = true;
            }
            if (typed[p][1] != *div[p]) {
                *div[p] = typed[p][1];
                bChanged = true;
            }
        }
        return bChanged;
    };
    // Running apply on a copy first shows whether anything differs without touching the
    // competition. The store is only requested when a value really changes. If the store fails,
    // the dialog stays open.
    KDA probe = m_pComp->data();
    const bool bChanged = apply(probe);
    if (bChanged && !rol::StoreEditReported(m_pComp, [&apply](_Competition &comp) { apply(comp.data()); }))
        return;
    // m_pComp is cleared, so a second OK can no longer reach the competition.
    m_bStored = bChanged;
    m_pComp = nullptr;
    accept();
}

namespace rol {

bool RunCompetitionRelationDialog(QWidget *parent, _Competition *pComp)
{
    // A null competition returns false without showing the dialog.
    if (!pComp)
        return false;
    TFormCompRelation dialog(parent);
    dialog.setCompetition(pComp);
    dialog.exec();
    // setCompetition resets the stored flag, so Cancel, or OK without a change, returns false.
    return dialog.stored();
}

} // namespace rol
