/*
 * Lets the user export reports as PDF files: the report of the selected node through a save-file
 * dialog, or all reports of the active competition or of every competition in a championship
 * folder through a modal dialog with a progress bar and a stop button. The file and folder
 * choosers sit behind replaceable function objects, which are asked instead of Qt's dialogs when
 * set. Paths travel as local 8-bit strings and are turned into Windows-1252 for message boxes. A
 * single export runs CanExportReportPdf, the save dialog and WriteReportPdf; the dialog's Export
 * button runs exportReports, which hands the files to ExportAllReportPdfs and shows its summary.
 */
#include "CRinkscore/reports/reportexportui.h"

#include "CRinkscore/reports/TTVHFormViewBitmap.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "reports/rolrender.h"
#include "reports/rolreportexport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

SaveFileFunction &saveFileFunction()
{
    static SaveFileFunction fn;
    return fn;
}

FolderFunction &folderFunction()
{
    static FolderFunction fn;
    return fn;
}

QString askSaveFile(QWidget *pParent, const QString &caption, const QString &suggested)
{
    // An installed function answers instead of Qt's dialog; an empty result from either counts as
    // a cancel for the caller.
    if (saveFileFunction())
        return saveFileFunction()(pParent, caption, suggested);
    return QFileDialog::getSaveFileName(pParent, caption, suggested, QStringLiteral("PDF (*.pdf)"));
}

QString askFolder(QWidget *pParent, const QString &caption, const QString &start)
{
    if (folderFunction())
        return folderFunction()(pParent, caption, start);
    return QFileDialog::getExistingDirectory(pParent, caption, start);
}

std::string fileNameOf(_Competition *pComp)
{
    // The buffer is zero-filled, so the string is terminated even if nothing is written into it.
    char szPath[512] = {};
    pComp->getCompFileName(szPath, sizeof szPath);
    return szPath;
}

std::string championshipFolder()
{
    char szHome[512] = {};
    _Championship::instance().getChampHome(szHome, sizeof szHome);
    return szHome;
}

QString local(const std::string &path)
{
    return QString::fromLocal8Bit(path.c_str());
}

// Message boxes take Windows-1252 text; what it cannot show becomes "?".
std::string boxText(const QString &text)
{
    std::string out;
    for (const char32_t c : text.toUcs4()) {
        const int b = rol::unicodeToCp1252(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string boxText(const std::string &localText)
{
    // For text in the local 8-bit encoding, such as file paths, which is decoded before the
    // conversion.
    return boxText(local(localText));
}

} // namespace

SaveFileFunction SetSaveFileFunction(SaveFileFunction fn)
{
    // The old function is moved out before the new one goes in and is returned, so a caller can
    // put it back later; an empty function brings back the real dialog.
    SaveFileFunction old = std::move(saveFileFunction());
    saveFileFunction() = std::move(fn);
    return old;
}

FolderFunction SetFolderFunction(FolderFunction fn)
{
    FolderFunction old = std::move(folderFunction());
    folderFunction() = std::move(fn);
    return old;
}

bool CanExportReportPdf(TTreeViewHandler *pHandler, _Competition *pComp)
{
    // A handler that is not a report handler fails the cast and is never exportable.
    auto *pReport = dynamic_cast<TTVHFormViewBitmap *>(pHandler);
    // canSelect also reads the stored result again: an unreadable one is not exported.
    return pReport != nullptr && pComp != nullptr && pReport->canSelect(pComp) && pReport->unreadable().empty();
}

bool ExportReportPdf(QWidget *pParent, TTreeViewHandler *pHandler, _Competition *pComp)
{
    if (!CanExportReportPdf(pHandler, pComp)) {
        // Only an unreadable result gets an error box; a null competition, another handler or a
        // report that cannot be shown return false without a message.
        if (auto *pReport = dynamic_cast<TTVHFormViewBitmap *>(pHandler); pReport && !pReport->unreadable().empty())
            rol::messageBox(boxText(pReport->unreadable()) + "\rThe report is not exported.", "Error",
                            rol::MsgButtons::Ok, rol::MsgIcon::Error);
        return false;
    }
    // CanExportReportPdf has just proved the dynamic type, so a static cast is enough here.
    auto *pReport = static_cast<TTVHFormViewBitmap *>(pHandler);
    const std::string dataFile = fileNameOf(pComp);
    const sReportRef report{pReport->reportKind(), pReport->getPartNum()};
    const QString folder = QFileInfo(local(dataFile)).absolutePath();
    // The suggested file lies in the data file's own folder, named by ReportPdfFileName from the
    // competition, the data file's bare name and the report.
    const QString suggested = QDir(folder).filePath(
        local(ReportPdfFileName(pComp, QFileInfo(local(dataFile)).fileName().toStdString(), report)));
    QString path = askSaveFile(pParent, QStringLiteral("Export PDF"), suggested);
    // An empty path is a cancelled dialog.
    if (path.isEmpty())
        return false;
    // The extension is added only when missing in any letter case: "free" becomes "free.pdf",
    // while "free.PDF" is kept.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int cntPages = WriteReportPdf(path.toLocal8Bit().toStdString(), pComp, report.kind, report.iArg, &error);
    // The wait cursor is restored before any message box appears.
    QApplication::restoreOverrideCursor();
    // A page count of 0 is taken as failure, with the reason that WriteReportPdf gave.
    if (cntPages == 0) {
        rol::messageBox("The PDF file cannot be written:\r" + boxText(error), "Error", rol::MsgButtons::Ok,
                        rol::MsgIcon::Error);
        return false;
    }
    return true;
}

void ShowExportAllReports(QWidget *pParent, _Competition *pActive, const std::string &championshipFolderPath)
{
    TFormExportReports dialog(pParent, pActive, championshipFolderPath);
    dialog.exec();
}

// ---- TFormExportReports ---------------------------------------------------------------------

TFormExportReports::TFormExportReports(QWidget *pParent, _Competition *pActive, const std::string &folder)
    : QDialog(pParent)
    , m_folder(folder.empty() ? championshipFolder() : folder)
{
    // An empty folder argument has already fallen back to the championship's home folder, which a
    // whole-folder export also reads from.
    setObjectName(QStringLiteral("FormExportReports"));
    setWindowTitle(QStringLiteral("Export All Reports"));
    if (pActive != nullptr)
        m_activeFile = fileNameOf(pActive);

    RadioActive = new QRadioButton(QStringLiteral("&Active competition"), this);
    RadioActive->setObjectName(QStringLiteral("RadioActive"));
    RadioFolder = new QRadioButton(QStringLiteral("&Whole championship folder"), this);
    RadioFolder->setObjectName(QStringLiteral("RadioFolder"));
    // Without an active competition its choice cannot be taken and the whole folder is
    // preselected.
    if (pActive != nullptr) {
        RadioActive->setText(QStringLiteral("&Active competition: ") +
                             ReportString(rol::fieldStr(pActive->data().szCompetition)) + QStringLiteral(" (") +
                             QFileInfo(local(m_activeFile)).fileName() + QLatin1Char(')'));
        RadioActive->setChecked(true);
    } else {
        RadioActive->setEnabled(false);
        RadioFolder->setChecked(true);
    }

    auto *pFolderLabel = new QLabel(QStringLiteral("&Into the folder:"), this);
    EditFolder = new QLineEdit(this);
    EditFolder->setObjectName(QStringLiteral("EditFolder"));
    // The output folder offered is the subfolder PDF of m_folder.
    EditFolder->setText(QDir(local(m_folder)).filePath(QStringLiteral("PDF")));
    EditFolder->setMinimumWidth(360);
    pFolderLabel->setBuddy(EditFolder);
    BitBtnBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    BitBtnBrowse->setObjectName(QStringLiteral("BitBtnBrowse"));
    // Only Export is a default button, so Enter starts the export rather than Browse or Close.
    BitBtnBrowse->setAutoDefault(false);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));

    BitBtnOk = new QPushButton(QStringLiteral("&Export"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Close"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setAutoDefault(false);

    auto *pFolderRow = new QHBoxLayout;
    pFolderRow->addWidget(EditFolder, 1);
    pFolderRow->addWidget(BitBtnBrowse);
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(BitBtnOk);
    pButtons->addWidget(BitBtnCancel);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(RadioActive);
    pLayout->addWidget(RadioFolder);
    pLayout->addSpacing(8);
    pLayout->addWidget(pFolderLabel);
    pLayout->addLayout(pFolderRow);
    pLayout->addSpacing(8);
    pLayout->addWidget(ProgressBar1);
    pLayout->addWidget(LabelStatus);
    pLayout->addLayout(pButtons);

    connect(BitBtnBrowse, &QPushButton::clicked, this, [this] {
        const QString chosen = askFolder(this, QStringLiteral("Export All Reports"), EditFolder->text());
        // A cancelled folder choice leaves the typed folder as it was.
        if (!chosen.isEmpty())
            EditFolder->setText(chosen);
    });
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { exportReports(); });
    // Close goes through reject, as Escape does in a QDialog, so both stop a running export
    // instead of closing.
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFormExportReports::reject);
}

void TFormExportReports::reject()
{
    // During an export the button stops it; the dialog closes afterwards.
    if (m_bRunning) {
        // The progress callback reads this flag and returns false, which ends the export.
        m_bStop = true;
        return;
    }
    QDialog::reject();
}

bool TFormExportReports::exportReports()
{
    // A second start while one runs is refused; processEvents in the progress callback can deliver
    // events during a run.
    if (m_bRunning)
        return false;
    const QString outFolder = EditFolder->text().trimmed();
    if (outFolder.isEmpty()) {
        rol::messageBox("Choose the folder the PDF files go into.", "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
        EditFolder->setFocus();
        return false;
    }
    std::vector<std::string> files;
    // The active file is taken only when its choice is checked and the file is known; otherwise
    // every competition file in m_folder is exported.
    if (RadioActive->isChecked() && !m_activeFile.empty())
        files.push_back(m_activeFile);
    else
        files = CompetitionFilesOf(m_folder);
    if (files.empty()) {
        rol::messageBox("The championship folder holds no competition:\r" + boxText(m_folder), "Error",
                        rol::MsgButtons::Ok, rol::MsgIcon::Error);
        return false;
    }

    // While running, Export and Browse are disabled and Close becomes Stop; all three are restored
    // once ExportAllReportPdfs returns.
    m_bRunning = true;
    m_bStop = false;
    BitBtnOk->setEnabled(false);
    BitBtnBrowse->setEnabled(false);
    BitBtnCancel->setText(QStringLiteral("Stop"));
    sExportSummary summary;
    const bool bOk = ExportAllReportPdfs(
        files, outFolder.toLocal8Bit().toStdString(),
        [this](int iDone, int cntTotal, const std::string &fileName) {
            // A maximum of at least 1 keeps the bar out of QProgressBar's busy mode, which a 0..0
            // range selects when the total is 0.
            ProgressBar1->setRange(0, std::max(cntTotal, 1));
            ProgressBar1->setValue(iDone);
            LabelStatus->setText(local(fileName));
            // Processing events here keeps the dialog painted and lets a Stop click reach reject
            // during the export.
            QCoreApplication::processEvents();
            return !m_bStop;
        },
        &summary);
    m_bRunning = false;
    BitBtnOk->setEnabled(true);
    BitBtnBrowse->setEnabled(true);
    BitBtnCancel->setText(QStringLiteral("Close"));
    LabelStatus->setText(QStringLiteral("%1 files, %2 pages").arg(summary.cntFiles).arg(summary.cntPages));

    const std::string written = std::to_string(summary.cntFiles) + " PDF files (" + std::to_string(summary.cntPages) +
                                " pages) written into\r" + boxText(outFolder);
    // Failures take precedence over a stop, so a stopped export with errors shows the error box
    // listing each failed item.
    if (!summary.errors.empty()) {
        std::string text = written + "\r\rThese failed:";
        for (const std::string &error : summary.errors)
            text += "\r" + boxText(error);
        rol::messageBox(text, "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
    } else if (m_bStop) {
        rol::messageBox("The export was stopped.\r" + written, "Warning", rol::MsgButtons::Ok, rol::MsgIcon::Warning);
    } else {
        rol::messageBox(written, "Information", rol::MsgButtons::Ok, rol::MsgIcon::Information);
    }
    // The result is ExportAllReportPdfs's own answer, whichever box was shown.
    return bOk;
}
