#include "CSheetgen/tformsheetgen.h"

#include "launcher/rollauncher.h"
#include "platform/rolplatform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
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
{
    setObjectName(QStringLiteral("FormSheetgen"));
    setWindowTitle(QStringLiteral("Sheetgen"));
    resize(339, 213);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    BitBtn1 = new QPushButton(QStringLiteral("&Close"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->addStretch();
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
}

TFormSheetgen::~TFormSheetgen()
{
    m_redirector.Close();
    m_redirector.m_pMemo = nullptr;
}

void TFormSheetgen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_bShown) {
        m_bShown = true;
        FormShow();
    }
}

void TFormSheetgen::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    m_redirector.Close();
    event->accept();
}

void TFormSheetgen::FormShow()
{
    m_redirector.m_pMemo = Memo1;
    Timer1->start();
    StartGenerator();
}

void TFormSheetgen::writeLine(const std::string &line)
{
    Memo1->appendPlainText(QString::fromLocal8Bit(line.c_str()));
}

void TFormSheetgen::StartGenerator()
{
    writeLine("Module " + m_launcherPath);
    rol::CommandLineFlags flags;
    rol::GeneratorCommand command;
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
    if (--m_iCountdown > 0)
        return;
    Timer1->stop();
    m_redirector.Close();
    close();
}

void TFormSheetgen::BitBtn1Click()
{
    close();
}
