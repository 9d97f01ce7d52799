// "New Competitions": one row per competition to create in the current
// championship folder. Each complete row becomes a data file with the next
// free number; the new competitions are not opened.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The code of a kind text of the grid ("Singles", "Pairs", ...). Unknown
// text is traced and leaves the code as it was.
bool StringToCompKind(const char *pszText, int *piKind);
// 6 for "International", 8 for "German"; unknown text as above.
bool StringToCalcMethod(const char *pszText, int *piCalcMethod);

class TFormNewCompetition : public QDialog
{
    Q_OBJECT
public:
    enum { COL_INDEX = 0, COL_COMPETITION = 1, COL_TYPE = 2, COL_RULES = 3 };

    explicit TFormNewCompetition(QWidget *parent = nullptr);

    // Reads the championship folder and starts with one empty row; showing
    // the dialog does this.
    void prepare();
    // Rows allowed in the grid, its header row included.
    int maxRows() const { return m_iMaxRows; }
    bool isModified() const { return m_bModified; }
    // The files this opening of the dialog created, in order (also those
    // of an OK that stopped at a failure); the main window opens them.
    const std::vector<std::string> &createdFiles() const { return m_created; }

    QLineEdit *EditChampionship = nullptr;
    QLineEdit *EditVenue = nullptr;
    QLineEdit *EditDate = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QPushButton *BitBtnOk = nullptr;
    QPushButton *BitBtnCancel = nullptr;

public slots:
    void BitBtnOkClick();
    void done(int r) override;

protected:
    void showEvent(QShowEvent *pEvent) override;

private:
    friend class TNewCompetitionGrid;
    void appendRow();
    bool rowComplete(int row) const;
    bool rowEmpty(int row) const;
    QString cell(int row, int col) const;
    void cellChanged(int row, int col);
    void cellClicked(int row, int col);
    // Enter in the grid: the next cell, or a new row after a complete last row.
    void moveOn();
    void updateOk();

    int m_iMaxRows = 99;
    bool m_bModified = false;
    bool m_bFilling = false;
    bool m_bFilesExist = false;
    std::vector<std::string> m_created;
};
