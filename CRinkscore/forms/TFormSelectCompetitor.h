// Chooses one competitor of a competition: "No.", "Name", "Nation".
// The caller gives it a competition, shows it modally and reads the chosen
// number once; 0 means that nothing was chosen.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class _Competition;

class TFormSelectCompetitor : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSelectCompetitor(QWidget *parent = nullptr);

    // Also clears the previous choice.
    void setCompetition(_Competition *pCompetition);
    // The chosen number; reading it clears it and forgets the competition.
    int getSelected();

    // Gives the competition, shows the dialog modally and reads the number:
    // 0 unless it closed with OK on a competitor.
    int chooseCompetitor(_Competition *pCompetition);

    // Rebuilds the grid from the competition (done on every show).
    void fillGrid();

    QLabel *Label1 = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QPushButton *BitBtnOk = nullptr;
    QPushButton *BitBtnCancel = nullptr;

public slots:
    void BitBtnOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    _Competition *m_pCompetition = nullptr;
    int m_iSelected = 0;
};
