#include "CRinkscore/reports/printdialog.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace {

PrintDialogFunction &installedFunction()
{
    static PrintDialogFunction fn;
    return fn;
}

// The printer of the whole run. It goes with the application object: a
// printer must not outlive the print system's connection.
std::shared_ptr<QPrinter> &applicationPrinter()
{
    static std::shared_ptr<QPrinter> printer;
    if (!printer) {
        printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        qAddPostRoutine([] { applicationPrinter().reset(); });
    }
    return printer;
}

} // namespace

std::shared_ptr<QPrinter> RunPrintDialog(const sPrintDialogSetup &setup)
{
    const PrintDialogFunction &fn = installedFunction();
    return fn ? fn(setup) : ShowPrintDialog(setup);
}

PrintDialogFunction SetPrintDialogFunction(PrintDialogFunction fn)
{
    PrintDialogFunction old = std::move(installedFunction());
    installedFunction() = std::move(fn);
    return old;
}

std::shared_ptr<QPrinter> ShowPrintDialog(const sPrintDialogSetup &setup)
{
    const std::shared_ptr<QPrinter> printer = applicationPrinter();
    printer->setPrintRange(QPrinter::AllPages);
    printer->setFromTo(setup.iFromPage, setup.iToPage);
    QPrintDialog dialog(printer.get(), setup.pParent);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
    dialog.setMinMax(setup.iMinPage, setup.iMaxPage);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}
