// The backup dialog: the user moves competitions of the championship folder
// into the list to back up, chooses the archive with a save dialog, and the
// chosen files, the time log and the abbreviations file are written into it
// while a progress bar follows the archive writer.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class _Championship;
namespace rol::gui {
class DualList;
}

class TFrmDlgBackup : public QDialog
{
    Q_OBJECT
public:
    // Asks for the archive to write (title, proposed path, filters); an empty
    // answer cancels. Tests set their own answer.
    using SaveFileChooser =
        std::function<QString(QWidget *parent, const QString &title, const QString &proposed, const QString &filter)>;
    static void setSaveFileChooser(SaveFileChooser chooser);

    explicit TFrmDlgBackup(QWidget *parent = nullptr);
    TFrmDlgBackup(_Championship &championship, QWidget *parent = nullptr);

    // The archive written by the last backup, and every failure text of it.
    const std::string &lastArchive() const { return m_lastArchive; }
    const std::string &lastFailures() const { return m_lastFailures; }

    QLabel *SrcLabel = nullptr;
    QLabel *DstLabel = nullptr;
    QListWidget *SrcList = nullptr;
    QListWidget *DstList = nullptr;
    QToolButton *IncludeBtn = nullptr;
    QToolButton *IncAllBtn = nullptr;
    QToolButton *ExcludeBtn = nullptr;
    QToolButton *ExAllBtn = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

public slots:
    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExcAllBtnClick();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void SetButtons();
    static void colourItems(QListWidget *pList);

    rol::gui::DualList *m_pLists = nullptr;
    _Championship &m_championship;
    std::string m_szChampionship;
    std::string m_szVenue;
    std::string m_szDate;
    std::string m_lastArchive;
    std::string m_lastFailures;
};
