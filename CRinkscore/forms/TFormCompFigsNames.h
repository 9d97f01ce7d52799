// "Compulsory Figures" / "Compulsory Dances": which figure (with its
// starting foot) or which dance is skated in each compulsory slot, and for
// the dance kinds the O.D./O.S.P. dance. The names come from the name
// tables, which RERIZI.INI may replace.
#pragma once

#include "CRinkscore/forms/rolpagehandler.h"
#include "model/editing/rolmodcomp.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class _Competition;

class TFormCompFigsNames : public QWidget
{
    Q_OBJECT
public:
    explicit TFormCompFigsNames(QWidget *parent = nullptr);

    void setCompetition(_Competition *pComp);
    const cModFigNames &model() const { return m_model; }
    // Compulsory slots the page offers: the competition's number of figures,
    // and at most three dances, as the fourth place keeps the O.D./O.S.P.
    int shownSlots() const { return m_cntShown; }

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr, *ComboBox4 = nullptr;
    QComboBox *ComboBox6 = nullptr, *ComboBox7 = nullptr, *ComboBox8 = nullptr, *ComboBox9 = nullptr;
    QGroupBox *GroupBoxOD = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *ComboBox5 = nullptr;
    QTableWidget *StringGrid1 = nullptr; // predefined groups
    QPushButton *BitBtnSave = nullptr;

    QLabel *slotLabel(int k) const;
    QComboBox *figureList(int k) const;
    QComboBox *footList(int k) const;

public slots:
    void BitBtnSaveClick();

private:
    void updatePage();

    _Competition *m_pComp = nullptr;
    QLabel *m_pGroupsLabel = nullptr;
    cModFigNames m_model;
    int m_cntShown = 0;
    bool m_bUpdating = false;
};

class TTVHFormCompFigsNames : public TTVHEntryPage<TFormCompFigsNames>
{
public:
    using TTVHEntryPage::TTVHEntryPage;
};
