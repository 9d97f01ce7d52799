// Chooses the championship folder in a folder tree that starts in the user's
// documents folder. OK makes the selected folder the championship folder;
// "New Folder" makes a folder below the selected one. Folders can be renamed
// in place (F2).
#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;
class _Championship;

class TFormChampFldrNewNew : public QDialog
{
    Q_OBJECT
public:
    // The championship that receives the folder; the tree opens at
    // startFolder, or at the documents folder when it is empty.
    explicit TFormChampFldrNewNew(QWidget *parent = nullptr);
    explicit TFormChampFldrNewNew(_Championship &championship, const QString &startFolder = QString(),
                                  QWidget *parent = nullptr);

    // The folder the tree opened at.
    QString startFolder() const { return m_startFolder; }
    // The selected folder's path, empty when the selection is not a folder.
    QString selectedFolder() const;
    // Selects the folder in the tree, opening its parents.
    void selectFolder(const QString &path);

    QTreeView *ShellTreeView1 = nullptr;
    QFileSystemModel *FileSystemModel1 = nullptr;
    QPushButton *BitBtnNewFolder = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;
    // The whole path of the selected folder.
    QLabel *LabelPath = nullptr;

public slots:
    void BitBtnOKClick();
    void BitBtnNewFolderClick();

protected:
    void showEvent(QShowEvent *pEvent) override;
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    void updatePath();
    void scrollToSelection();
    // Until the user scrolls, clicks or types in the tree: scrolls the
    // selection to the top again, once the events at hand are done, when the
    // entries of changed (or of the whole model, when it is invalid) can
    // move it.
    void followSelection(const QModelIndex &changed);

    _Championship &m_championship;
    QString m_startFolder;
    bool m_bFollowSelection = true;
    bool m_bScrollPending = false;
};
