// Chooses the championship folder in a folder tree that opens at the
// championship folder in use (else the user's documents folder), expanded,
// with its path in a field that also takes a typed path. OK makes the
// selected folder the championship folder; "New Folder" makes a folder below
// the selected one. Folders can be renamed in place (F2).
#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;
class _Championship;

class TFormChampFldrNewNew : public QDialog
{
    Q_OBJECT
public:
    // The championship that receives the folder; the tree opens at
    // startFolder, or when it is empty at the championship's folder when
    // that exists, else at the documents folder.
    explicit TFormChampFldrNewNew(QWidget *parent = nullptr);
    explicit TFormChampFldrNewNew(_Championship &championship, const QString &startFolder = QString(),
                                  QWidget *parent = nullptr);

    // The folder the tree opened at.
    QString startFolder() const { return m_startFolder; }
    // The selected folder's path, empty when the selection is not a folder.
    QString selectedFolder() const;
    // Selects the folder in the tree, opening its parents.
    void selectFolder(const QString &path);
    // Starts afresh at the folder (the documents folder when it is empty or
    // not a folder), as the next showing's start.
    void openAt(const QString &folder);

    QTreeView *ShellTreeView1 = nullptr;
    QFileSystemModel *FileSystemModel1 = nullptr;
    QPushButton *BitBtnNewFolder = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;
    // The whole path of the selected folder; a folder's path typed here and
    // Enter select it in the tree (Enter again takes it, as OK does).
    QLineEdit *EditPath = nullptr;

public slots:
    void BitBtnOKClick();
    void BitBtnNewFolderClick();

protected:
    void showEvent(QShowEvent *pEvent) override;
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    void updatePath();
    void pathEntered();
    // Letters typed into the tree before the start folder's entries are read
    // are kept and searched for once they are there, so that they do not
    // land on whatever folder happens to be read first.
    bool holdTypeAhead(const QString &text);
    void releaseTypeAhead();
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
    bool m_bStartRead = false;
    QString m_heldSearch;
};
