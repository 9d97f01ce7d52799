/*
 * Builds two small fixed-size windows from the same parts: a large bold centred title and two
 * centred lines, version and creation, both filled in by setVersion from VersionLine and
 * CreatedLine. Each window is centred on the primary screen once its size is fixed. The about box
 * is a frameless white dialog that paints its own double frame and closes with Accepted on any
 * mouse release. The splash adds a progress bar running 0 to 100 and a status bar; advance and
 * setStatus repaint at once while the splash is visible, so their changes appear even while the
 * event loop is busy with start-up work.
 */
#include "CRinkscore/shell/TFormAbout.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

QString VersionLine(const QString &versionText)
{
    // The split is at the last point, so "1.2.345" gives version "1.2" and build "345"; a text
    // with no point is all version and the build is empty.
    const qsizetype dot = versionText.lastIndexOf(QLatin1Char('.'));
    const QString version = dot < 0 ? versionText : versionText.left(dot);
    const QString build = dot < 0 ? QString() : versionText.mid(dot + 1);
    return QStringLiteral("Version: %1 [build %2]").arg(version, build);
}

QString CreatedLine(const QString &buildDate, const QString &buildTime)
{
    return QStringLiteral("Created: %1 %2").arg(buildDate, buildTime);
}

namespace {

QLabel *makeTitle(QWidget *parent)
{
    auto *pLabel = new QLabel(QStringLiteral("Rinkscore 2009"), parent);
    pLabel->setObjectName(QStringLiteral("LabelTitle"));
    QFont font = pLabel->font();
    font.setPointSize(22);
    font.setBold(true);
    pLabel->setFont(font);
    pLabel->setAlignment(Qt::AlignCenter);
    return pLabel;
}

QLabel *makeLine(const char *name, QWidget *parent)
{
    auto *pLabel = new QLabel(parent);
    // The line starts empty; only setVersion gives it text.
    pLabel->setObjectName(QLatin1String(name));
    pLabel->setAlignment(Qt::AlignCenter);
    return pLabel;
}

void centreOnScreen(QWidget *pWindow)
{
    if (const QScreen *pScreen = QApplication::primaryScreen()) {
        const QRect area = pScreen->availableGeometry();
        // The centre is taken from the window's current size, so this must follow setFixedSize;
        // with no primary screen the position is left to the window system.
        pWindow->move(area.center() - QPoint(pWindow->width() / 2, pWindow->height() / 2));
    }
}

} // namespace

TFormAbout::TFormAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About Rinkscore"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // Without auto-fill the white Window colour would not be painted behind the labels, and the
    // frameless box would show the parent's background.
    setAutoFillBackground(true);
    LabelTitle = makeTitle(this);
    LabelVersion = makeLine("LabelVersion", this);
    LabelCreated = makeLine("LabelCreated", this);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(30, 30, 30, 30);
    pLayout->addWidget(LabelTitle);
    pLayout->addSpacing(20);
    pLayout->addWidget(LabelVersion);
    pLayout->addWidget(LabelCreated);
    setFixedSize(420, 220);
    centreOnScreen(this);
}

void TFormAbout::setVersion(const QString &versionText, const QString &buildDate, const QString &buildTime)
{
    LabelVersion->setText(VersionLine(versionText));
    LabelCreated->setText(CreatedLine(buildDate, buildTime));
}

void TFormAbout::mouseReleaseEvent(QMouseEvent *pEvent)
{
    QDialog::mouseReleaseEvent(pEvent);
    // The base handler runs first, then accept ends the modal exec with Accepted, so a click
    // anywhere in the box dismisses it.
    accept();
}

void TFormAbout::paintEvent(QPaintEvent *pEvent)
{
    QDialog::paintEvent(pEvent);
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    // With a one-pixel pen drawRect reaches one pixel past the rect's width and height, so the
    // extra pixel off right and bottom keeps each frame equally far from all four edges: in the
    // 420-pixel-wide box the outer frame lies at x 1 and 418, the inner one at 4 and 415.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

TFormSplash::TFormSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    LabelTitle = makeTitle(this);
    LabelVersion = makeLine("LabelVersion", this);
    LabelCreated = makeLine("LabelCreated", this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // With advance adding 5, twenty steps fill the bar.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 4);
    pLayout->addWidget(LabelTitle);
    pLayout->addSpacing(12);
    pLayout->addWidget(LabelVersion);
    pLayout->addWidget(LabelCreated);
    pLayout->addStretch();
    pLayout->addWidget(ProgressBar1);
    pLayout->addWidget(StatusBar1);
    setFixedSize(440, 240);
    centreOnScreen(this);
}

void TFormSplash::setVersion(const QString &versionText, const QString &buildDate, const QString &buildTime)
{
    LabelVersion->setText(VersionLine(versionText));
    LabelCreated->setText(CreatedLine(buildDate, buildTime));
}

void TFormSplash::setStatus(const QString &text)
{
    StatusBar1->showMessage(text);
    // repaint paints now instead of at the next event-loop pass; a hidden splash is not painted.
    if (isVisible())
        repaint();
}

void TFormSplash::advance()
{
    // Capped at 100: from 95 one step gives 100, and later calls leave it there.
    ProgressBar1->setValue(qMin(100, ProgressBar1->value() + 5));
    if (isVisible())
        ProgressBar1->repaint();
}
