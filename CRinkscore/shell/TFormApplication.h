// The main window: one tab per loaded competition, the navigation tree of the
// active competition and the data pane beside it, into which the window
// bound to the selected node is placed. The menu entries and tool buttons
// act on the active competition or on the selected node's handler.
//
// The main window creates every window of the program once and owns them;
// createMenuMapping binds them to the tree nodes.
#pragma once

#include "CRinkscore/shell/TTreeViewModel.h"
#include "CRinkscore/widgets/roltabbar.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <set>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class _Championship;
class _Competition;

class TFormAbout;
class TFormChampFldrNewNew;
class TFormCompComponents;
class TFormCompFigsNames;
class TFormCompetition;
class TFormCompetitorAdd;
class TFrmSkatingOrder;
class TFormGDS;
class TFormJury;
class TFormMarkInput;
class TFormLiveResults;
class TFormLogoBlur;
class TFormLogoInfo;
class TFormNewCompetition;
class TFormRemoveFromResult;
class TFormSelCompetition;
class TFormSelectCompetitor;
class TFormViewBitmap;
class TFormGenJudgesForms;
class TFrmDlgBackup;
class TFrmRemAddComp;
class TFrmRemoteController;
class TFormViewMarks;

class TFormApplication : public QMainWindow
{
    Q_OBJECT
public:
    // Creates the main window and every window of the program.
    explicit TFormApplication(_Championship &championship, QWidget *parent = nullptr);
    ~TFormApplication() override;

    // The main window of the program (the last one created), or null.
    static TFormApplication *instance();

    // Fills the node table (done once at start-up).
    void createMenuMapping();
    // Version text and build date and time for the about box.
    void setVersion(const QString &versionText, const QString &buildDate, const QString &buildTime);

    // Rebuilds the tree for the active competition and selects the model's
    // current node.
    void updateTreeNavigator();
    // Places the window bound to the selected node in the data pane.
    void updateDataPane();
    // Has the pane rebuilt after the current event has finished (any thread).
    void postUpdateDataPane();
    // The same, rebuilding the pane even when the node has not changed.
    void forceRefresh();
    // The remote hand-over timer, run while a remote controller is connected;
    // callable from any thread.
    void startTimer1();
    void stopTimer1();

    // Opens the competition file (or activates its tab when it is loaded);
    // a file that fails to load is reported and not opened. Returns whether
    // the competition is active afterwards.
    bool openCompetition(const char *pszFileName);
    // Opens a competition file named from outside (the command line, a
    // double-click on a data file): its folder becomes the championship
    // folder, and is remembered, when no competition is open; a file of
    // another folder than the open competitions' is refused with a message.
    // Returns whether the competition is active afterwards.
    bool openCompetitionFile(const std::string &path);
    // Closes the active tab after the discard question when it holds unsaved
    // edits; returns whether it was closed.
    bool closeActiveTab();
    // Selects the tree node and shows its page as a click on it does; false
    // when the node is not in the tree or the change was refused.
    bool selectNode(int iNode);

    // The remote controller: whether one is connected, and bringing its
    // window to the front. Set by the remote controller's window.
    void setRemoteControllerHooks(std::function<bool()> isConnected, std::function<void()> bringToFront);
    // Shows the marks of a competitor handed over by the remote link.
    void setHandOverHook(std::function<void(_Competition *, int)> showMarks);

    TTreeViewModel &treeViewModel() { return m_model; }
    _Championship &championship() { return m_championship; }
    // The competition of the active tab, or null.
    _Competition *activeCompetition() const;
    QWidget *paneWindow() const { return m_pPaneWindow; }
    QString statusText() const;
    void setStatusText(const QString &text);
    // The identifier of a tree item.
    static int nodeOf(const QTreeWidgetItem *pItem);

    QToolBar *ToolBar1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusText = nullptr;
    TRolTabBar *TabControl1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QWidget *Panel3 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    // The widget inside ScrollBox1 that holds the pages.
    QWidget *PaneHost = nullptr;
    QTimer *Timer1 = nullptr;
    // Looks for competitions that another program changed on disk.
    QTimer *TimerDisk = nullptr;

    // "&File"
    QAction *OpenChampionshipFolder1 = nullptr;
    QAction *NewCompetition1 = nullptr;
    QAction *OpenCompetition1 = nullptr;
    QAction *Backup1 = nullptr;
    QAction *Print1 = nullptr;
    QAction *ExportPdf1 = nullptr;
    QAction *ExportAllReports1 = nullptr;
    QAction *Forms1 = nullptr;
    QAction *Exit1 = nullptr;
    // "&Edit"
    QAction *Copy1 = nullptr;
    QAction *Paste1 = nullptr;
    // "View"
    QAction *LongClubNames1 = nullptr;
    QAction *DisplayResultInformation1 = nullptr;
    QAction *DisplaySkatingOrder1 = nullptr;
    // "Debug"
    QAction *ClearMarks1 = nullptr;
    QAction *ClearAllMarks1 = nullptr;
    QAction *ClearJury1 = nullptr;
    QAction *ClearSkatingOrder1 = nullptr;
    QAction *SortByNation1 = nullptr;
    // "Extra"
    QAction *TakeCompetitorBack1 = nullptr;
    QAction *DeleteCompetitor1 = nullptr;
    QAction *RemoveFromResult1 = nullptr;
    QAction *SetCompetitionRelation1 = nullptr;
    QAction *CalculateResults1 = nullptr;
    QAction *CheckResults1 = nullptr;
    QAction *RemoteController1 = nullptr;
    QAction *LiveResults1 = nullptr;
    // "&Help"
    QAction *About1 = nullptr;
    QAction *ChangesFixesBugs1 = nullptr;
    // Tool buttons of their own.
    QAction *ToolButtonSeek = nullptr;
    QAction *ToolButtonInjured = nullptr;
    QAction *ToolButtonFirst = nullptr;
    QAction *ToolButtonPrev = nullptr;
    QAction *ToolButtonNext = nullptr;
    QAction *ToolButtonLast = nullptr;

    // The windows of the program, created once and owned here.
    TFormJury *FormJury = nullptr;
    TFormSelCompetition *FormSelCompetition = nullptr;
    TFormViewBitmap *FormViewBitmap = nullptr;
    TFormNewCompetition *FormNewCompetition = nullptr;
    TFormCompetition *FormCompetition = nullptr;
    TFormCompetitorAdd *FormCompetitorAdd = nullptr;
    TFrmSkatingOrder *FrmSkatingOrder = nullptr;
    TFormCompComponents *FormCompComponents = nullptr;
    TFormCompFigsNames *FormCompFigsNames = nullptr;
    TFormAbout *FormAbout = nullptr;
    TFormSelectCompetitor *FormSelectCompetitor = nullptr;
    TFormChampFldrNewNew *FormChampFldrNewNew = nullptr;
    TFormLogoBlur *FormLogoBlur = nullptr;
    TFormLogoInfo *FormLogoInfo = nullptr;
    TFormMarkInput *FormMarkInput = nullptr;
    TFormViewMarks *FormViewMarks = nullptr;
    TFormGDS *FormGDS = nullptr;
    TFormRemoveFromResult *FormRemoveFromResult = nullptr;
    TFormLiveResults *FormLiveResults = nullptr;
    TFrmRemoteController *FrmRemoteController = nullptr;
    TFrmRemAddComp *FrmRemAddComp = nullptr;
    TFormGenJudgesForms *FormGenJudgesForms = nullptr;
    TFrmDlgBackup *FrmDlgBackup = nullptr;

public slots:
    void OpenChampionshipFolder1Click();
    void NewCompetition1Click();
    void OpenCompetition1Click();
    void Backup1Click();
    void Print1Click();
    void ExportPdf1Click();
    void ExportAllReports1Click();
    void Forms1Click();
    void Exit1Click();
    void Copy1Click();
    void LongClubNames1Click();
    void DisplayResultInformation1Click();
    void DisplaySkatingOrder1Click();
    void ClearMarks1Click();
    void ClearAllMarks1Click();
    void ClearJury1Click();
    void ClearSkatingOrder1Click();
    void SortByNation1Click();
    void TakeCompetitorBack1Click();
    void DeleteCompetitor1Click();
    void RemoveFromResult1Click();
    void SetCompetitionRelation1Click();
    void CalculateResults1Click();
    void CheckResults1Click();
    void RemoteController1Click();
    void LiveResults1Click();
    void About1Click();
    void ToolButtonFirstClick();
    void ToolButtonPrevClick();
    void ToolButtonNextClick();
    void ToolButtonLastClick();
    void ToolButtonSeekClick();
    void ToolButtonInjuredClick();
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent *pEvent) override;
    bool event(QEvent *pEvent) override;

public:
    // Reloads every open competition that another program (the command-line
    // tool, another window) changed on disk and refreshes the page shown. A
    // page with typed, unsaved edits is asked about first; the mark input is
    // left alone while marks are typed on it (every entry reads the file
    // afresh and asks before it replaces marks entered meanwhile).
    void checkFilesOnDisk();

private:
    void createForms();
    void setUpPageKeys();
    void createActions();
    void createMenus();
    void createToolBar();
    void createLayout();

    void buildMenu();
    void addTreeNodes(const std::vector<sNavNode> &nodes);
    QTreeWidgetItem *findTreeNode(int iNode) const;
    void placeInPane(QWidget *pWindow);
    void enableNodeActions(TTreeViewHandler *pHandler);
    void disableNodeActions();
    void updateOpenChampionshipState();
    // Runs a node action on the selected node's handler.
    void nodeAction(bool (TTreeViewHandler::*can)(), void (TTreeViewHandler::*act)(_Competition *), const char *pszDone,
                    const char *pszNotSupported, const char *pszNoNode);
    // The competition of the active tab for an action that needs one.
    _Competition *actionCompetition() const;

    bool tabChanging(int iNewIndex);
    void tabChanged(int iIndex);
    void tabReleased(bool bOnCloseBox);
    void closeCompetitionTab(int iIndex);
    // The tree asks before the selection moves to another node.
    bool treeSelectionMayChange();

    _Championship &m_championship;
    TTreeViewModel m_model;
    QPointer<QWidget> m_pPaneWindow;
    bool bForceUpdateDataPane = false;
    // Set while the program itself changes the tabs or rebuilds the tree.
    bool m_bProgrammatic = false;
    // Competitions whose change on disk the user chose not to take.
    std::set<const _Competition *> m_keptDespiteDisk;
    QTreeWidgetItem *m_pRootNode = nullptr;
    QTreeWidgetItem *m_pAdminNode = nullptr;
    QTreeWidgetItem *m_pMarkInputNode = nullptr;
    QTreeWidgetItem *m_pReportsNode = nullptr;
    std::function<bool()> m_remoteConnected;
    std::function<void()> m_remoteToFront;
    std::function<void(_Competition *, int)> m_showHandOver;
};
