// Chooses one competition data file of the championship folder. The chosen
// file (folder and name) is handed to the championship as the competition to
// switch to or load; the main window reads it back from there.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class _Championship;

class TFormSelCompetition : public QDialog
{
    Q_OBJECT
public:
    // The championship whose folder is listed and which receives the choice.
    explicit TFormSelCompetition(QWidget *parent = nullptr);
    explicit TFormSelCompetition(_Championship &championship, QWidget *parent = nullptr);

    // Lists the folder's competition files (done on every show). Returns the
    // number of files; with none, the grid is disabled with one empty row.
    int fillGrid();

    QLabel *LabelChampionship = nullptr;
    QLabel *LabelVenue = nullptr;
    QLabel *LabelDate = nullptr;
    QLineEdit *EditChampionship = nullptr;
    QLineEdit *EditVenue = nullptr;
    QLineEdit *EditDate = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QPushButton *BitBtnOk = nullptr;
    QPushButton *BitBtnCancel = nullptr;

public slots:
    void BitBtnOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reportEmptyFolder();
    void updateOk();

    _Championship &m_championship;
    std::vector<std::string> m_fileNames; // per row, without folder
};
