// "Competition Details": championship, venue, date, competition name, kind
// and rule set of the active competition, edited through cModCompetition.
// While the model holds edits the competition is marked as not allowing a
// change of page, so the main window asks before another node is shown.
#pragma once

#include "CRinkscore/shell/TTreeViewHandler.h"
#include "model/editing/rolmodcomp.h"

#include <QString>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class _Competition;

class TFormCompetition : public QWidget
{
    Q_OBJECT
public:
    explicit TFormCompetition(QWidget *parent = nullptr);

    // Loads the model from the competition and fills the page; the model is
    // marked unchanged and "Save" disabled. Null leaves the page empty.
    void setCompetition(_Competition *pComp);
    const cModCompetition &model() const { return m_model; }

    QLineEdit *EdChamp = nullptr;
    QLineEdit *EdVenue = nullptr;
    QLineEdit *EdDate = nullptr;
    QLineEdit *EdComp = nullptr;
    QGroupBox *RGCompType = nullptr;
    QGroupBox *RGRules = nullptr;
    // Kinds 0..6 in code order; "International", "German".
    QRadioButton *RBCompType[7] = {};
    QRadioButton *RBRules[2] = {};
    QPushButton *BitBtnSave = nullptr;

public slots:
    void BitBtnSaveClick();

protected:
    void showEvent(QShowEvent *pEvent) override;

private:
    // Stores the edit's text in the model; false after refusing a character.
    bool editExit(QLineEdit *pEdit);
    void updateState();

    _Competition *m_pComp = nullptr;
    cModCompetition m_model;
    // The last text refused; a null string while there is none.
    QString m_refused;
    QButtonGroup *m_pKinds = nullptr;
    QButtonGroup *m_pRules = nullptr;
};

class TTVHFormCompetition : public TTreeViewHandler
{
public:
    explicit TTVHFormCompetition(TFormCompetition *pForm)
        : m_pForm(pForm)
    {
    }
    void doBefore(_Competition *pComp) override;
    void doAfter(_Competition *pComp) override;
    void doPrint(_Competition *pComp) override;
    void doCopy(_Competition *pComp) override;
    bool canSelect(_Competition *pComp) override;

private:
    TFormCompetition *m_pForm;
};
