// The print dialog of the report views, behind a function object so that
// tests answer it without a modal dialog. The function gets what the dialog
// is opened with and returns the printer the user chose, with the print
// range (all, page numbers or selection), the pages and the output set, or
// null for Cancel.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QPrinter;
class QWidget;

struct sPrintDialogSetup {
    QWidget *pParent = nullptr;
    int iMinPage = 1;
    int iMaxPage = 1;
    int iFromPage = 1;
    int iToPage = 1;
    // The PDF file offered when the dialog's print-to-file choice is taken.
    std::string pdfFileName;
};

using PrintDialogFunction = std::function<std::shared_ptr<QPrinter>(const sPrintDialogSetup &)>;

// Asks through the installed function (by default ShowPrintDialog).
std::shared_ptr<QPrinter> RunPrintDialog(const sPrintDialogSetup &setup);
// Installs fn; an empty function brings back ShowPrintDialog. Returns the
// function installed before.
PrintDialogFunction SetPrintDialogFunction(PrintDialogFunction fn);

// The real dialog, modal, with the page-number and selection choices and
// the print-to-file choice (a PDF file) wherever Qt's dialog offers it. The
// program keeps one printer for the whole run, so the printer and settings
// chosen last are offered again; A4 to begin with. Where no printer is
// installed the dialog opens on a PDF file named setup.pdfFileName.
std::shared_ptr<QPrinter> ShowPrintDialog(const sPrintDialogSetup &setup);
