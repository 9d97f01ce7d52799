// "Add/Change Jury": referee, assistant and up to nine judges of the active
// competition with their nations, and the number of judges, which is always
// 1, 3, 5, 7 or 9. The page is refilled every time its node is shown. Typed
// edits mark the competition as not allowing a change of page, so the main
// window asks before they are dropped.
#pragma once

#include "CRinkscore/shell/TTreeViewHandler.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class _Competition;

class TFormJury : public QWidget
{
    Q_OBJECT
public:
    explicit TFormJury(QWidget *parent = nullptr);

    // Fills the page from the competition; null leaves it empty.
    void setCompetition(_Competition *pComp);
    // The number being edited, 0 while none is chosen.
    int numberOfJudges() const { return m_iNumber; }
    bool isModified() const { return m_bModified; }

    QGroupBox *GroupBoxJury = nullptr;
    QLineEdit *EDRefree = nullptr;
    QLineEdit *EDRefereeNat = nullptr;
    QLineEdit *EDAssistent = nullptr;
    QLineEdit *EDAssistentNat = nullptr;
    QComboBox *CBNumberJudges = nullptr;
    // Judges 1..9 at [0..8].
    QLineEdit *EDJName[9] = {};
    QLineEdit *EDJNat[9] = {};
    QPushButton *BitBtnSave = nullptr;

public slots:
    void BitBtnSaveClick();

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;
    void showEvent(QShowEvent *pEvent) override;

private:
    void editExit(QLineEdit *pEdit);
    void numberChosen();
    void updateSave();
    void updateJudgeRows();
    QLineEdit *allEdits(int i) const;

    _Competition *m_pComp = nullptr;
    int m_iNumber = 0;
    QLabel *m_pJudgeLabel[9] = {};
    bool m_bModified = false;
};

class TTVHFormJury : public TTreeViewHandler
{
public:
    explicit TTVHFormJury(TFormJury *pForm)
        : m_pForm(pForm)
    {
    }
    void doBefore(_Competition *pComp) override;
    void doAfter(_Competition *pComp) override;
    void doPrint(_Competition *pComp) override;
    void doCopy(_Competition *pComp) override;
    bool canSelect(_Competition *pComp) override;

private:
    TFormJury *m_pForm;
};
