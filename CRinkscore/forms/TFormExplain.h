// "Why This Place": the decision of a result in words (model/check/rolexplain)
// for one competitor, or for two competitors side by side. Opened from the
// result and place-marks pages (context menu, F8) and from the marks views.
#pragma once

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class _Competition;

class TFormExplain : public QDialog
{
    Q_OBJECT
public:
    explicit TFormExplain(QWidget *parent = nullptr);

    // Fills the lists from the competition and shows result iResult (1..6;
    // another value: the first result there is) for competitor iSkater (0:
    // the winner).
    void setCompetition(_Competition *pComp, int iResult, int iSkater);
    // The text shown now.
    QString text() const;

    QComboBox *ResultBox;
    QComboBox *CompetitorBox;
    QComboBox *OtherBox; // "(nobody)" or the competitor to compare with
    QPlainTextEdit *Memo1;

private:
    void fillCompetitors();
    void updateText();

    _Competition *m_pComp = nullptr;
};

namespace rol {

// Opens the dialog modally for the competition; nothing when pComp is null.
void ExplainPlace(QWidget *parent, _Competition *pComp, int iResult, int iSkater);

} // namespace rol
