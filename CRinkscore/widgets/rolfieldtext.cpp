/*
 * Keeps line edits showing the start of their text and gives them the whole text as a tool tip
 * when it does not fit. fieldTextFits compares the text's pixel width with the contents rectangle
 * the style reports, and updateToolTip sets or clears the tip from that result. watchFieldFit
 * hooks a field once: it marks the field with a dynamic property, installs a filter for resizes
 * and font changes, and connects textChanged. setFieldText calls watchFieldFit, sets the text and
 * puts the cursor at position 0.
 */
#include "CRinkscore/widgets/rolfieldtext.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QObject>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Dynamic property that marks a field as already watched, so a second call adds no second filter
// or connection.
const char *const kWatchedProperty = "rolFieldFitWatched";

void updateToolTip(QLineEdit *pEdit)
{
    // An empty tip clears it while the text fits.
    pEdit->setToolTip(rol::fieldTextFits(pEdit) ? QString() : pEdit->text());
}

// Updates the tool tip of the field it is installed on when it is resized.
class FieldFitFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::FontChange)
            updateToolTip(static_cast<QLineEdit *>(pWatched));
        // The base call lets the resize or font change through, so the field still handles it.
        return QObject::eventFilter(pWatched, pEvent);
    }
};

} // namespace

namespace rol {

bool fieldTextFits(const QLineEdit *pEdit)
{
    QStyleOptionFrame option;
    option.initFrom(pEdit);
    // The frame width counts only when the field draws a frame, so the contents rectangle matches
    // what is shown.
    option.lineWidth =
        pEdit->hasFrame() ? pEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, pEdit) : 0;
    const QRect textRect = pEdit->style()->subElementRect(QStyle::SE_LineEditContents, &option, pEdit);
    const QMargins margins = pEdit->textMargins();
    // QLineEdit keeps a horizontal margin of 2 pixels inside its contents.
    const int available = textRect.width() - margins.left() - margins.right() - 4;
    return pEdit->fontMetrics().horizontalAdvance(pEdit->text()) <= available;
}

int fieldWidthForChars(const QLineEdit *pEdit, int cntChars)
{
    QStyleOptionFrame option;
    option.initFrom(pEdit);
    const QMargins margins = pEdit->textMargins();
    // An average width of 7 pixels with 10 characters gives 74 before the style adds its part.
    const int text = pEdit->fontMetrics().averageCharWidth() * cntChars + margins.left() + margins.right() + 4;
    // The style adds its frame and padding around the text.
    return pEdit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, pEdit->fontMetrics().height()), pEdit)
        .width();
}

void setFieldMinimumChars(QLineEdit *pEdit, int cntChars)
{
    pEdit->setMinimumWidth(fieldWidthForChars(pEdit, cntChars));
}

void setFieldFixedChars(QLineEdit *pEdit, int cntChars)
{
    pEdit->setFixedWidth(fieldWidthForChars(pEdit, cntChars));
}

void watchFieldFit(QLineEdit *pEdit)
{
    if (pEdit->property(kWatchedProperty).toBool())
        return;
    pEdit->setProperty(kWatchedProperty, true);
    // The filter's parent is the field, so it is deleted with the field.
    pEdit->installEventFilter(new FieldFitFilter(pEdit));
    QObject::connect(pEdit, &QLineEdit::textChanged, pEdit, [pEdit] { updateToolTip(pEdit); });
    updateToolTip(pEdit);
}

void setFieldText(QLineEdit *pEdit, const QString &text)
{
    watchFieldFit(pEdit);
    pEdit->setText(text);
    pEdit->setCursorPosition(0);
    updateToolTip(pEdit);
}

} // namespace rol
