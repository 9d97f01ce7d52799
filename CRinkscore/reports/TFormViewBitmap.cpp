/*
 * Shows one rendered report page as a picture in a scroll area, or a message when a result can't
 * be read. showReport draws an A4 page at the screen's resolution into an image and puts it in the
 * label. For result and place-marks reports it keeps the report's argument, so F8 and the context
 * menu can emit explainRequested with it; other reports and clearReport reset that argument. The
 * window takes the keys itself and scrolls the page one step per arrow key.
 */
#include "CRinkscore/reports/TFormViewBitmap.h"

#include "platform/rolplatform.h"
#include "reports/rolrender.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#define ROL_MODULE "CRinkscore/reports/TFormViewBitmap"

namespace {

// A4 in inches: 210 x 297 mm.
constexpr double A4_WIDTH_INCH = 8.2677;
constexpr double A4_HEIGHT_INCH = 11.6929;

// Scrolls back by one step; false at the start of the range.
bool scrollBack(QScrollBar *pBar)
{
    if (pBar->value() <= pBar->minimum())
        return false;
    // Clamped: at value 5 with a step of 20 it goes to 0 and returns true; the next call, at 0,
    // returns false.
    pBar->setValue(std::max(pBar->minimum(), pBar->value() - pBar->singleStep()));
    return true;
}

// Scrolls forward by one step; false at the end of the range.
bool scrollForward(QScrollBar *pBar)
{
    if (pBar->value() >= pBar->maximum())
        return false;
    pBar->setValue(std::min(pBar->maximum(), pBar->value() + pBar->singleStep()));
    return true;
}

} // namespace

TFormViewBitmap::TFormViewBitmap(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormViewBitmap"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The form takes the keys itself, so that the arrows scroll the page
    // whatever child was clicked last.
    setFocusPolicy(Qt::StrongFocus);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Neither the scroll area nor the label takes focus, so key presses reach the form's
    // keyPressEvent.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    // Not resizable: the label keeps the page's pixel size, and the scroll bars cover what doesn't
    // fit.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->horizontalScrollBar()->setTracking(true);
    ScrollBox1->verticalScrollBar()->setTracking(true);

    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFocusPolicy(Qt::NoFocus);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Image1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox1);
}

TFormViewBitmap::~TFormViewBitmap() = default;

void TFormViewBitmap::showReport(_Competition *pComp, eReportKind kind, int iArg, int iPage)
{
    ROL_ASSERT(pComp != NULL);
    // Only result and place-marks reports can be explained, and their iArg is what
    // explainRequested sends later. Every other kind sets 0, which turns F8 and the menu off.
    m_iExplainKind = (kind == RK_RESULT || kind == RK_PLACEMARKS) ? iArg : 0;
    const int iLogPixelsX = Image1->logicalDpiX();
    const int iLogPixelsY = Image1->logicalDpiY();

    // At 96 dpi the page is 8.2677 × 96 → 793 by 11.6929 × 96 → 1122 pixels, truncated.
    QImage page(static_cast<int>(A4_WIDTH_INCH * iLogPixelsX), static_cast<int>(A4_HEIGHT_INCH * iLogPixelsY),
                QImage::Format_RGB32);
    // The picture carries the screen's resolution, so that the twips mapping
    // and the font sizes are those of the screen.
    page.setDotsPerMeterX(qRound(iLogPixelsX / 0.0254));
    // 96 dpi / 0.0254 m per inch gives 3780 dots per meter after rounding.
    page.setDotsPerMeterY(qRound(iLogPixelsY / 0.0254));
    page.fill(Qt::white);
    {
        // The painter is scoped so that painting has finished before the image becomes a pixmap.
        QPainter painter(&page);
        SetTwipsMapping(painter);
        DrawReportPage(painter, pComp, kind, iArg, iPage, PreviewPageGeometry());
    }

    Image1->setWordWrap(false);
    Image1->setMargin(0);
    Image1->setPixmap(QPixmap::fromImage(page));
    Image1->adjustSize();
    // Each new page starts at its top left corner.
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    Image1->update();
}

void TFormViewBitmap::showUnreadable(const std::string &error)
{
    Image1->clear();
    Image1->setWordWrap(true);
    Image1->setMargin(24);
    Image1->setText(QStringLiteral("This result cannot be read from the data file!\n\n%1\n\nThe report is not shown, "
                                   "printed or exported. \"Calculate Results\" in the menu \"Extra\" calculates "
                                   "the results anew from the marks.")
                        .arg(QString::fromLocal8Bit(error.c_str())));
    // The message takes the viewport's width, at least 400 pixels, and the height the wrapped text
    // needs at that width.
    const int iWidth = qMax(ScrollBox1->viewport()->width(), 400);
    Image1->resize(iWidth, Image1->heightForWidth(iWidth));
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
}

void TFormViewBitmap::clearReport()
{
    // After this, F8 and the menu do nothing until the next result or place-marks report.
    m_iExplainKind = 0;
    Image1->clear();
    Image1->setWordWrap(false);
    Image1->setMargin(0);
    Image1->adjustSize();
}

bool TFormViewBitmap::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // Activation changes only go to the debug log; the event is passed on unchanged.
        debugPrint("TFormViewBitmap::FormActivate: \n");
        break;
    case QEvent::WindowDeactivate:
        debugPrint("TFormViewBitmap::FormDeactivate: \n");
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TFormViewBitmap::keyPressEvent(QKeyEvent *event)
{
    // Every key goes to FormKeyDown, and only keys that produce text go on to FormKeyPress. The
    // event is always accepted, so it doesn't reach the parent.
    FormKeyDown(event);
    if (!event->text().isEmpty())
        FormKeyPress(event);
    event->accept();
}

void TFormViewBitmap::FormKeyDown(QKeyEvent *event)
{
    // F8 is handled first and returns, so it never scrolls.
    if (event->key() == Qt::Key_F8 && m_iExplainKind > 0) {
        emit explainRequested(m_iExplainKind);
        return;
    }
    rol::beep();
    bool bScrolled = false;
    switch (event->key()) {
    case Qt::Key_Left:
        bScrolled = scrollBack(ScrollBox1->horizontalScrollBar());
        break;
    case Qt::Key_Up:
        bScrolled = scrollBack(ScrollBox1->verticalScrollBar());
        break;
    case Qt::Key_Right:
        bScrolled = scrollForward(ScrollBox1->horizontalScrollBar());
        break;
    case Qt::Key_Down:
        bScrolled = scrollForward(ScrollBox1->verticalScrollBar());
        break;
    default:
        break;
    }
    if (bScrolled) {
        rol::beep();
        rol::beep();
    }
}

void TFormViewBitmap::FormKeyPress(QKeyEvent *)
{
    rol::beep();
}

void TFormViewBitmap::contextMenuEvent(QContextMenuEvent *event)
{
    // No menu opens unless the shown report can be explained.
    if (m_iExplainKind <= 0)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    QAction *pWhy = menu.addAction(QStringLiteral("Why This Place...\tF8"));
    pWhy->setObjectName(QStringLiteral("WhyThisPlace1"));
    // The kind is copied when the menu opens, so the action emits the value that was valid at that
    // time.
    const int iKind = m_iExplainKind;
    connect(pWhy, &QAction::triggered, this, [this, iKind] { emit explainRequested(iKind); });
    menu.exec(event->globalPos());
}

void TFormViewBitmap::showEvent(QShowEvent *event)
{
    debugPrint("TFormViewBitmap::FormShow: \n");
    QWidget::showEvent(event);
}

void TFormViewBitmap::hideEvent(QHideEvent *event)
{
    debugPrint("TFormViewBitmap::FormHide: \n");
    QWidget::hideEvent(event);
}

void TFormViewBitmap::resizeEvent(QResizeEvent *event)
{
    debugPrint("TFormViewBitmap::FormResize: \n");
    QWidget::resizeEvent(event);
}
