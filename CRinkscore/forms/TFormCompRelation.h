// "Competition Relation": the multiplier and divisor with which each part
// enters the combined results, typed directly. Only the parts the
// competition has can be edited; what is typed is stored when OK is pressed.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class _Competition;

class TFormCompRelation : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCompRelation(QWidget *parent = nullptr);

    // Fills the edits from the competition (null empties them); OK is
    // disabled until something is typed.
    void setCompetition(_Competition *pComp);
    bool isModified() const { return m_bModified; }
    // Whether the last OK stored anything.
    bool stored() const { return m_bStored; }

    // The values the edits accept: divisors 1, 2, 4, 5 and 10; multipliers
    // of the short and long parts 0 to 10.
    static bool isValidDivisor(int n);
    static bool isValidMultiplier(int n);

    // Multipliers of the three parts, then their divisors.
    QLineEdit *MaskEdit1 = nullptr, *MaskEdit2 = nullptr, *MaskEdit3 = nullptr;
    QLineEdit *MaskEdit4 = nullptr, *MaskEdit5 = nullptr, *MaskEdit6 = nullptr;
    QPushButton *BitBtnOk = nullptr;
    QPushButton *BitBtnCancel = nullptr;
    QPushButton *BitBtnHelp = nullptr;

public slots:
    void BitBtnOkClick();

private:
    QLineEdit *edit(int i) const;
    // Checks the edit the user leaves; false (after a beep, with the focus
    // back in the edit) when its value is refused.
    bool checkEdit(QLineEdit *pEdit);

    _Competition *m_pComp = nullptr;
    bool m_bModified = false;
    bool m_bStored = false;
    bool m_bFilling = false;
};

namespace rol {

// The Extra menu's "Set Competition Relation...": shows the dialog modally
// for the competition; returns whether anything was stored and saved.
bool RunCompetitionRelationDialog(QWidget *parent, _Competition *pComp);

} // namespace rol
