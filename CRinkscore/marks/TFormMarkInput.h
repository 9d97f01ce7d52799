// The mark input: the page on which the judges' marks of one competitor are
// typed while the competition runs. One page serves the three parts; the
// handlers of the three mark-input nodes set it up for theirs. It proposes
// the competitor (and, for the compulsory part, the figure) whose marks are
// due next, takes one mark per judge (an A and a B mark per judge in the
// short and long parts), and on Enter stores them, lets the competition save
// itself, writes the time log and moves on to the next proposal.
//
// The fields, the cursor and the key table are TInputMultipleMarkLines; the
// page copies their texts into its read-only edits and acts on what a key
// asks for.
#pragma once

#include "CRinkscore/shell/TTreeViewHandler.h"
#include "model/entry/rolmarkinput.h"
#include "model/entry/rolmarkop.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormGDS;
class TFormSelectCompetitor;
class _Competition;

// The page's parts (not the competition's part numbers 1..3).
enum eMarkInputPart { MIP_COMP = 0, MIP_SHORT = 1, MIP_LONG = 2 };

class TFormMarkInput : public QWidget
{
    Q_OBJECT
public:
    explicit TFormMarkInput(QWidget *parent = nullptr);
    ~TFormMarkInput() override;

    // ---- what the handlers use ---------------------------------------------------------
    void setCompetition(_Competition *pComp) { m_pComp = pComp; }
    _Competition *competition() const { return m_pComp; }
    // Called before a competition is closed: the page drops it.
    void forgetCompetition(_Competition *pComp)
    {
        if (pComp != nullptr && m_pComp == pComp) {
            m_pComp = nullptr;
            m_iCompetitor = 0;
        }
    }
    void setPart(int iPart) { m_iPart = iPart; }
    int part() const { return m_iPart; }
    void setActiveLines(int cntLines);
    void setJudges(int cntJudges);
    void setMaxValue(int iMax);
    // Shows the fields of the active lines and judges, hides the others.
    void refreshLines();
    // The whole set-up of a handler's doBefore for part iPart (MIP_*).
    void setUp(_Competition *pComp, int iPart);

    void fillForm(bool bPropose);
    void validateForm();
    // Stores the typed marks (lock, put, commit and save, unlock, time log)
    // and moves on. Returns whether the marks were stored; when not, an
    // error has been shown and the page keeps the typed marks.
    bool saveMarks();
    // Forgets the competitor, proposes the next one, sets the competition's
    // mark-input state.
    void updateView();
    // Calls the current competitor back (or takes the call-back away); moves
    // on when that changed anything.
    void injured();

    // Marks typed but not entered: the fields differ from what the page
    // showed for the competitor. The competition counts them as unsaved edits.
    bool hasTypedMarks() const;
    // Everyone has the marks of the part: the page proposes nobody and takes
    // no marks until a competitor is chosen by hand.
    bool partComplete() const { return m_bComplete; }

    int currentCompetitor() const { return m_iCompetitor; }
    int currentFigure() const { return m_iFigure; }
    TInputMultipleMarkLines &lines() { return m_lines; }
    const TInputMultipleMarkLines &lines() const { return m_lines; }

    // The marks-and-sums window opened after an entry, and the competitor
    // choice; the main window gives its own, otherwise the page makes them.
    void setFormGDS(TFormGDS *pGDS) { m_pGDS = pGDS; }
    TFormGDS *formGDS();
    TFormSelectCompetitor *selectCompetitorDialog();

    // ---- controls -----------------------------------------------------------------------
    QLineEdit *Edit24 = nullptr;     // number
    QLineEdit *Edit19 = nullptr;     // first skater's name
    QLineEdit *Edit21 = nullptr;     // first skater's nation
    QLineEdit *Edit23 = nullptr;     // association
    QLineEdit *Edit20 = nullptr;     // second skater's name
    QLineEdit *Edit22 = nullptr;     // second skater's nation
    QLabel *LabelComplete = nullptr; // the part is complete
    QToolButton *SpeedBtnSearch = nullptr;
    QLabel *LabelFigures = nullptr;
    QComboBox *ComboBoxFigures = nullptr;
    QLabel *LabelAMark = nullptr;
    QLabel *LabelBMark = nullptr;
    QToolButton *SpeedButtonA = nullptr;
    QToolButton *SpeedButtonB = nullptr;
    // Edit1..Edit9 (line A) at [0][0..8], Edit10..Edit18 (line B) at [1][0..8].
    QLineEdit *EditMark[2][MaxJudges] = {};
    QLabel *LabelMark[MaxJudges] = {};
    QGroupBox *GroupBoxOptions = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QPushButton *BitBtnOk = nullptr;

public slots:
    void BitBtnOkClick();
    void SpeedBtnSearchClick();
    void SpeedButtonAClick();
    void SpeedButtonBClick();
    void ComboBoxFiguresChange(int iIndex);

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;

private:
    void EvKeyDown(QKeyEvent *pEvent);
    void okOrEnter();
    void showStoredMarks();
    void showCompetitor();
    void redrawFields();
    void redrawLine(int iLine);
    bool locateEdit(QObject *pObject, int &iLine, int &iField) const;
    std::string fieldTexts() const;
    // Asks whether marks entered meanwhile are to be replaced; true for Yes.
    bool askReplace(const rol::MarkEntryResult &result) const;

    _Competition *m_pComp = nullptr;
    int m_iCompetitor = 0;
    int m_iFigure = 0;
    int m_iPart = MIP_COMP;
    TInputMultipleMarkLines m_lines;
    // What the page showed of the current performance: an entry stores only
    // over this, and typed marks are what differs from m_shownTexts.
    rol::StoredPerformance m_shown;
    std::string m_shownTexts;
    bool m_bComplete = false;
    TFormGDS *m_pGDS = nullptr;
    TFormGDS *m_pOwnGDS = nullptr;
    TFormSelectCompetitor *m_pSelect = nullptr;
};

// The handlers of the three mark-input nodes: compulsory, short and long.
class TTVHFormMarkInput : public TTreeViewHandler
{
public:
    TTVHFormMarkInput(TFormMarkInput *pForm, int iPartNum)
        : m_pForm(pForm)
        , iPartNum(iPartNum)
    {
    }
    void doBefore(_Competition *pComp) override;
    void doAfter(_Competition *pComp) override;
    void doPrint(_Competition *pComp) override;
    void doCopy(_Competition *pComp) override;
    bool canSelect(_Competition *pComp) override;
    void doSeek(_Competition *pComp) override;
    bool canSeek() override;
    void doInjured(_Competition *pComp) override;
    bool canInjured() override;

private:
    TFormMarkInput *m_pForm;
    const int iPartNum;
};

class TTVHFormMarkInputComp : public TTVHFormMarkInput
{
public:
    explicit TTVHFormMarkInputComp(TFormMarkInput *pForm)
        : TTVHFormMarkInput(pForm, PART_COMP)
    {
    }
};

class TTVHFormMarkInputShort : public TTVHFormMarkInput
{
public:
    explicit TTVHFormMarkInputShort(TFormMarkInput *pForm)
        : TTVHFormMarkInput(pForm, PART_SHORT)
    {
    }
};

class TTVHFormMarkInputLong : public TTVHFormMarkInput
{
public:
    explicit TTVHFormMarkInputLong(TFormMarkInput *pForm)
        : TTVHFormMarkInput(pForm, PART_LONG)
    {
    }
};
