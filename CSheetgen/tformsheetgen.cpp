/*
 * Builds the launcher window, starts the generator the first time the window shows, and shows the
 * generator's output in Memo1 through m_redirector. Timer1 counts m_iCountdown down once per tick.
 * When the count runs out, it stops the reader and closes the window, unless a mouse press on the
 * window or on the text control has set m_bKeptOpen. The redirector is given Memo1 only in
 * FormShow, and the destructor stops the reader before it takes the control away again.
 */
#include "CSheetgen/tformsheetgen.h"

#include "launcher/rollauncher.h"
#include "platform/rolplatform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFormSheetgen::TFormSheetgen(const std::string &orderFilePath, const std::string &launcherPath,
                             rol::ILauncherLookups &lookups, int iTickMs, int iCountdown, QWidget *parent)
    : QWidget(parent)
    , m_orderFilePath(orderFilePath)
    , m_launcherPath(launcherPath)
    , m_lookups(lookups)
    , m_iCountdown(iCountdown)
    , m_iTickMs(iTickMs)
{
    setObjectName(QStringLiteral("FormSheetgen"));
    setWindowTitle(QStringLiteral("Sheetgen"));
    // The original size is the smallest; the output reads better wider.
    setMinimumSize(339, 213);
    resize(600, 320);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Long command lines wrap; the scroll bar shows when the output outgrows the window.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The text control handles its own mouse presses, so they would not reach mousePressEvent; the
    // filter on its viewport sees them first.
    Memo1->viewport()->installEventFilter(this);
    QPalette memoPalette = Memo1->palette();
    // Drawing the text area in the button colour gives it the panel's look instead of an input
    // field's.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    BitBtn1 = new QPushButton(QStringLiteral("&Close"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    LabelCountdown = new QLabel(Panel1);
    LabelCountdown->setObjectName(QStringLiteral("LabelCountdown"));
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->addWidget(LabelCountdown, 1);
    panelLayout->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo1);
    layout->addWidget(Panel1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(iTickMs);

    connect(Timer1, &QTimer::timeout, this, &TFormSheetgen::Timer1Timer);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSheetgen::BitBtn1Click);
    // The label has its text before the first tick: with the defaults, 90 ticks of 1000 ms show
    // "Closes in 90 s".
    showCountdown();
}

TFormSheetgen::~TFormSheetgen()
{
    // The reader is stopped first, so no more output is handed to Memo1 while the pointer is
    // cleared.
    m_redirector.Close();
    m_redirector.m_pMemo = nullptr;
}

void TFormSheetgen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown again, for example after being minimized; m_bShown starts the
    // generator only once.
    if (!m_bShown) {
        m_bShown = true;
        FormShow();
    }
}

void TFormSheetgen::closeEvent(QCloseEvent *event)
{
    // Stopping the timer keeps a late tick from running on a window that is closing.
    Timer1->stop();
    m_redirector.Close();
    event->accept();
}

void TFormSheetgen::FormShow()
{
    // The control is set before StartGenerator opens the reader, so the first output already has a
    // target. The timer starts before the generator, so the window also closes by itself when no
    // command line can be built.
    m_redirector.m_pMemo = Memo1;
    Timer1->start();
    StartGenerator();
}

void TFormSheetgen::writeLine(const std::string &line)
{
    // This runs on the UI thread, so it appends directly instead of queuing like the redirector.
    Memo1->appendPlainText(QString::fromLocal8Bit(line.c_str()));
}

void TFormSheetgen::StartGenerator()
{
    writeLine("Module " + m_launcherPath);
    rol::CommandLineFlags flags;
    rol::GeneratorCommand command;
    // The lines buildCommandLine reports go straight into Memo1. On failure, flags tell which
    // parts were missing: one warning for each, then a summary, and no process is started.
    if (!rol::buildCommandLine(
            m_lookups, m_launcherPath, m_orderFilePath, [this](const std::string &line) { writeLine(line); }, flags,
            command)) {
        writeLine("Can't create command line to run sheetgen!");
        if (!flags.bJavaFound)
            rol::messageBox("Java Runtime could not be found!", "Error", rol::MsgButtons::Ok, rol::MsgIcon::Warning);
        if (!flags.bViewerFound)
            rol::messageBox("PDF Viewer (Adobe Acrobat Reader) could not be found!", "Error", rol::MsgButtons::Ok,
                            rol::MsgIcon::Warning);
        if (!flags.bArchiveFound)
            rol::messageBox("jsheetgen.jar could not be found!", "Error", rol::MsgButtons::Ok, rol::MsgIcon::Warning);
        // The message handler set in main turns the "\r" into a line break.
        rol::messageBox("Can't build the command line to execute!\rEither the Java Runtime or the PDF Reader or both "
                        "could not be found!",
                        "Error", rol::MsgButtons::Ok, rol::MsgIcon::Warning);
        return;
    }
    writeLine("Run: " + command.line);
    m_redirector.Open(command.args);
}

void TFormSheetgen::Timer1Timer()
{
    if (m_bKeptOpen)
        return;
    // The count drops before it is tested: starting from 90, ticks 1 to 89 update the label and
    // tick 90 closes. A start value of 0 or below closes on the first tick.
    if (--m_iCountdown > 0) {
        showCountdown();
        return;
    }
    Timer1->stop();
    m_redirector.Close();
    close();
}

void TFormSheetgen::showCountdown()
{
    if (m_bKeptOpen) {
        LabelCountdown->setText(QStringLiteral("The window stays open."));
        return;
    }
    // The time is rounded up to whole seconds: 3 ticks of 1500 ms make 4500 ms, and (4500 + 999) /
    // 1000 = 5 s.
    const int seconds = (m_iCountdown * m_iTickMs + 999) / 1000;
    LabelCountdown->setText(QStringLiteral("Closes in %1 s - click into the window to keep it open.").arg(seconds));
}

void TFormSheetgen::keepOpen()
{
    if (m_bKeptOpen)
        return;
    m_bKeptOpen = true;
    showCountdown();
}

bool TFormSheetgen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonPress)
        keepOpen();
    // The base result is passed on, so the press still reaches the viewport and text selection
    // keeps working.
    return QWidget::eventFilter(watched, event);
}

void TFormSheetgen::mousePressEvent(QMouseEvent *event)
{
    keepOpen();
    QWidget::mousePressEvent(event);
}

void TFormSheetgen::BitBtn1Click()
{
    // close() runs closeEvent, which stops the timer and the reader.
    close();
}
