// "Competition Components": which parts the competition has, the number of
// compulsory figures or dances, and the weighting of each part, chosen from
// the candidates that fit the kind and the parts. A single candidate is
// taken at once; from two or more the user picks one in the grid. When that
// single candidate is not the weighting the file holds, the page says so and
// counts as changed.
#pragma once

#include "CRinkscore/forms/rolpagehandler.h"
#include "model/calc/rolrelation.h"
#include "model/editing/rolmodcomp.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class _Competition;

class TFormCompComponents : public QWidget
{
    Q_OBJECT
public:
    explicit TFormCompComponents(QWidget *parent = nullptr);

    // Loads the parts model and fills the page; the model is marked
    // unchanged and the competition as having no unsaved edits.
    void setCompetition(_Competition *pComp);
    const cModCompParts &model() const { return m_model; }
    const cRolRelation &candidates() const { return m_relation; }

    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    // Top sum and factor of each part: Label3/Label4, Label5/Label6, Label7/Label8.
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr,
           *Label8 = nullptr;
    QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    // Says that the stored weighting does not fit the parts and which one does.
    QLabel *LabelStored = nullptr;
    QPushButton *BitBtnSave = nullptr;

    // "%d", "%d/%d", "0" or "inf." as the page shows a factor.
    static QString factorText(int iNumerator, int iDenominator);

public slots:
    void BitBtnSaveClick();

private:
    void updatePage();
    void updateCompPartsFromRelation(int iIndex);
    void partToggled(int iPart, bool bOn);
    // "Compulsory 1, Short 1/2, Long 3": each part's factor as the page names it.
    QString weightingText(const int weighting[CNT_PARTS][2]) const;

    _Competition *m_pComp = nullptr;
    cModCompParts m_model;
    cRolRelation m_relation;
    uint8_t m_eKind = 0;
    uint8_t m_eCalcMethod = 0;
    bool m_bUpdating = false;
};

class TTVHFormCompComponents : public TTVHEntryPage<TFormCompComponents>
{
public:
    using TTVHEntryPage::TTVHEntryPage;
};
