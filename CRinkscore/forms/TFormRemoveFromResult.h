// "Remove Competitor from the Result": a form that this version shows but does
// not act upon. It is created once and keeps whatever the user ticked or typed.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormRemoveFromResult : public QDialog
{
    Q_OBJECT
public:
    explicit TFormRemoveFromResult(QWidget *parent = nullptr);

    // Shows the form modally and answers OK with the "not supported" message.
    // Returns the dialog's result.
    int run();

    QGroupBox *GroupBoxCompetitor = nullptr;
    QLineEdit *EdFilter = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QGroupBox *GroupBoxComponents = nullptr;
    // Results 1..6 in this order.
    QCheckBox *CheckBox[6] = {};
    QGroupBox *GroupBoxReason = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *BtnReset = nullptr;
    QPushButton *BtnHelp = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnOk = nullptr;
};
