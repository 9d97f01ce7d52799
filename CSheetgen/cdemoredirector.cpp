#include "CSheetgen/cdemoredirector.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QString>

CDemoRedirector::~CDemoRedirector()
{
    Close();
}

void CDemoRedirector::WriteStdOut(const char *pszText)
{
    QPlainTextEdit *pMemo = m_pMemo.load();
    if (pMemo == nullptr || pszText == nullptr)
        return;
    QString text = QString::fromLocal8Bit(pszText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The text becomes a line of its own: its own final line break would
    // only add an empty one.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // The control belongs to the UI thread, which may at this moment be
    // waiting for the reader to stop: hand the text over without waiting.
    QMetaObject::invokeMethod(
        pMemo, [pMemo, text] { pMemo->appendPlainText(text); }, Qt::QueuedConnection);
}

void CDemoRedirector::WriteStdError(const char *pszText)
{
    WriteStdOut("\r\nError message: ");
    WriteStdOut(pszText);
}

void CDemoRedirector::setWaitTimes(std::chrono::milliseconds wait, std::chrono::milliseconds stopWait)
{
    m_dwWaitTime = wait;
    m_dwStopWait = stopWait;
}
