#include "CRinkscore/forms/TFormChampFldrNewNew.h"

#include "CRinkscore/forms/rolselection.h"
#include "model/src/rolchampionship.h"
#include "platform/rolplatform.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QString documentsFolder()
{
    char szDocuments[CHAMP_PATH_BUFFER] = {};
    if (GetDocumentsFolder(szDocuments, sizeof szDocuments))
        return QString::fromLocal8Bit(szDocuments);
    return QDir::homePath();
}

} // namespace

TFormChampFldrNewNew::TFormChampFldrNewNew(QWidget *parent)
    : TFormChampFldrNewNew(_Championship::instance(), {}, parent)
{
}

TFormChampFldrNewNew::TFormChampFldrNewNew(_Championship &championship, const QString &startFolder, QWidget *parent)
    : QDialog(parent)
    , m_championship(championship)
    , m_startFolder(startFolder.isEmpty() ? documentsFolder() : startFolder)
{
    setObjectName("TFormChampFldrNewNew");
    setWindowTitle("Select Championship Folder");

    FileSystemModel1 = new QFileSystemModel(this);
    FileSystemModel1->setObjectName("FileSystemModel1");
    // Folders only, as a folder is what is being chosen; writable so that a
    // folder can be renamed in place.
    FileSystemModel1->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FileSystemModel1->setReadOnly(false);
    FileSystemModel1->setRootPath(QDir::rootPath());

    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setObjectName("ShellTreeView1");
    ShellTreeView1->setModel(FileSystemModel1);
    ShellTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ShellTreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed);
    ShellTreeView1->setHeaderHidden(true);
    for (int col = 1; col < FileSystemModel1->columnCount(); ++col)
        ShellTreeView1->hideColumn(col);
    ShellTreeView1->setMinimumSize(320, 360);

    BitBtnNewFolder = new QPushButton("New Folder", this);
    BitBtnNewFolder->setObjectName("BitBtnNewFolder");
    BitBtnOK = new QPushButton("OK", this);
    BitBtnOK->setObjectName("BitBtnOK");
    BitBtnCancel = new QPushButton("Cancel", this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    BitBtnNewFolder->setAutoDefault(false);
    BitBtnCancel->setAutoDefault(false);
    BitBtnOK->setDefault(true);

    auto *pButtons = new QHBoxLayout;
    pButtons->addWidget(BitBtnNewFolder);
    pButtons->addStretch();
    pButtons->addWidget(BitBtnOK);
    pButtons->addWidget(BitBtnCancel);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(ShellTreeView1);
    pLayout->addLayout(pButtons);

    connect(BitBtnOK, &QPushButton::clicked, this, &TFormChampFldrNewNew::BitBtnOKClick);
    connect(BitBtnNewFolder, &QPushButton::clicked, this, &TFormChampFldrNewNew::BitBtnNewFolderClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    selectFolder(m_startFolder);
}

QString TFormChampFldrNewNew::selectedFolder() const
{
    const QModelIndex index = ShellTreeView1->currentIndex();
    if (!index.isValid() || !FileSystemModel1->isDir(index))
        return QString();
    return QDir::toNativeSeparators(FileSystemModel1->filePath(index));
}

void TFormChampFldrNewNew::selectFolder(const QString &path)
{
    const QModelIndex index = FileSystemModel1->index(path);
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ShellTreeView1->expand(parent);
    ShellTreeView1->setCurrentIndex(index);
    ShellTreeView1->scrollTo(index);
}

void TFormChampFldrNewNew::BitBtnOKClick()
{
    const QString folder = selectedFolder();
    if (!folder.isEmpty()) {
        const QByteArray path = folder.toLocal8Bit();
        m_championship.setChampHome(path.constData());
        debugPrint("TFormSelChampFolder::BitBtnOKClick: %s\n", path.constData());
    } else {
        const QModelIndex index = ShellTreeView1->currentIndex();
        const QByteArray name = index.isValid() ? FileSystemModel1->fileName(index).toLocal8Bit() : QByteArray();
        debugPrint("TFormSelChampFolder::BitBtnOKClick: No filesystem folder%s\n", name.constData());
    }
    accept();
}

void TFormChampFldrNewNew::BitBtnNewFolderClick()
{
    const QString parent = selectedFolder();
    if (parent.isEmpty())
        return;
    const QModelIndex parentIndex = ShellTreeView1->currentIndex();
    rol::CreateNewFolderBelow(parent.toLocal8Bit().toStdString());
    // The model picks the new folder up from its watcher; opening the node
    // shows it there.
    ShellTreeView1->expand(parentIndex);
}
