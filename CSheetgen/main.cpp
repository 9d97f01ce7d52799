// CSheetgen <order file>: starts the forms generator for the order file and
// shows its console output; the rest of the command line is the path, blanks
// included.
#include "CSheetgen/tformsheetgen.h"
#include "launcher/rollauncher.h"
#include "platform/codepage.h"
#include "platform/rolplatform.h"

#include <QApplication>
#include <QMessageBox>

namespace {

rol::MsgAnswer showMessageBox(const std::string &text, const std::string &caption, rol::MsgButtons, rol::MsgIcon icon)
{
    QString body = QString::fromStdString(rol::cp1252ToUtf8(text));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon == rol::MsgIcon::Error ? QMessageBox::Critical : QMessageBox::Warning,
                    QString::fromStdString(rol::cp1252ToUtf8(caption)), body, QMessageBox::Ok);
    box.exec();
    return rol::MsgAnswer::Ok;
}

} // namespace

int main(int argc, char **argv)
{
    // The order file path is taken before Qt sees the command line, so that
    // nothing in the path is read as an option of Qt's.
    const std::string orderFilePath = rol::orderPathFromArguments(argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    rol::setMessageHandler(showMessageBox);

    const auto lookups = rol::createSystemLookups();
    TFormSheetgen form(orderFilePath, QCoreApplication::applicationFilePath().toLocal8Bit().toStdString(), *lookups);
    form.show();
    return app.exec();
}
