#include "CRinkscore/shell/TFormApplication.h"

#include "CRinkscore/backup/TFrmDlgBackup.h"
#include "CRinkscore/forms/TFormChampFldrNewNew.h"
#include "CRinkscore/forms/TFormCheckResults.h"
#include "CRinkscore/forms/TFormCompComponents.h"
#include "CRinkscore/forms/TFormCompFigsNames.h"
#include "CRinkscore/forms/TFormCompRelation.h"
#include "CRinkscore/forms/TFormCompetition.h"
#include "CRinkscore/forms/TFormCompetitorAdd.h"
#include "CRinkscore/forms/TFormExplain.h"
#include "CRinkscore/forms/TFormJury.h"
#include "CRinkscore/forms/TFormNewCompetition.h"
#include "CRinkscore/forms/TFormRemoveFromResult.h"
#include "CRinkscore/forms/TFormSelCompetition.h"
#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/forms/TFrmSkatingOrder.h"
#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/forms/rolwithdraw.h"
#include "CRinkscore/judgesforms/TFormGenJudgesForms.h"
#include "CRinkscore/live/TFormLiveResults.h"
#include "CRinkscore/marks/TFormGDS.h"
#include "CRinkscore/marks/TFormMarkInput.h"
#include "CRinkscore/marks/TFormViewMarks.h"
#include "CRinkscore/remote/TFrmRemAddComp.h"
#include "CRinkscore/remote/TFrmRemoteController.h"
#include "CRinkscore/reports/TFormViewBitmap.h"
#include "CRinkscore/reports/TTVHFormViewBitmap.h"
#include "CRinkscore/reports/reportexportui.h"
#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/TFormLogo.h"
#include "CRinkscore/shell/rolmainactions.h"
#include "CRinkscore/shell/rolstartup.h"
#include "CRinkscore/widgets/rolicons.h"
#include "CRinkscore/widgets/rolpagekeys.h"
#include "CRinkscore/widgets/roltreeselection.h"
#include "model/competition/rolchampionship.h"
#include "model/file/rolfile.h"
#include "platform/rolplatform.h"
#include "remote/rolmodremctrl.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>

namespace {

// The window made last; instance returns it and the destructor clears it.
TFormApplication *s_pInstance = nullptr;

// The message that has the pane rebuilt once the current event is done.
const QEvent::Type kUpdateDataPaneEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// The tree's starting width in pixels; the page side starts at 800 and, with stretch factor 1,
// takes every later change of the window's width.
constexpr int kTreeWidth = 185;

QString competitionTabText(const _Competition &comp)
{
    // getCompName writes the name into this fixed buffer; the text goes through recordTextToWidget
    // and gets four spaces after it.
    char szName[COMP_NAME_BUFFER];
    comp.getCompName(szName, sizeof szName);
    return rol::recordTextToWidget(szName) + QStringLiteral("    ");
}

} // namespace

// ---- the main window ------------------------------------------------------------------------

TFormApplication::TFormApplication(_Championship &championship, QWidget *parent)
    : QMainWindow(parent)
    , m_championship(championship)
{
    // Set before anything is built, so instance already returns this window while the steps below
    // run.
    s_pInstance = this;
    setObjectName(QStringLiteral("FormApplication"));
    setWindowTitle(QStringLiteral("Rinkscore"));
    setMinimumSize(800, 600);
    // The order is needed: createLayout makes the tree, PaneHost and the timers the later steps
    // use, the actions exist before menus, tool bar and createForms (which enables
    // SetCompetitionRelation1), and disableNodeActions then turns the node actions off until a
    // node is shown.
    createLayout();
    createActions();
    createMenus();
    createToolBar();
    createForms();
    setUpPageKeys();
    disableNodeActions();
    updateOpenChampionshipState();
    // With no tab open buildMenu gives the tree just its single empty root.
    buildMenu();
    // The information page tells a new user how to begin.
    placeInPane(FormLogoInfo);
    resize(1024, 720);
    if (const QScreen *pScreen = QApplication::primaryScreen()) {
        const QRect area = pScreen->availableGeometry();
        // Each side is the wanted size limited by the screen's free area but never below the
        // 800x600 minimum: a free area of 1280x680 gives 1024x680, one of 700x500 gives 800x600;
        // the window is then centred on that area.
        resize(qMin(1024, qMax(800, area.width())), qMin(720, qMax(600, area.height())));
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

TFormApplication::~TFormApplication()
{
    // The handlers go before the windows they point to.
    m_model.reset();
    // Cleared only while it still points here, so the end of an older window leaves a newer one's
    // instance in place.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

TFormApplication *TFormApplication::instance()
{
    return s_pInstance;
}

void TFormApplication::createLayout()
{
    auto *pCentral = new QWidget(this);
    pCentral->setObjectName(QStringLiteral("CentralWidget"));
    auto *pLayout = new QVBoxLayout(pCentral);
    pLayout->setContentsMargins(2, 2, 2, 0);
    pLayout->setSpacing(0);

    TabControl1 = new TRolTabBar(pCentral);
    TabControl1->setFocusPolicy(Qt::TabFocus);
    // Tab changes made by the code (insertTab, setCurrentIndex, removeTab under m_bProgrammatic)
    // do not reach tabChanged; the code making them sets competition, node and pane itself.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int i) {
        if (!m_bProgrammatic)
            tabChanged(i);
    });
    // The tab bar reports each release and whether it was on a close box; tabReleased closes the
    // tab or re-shows the page.
    connect(TabControl1, &TRolTabBar::released, this, &TFormApplication::tabReleased);
    // The guard is asked before the tab bar moves; tabChanging refuses while the active
    // competition may not change, and the tab then stays.
    TabControl1->setChangeGuard([this](int i) { return tabChanging(i); });
    pLayout->addWidget(TabControl1);

    Splitter2 = new QSplitter(Qt::Horizontal, pCentral);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);

    TreeView1 = new QTreeWidget(Splitter2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setMinimumWidth(120);
    TreeView1->setIndentation(12);
    TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeView1->header()->setStretchLastSection(false);
    // The selection model asks treeSelectionMayChange before the current node moves, so a user
    // cannot leave a page with unsaved edits without answering the question.
    TreeView1->setSelectionModel(
        new TRolTreeSelection(TreeView1->model(), TreeView1, [this] { return treeSelectionMayChange(); }));
    // The selection stays visible while another control has the focus.
    QPalette pal = TreeView1->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(pal);
    // Only a click or Enter shows a node's page; code that moves the current item calls
    // updateDataPane or posts it itself.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { updateDataPane(); });
    // Enter on a node shows it too, so the tree works from the keyboard.
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this] { updateDataPane(); });

    Panel3 = new QWidget(Splitter2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *pPanelLayout = new QVBoxLayout(Panel3);
    pPanelLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(Panel3);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // PaneHost has no parent until setWidget takes it over; with widgetResizable it follows the
    // viewport's size, and scroll bars appear once a page needs more room.
    PaneHost = new QWidget;
    PaneHost->setObjectName(QStringLiteral("PaneHost"));
    auto *pHostLayout = new QVBoxLayout(PaneHost);
    pHostLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1->setWidget(PaneHost);
    pPanelLayout->addWidget(ScrollBox1);
    // A page wider or taller than the pane (the mark input of nine judges in
    // a small window) scrolls to the field that takes the focus, also when
    // the page moves the focus itself after a typed mark.
    // The whole field is brought into view (ensureWidgetVisible would stop
    // at a line edit's cursor), and with it the page's left edge wherever
    // both fit, so the captions at the start of a line (A Mark, B Mark) are
    // seen again when the typing goes back to the line's first field.
    connect(qApp, &QApplication::focusChanged, ScrollBox1, [this](QWidget *, QWidget *pNow) {
        // Only focus that lands inside a page moves the scroll position; focus going to the tree,
        // the tool bar or a dialog leaves it.
        if (!pNow || !PaneHost->isAncestorOf(pNow))
            return;
        // The field's rectangle in PaneHost coordinates, grown by 8 pixels on each side.
        QRect wanted = QRect(pNow->mapTo(PaneHost, QPoint(0, 0)), pNow->size()).adjusted(-8, -8, 8, 8);
        // Where the field fits with the page scrolled fully left, the rectangle is stretched to x
        // 0: a field at 40..200 in a 600-pixel viewport becomes 0..208, so the page's left edge
        // comes into view with it; a field further right keeps its own left edge.
        if (wanted.right() < ScrollBox1->viewport()->width())
            wanted.setLeft(0);
        // ensureVisible takes a centre point and x and y margins, so half the width and half the
        // height bring the whole rectangle into view where it fits.
        ScrollBox1->ensureVisible(wanted.center().x(), wanted.center().y(), wanted.width() / 2, wanted.height() / 2);
    });

    Splitter2->addWidget(TreeView1);
    Splitter2->addWidget(Panel3);
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({kTreeWidth, 800});
    pLayout->addWidget(Splitter2, 1);
    setCentralWidget(pCentral);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusText = new QLabel(StatusBar1);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    // Stretch 1 gives the label the whole status bar; setStatusText writes this label rather than
    // using showMessage, so the text stays until it is replaced.
    StatusBar1->addWidget(StatusText, 1);
    setStatusBar(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Not started here: it runs only while a remote link is connected, through startTimer1 and
    // stopTimer1.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormApplication::Timer1Timer);

    TimerDisk = new QTimer(this);
    TimerDisk->setObjectName(QStringLiteral("TimerDisk"));
    TimerDisk->setInterval(1500);
    connect(TimerDisk, &QTimer::timeout, this, &TFormApplication::checkFilesOnDisk);
    // The disk check runs every 1.5 seconds from the start, whether competitions are open or not;
    // checkFilesOnDisk itself skips the times a modal dialog is up.
    TimerDisk->start();
}

void TFormApplication::createActions()
{
    // A null slot leaves the action unconnected; Paste1 and ChangesFixesBugs1 are made this way
    // and disabled.
    auto make = [this](QAction *&pAction, const char *name, const QString &text, void (TFormApplication::*slot)()) {
        pAction = new QAction(text, this);
        pAction->setObjectName(QLatin1String(name));
        if (slot)
            connect(pAction, &QAction::triggered, this, slot);
    };
    QStyle *pStyle = style();

    make(OpenChampionshipFolder1, "OpenChampionshipFolder1", QStringLiteral("Open Championship Folder..."),
         &TFormApplication::OpenChampionshipFolder1Click);
    OpenChampionshipFolder1->setIcon(pStyle->standardIcon(QStyle::SP_DirOpenIcon));
    make(NewCompetition1, "NewCompetition1", QStringLiteral("New Competition"),
         &TFormApplication::NewCompetition1Click);
    NewCompetition1->setIcon(pStyle->standardIcon(QStyle::SP_FileIcon));
    NewCompetition1->setShortcut(QKeySequence::New);
    make(OpenCompetition1, "OpenCompetition1", QStringLiteral("Open Competition..."),
         &TFormApplication::OpenCompetition1Click);
    OpenCompetition1->setIcon(pStyle->standardIcon(QStyle::SP_DialogOpenButton));
    OpenCompetition1->setShortcut(QKeySequence::Open);
    make(Backup1, "Backup1", QStringLiteral("Backup..."), &TFormApplication::Backup1Click);
    make(Print1, "Print1", QStringLiteral("Print..."), &TFormApplication::Print1Click);
    Print1->setIcon(rol::gui::PrintIcon());
    Print1->setShortcut(QKeySequence::Print);
    make(ExportPdf1, "ExportPdf1", QStringLiteral("Export PDF..."), &TFormApplication::ExportPdf1Click);
    ExportPdf1->setIcon(pStyle->standardIcon(QStyle::SP_DialogSaveButton));
    make(ExportAllReports1, "ExportAllReports1", QStringLiteral("Export All Reports..."),
         &TFormApplication::ExportAllReports1Click);
    make(Forms1, "Forms1", QStringLiteral("Forms..."), &TFormApplication::Forms1Click);
    make(Exit1, "Exit1", QStringLiteral("Exit"), &TFormApplication::Exit1Click);

    make(Copy1, "Copy1", QStringLiteral("Copy"), &TFormApplication::Copy1Click);
    Copy1->setIcon(rol::gui::CopyIcon());
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    make(Paste1, "Paste1", QStringLiteral("Paste"), nullptr);
    Paste1->setEnabled(false);

    make(LongClubNames1, "LongClubNames1", QStringLiteral("Long Club Names"), &TFormApplication::LongClubNames1Click);
    make(DisplayResultInformation1, "DisplayResultInformation1", QStringLiteral("Display Result Information"),
         &TFormApplication::DisplayResultInformation1Click);
    make(DisplaySkatingOrder1, "DisplaySkatingOrder1", QStringLiteral("Display Skating Order on Competitor Report"),
         &TFormApplication::DisplaySkatingOrder1Click);
    // The three view options start unchecked; each click passes the new checked state on to
    // SetDisplayOption.
    for (QAction *pAction : {LongClubNames1, DisplayResultInformation1, DisplaySkatingOrder1}) {
        pAction->setCheckable(true);
        pAction->setChecked(false);
    }

    make(ClearMarks1, "ClearMarks1", QStringLiteral("Clear Marks ..."), &TFormApplication::ClearMarks1Click);
    make(ClearAllMarks1, "ClearAllMarks1", QStringLiteral("Clear All Marks"), &TFormApplication::ClearAllMarks1Click);
    make(ClearJury1, "ClearJury1", QStringLiteral("Clear Jury"), &TFormApplication::ClearJury1Click);
    make(ClearSkatingOrder1, "ClearSkatingOrder1", QStringLiteral("Clear Skating Order"),
         &TFormApplication::ClearSkatingOrder1Click);
    make(SortByNation1, "SortByNation1", QStringLiteral("Sort by Competitors by Nation"),
         &TFormApplication::SortByNation1Click);

    make(TakeCompetitorBack1, "TakeCompetitorBack1", QStringLiteral("Take Competitor back..."),
         &TFormApplication::TakeCompetitorBack1Click);
    make(DeleteCompetitor1, "DeleteCompetitor1", QStringLiteral("Delete Competitor..."),
         &TFormApplication::DeleteCompetitor1Click);
    make(RemoveFromResult1, "RemoveFromResult1", QStringLiteral("Remove Competitor from Result..."),
         &TFormApplication::RemoveFromResult1Click);
    make(SetCompetitionRelation1, "SetCompetitionRelation1", QStringLiteral("Set Competition Relation..."),
         &TFormApplication::SetCompetitionRelation1Click);
    make(CalculateResults1, "CalculateResults1", QStringLiteral("Calculate Results"),
         &TFormApplication::CalculateResults1Click);
    make(CheckResults1, "CheckResults1", QStringLiteral("Check Results..."), &TFormApplication::CheckResults1Click);
    make(RemoteController1, "RemoteController1", QStringLiteral("Remote Controller..."),
         &TFormApplication::RemoteController1Click);
    make(LiveResults1, "LiveResults1", QStringLiteral("Live Results..."), &TFormApplication::LiveResults1Click);

    make(About1, "About1", QStringLiteral("&About..."), &TFormApplication::About1Click);
    make(ChangesFixesBugs1, "ChangesFixesBugs1", QStringLiteral("Changes/Fixes/Bugs..."), nullptr);
    ChangesFixesBugs1->setEnabled(false);

    make(ToolButtonSeek, "ToolButtonSeek", QStringLiteral("Seek"), &TFormApplication::ToolButtonSeekClick);
    ToolButtonSeek->setIcon(pStyle->standardIcon(QStyle::SP_FileDialogContentsView));
    make(ToolButtonInjured, "ToolButtonInjured", QStringLiteral("Injured"), &TFormApplication::ToolButtonInjuredClick);
    ToolButtonInjured->setIcon(pStyle->standardIcon(QStyle::SP_MessageBoxWarning));
    make(ToolButtonFirst, "ToolButtonFirst", QStringLiteral("First"), &TFormApplication::ToolButtonFirstClick);
    ToolButtonFirst->setIcon(pStyle->standardIcon(QStyle::SP_MediaSkipBackward));
    make(ToolButtonPrev, "ToolButtonPrev", QStringLiteral("Previous"), &TFormApplication::ToolButtonPrevClick);
    ToolButtonPrev->setIcon(pStyle->standardIcon(QStyle::SP_MediaSeekBackward));
    make(ToolButtonNext, "ToolButtonNext", QStringLiteral("Next"), &TFormApplication::ToolButtonNextClick);
    ToolButtonNext->setIcon(pStyle->standardIcon(QStyle::SP_MediaSeekForward));
    make(ToolButtonLast, "ToolButtonLast", QStringLiteral("Last"), &TFormApplication::ToolButtonLastClick);
    ToolButtonLast->setIcon(pStyle->standardIcon(QStyle::SP_MediaSkipForward));

    // Entries whose windows are not part of this build yet stay disabled;
    // each is enabled where its window is created in createForms.
    for (QAction *pAction : {SetCompetitionRelation1})
        pAction->setEnabled(false);
}

void TFormApplication::createMenus()
{
    QMenuBar *pBar = menuBar();
    pBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *pFile = pBar->addMenu(QStringLiteral("&File"));
    pFile->setObjectName(QStringLiteral("File1"));
    pFile->addActions({OpenChampionshipFolder1, NewCompetition1, OpenCompetition1, Backup1, Print1, ExportPdf1,
                       ExportAllReports1, Forms1});
    pFile->addSeparator();
    pFile->addAction(Exit1);
    QMenu *pEdit = pBar->addMenu(QStringLiteral("&Edit"));
    pEdit->setObjectName(QStringLiteral("Edit1"));
    pEdit->addActions({Copy1, Paste1});
    QMenu *pView = pBar->addMenu(QStringLiteral("View"));
    pView->setObjectName(QStringLiteral("View1"));
    pView->addActions({LongClubNames1, DisplayResultInformation1, DisplaySkatingOrder1});
    QMenu *pDebug = pBar->addMenu(QStringLiteral("Debug"));
    pDebug->setObjectName(QStringLiteral("Debug1"));
    pDebug->addActions({ClearMarks1, ClearAllMarks1, ClearJury1, ClearSkatingOrder1, SortByNation1});
    QMenu *pExtra = pBar->addMenu(QStringLiteral("Extra"));
    pExtra->setObjectName(QStringLiteral("Extra1"));
    pExtra->addActions({TakeCompetitorBack1, DeleteCompetitor1, RemoveFromResult1, SetCompetitionRelation1,
                        CalculateResults1, CheckResults1, RemoteController1, LiveResults1});
    QMenu *pHelp = pBar->addMenu(QStringLiteral("&Help"));
    pHelp->setObjectName(QStringLiteral("Help1"));
    pHelp->addActions({About1, ChangesFixesBugs1});
}

void TFormApplication::createToolBar()
{
    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // Icon only: each action's text is seen as its tool tip.
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addActions({NewCompetition1, OpenCompetition1, OpenChampionshipFolder1});
    ToolBar1->addSeparator();
    ToolBar1->addAction(Copy1);
    ToolBar1->addSeparator();
    ToolBar1->addActions({Print1, ExportPdf1});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ToolButtonSeek, ToolButtonInjured});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ToolButtonFirst, ToolButtonPrev, ToolButtonNext, ToolButtonLast});
    addToolBar(Qt::TopToolBarArea, ToolBar1);
}

// Every window of the program, created once in this order and owned here.
// Pages (windows shown in the data pane) are children of PaneHost and hidden
// until their node is shown; dialogs are children of the main window. A new
// window is created here once and bound to its nodes in createMenuMapping.
void TFormApplication::createForms()
{
    // Each page is added hidden to PaneHost's layout; placeInPane later shows one and hides the
    // others.
    auto page = [this](QWidget *pPage) {
        pPage->hide();
        PaneHost->layout()->addWidget(pPage);
    };
    FormJury = new TFormJury(PaneHost);
    page(FormJury);
    // Dialogs have the main window as parent and are deleted with it.
    FormSelCompetition = new TFormSelCompetition(m_championship, this);
    FormViewBitmap = new TFormViewBitmap(PaneHost);
    page(FormViewBitmap);
    // A single figure's page explains the compulsory result it belongs to.
    connect(FormViewBitmap, &TFormViewBitmap::explainRequested, this, [this](int iResultKind) {
        // Kinds up to RES_COMBINED are passed on as they are; any higher kind is explained as
        // RES_COMP.
        rol::ExplainPlace(this, actionCompetition(), iResultKind <= RES_COMBINED ? iResultKind : RES_COMP, 0);
    });
    FormNewCompetition = new TFormNewCompetition(this);
    FormCompetition = new TFormCompetition(PaneHost);
    page(FormCompetition);
    FormCompetitorAdd = new TFormCompetitorAdd(PaneHost);
    page(FormCompetitorAdd);
    FrmSkatingOrder = new TFrmSkatingOrder(PaneHost);
    page(FrmSkatingOrder);
    FormCompComponents = new TFormCompComponents(PaneHost);
    page(FormCompComponents);
    FormCompFigsNames = new TFormCompFigsNames(PaneHost);
    page(FormCompFigsNames);
    // The relation dialog is made each time it is shown (rol::RunCompetitionRelationDialog).
    SetCompetitionRelation1->setEnabled(true);
    FormAbout = new TFormAbout(this);
    FormSelectCompetitor = new TFormSelectCompetitor(this);
    FormChampFldrNewNew = new TFormChampFldrNewNew(m_championship, QString(), this);
    FormLogoBlur = new TFormLogoBlur(PaneHost);
    page(FormLogoBlur);
    FormLogoInfo = new TFormLogoInfo(PaneHost);
    page(FormLogoInfo);
    FormRemoveFromResult = new TFormRemoveFromResult(this);
    FormGDS = new TFormGDS(this);
    FormMarkInput = new TFormMarkInput(PaneHost);
    // The mark input page is given the marks-and-sums dialog before it is placed in the pane.
    FormMarkInput->setFormGDS(FormGDS);
    page(FormMarkInput);
    FormViewMarks = new TFormViewMarks(PaneHost);
    page(FormViewMarks);
    // Marks a remote controller has sent are shown in the marks-and-sums window.
    m_showHandOver = [this](_Competition *pComp, int iNumber) { FormGDS->showFor(pComp, iNumber); };
    FormLiveResults = new TFormLiveResults(m_championship, this);

    // The remote controller window lives beside the main window; the
    // hand-over timer runs while one of its links is connected, and the main
    // window stays open while one is.
    FrmRemoteController = new TFrmRemoteController(ModelRemoteMgmr::instance(), m_championship, std::string(), this);
    // The signal may come from a link's own thread; startTimer1 and stopTimer1 hand the timer call
    // to the GUI thread.
    connect(FrmRemoteController, &TFrmRemoteController::remoteConnectedChanged, this, [this](bool bConnected) {
        if (bConnected)
            startTimer1();
        else
            stopTimer1();
    });
    // closeEvent uses these hooks: the first refuses closing while any link is connected, the
    // second brings the controller window to the front.
    setRemoteControllerHooks([this] { return FrmRemoteController->isAnyLinkConnected(); },
                             [this] {
                                 FrmRemoteController->show();
                                 FrmRemoteController->raise();
                                 FrmRemoteController->activateWindow();
                             });
    FrmRemAddComp = new TFrmRemAddComp(m_championship, this);
    FormGenJudgesForms = new TFormGenJudgesForms(m_championship, this);
    FrmDlgBackup = new TFrmDlgBackup(m_championship, this);
}

// The keyboard between tree and page: F6 and Esc (rolpagekeys.h), and Enter
// on the pages. The pages whose grid takes Enter itself only let a focused
// button answer it.
void TFormApplication::setUpPageKeys()
{
    // The helper asks for the page each time through m_pPaneWindow, which is null while
    // updateDataPane chooses the next page.
    new rol::gui::TRolPaneFocus(this, TreeView1, PaneHost, [this] { return m_pPaneWindow.data(); });
    // Enter on these two pages presses their Save button.
    rol::gui::SetPageDefaultButton(FormCompetition, FormCompetition->BitBtnSave);
    rol::gui::SetPageDefaultButton(FormJury, FormJury->BitBtnSave);
    // On these four pages Enter reaches only a button that has the focus.
    for (QWidget *pPage : {static_cast<QWidget *>(FormCompetitorAdd), static_cast<QWidget *>(FrmSkatingOrder),
                           static_cast<QWidget *>(FormCompComponents), static_cast<QWidget *>(FormCompFigsNames)})
        rol::gui::ButtonsAnswerEnter(pPage);
}

// Binds every node of the navigation's node table to its window and a
// handler of its own (the table owns the handlers); a node not in the table
// shows the placeholder page. The windows are created in createForms.
void TFormApplication::createMenuMapping()
{
    // Resetting drops the old bindings and deletes their handlers, so the mapping can be built
    // again without binding a node twice.
    m_model.reset();
    TFormViewBitmap *pView = FormViewBitmap;
    for (const sNavBinding &b : NavBindings()) {
        // The model takes each handler through a unique_ptr; a null handler, as for the
        // information page, binds a window that has none.
        auto bind = [this, &b](QWidget *pWindow, TTreeViewHandler *pHandler) {
            m_model.bind(b.iNode, pWindow, std::unique_ptr<TTreeViewHandler>(pHandler));
        };
        switch (b.page) {
        case eNavPage::Information:
            bind(FormLogoInfo, nullptr);
            break;
        case eNavPage::CompetitionDetails:
            bind(FormCompetition, new TTVHFormCompetition(FormCompetition));
            break;
        case eNavPage::Competitors:
            bind(FormCompetitorAdd, new TTVHFormCompetitorAdd(FormCompetitorAdd));
            break;
        case eNavPage::Components:
            bind(FormCompComponents, new TTVHFormCompComponents(FormCompComponents));
            break;
        case eNavPage::FigureNames:
            bind(FormCompFigsNames, new TTVHFormCompFigsNames(FormCompFigsNames));
            break;
        case eNavPage::Jury:
            bind(FormJury, new TTVHFormJury(FormJury));
            break;
        case eNavPage::SkatingOrder:
            // b.iArg comes from the node table and goes to the handler unchanged; the same holds
            // for the reports below that take it.
            bind(FrmSkatingOrder, new TTVHFrmSkatingOrder(FrmSkatingOrder, b.iArg));
            break;
        // The three mark input nodes share one page; their handlers decide which marks it takes.
        case eNavPage::MarkInputCompulsory:
            bind(FormMarkInput, new TTVHFormMarkInputComp(FormMarkInput));
            break;
        case eNavPage::MarkInputShort:
            bind(FormMarkInput, new TTVHFormMarkInputShort(FormMarkInput));
            break;
        case eNavPage::MarkInputLong:
            bind(FormMarkInput, new TTVHFormMarkInputLong(FormMarkInput));
            break;
        case eNavPage::ViewMarks:
            bind(FormViewMarks, new TTVHFormViewMarks(FormViewMarks));
            break;
        // Every report node shares FormViewBitmap; the handler made for the node, with its b.iArg,
        // decides what the page draws.
        case eNavPage::ReportCompetitors:
            bind(pView, new TTVHFormViewBitmapCompetitors(pView));
            break;
        case eNavPage::ReportOrder:
            bind(pView, new TTVHFormViewBitmapOrder(pView, b.iArg));
            break;
        case eNavPage::ReportResult:
            bind(pView, new TTVHFormViewBitmapResult(pView, b.iArg));
            break;
        case eNavPage::ReportPlacemarks:
            bind(pView, new TTVHFormViewBitmapPlacemarks(pView, b.iArg));
            break;
        case eNavPage::ReportPoints:
            bind(pView, new TTVHFormViewBitmapPoints(pView, b.iArg));
            break;
        case eNavPage::ReportVictories:
            bind(pView, new TTVHFormViewBitmapTov(pView, b.iArg));
            break;
        case eNavPage::ReportCeremony:
            bind(pView, new TTVHFormViewBitmapCeremony(pView, b.iArg));
            break;
        case eNavPage::ReportJury:
            bind(pView, new TTVHFormViewBitmapJury(pView));
            break;
        case eNavPage::ReportMarkList:
            bind(pView, new TTVHFormViewBitmapMarkList(pView));
            break;
        }
    }
}

void TFormApplication::setVersion(const QString &versionText, const QString &buildDate, const QString &buildTime)
{
    FormAbout->setVersion(versionText, buildDate, buildTime);
}

// ---- tree and pane ----------------------------------------------------------------------

int TFormApplication::nodeOf(const QTreeWidgetItem *pItem)
{
    // Each item keeps its node number in column 0's UserRole data; a null item gives -1, the value
    // also used for no node.
    return pItem ? pItem->data(0, Qt::UserRole).toInt() : -1;
}

_Competition *TFormApplication::activeCompetition() const
{
    const int i = TabControl1->currentIndex();
    // A tab's index is its competition's index in the championship, since openCompetition inserts
    // each tab at the index openIfLoaded returns; no current tab (-1) gives null.
    return i >= 0 ? m_championship.get(i) : nullptr;
}

void TFormApplication::addTreeNodes(const std::vector<sNavNode> &nodes)
{
    std::vector<QTreeWidgetItem *> parents;
    for (const sNavNode &node : nodes) {
        // parents holds the items above the current level; cutting it to node.iLevel leaves the
        // new node's ancestors, so a level-1 node after a level-3 one hangs under the last level-0
        // item. Each node may be at most one level deeper than the one before.
        parents.resize(static_cast<std::size_t>(node.iLevel));
        QTreeWidgetItem *pItem = parents.empty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.back());
        pItem->setText(0, QString::fromLatin1(node.pszCaption));
        pItem->setData(0, Qt::UserRole, node.iNode);
        pItem->setToolTip(0, pItem->text(0));
        parents.push_back(pItem);
        // The level-0 item is the root; the three section items are kept in their members, which
        // buildMenu empties first.
        if (node.iLevel == 0)
            m_pRootNode = pItem;
        else if (node.iNode == NAV_NODE_ADMINISTRATION)
            m_pAdminNode = pItem;
        else if (node.iNode == NAV_NODE_MARK_INPUT)
            m_pMarkInputNode = pItem;
        else if (node.iNode == NAV_NODE_REPORTS)
            m_pReportsNode = pItem;
    }
}

void TFormApplication::buildMenu()
{
    // Saving and restoring the flag lets buildMenu run inside another change made by the code, as
    // in updateTreeNavigator, without ending it early.
    const bool bWas = m_bProgrammatic;
    m_bProgrammatic = true;
    // Clearing moves the selection; with the flag set treeSelectionMayChange lets that pass
    // without a question.
    TreeView1->clear();
    m_pRootNode = m_pAdminNode = m_pMarkInputNode = m_pReportsNode = nullptr;
    // With no tab open the model's competition is not used even if one is still set.
    _Competition *pComp = TabControl1->count() > 0 ? m_model.currentCompetition() : nullptr;
    if (pComp == nullptr) {
        static const std::vector<sNavNode> kEmpty = {{0, NAV_NODE_EMPTY_ROOT, "Rinkscore"}};
        addTreeNodes(kEmpty);
    } else {
        // Which nodes the tree gets follows the kind in the competition's Wettbewerb field.
        addTreeNodes(NavTreeNodes(NavTreeOfKind(pComp->data().Wettbewerb)));
        TreeView1->expandAll();
    }
    m_bProgrammatic = bWas;
}

QTreeWidgetItem *TFormApplication::findTreeNode(int iNode) const
{
    // Searches every item in tree order; the first item with the number wins, and null is returned
    // when none has it.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if (nodeOf(*it) == iNode)
            return *it;
    }
    return nullptr;
}

void TFormApplication::updateTreeNavigator()
{
    const bool bWas = m_bProgrammatic;
    m_bProgrammatic = true;
    // Painting is off while the tree is rebuilt and its current node set again, so it is drawn
    // once.
    TreeView1->setUpdatesEnabled(false);
    buildMenu();
    // The model's remembered node is chosen again; a node the new tree lacks leaves no current
    // item, and updateDataPane then shows the information page only when forced.
    if (QTreeWidgetItem *pItem = findTreeNode(m_model.currentNode()))
        TreeView1->setCurrentItem(pItem);
    else
        TreeView1->setCurrentItem(nullptr);
    TreeView1->setUpdatesEnabled(true);
    m_bProgrammatic = bWas;
}

bool TFormApplication::treeSelectionMayChange()
{
    // Changes made by the code are never questioned.
    if (m_bProgrammatic)
        return true;
    _Competition *pComp = m_model.currentCompetition();
    if (pComp == nullptr || pComp->queryAllowChange())
        return true;
    // A refusal keeps the selection where it is; an acceptance drops the edits.
    if (!rol::AskDiscardChanges())
        return false;
    // Marking the competition as free to change keeps the next checks from asking again for edits
    // already given up.
    pComp->setAllowChange(true);
    // The question took the mouse release that would have shown the chosen
    // node: its page is shown once the selection has moved.
    postUpdateDataPane();
    return true;
}

bool TFormApplication::selectNode(int iNode)
{
    QTreeWidgetItem *pItem = findTreeNode(iNode);
    if (pItem == nullptr)
        return false;
    TreeView1->setCurrentItem(pItem);
    // The selection guard can refuse the move, for example when unsaved edits are kept; then no
    // page is shown and false is returned.
    if (TreeView1->currentItem() != pItem)
        return false;
    updateDataPane();
    return true;
}

void TFormApplication::placeInPane(QWidget *pWindow)
{
    // Every other visible child of PaneHost is hidden so one page is seen at a time; the layout,
    // also a child, is not a widget and is passed over.
    for (QObject *pChild : PaneHost->children()) {
        auto *pWidget = qobject_cast<QWidget *>(pChild);
        if (pWidget && pWidget != pWindow && pWidget->isVisible())
            pWidget->hide();
    }
    // A window not yet in the pane is reparented and added to the layout.
    if (pWindow->parentWidget() != PaneHost) {
        pWindow->setParent(PaneHost);
        PaneHost->layout()->addWidget(pWindow);
    }
    pWindow->show();
    pWindow->raise();
    // The page itself takes the focus first, so a page with no focusable control still has it.
    pWindow->setFocus(Qt::OtherFocusReason);
    // The page's own control that had the focus last, else its first one.
    QWidget *pFocus = pWindow->focusWidget();
    // focusWidget is the page's control that had the focus last; when there is none, the focus
    // chain is walked from the page to its first enabled, visible control that takes Tab.
    if (pFocus == nullptr || pFocus == pWindow) {
        for (QWidget *pNext = pWindow->nextInFocusChain(); pNext && pNext != pWindow;
             pNext = pNext->nextInFocusChain()) {
            if (pWindow->isAncestorOf(pNext) && pNext->isVisibleTo(pWindow) && pNext->isEnabled() &&
                (pNext->focusPolicy() & Qt::TabFocus)) {
                pNext->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    } else {
        pFocus->setFocus(Qt::OtherFocusReason);
    }
    // Set last, once the page is shown and focused.
    m_pPaneWindow = pWindow;
}

void TFormApplication::updateDataPane()
{
    // While a page is chosen no page counts as shown; the old one is put back wherever the pane
    // does not change.
    QPointer<QWidget> pShown = m_pPaneWindow;
    m_pPaneWindow = nullptr;
    QString status;
    bool bStatus = false;
    QTreeWidgetItem *pItem = TreeView1->currentItem();
    // With no current item the pane keeps its page, unless forced, when the information page is
    // shown.
    if (pItem == nullptr) {
        if (bForceUpdateDataPane)
            placeInPane(FormLogoInfo);
        else
            m_pPaneWindow = pShown;
    } else if (nodeOf(pItem) == m_model.currentNode() && !bForceUpdateDataPane) {
        // The same node again, as on a second click, leaves the page as it is unless forced;
        // forceRefresh, a tab change and opening a competition set the flag.
        m_pPaneWindow = pShown;
    } else {
        const int iNode = nodeOf(pItem);
        QWidget *pWindow = nullptr;
        TTreeViewHandler *pHandler = nullptr;
        _Competition *pComp = nullptr;
        // lookup gives the node's bound window and handler and the model's competition; a node
        // with no binding leaves the window null.
        m_model.lookup(iNode, &pWindow, &pHandler, &pComp);
        bStatus = true;
        // Any std::exception from the guard check or the handler's steps ends in the catch below.
        try {
            if (pComp) {
                pComp->checkGuard("TFormApplication::updateDataPane");
                pComp->clearMII();
            }
            // A node is shown if it has a window and its handler, where it has one, accepts the
            // competition; the information page has no handler.
            const bool bMay = pWindow != nullptr && (pHandler == nullptr || pHandler->canSelect(pComp));
            if (bMay) {
                // The competition remembers the node, so its tab opens on it again later.
                if (pComp)
                    pComp->setLastNode(iNode);
                if (pHandler) {
                    enableNodeActions(pHandler);
                    // doBefore prepares the page before it is placed in the pane; doAfter runs
                    // once it is shown and the node has become current.
                    pHandler->doBefore(pComp);
                } else {
                    disableNodeActions();
                }
                placeInPane(pWindow);
                m_model.setCurrentNode(iNode);
                if (pHandler)
                    pHandler->doAfter(pComp);
                // A report whose result cannot be read says so here as well.
                if (auto *pReport = dynamic_cast<TTVHFormViewBitmap *>(pHandler); pReport != nullptr) {
                    status = QString::fromLocal8Bit(pReport->unreadable().c_str());
                    // An unreadable report puts its reason on the status line and has the actions
                    // set from the handler again after doAfter; a readable one clears the status
                    // line.
                    if (!pReport->unreadable().empty())
                        enableNodeActions(pHandler);
                }
            } else {
                disableNodeActions();
                // The node still becomes current, so a second click on it keeps the placeholder
                // until the pane is forced.
                m_model.setCurrentNode(iNode);
                status = QStringLiteral("No Form for this selected node %1").arg(iNode);
                placeInPane(FormLogoBlur);
            }
        } catch (const std::exception &e) {
            // A page that cannot be prepared is not shown; the program goes on.
            disableNodeActions();
            // As in the refused case: actions off, node current, placeholder page and the node
            // number on the status line, followed by an error box with the reason.
            m_model.setCurrentNode(iNode);
            placeInPane(FormLogoBlur);
            status = QStringLiteral("No Form for this selected node %1").arg(iNode);
            rol::messageBox(std::string("The page cannot be shown:\r") + e.what(), "Error", rol::MsgButtons::Ok,
                            rol::MsgIcon::Error);
        }
    }
    // The status line changes only when a node was processed; otherwise its text stays.
    if (bStatus)
        setStatusText(status);
    // The force flag serves one update only.
    bForceUpdateDataPane = false;
}

void TFormApplication::postUpdateDataPane()
{
    // Posted rather than called, so the update runs after the event being handled, such as a click
    // or a tab change; each post runs one update.
    QCoreApplication::postEvent(this, new QEvent(kUpdateDataPaneEvent));
}

void TFormApplication::forceRefresh()
{
    // The flag is set now and read when the posted event is handled, so that update rebuilds the
    // page even for an unchanged node.
    bForceUpdateDataPane = true;
    postUpdateDataPane();
}

bool TFormApplication::event(QEvent *pEvent)
{
    // The custom event type, one above QEvent::User, carries no data; the update reads the tree's
    // current item when it runs.
    if (pEvent->type() == kUpdateDataPaneEvent) {
        updateDataPane();
        return true;
    }
    return QMainWindow::event(pEvent);
}

void TFormApplication::enableNodeActions(TTreeViewHandler *pHandler)
{
    Copy1->setEnabled(pHandler->canCopy());
    Print1->setEnabled(pHandler->canPrint());
    // PDF export depends on the report and the model's competition through CanExportReportPdf, not
    // on a handler method.
    ExportPdf1->setEnabled(CanExportReportPdf(pHandler, m_model.currentCompetition()));
    // The four move buttons share one answer from the handler.
    const bool bMove = pHandler->canMove();
    for (QAction *pAction : {ToolButtonFirst, ToolButtonPrev, ToolButtonNext, ToolButtonLast})
        pAction->setEnabled(bMove);
    ToolButtonSeek->setEnabled(pHandler->canSeek());
    ToolButtonInjured->setEnabled(pHandler->canInjured());
}

void TFormApplication::disableNodeActions()
{
    // Every action that depends on a node; the other menu entries stay as they are.
    for (QAction *pAction : {Copy1, Print1, ExportPdf1, ToolButtonFirst, ToolButtonPrev, ToolButtonNext, ToolButtonLast,
                             ToolButtonSeek, ToolButtonInjured})
        pAction->setEnabled(false);
}

QString TFormApplication::statusText() const
{
    return StatusText->text();
}

void TFormApplication::setStatusText(const QString &text)
{
    StatusText->setText(text);
}

// ---- node actions -----------------------------------------------------------------------

void TFormApplication::nodeAction(bool (TTreeViewHandler::*can)(), void (TTreeViewHandler::*act)(_Competition *),
                                  const char *pszDone, const char *pszNotSupported, const char *pszNoNode)
{
    QTreeWidgetItem *pItem = TreeView1->currentItem();
    // No current item shows the pszNoNode error and nothing runs.
    if (pItem == nullptr) {
        rol::messageBox(pszNoNode, "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
        return;
    }
    // The handler is looked up by the current item's node number, not by the page in the pane.
    TTreeViewHandler *pHandler = m_model.handler(nodeOf(pItem));
    // A node showing the placeholder page has nothing to act on.
    if (m_pPaneWindow == FormLogoBlur)
        pHandler = nullptr;
    // The action runs only while the handler still answers yes at the time of the click.
    if (pHandler != nullptr && (pHandler->*can)()) {
        (pHandler->*act)(m_model.currentCompetition());
        auto *pReport = dynamic_cast<TTVHFormViewBitmap *>(pHandler);
        // The handler's status is taken for every action, and so is emptied even when an
        // unreadable report's reason goes first; after it comes the handler's own status, then
        // pszDone.
        const std::string status = pHandler->takeActionStatus();
        if (pReport != nullptr && !pReport->unreadable().empty())
            setStatusText(QString::fromLocal8Bit(pReport->unreadable().c_str()));
        else if (!status.empty())
            setStatusText(QString::fromLocal8Bit(status.c_str()));
        else
            setStatusText(QString::fromLatin1(pszDone));
    } else {
        // Refused or unsupported: a warning box, with the same text on the status line.
        rol::messageBox(pszNotSupported, "Warning", rol::MsgButtons::Ok, rol::MsgIcon::Warning);
        setStatusText(QString::fromLatin1(pszNotSupported));
    }
}

void TFormApplication::Copy1Click()
{
    nodeAction(&TTreeViewHandler::canCopy, &TTreeViewHandler::doCopy, "Copy to clipboard done",
               "Copy to clipboard is not supported", "DoCopyClibboard: Don't know with node to process???");
}

void TFormApplication::Print1Click()
{
    nodeAction(&TTreeViewHandler::canPrint, &TTreeViewHandler::doPrint, "Printing has been done",
               "Printing is not supported", "DoPrint: Don't know with node to process???");
}

void TFormApplication::ToolButtonFirstClick()
{
    nodeAction(&TTreeViewHandler::canMove, &TTreeViewHandler::moveFirst, "Move first", "Move first is not supported",
               "MvFirst: Don't know with node to process???");
}

void TFormApplication::ToolButtonPrevClick()
{
    nodeAction(&TTreeViewHandler::canMove, &TTreeViewHandler::movePrev, "Move previous",
               "Move previous is not supported", "MvPrevious: Don't know with node to process???");
}

void TFormApplication::ToolButtonNextClick()
{
    nodeAction(&TTreeViewHandler::canMove, &TTreeViewHandler::moveNext, "Move next", "Move next is not supported",
               "MvNext: Don't know with node to process???");
}

void TFormApplication::ToolButtonLastClick()
{
    nodeAction(&TTreeViewHandler::canMove, &TTreeViewHandler::moveLast, "Move last", "Move last is not supported",
               "MvLast: Don't know with node to process???");
}

void TFormApplication::ToolButtonSeekClick()
{
    nodeAction(&TTreeViewHandler::canSeek, &TTreeViewHandler::doSeek, "Seek", "Seek is not supported",
               "Seek: Don't know with node to process???");
}

void TFormApplication::ToolButtonInjuredClick()
{
    QTreeWidgetItem *pItem = TreeView1->currentItem();
    TTreeViewHandler *pHandler = pItem ? m_model.handler(nodeOf(pItem)) : nullptr;
    // Unlike the other tool buttons, a refused case does nothing at all, and a done one clears the
    // status line.
    if (pHandler != nullptr && m_pPaneWindow != FormLogoBlur && pHandler->canInjured()) {
        pHandler->doInjured(m_model.currentCompetition());
        setStatusText(QString());
    }
}

void TFormApplication::ExportPdf1Click()
{
    QTreeWidgetItem *pItem = TreeView1->currentItem();
    TTreeViewHandler *pHandler = pItem ? m_model.handler(nodeOf(pItem)) : nullptr;
    // Refused for no handler, for the placeholder page or when CanExportReportPdf rejects the
    // report.
    if (pHandler == nullptr || m_pPaneWindow == FormLogoBlur ||
        !CanExportReportPdf(pHandler, m_model.currentCompetition())) {
        auto *pReport = dynamic_cast<TTVHFormViewBitmap *>(pHandler);
        if (pReport != nullptr && m_pPaneWindow != FormLogoBlur && !pReport->unreadable().empty()) {
            // Says why the report is not exported.
            ExportReportPdf(this, pHandler, m_model.currentCompetition());
            setStatusText(QString::fromLocal8Bit(pReport->unreadable().c_str()));
            return;
        }
        // Any other refusal gets this warning.
        rol::messageBox("Select a report to export it as PDF.", "Warning", rol::MsgButtons::Ok, rol::MsgIcon::Warning);
        return;
    }
    // The status line changes only when the file was written; a cancelled file choice leaves it.
    if (ExportReportPdf(this, pHandler, m_model.currentCompetition()))
        setStatusText(QStringLiteral("PDF export done"));
}

void TFormApplication::ExportAllReports1Click()
{
    // The folder the championship uses now; activeCompetition is null with no tab open, and the
    // dialog then offers only the whole folder.
    char szHome[512] = {};
    m_championship.getChampHome(szHome, sizeof szHome);
    ShowExportAllReports(this, activeCompetition(), szHome);
}

// ---- tabs -----------------------------------------------------------------------------------

bool TFormApplication::tabChanging(int iNewIndex)
{
    // -2: a key or the wheel, target not known yet.
    if (iNewIndex == TabControl1->currentIndex())
        return true;
    // The switch is refused while the active competition may not change; unlike
    // treeSelectionMayChange no question is asked here.
    _Competition *pComp = activeCompetition();
    if (pComp != nullptr && !pComp->queryAllowChange())
        return false;
    // The node shown now is stored, so the competition opens on it again when its tab is current
    // once more.
    if (pComp != nullptr)
        pComp->setLastNode(TreeView1->currentItem() ? nodeOf(TreeView1->currentItem()) : -1);
    return true;
}

void TFormApplication::tabChanged(int iIndex)
{
    // The model follows the new tab, the tree is rebuilt for it and the page is shown after the
    // event by a forced update.
    _Competition *pComp = iIndex >= 0 ? m_championship.get(iIndex) : nullptr;
    m_model.setCurrentCompetition(pComp);
    m_model.setCurrentNode(pComp ? pComp->getLastNode() : -1);
    updateTreeNavigator();
    bForceUpdateDataPane = true;
    postUpdateDataPane();
}

void TFormApplication::tabReleased(bool bOnCloseBox)
{
    // A release on the close box of a current tab closes it; any other release shows the current
    // node's page again after the event.
    if (bOnCloseBox && TabControl1->currentIndex() >= 0) {
        closeActiveTab();
        return;
    }
    postUpdateDataPane();
}

bool TFormApplication::closeActiveTab()
{
    const int i = TabControl1->currentIndex();
    _Competition *pComp = activeCompetition();
    if (pComp == nullptr)
        return false;
    // A competition that a connected link answers from cannot be closed; the controller window is
    // brought forward instead.
    if (FrmRemoteController->servesCompetition(pComp)) {
        // A connected link answers from this competition: it must stay open.
        rol::messageBox("A remote controller is connected to this competition!\rDisconnect it before you close the "
                        "competition.",
                        "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
        FrmRemoteController->show();
        FrmRemoteController->raise();
        return false;
    }
    // Unsaved edits are asked about; a refusal keeps the tab.
    if (!pComp->queryAllowChange()) {
        if (!rol::AskDiscardChanges())
            return false;
        pComp->setAllowChange(true);
    }
    closeCompetitionTab(i);
    return true;
}

void TFormApplication::closeCompetitionTab(int iIndex)
{
    _Competition *pComp = m_championship.get(iIndex);
    // The page leaves the pane while its competition still exists: it may
    // still take its edits when it loses the focus.
    placeInPane(FormLogoInfo);
    disableNodeActions();
    // The model has no competition while the tab goes, so nothing uses the one being closed.
    m_model.setCurrentCompetition(nullptr);
    // With the flag set the current-tab change that removeTab makes does not reach tabChanged;
    // this method chooses the next competition itself.
    m_bProgrammatic = true;
    // The marks windows keep their competition between showings.
    FormGDS->forgetCompetition(pComp);
    // The competition's entry in the kept set is dropped before it is closed, so that set never
    // holds the pointer of a closed competition.
    m_keptDespiteDisk.erase(pComp);
    FormMarkInput->forgetCompetition(pComp);
    FormViewMarks->forgetCompetition(pComp);
    // From here pComp is gone; everything that kept it has let go of it above.
    m_championship.close(pComp);
    // Removing the tab keeps the tabs' indices in step with the championship's after close.
    TabControl1->removeTab(iIndex);
    m_bProgrammatic = false;
    // With the last tab gone the tree drops back to its empty root and the information page stays.
    if (TabControl1->count() == 0) {
        m_model.setCurrentNode(-1);
        placeInPane(FormLogoInfo);
        updateTreeNavigator();
        setStatusText(QString());
    } else {
        int iActive = TabControl1->currentIndex();
        // When the tab bar has no current tab, the first is chosen without running tabChanged.
        if (iActive < 0) {
            iActive = 0;
            m_bProgrammatic = true;
            TabControl1->setCurrentIndex(0);
            m_bProgrammatic = false;
        }
        _Competition *pActive = m_championship.get(iActive);
        // The next competition opens on its remembered node, shown by a forced update after the
        // event.
        m_model.setCurrentCompetition(pActive);
        m_model.setCurrentNode(pActive ? pActive->getLastNode() : -1);
        updateTreeNavigator();
        bForceUpdateDataPane = true;
        postUpdateDataPane();
    }
    // Open Championship Folder becomes available again once no competition is open.
    updateOpenChampionshipState();
}

bool TFormApplication::openCompetition(const char *pszFileName)
{
    // A null or empty name is refused without a message.
    if (pszFileName == nullptr || *pszFileName == '\0')
        return false;
    // An open file gets its tab chosen rather than a second load.
    const int iOpen = m_championship.indexOf(pszFileName);
    _Competition *pComp = nullptr;
    // Set across both branches, so the tab changes below do not run tabChanged or its guard.
    m_bProgrammatic = true;
    if (iOpen >= 0) {
        // The competition being left keeps its node, unless its tab is the one asked for.
        if (_Competition *pPrevious = activeCompetition(); pPrevious && iOpen != TabControl1->currentIndex())
            pPrevious->setLastNode(TreeView1->currentItem() ? nodeOf(TreeView1->currentItem()) : -1);
        TabControl1->setCurrentIndex(iOpen);
        pComp = m_championship.get(iOpen);
    } else {
        int rc = 0;
        // openIfLoaded gives the new competition's index, also used for its tab; on failure rc
        // carries the reason for LoadFailureText.
        const int iNew = m_championship.openIfLoaded(pszFileName, &rc);
        if (iNew < 0) {
            // Cleared before the message box, so the flag is not left set while the box is up.
            m_bProgrammatic = false;
            rol::messageBox(rol::LoadFailureText(pszFileName, rc), "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
            return false;
        }
        if (_Competition *pPrevious = activeCompetition())
            pPrevious->setLastNode(TreeView1->currentItem() ? nodeOf(TreeView1->currentItem()) : -1);
        pComp = m_championship.get(iNew);
        // The tab is inserted at the competition's own index, keeping tab and championship indices
        // equal.
        TabControl1->insertTab(iNew, competitionTabText(*pComp));
        TabControl1->setCurrentIndex(iNew);
    }
    m_bProgrammatic = false;
    TabControl1->forgetCloseBox();
    m_model.setCurrentCompetition(pComp);
    // An opened competition starts with no node chosen; as no tree item then matches, the forced
    // update shows the information page.
    m_model.setCurrentNode(-1);
    pComp->setLastNode(-1);
    updateTreeNavigator();
    bForceUpdateDataPane = true;
    // Called at once rather than posted, so callers such as NewCompetition1Click can choose a node
    // right after.
    updateDataPane();
    updateOpenChampionshipState();
    return true;
}

bool TFormApplication::openCompetitionFile(const std::string &path)
{
    namespace fs = std::filesystem;
    // The file's folder, compared with the championship folder below.
    const std::string folder = fs::path(path).parent_path().string();
    char szHome[CHAMP_PATH_BUFFER] = {};
    m_championship.getChampHome(szHome, sizeof szHome);
    std::error_code ec;
    // equivalent compares the folders on disk, so two spellings of one folder match; an error such
    // as a missing folder sets ec and gives false, and an empty home folder never matches.
    const bool bSameFolder = szHome[0] != '\0' && fs::equivalent(folder, szHome, ec);
    if (!bSameFolder) {
        // The forms, the backup and new competitions all go to the
        // championship folder: it changes only while nothing is open.
        if (m_championship.hasOpenCompetitions()) {
            // A file in another folder is refused while any competition is open.
            rol::messageBox("The competition file\r" + path + "\rlies in another championship folder than " + szHome +
                                ".\rClose the open competitions first.",
                            "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
            return false;
        }
        // setChampHome refuses a folder it cannot take; the message gives the path's length as the
        // reason.
        if (!m_championship.setChampHome(folder.c_str())) {
            rol::messageBox("The folder\r" + folder + "\rcannot be the championship folder: its path is too long.",
                            "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
            return false;
        }
        // The new folder is remembered only once setChampHome has taken it.
        rol::RememberChampionshipFolder(folder);
    }
    return openCompetition(path.c_str());
}

void TFormApplication::updateOpenChampionshipState()
{
    // The folder can be changed only while no competition is open.
    OpenChampionshipFolder1->setEnabled(!m_championship.hasOpenCompetitions());
}

// ---- closing --------------------------------------------------------------------------------

void TFormApplication::setRemoteControllerHooks(std::function<bool()> isConnected, std::function<void()> bringToFront)
{
    // Replace the hooks closeEvent asks; an empty function is skipped there.
    m_remoteConnected = std::move(isConnected);
    m_remoteToFront = std::move(bringToFront);
}

void TFormApplication::setHandOverHook(std::function<void(_Competition *, int)> showMarks)
{
    // Replaces the default set in createForms, which shows the marks in FormGDS.
    m_showHandOver = std::move(showMarks);
}

void TFormApplication::closeEvent(QCloseEvent *pEvent)
{
    // A connected link refuses the close and brings the controller window forward.
    if (m_remoteConnected && m_remoteConnected()) {
        pEvent->ignore();
        rol::messageBox("The remote controller is still connected!\rTo close Rinkscore you have to stop the remote "
                        "controller!",
                        "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
        if (m_remoteToFront)
            m_remoteToFront();
        return;
    }
    _Competition *pComp = activeCompetition();
    // Only the active competition is asked about; a refusal keeps the window open.
    if (pComp != nullptr && !pComp->queryAllowChange() && !rol::AskDiscardChanges()) {
        pEvent->ignore();
        return;
    }
    // The hand-over timer stops once the close is accepted.
    Timer1->stop();
    pEvent->accept();
}

void TFormApplication::startTimer1()
{
    // The remote link's threads call this; the timer lives on the GUI thread.
    QMetaObject::invokeMethod(Timer1, qOverload<>(&QTimer::start), Qt::AutoConnection);
}

void TFormApplication::stopTimer1()
{
    // AutoConnection calls at once on the timer's own thread and queues the call from any other.
    QMetaObject::invokeMethod(Timer1, &QTimer::stop, Qt::AutoConnection);
}

void TFormApplication::Timer1Timer()
{
    _Competition *pComp = nullptr;
    int iNumber = 0;
    // At most one hand-over is taken per tick; false means none is waiting.
    if (!m_championship.takeHandOver(&pComp, &iNumber, true))
        return;
    if (m_showHandOver)
        m_showHandOver(pComp, iNumber);
    // Forced, so the page on show reads the handed-over marks even if its node is unchanged.
    forceRefresh();
}

void TFormApplication::checkFilesOnDisk()
{
    // Not while a dialog works on a competition.
    if (QApplication::activeModalWidget() != nullptr)
        return;
    // Each open competition is checked in turn.
    for (int i = 0; i < m_championship.count(); ++i) {
        _Competition *pComp = m_championship.get(i);
        // Skipped: competitions already kept against the disk, which stay so until closed, and
        // those not changed on disk.
        if (pComp == nullptr || m_keptDespiteDisk.count(pComp) != 0 || !pComp->changedOnDisk())
            continue;
        const bool bActive = pComp == activeCompetition();
        // Typed marks stay on the page; the entry itself reads the file first
        // and asks before it replaces marks entered meanwhile. Without typed
        // marks the page is read again and proposes afresh.
        if (bActive && m_pPaneWindow == FormMarkInput && FormMarkInput->hasTypedMarks())
            continue;
        char szFile[COMP_NAME_BUFFER] = {};
        pComp->getCompFileName(szFile, sizeof szFile);
        // Only a competition with unsaved edits asks first; without edits it is read again at
        // once.
        if (!pComp->queryAllowChange()) {
            const rol::MsgAnswer answer =
                rol::messageBox(std::string("The file ") + szFile +
                                    " has been changed by another program.\rLoad it again and discard the changes "
                                    "you have made here?",
                                "Warning", rol::MsgButtons::YesNoDefaultNo, rol::MsgIcon::Warning);
            if (answer != rol::MsgAnswer::Yes) {
                // Its next save is refused rather than overwriting the other program's change.
                m_keptDespiteDisk.insert(pComp);
                continue;
            }
        }
        // lock and unlock bracket only the reload.
        pComp->lock();
        const int rc = pComp->reload();
        pComp->unlock();
        // A failed reload is not tried again: the competition joins the kept set and the file
        // error goes to the status line.
        if (rc != RFC_OK) {
            m_keptDespiteDisk.insert(pComp);
            setStatusText(QString::fromLocal8Bit(_Competition::lastFileError().c_str()));
            continue;
        }
        // Once read again, the competition may change freely.
        pComp->setAllowChange(true);
        // Another tab's competition is read again without a message; only the active one refreshes
        // its page.
        if (bActive) {
            setStatusText(QStringLiteral("%1 was changed by another program and has been read again.")
                              .arg(QString::fromLocal8Bit(szFile)));
            forceRefresh();
        }
    }
}

// ---- menu entries ---------------------------------------------------------------------------

_Competition *TFormApplication::actionCompetition() const
{
    // With no tab the model's competition is ignored; the menu entries use this.
    return TabControl1->count() > 0 ? m_model.currentCompetition() : nullptr;
}

void TFormApplication::OpenChampionshipFolder1Click()
{
    // The dialog opens at the championship folder in use: the one chosen
    // last, or the home folder at the first start.
    char szHome[CHAMP_PATH_BUFFER] = {};
    m_championship.getChampHome(szHome, sizeof szHome);
    // The dialog opens at the current folder and may change it.
    FormChampFldrNewNew->openAt(QString::fromLocal8Bit(szHome));
    if (FormChampFldrNewNew->exec() != QDialog::Accepted)
        return;
    // Read again after acceptance, as the dialog may have set another folder; the open dialog
    // follows at once.
    m_championship.getChampHome(szHome, sizeof szHome);
    rol::RememberChampionshipFolder(szHome);
    OpenCompetition1Click();
}

void TFormApplication::NewCompetition1Click()
{
    FormNewCompetition->exec();
    // The files the dialog made; an empty list ends here.
    const std::vector<std::string> created = FormNewCompetition->createdFiles();
    if (created.empty())
        return;
    // Opening them leaves the page shown now: its typed edits go only when
    // the user says so.
    if (_Competition *pComp = activeCompetition(); pComp != nullptr && !pComp->queryAllowChange()) {
        // A refusal leaves the new files unopened and says where they are.
        if (!rol::AskDiscardChanges()) {
            setStatusText(QStringLiteral("The new competitions are in the championship folder; "
                                         "File > Open Competition... opens them."));
            return;
        }
        pComp->setAllowChange(true);
    }
    // Each new competition opens in a tab of its own on its details page,
    // where its settings are checked and completed first.
    for (const std::string &file : created) {
        // A file that fails to open is passed over; the others still open, each on its details
        // page.
        if (openCompetition(file.c_str()))
            selectNode(NAV_NODE_COMPETITION_DETAILS);
    }
}

void TFormApplication::OpenCompetition1Click()
{
    // The dialog records its choice in the championship, where getCompToSwitchOrLoad reads it.
    if (FormSelCompetition->exec() != QDialog::Accepted)
        return;
    char szFile[CHAMP_PATH_BUFFER];
    m_championship.getCompToSwitchOrLoad(szFile, sizeof szFile);
    openCompetition(szFile);
}

void TFormApplication::Backup1Click()
{
    FrmDlgBackup->exec();
}

void TFormApplication::Forms1Click()
{
    // Nothing runs without an open competition.
    _Competition *pComp = actionCompetition();
    if (pComp == nullptr) {
        rol::messageBox("Please open the competition whose judges' forms you want to print.", "Information",
                        rol::MsgButtons::Ok, rol::MsgIcon::Information);
        return;
    }
    // The dialog is given the competition before it is shown.
    FormGenJudgesForms->setCompetition(pComp);
    FormGenJudgesForms->exec();
}

void TFormApplication::Exit1Click()
{
    close();
}

void TFormApplication::LongClubNames1Click()
{
    // No forced refresh follows this option, unlike the two below.
    SetDisplayOption(DO_LONG_CLUB_NAMES, LongClubNames1->isChecked());
}

void TFormApplication::DisplayResultInformation1Click()
{
    SetDisplayOption(DO_RESULT_INFORMATION, DisplayResultInformation1->isChecked());
    forceRefresh();
}

void TFormApplication::DisplaySkatingOrder1Click()
{
    SetDisplayOption(DO_SKATING_ORDER_ON_COMPETITOR_REP, DisplaySkatingOrder1->isChecked());
    forceRefresh();
}

void TFormApplication::ClearMarks1Click()
{
    _Competition *pComp = actionCompetition();
    if (pComp == nullptr)
        return;
    // The chosen competitor goes straight to DebugClearMarks; the page refreshes only when it
    // reports a change.
    const int iSkater = FormSelectCompetitor->chooseCompetitor(pComp);
    if (rol::DebugClearMarks(pComp, iSkater))
        forceRefresh();
}

void TFormApplication::ClearAllMarks1Click()
{
    // actionCompetition may be null here; the function receives it as it is.
    if (rol::DebugClearAllMarks(actionCompetition()))
        forceRefresh();
}

void TFormApplication::ClearJury1Click()
{
    if (rol::DebugClearJury(actionCompetition()))
        forceRefresh();
}

void TFormApplication::ClearSkatingOrder1Click()
{
    _Competition *pComp = actionCompetition();
    if (pComp == nullptr)
        return;
    // Refreshes only when the orders were cleared.
    if (rol::DebugClearSkatingOrders(pComp))
        forceRefresh();
}

void TFormApplication::SortByNation1Click()
{
    _Competition *pComp = actionCompetition();
    // Sorted only with an open competition, refreshed only when the sort reports a change.
    if (pComp != nullptr && rol::SortCompetitorsByNation(pComp))
        forceRefresh();
}

void TFormApplication::TakeCompetitorBack1Click()
{
    _Competition *pComp = actionCompetition();
    if (pComp == nullptr)
        return;
    // The choice goes to CallCompetitorBack unchanged; a change refreshes the page.
    if (rol::CallCompetitorBack(FormSelectCompetitor->chooseCompetitor(pComp), pComp))
        forceRefresh();
}

void TFormApplication::DeleteCompetitor1Click()
{
    _Competition *pComp = actionCompetition();
    if (pComp == nullptr)
        return;
    // The confirmation happens inside DeleteCompetitorWithConfirmation; a deletion refreshes the
    // page.
    if (rol::DeleteCompetitorWithConfirmation(FormSelectCompetitor->chooseCompetitor(pComp), pComp))
        forceRefresh();
}

void TFormApplication::RemoveFromResult1Click()
{
    if (actionCompetition() == nullptr)
        return;
    // The dialog is run only while a competition is open.
    FormRemoveFromResult->run();
}

void TFormApplication::SetCompetitionRelation1Click()
{
    _Competition *pComp = actionCompetition();
    if (pComp == nullptr)
        return;
    // The weights shown by the components page and the reports change with it.
    if (rol::RunCompetitionRelationDialog(this, pComp))
        forceRefresh();
}

void TFormApplication::CalculateResults1Click()
{
    _Competition *pComp = actionCompetition();
    // CalculateResults is called even with no competition; only an open one has its page
    // refreshed.
    rol::CalculateResults(pComp);
    if (pComp != nullptr)
        forceRefresh();
}

// Every competition of the folder, as the files keep them (what another
// program or the mail may have changed), against their marks.
void TFormApplication::CheckResults1Click()
{
    char szHome[512] = {};
    m_championship.getChampHome(szHome, sizeof szHome);
    // An empty championship folder stops with a hint.
    if (szHome[0] == '\0') {
        rol::messageBox("Open a championship folder first.", "Information", rol::MsgButtons::Ok,
                        rol::MsgIcon::Information);
        return;
    }
    rol::CheckResults(this, szHome);
}

void TFormApplication::RemoteController1Click()
{
    // The controller window is opened with the remote manager and the championship.
    OpenRemoteController(*FrmRemoteController, ModelRemoteMgmr::instance(), m_championship);
}

// A window of its own beside the main window; the server keeps running while it is closed.
void TFormApplication::LiveResults1Click()
{
    // Shown without exec, so the main window stays usable beside it.
    FormLiveResults->show();
    FormLiveResults->raise();
    FormLiveResults->activateWindow();
}

void TFormApplication::About1Click()
{
    // Modal; the box closes on any click.
    FormAbout->exec();
}
