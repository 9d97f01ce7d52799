#include "CRinkscore/reports/printdialog.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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
        // The reports are laid out for A4.
        printer->setPageSize(QPageSize(QPageSize::A4));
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
    // Without a printer the only way out is a file: the dialog opens on it.
    if (printer->outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromLocal8Bit(setup.pdfFileName.c_str()));
    } else if (printer->outputFormat() == QPrinter::PdfFormat && !setup.pdfFileName.empty()) {
        // The file of the report at hand, not of the one printed last.
        printer->setOutputFileName(QString::fromLocal8Bit(setup.pdfFileName.c_str()));
    }
    QPrintDialog dialog(printer.get(), setup.pParent);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                      QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(setup.iMinPage, setup.iMaxPage);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}
