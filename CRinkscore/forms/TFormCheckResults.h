// Extra > "Check Results...": every result of every competition of the open
// championship folder computed again from its stored marks, by the main and
// the second calculation, and compared with what the data files keep
// (model/editing/rolverify). The outcome is shown in a dialog.
#pragma once

#include "model/editing/rolverify.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPlainTextEdit;

class TFormCheckResults : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCheckResults(QWidget *parent = nullptr);

    // Shows the verdicts: a summary line and every result's "OK" or differences.
    void showVerdicts(const std::vector<rol::sCompetitionVerdict> &verdicts);

    QLabel *Summary;
    QPlainTextEdit *Memo1;
};

namespace rol {

// Checks the folder and shows the dialog modally.
void CheckResults(QWidget *parent, const std::string &folder);

} // namespace rol
