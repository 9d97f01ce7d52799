// "Skating Order" of one part: every competitor's start number, typed into
// the "Order" column of a grid whose rows follow the chosen list (the
// registration order or the ranking of a result already calculated). The
// model refuses a number another competitor holds; the order is saved only
// when it is complete, and only after a question when it leaves competitors
// without a number that were not entered with 0. "Draw" fills the numbers by lot from a seed that is
// shown (and can be typed to repeat a draw); "Reverse of result" fills them
// from an earlier part's ranking, the last placed first. Either only fills
// the grid: the user checks it and saves.
#pragma once

#include "CRinkscore/shell/TTreeViewHandler.h"
#include "model/editing/rolmodorder.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class _Competition;

class TFrmSkatingOrder : public QWidget
{
    Q_OBJECT
public:
    static constexpr int COL_ORDER = 3;

    explicit TFrmSkatingOrder(QWidget *parent = nullptr);

    // Loads the model for part iPartNum (1..3) and fills the page; "Save"
    // is disabled. Null leaves the page empty.
    void setCompetition(_Competition *pComp, int iPartNum);
    const cModOrder &model() const { return m_model; }
    int partNum() const { return m_iPartNum; }

    QTableWidget *StringGrid1 = nullptr;
    QComboBox *ComboBox1 = nullptr;      // sort list of competitors by
    QLabel *Label2 = nullptr;            // status
    QPushButton *SpeedButton1 = nullptr; // clear every number
    QPushButton *BitBtnSave = nullptr;
    QPushButton *BitBtnDraw = nullptr;
    QLineEdit *EditSeed = nullptr;
    QPushButton *BitBtnReverse = nullptr;
    QComboBox *ComboBoxReverse = nullptr;

public slots:
    void BitBtnSaveClick();
    void SpeedButton1Click();
    void BitBtnDrawClick();
    void BitBtnReverseClick();

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;
    void showEvent(QShowEvent *pEvent) override;

private:
    void fillGrid();
    void showNumber(int iRow);
    // Takes the typed number of grid row iRow (0-based); false when it is
    // refused (the cursor is to stay in that row).
    bool saveStringGridCell(int iRow);
    void refuse(const QString &text);
    // Drops the number typed into the row after a refusal.
    void forgetTyped(int iRow);
    void goToRow(int iRow);
    void markEdited();
    void sortChosen(int iIndex);
    void applyOrder(const std::vector<int> &order, bool bUnlistedDoNotSkate);
    // Competitors without a start number that were not entered with 0.
    int countUnnumbered() const;
    // Asks before an order is saved that leaves such competitors out; true
    // when it may be saved.
    bool confirmUnnumbered();

    _Competition *m_pComp = nullptr;
    cModOrder m_model;
    int m_iPartNum = 0;
    int m_iSortIndex = 0;
    // The current cell holds typed text not yet taken.
    bool m_bCellTyped = false;
    bool m_bFilling = false;
    // Competitors entered with 0: they do not skate this part.
    bool m_bNoStart[TMaxTene + 1] = {};
};

class TTVHFrmSkatingOrder : public TTreeViewHandler
{
public:
    TTVHFrmSkatingOrder(TFrmSkatingOrder *pForm, int iPartNum)
        : m_pForm(pForm)
        , iPartNum(iPartNum)
    {
    }
    void doBefore(_Competition *pComp) override;
    void doAfter(_Competition *pComp) override;
    void doPrint(_Competition *pComp) override;
    void doCopy(_Competition *pComp) override;
    bool canSelect(_Competition *pComp) override;

private:
    TFrmSkatingOrder *m_pForm;
    const int iPartNum;
};
