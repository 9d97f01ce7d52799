// "Add/Change Competitor": the competitors of the active competition in a
// grid, and the fields of one competitor (name and nation of each skater the
// kind has, the association under the national rule sets). Entries are
// collected in cModSkater and written into the competition on "Save". While
// entries are unsaved, or typed and not yet added, the competition does not
// allow a change of page, so the main window asks before leaving.
#pragma once

#include "CRinkscore/forms/rolpagehandler.h"
#include "model/editing/rolmodskater.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class _Competition;

class TFormCompetitorAdd : public QWidget
{
    Q_OBJECT
public:
    explicit TFormCompetitorAdd(QWidget *parent = nullptr);

    // Loads the model from the competition, fills the grid and prepares a
    // new entry. Null leaves the page empty.
    void setCompetition(_Competition *pComp);
    const cModSkater &model() const { return m_model; }
    // The competitor being edited (1-based); count + 1 for a new one.
    int currentNumber() const { return m_iCurrent; }
    int visibleRows() const { return m_cntVisibleRows; }

    QTableWidget *StringGrid1 = nullptr;
    QLabel *Label2 = nullptr; // name of slot 0
    QLabel *Label4 = nullptr; // association
    QLabel *LabelSlot[5] = {};
    QLineEdit *Edit1 = nullptr;                     // number, read-only
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr;   // slot 0
    QLineEdit *Edit4 = nullptr;                     // association
    QLineEdit *Edit5 = nullptr, *Edit6 = nullptr;   // slot 1
    QLineEdit *Edit7 = nullptr, *Edit8 = nullptr;   // slot 2
    QLineEdit *Edit9 = nullptr, *Edit10 = nullptr;  // slot 3
    QLineEdit *Edit11 = nullptr, *Edit12 = nullptr; // slot 4
    QPushButton *BitBtn1 = nullptr;                 // "Save"
    QPushButton *BitBtn2 = nullptr;                 // "Add" / "Upd."

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *pEvent) override;
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    QLineEdit *nameEdit(int iSlot) const;
    QLineEdit *nationEdit(int iSlot) const;
    int usedSlots() const;
    void fillGrid();
    void fillRow(int iNumber);
    void prepareNewEntry();
    void loadEntry(int iNumber);
    void rowChosen(int iRow);
    bool saveActiveCompetitor();
    // Adds or updates the competitor typed on the page, if any, and clears
    // the entry for the next one; false (page unchanged) when it was refused.
    bool takeTypedCompetitor();
    void addLastRowToStringGrid();
    void updateButtons();
    void countVisibleRows();

    _Competition *m_pComp = nullptr;
    QLabel *m_pNationLabel[5] = {};
    cModSkater m_model;
    int m_iCurrent = 1;
    int m_cntVisibleRows = 0;
    // Typed into the fields and not yet added to the model.
    bool m_bTyped = false;
    bool m_bFilling = false;
};

class TTVHFormCompetitorAdd : public TTVHEntryPage<TFormCompetitorAdd>
{
public:
    using TTVHEntryPage::TTVHEntryPage;
};
