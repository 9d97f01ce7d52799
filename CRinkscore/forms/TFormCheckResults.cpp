/*
 * Shows the outcome of checking every competition's stored results against its marks. CheckResults
 * runs verifyPath on the folder under a wait cursor and then opens a modal dialog. showVerdicts
 * fills that dialog: the label counts the competitions that disagree, and the read-only text holds
 * verdictText's report.
 */
#include "CRinkscore/forms/TFormCheckResults.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFormCheckResults::TFormCheckResults(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCheckResults"));
    setWindowTitle(QStringLiteral("Check Results"));
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setWordWrap(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // With no wrapping and a fixed-width font, each report line stays one line and its characters
    // line up.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setMinimumSize(760, 380);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pButtons->setObjectName(QStringLiteral("Buttons"));
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Summary);
    pLayout->addWidget(Memo1, 1);
    pLayout->addWidget(pButtons);
}

void TFormCheckResults::showVerdicts(const std::vector<rol::sCompetitionVerdict> &verdicts)
{
    // Counts the verdicts whose agrees() is false. For example, 2 of 5 gives "2 of 5
    // competition(s) do not agree…".
    int bad = 0;
    for (const rol::sCompetitionVerdict &v : verdicts)
        bad += v.agrees() ? 0 : 1;
    QString summary;
    if (verdicts.empty())
        summary = QStringLiteral("The championship folder holds no competition.");
    else if (bad == 0)
        summary = QStringLiteral("Every stored result of the %1 competition(s) agrees with its marks: both "
                                 "calculations give exactly what the data files keep.")
                      .arg(verdicts.size());
    else
        summary = QStringLiteral("%1 of %2 competition(s) do not agree with their marks. \"Calculate Results\" "
                                 "stores the results that the marks give; the differences are listed below.")
                      .arg(bad)
                      .arg(verdicts.size());
    Summary->setText(summary);
    Memo1->setPlainText(QString::fromStdString(rol::verdictText(verdicts)));
}

namespace rol {

void CheckResults(QWidget *parent, const std::string &folder)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The check runs before the dialog exists, so the wait cursor covers only the check.
    const std::vector<sCompetitionVerdict> verdicts = verifyPath(folder, true);
    // The cursor is restored before exec, so the modal dialog gets the normal cursor.
    QApplication::restoreOverrideCursor();
    // The dialog lives on the stack until exec returns.
    TFormCheckResults dialog(parent);
    dialog.showVerdicts(verdicts);
    dialog.exec();
}

} // namespace rol
