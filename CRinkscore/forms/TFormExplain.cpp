/*
 * Runs a modal dialog that explains a placement. Three combo boxes choose a result, a competitor
 * and an optional second competitor, and any index change rebuilds the text. setCompetition fills
 * the result and competitor lists with signals blocked and then builds the text once. updateText
 * locks the competition, copies its data and competitor array, derives totals and computes the
 * chosen result on the copy, then explains either one competitor's place or the comparison of two.
 */
#include "CRinkscore/forms/TFormExplain.h"

#include "model/check/rolexplain.h"
#include "model/check/rolsecondcalc.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/roloperations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cstring>
#include <memory>
#include <mutex>

TFormExplain::TFormExplain(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormExplain"));
    setWindowTitle(QStringLiteral("Why This Place"));
    ResultBox = new QComboBox(this);
    ResultBox->setObjectName(QStringLiteral("ResultBox"));
    CompetitorBox = new QComboBox(this);
    CompetitorBox->setObjectName(QStringLiteral("CompetitorBox"));
    OtherBox = new QComboBox(this);
    OtherBox->setObjectName(QStringLiteral("OtherBox"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setMinimumSize(720, 420);

    auto *pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("Result:"), ResultBox);
    pForm->addRow(QStringLiteral("Competitor:"), CompetitorBox);
    pForm->addRow(QStringLiteral("Compared with:"), OtherBox);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pButtons->setObjectName(QStringLiteral("Buttons"));
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(Memo1, 1);
    pLayout->addWidget(pButtons);

    connect(ResultBox, &QComboBox::currentIndexChanged, this, [this] { updateText(); });
    connect(CompetitorBox, &QComboBox::currentIndexChanged, this, [this] { updateText(); });
    connect(OtherBox, &QComboBox::currentIndexChanged, this, [this] { updateText(); });
}

void TFormExplain::setCompetition(_Competition *pComp, int iResult, int iSkater)
{
    m_pComp = pComp;
    // The blockers keep clearing and refilling from calling updateText on half-filled lists; they
    // are released when the function returns.
    const QSignalBlocker b1(ResultBox), b2(CompetitorBox), b3(OtherBox);
    ResultBox->clear();
    const KDA &kda = pComp->data();
    // Only results that exist are offered, each with its result code as item data.
    for (int r = RES_COMP; r <= RES_COMBINED; ++r)
        if (rol::check::ResultExistsFor(kda, r))
            ResultBox->addItem(QString::fromStdString(rol::resultName(kda.Wettbewerb, r)), r);
    const int at = ResultBox->findData(iResult);
    // An unknown result falls back to the first entry. With no results at all, updateText shows
    // the no-result text.
    ResultBox->setCurrentIndex(at >= 0 ? at : 0);
    fillCompetitors();
    const int c = CompetitorBox->findData(iSkater);
    // An unknown competitor leaves the first one selected.
    if (c >= 0)
        CompetitorBox->setCurrentIndex(c);
    updateText();
}

QString TFormExplain::text() const
{
    return Memo1->toPlainText();
}

void TFormExplain::fillCompetitors()
{
    CompetitorBox->clear();
    OtherBox->clear();
    // Data 0 means no comparison; competitors are numbered from 1.
    OtherBox->addItem(QStringLiteral("(nobody)"), 0);
    const KDA &kda = m_pComp->data();
    for (int i = 1; i <= kda.cntSkater && i <= TMaxTene; ++i) {
        const QString label = QStringLiteral("%1  %2").arg(i).arg(
            QString::fromStdString(rol::check::CompetitorName(kda, m_pComp->competitors()[i - 1])));
        CompetitorBox->addItem(label, i);
        OtherBox->addItem(label, i);
    }
}

void TFormExplain::updateText()
{
    if (m_pComp == nullptr || ResultBox->count() == 0) {
        Memo1->setPlainText(QStringLiteral("This competition has no result yet."));
        return;
    }
    const int iResult = ResultBox->currentData().toInt();
    const int a = CompetitorBox->currentData().toInt();
    const int b = OtherBox->currentData().toInt();
    // The competition stays locked until the function returns, so the data and competitor array
    // are read together.
    std::lock_guard<_Competition> hold(*m_pComp);
    const KDA kda = m_pComp->data();
    if (kda.CalcMethod == CM_ISU) {
        Memo1->setPlainText(QStringLiteral("Under the ISU rule set no placement is calculated."));
        return;
    }
    // The totals and the result are computed on this copy, so the competition's own competitor
    // array stays unchanged.
    std::unique_ptr<Teilnehmer[]> tene(new Teilnehmer[TMaxTene]);
    std::memcpy(tene.get(), m_pComp->competitors(), sizeof(Teilnehmer) * TMaxTene);
    rol::check::DeriveTotals(kda, tene.get());
    rol::check::sSecondResult r;
    rol::check::ComputeResult(kda, tene.get(), iResult, 0, r);
    const std::string name = rol::resultName(kda.Wettbewerb, iResult);
    std::string text;
    // a is 0 only when there are no competitors. Choosing nobody, or the same competitor twice,
    // explains a single place.
    if (a == 0)
        text = "There is no competitor.";
    else if (b == 0 || b == a)
        text = rol::check::ExplainPlace(kda, tene.get(), r, name.c_str(), a);
    else
        text = rol::check::ExplainPair(kda, tene.get(), r, name.c_str(), a, b);
    Memo1->setPlainText(QString::fromStdString(text));
}

namespace rol {

void ExplainPlace(QWidget *parent, _Competition *pComp, int iResult, int iSkater)
{
    // With no competition, no dialog is shown.
    if (pComp == nullptr)
        return;
    TFormExplain dialog(parent);
    dialog.setCompetition(pComp, iResult, iSkater);
    dialog.exec();
}

} // namespace rol
