// The main window's PDF export commands:
//   "Export PDF..."          the report shown, every page, into a file the
//                            user names (File menu and tool bar);
//   "Export All Reports..."  every report of the active competition or of
//                            the whole championship folder into a folder the
//                            user chooses, one PDF file per report, with a
//                            progress bar (TFormExportReports).
// The file and folder choices go through function objects, so that tests
// answer them without a modal dialog.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class TTreeViewHandler;
class _Competition;

// Asks for the PDF file to write; an empty answer cancels.
using SaveFileFunction = std::function<QString(QWidget *pParent, const QString &caption, const QString &suggested)>;
// Asks for a folder; an empty answer cancels.
using FolderFunction = std::function<QString(QWidget *pParent, const QString &caption, const QString &start)>;

// Install fn (an empty function brings back the real dialog); each returns
// the function installed before.
SaveFileFunction SetSaveFileFunction(SaveFileFunction fn);
FolderFunction SetFolderFunction(FolderFunction fn);

// Whether the node's handler shows a report that "Export PDF..." can write.
bool CanExportReportPdf(TTreeViewHandler *pHandler, _Competition *pComp);
// "Export PDF...": asks for the file (suggested in the championship folder,
// named after competition and report) and writes every page of the report
// the handler shows. A file that cannot be written is reported with its
// reason. Returns true when the file was written.
bool ExportReportPdf(QWidget *pParent, TTreeViewHandler *pHandler, _Competition *pComp);

// "Export All Reports...": the dialog, modal. pActive may be null (then only
// the whole folder can be chosen); championshipFolder is the folder whose
// competitions the whole-folder choice exports.
void ShowExportAllReports(QWidget *pParent, _Competition *pActive, const std::string &championshipFolder);

class TFormExportReports : public QDialog
{
    Q_OBJECT

public:
    TFormExportReports(QWidget *pParent, _Competition *pActive, const std::string &championshipFolder);

    QRadioButton *RadioActive;
    QRadioButton *RadioFolder;
    QLineEdit *EditFolder;
    QPushButton *BitBtnBrowse;
    QProgressBar *ProgressBar1;
    QLabel *LabelStatus;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnCancel;

    // Exports what the dialog shows; true when every file was written.
    bool exportReports();

protected:
    void reject() override;

private:
    std::string m_activeFile;
    std::string m_folder;
    bool m_bRunning = false;
    bool m_bStop = false;
};
