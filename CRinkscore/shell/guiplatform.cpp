#include "CRinkscore/shell/guiplatform.h"

#include "CRinkscore/forms/roltextedge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace rol::gui {

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The answer of closing the box without choosing a button.
MsgAnswer escapeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNoCancelDefaultNo:
        return MsgAnswer::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
        return MsgAnswer::No;
    case MsgButtons::Ok:
        break;
    }
    return MsgAnswer::Ok;
}

} // namespace

void SetUpMessageBox(QMessageBox &box, const std::string &text, const std::string &caption, MsgButtons buttons,
                     MsgIcon icon)
{
    QString body = recordTextToWidget(text);
    // Texts written for the original system separate lines with "\r"
    // alone, sometimes as "\r\n"; either is one line break here.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setWindowTitle(recordTextToWidget(caption));
    box.setText(body);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(qtIcon(icon));
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::YesNoCancelDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
}

MsgAnswer MessageBoxAnswer(const QMessageBox &box, MsgButtons buttons)
{
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        return escapeAnswer(buttons);
    }
}

MsgAnswer GuiMessageBox(const std::string &text, const std::string &caption, MsgButtons buttons, MsgIcon icon)
{
    QCoreApplication *pApp = QCoreApplication::instance();
    if (pApp != nullptr && QThread::currentThread() != pApp->thread()) {
        // The remote controller's worker threads report too (a time log that
        // cannot be written, an internal error of the calculation); widgets
        // live on the GUI thread only, so the box is shown there and the
        // worker waits for the answer as it would for a box of its own.
        MsgAnswer answer = escapeAnswer(buttons);
        QMetaObject::invokeMethod(
            pApp, [&] { answer = GuiMessageBox(text, caption, buttons, icon); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    QMessageBox box(QApplication::activeWindow());
    SetUpMessageBox(box, text, caption, buttons, icon);
    box.exec();
    return MessageBoxAnswer(box, buttons);
}

void InstallGuiPlatformHooks()
{
    setMessageHandler(&GuiMessageBox);
    setBeepHandler([] { QApplication::beep(); });
}

} // namespace rol::gui
