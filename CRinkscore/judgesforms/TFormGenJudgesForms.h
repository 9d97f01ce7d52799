// The judges' forms dialog: lists the sheet templates that fit the
// competition, writes the order file rurada.sod into the championship folder
// for the chosen one and starts the windowed forms launcher CSheetgen beside
// the program, which has the sheets made and shown.
#pragma once

#include "model/forms/rolforms.h"

#include <QDialog>

#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class _Championship;
class _Competition;

class TFormGenJudgesForms : public QDialog
{
    Q_OBJECT
public:
    explicit TFormGenJudgesForms(QWidget *parent = nullptr);
    TFormGenJudgesForms(_Championship &championship, QWidget *parent = nullptr);

    // The competition whose forms are offered; builds the list.
    void setCompetition(_Competition *pCompetition);
    // Where the program lies (CSheetgen is looked for beside it); by default
    // the running program's own path.
    void setMainProgramPath(const std::string &path) { m_mainProgramPath = path; }
    // The order file's path in the championship folder.
    std::string orderFilePath() const;

    const cRolForms &forms() const { return m_forms; }

    QLabel *LabelHeading = nullptr;
    QListWidget *ListBoxForms = nullptr;
    QPushButton *BitBtnOk = nullptr;
    QPushButton *BitBtnCancel = nullptr;
    QPushButton *BitBtnHelp = nullptr;

public slots:
    void ListBoxFormsClick();
    void ListBoxFormsDblClick();
    void BitBtnOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    _Championship &m_championship;
    _Competition *m_pCompetition = nullptr;
    cRolForms m_forms;
    std::string m_mainProgramPath;
};
