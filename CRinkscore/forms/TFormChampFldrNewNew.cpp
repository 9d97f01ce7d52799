#include "CRinkscore/forms/TFormChampFldrNewNew.h"

#include "CRinkscore/forms/rolselection.h"
#include "model/competition/rolchampionship.h"
#include "platform/rolplatform.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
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

// The folder the tree opens at: the one asked for, else the championship's
// folder in use when it exists, else the documents folder.
QString startingFolder(const _Championship &championship, const QString &asked)
{
    if (!asked.isEmpty())
        return asked;
    char szHome[CHAMP_PATH_BUFFER] = {};
    championship.getChampHome(szHome, sizeof szHome);
    const QString home = QString::fromLocal8Bit(szHome);
    if (!home.isEmpty() && QFileInfo(home).isDir())
        return QDir::cleanPath(home);
    return documentsFolder();
}

// How long type-ahead waits for the start folder's entries at most.
constexpr int kTypeAheadWaitMs = 1500;

} // namespace

TFormChampFldrNewNew::TFormChampFldrNewNew(QWidget *parent)
    : TFormChampFldrNewNew(_Championship::instance(), {}, parent)
{
}

TFormChampFldrNewNew::TFormChampFldrNewNew(_Championship &championship, const QString &startFolder, QWidget *parent)
    : QDialog(parent)
    , m_championship(championship)
    , m_startFolder(startingFolder(championship, startFolder))
{
    setObjectName("TFormChampFldrNewNew");
    setWindowTitle(QStringLiteral("Select Championship Folder"));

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
    ShellTreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ShellTreeView1->header()->setStretchLastSection(false);
    // The tree keeps the selection at the top while the folders are read,
    // until the user moves about in it.
    ShellTreeView1->installEventFilter(this);
    ShellTreeView1->viewport()->installEventFilter(this);
    ShellTreeView1->verticalScrollBar()->installEventFilter(this);

    EditPath = new QLineEdit(this);
    EditPath->setObjectName("EditPath");
    EditPath->setClearButtonEnabled(true);
    EditPath->setPlaceholderText(QStringLiteral("Type a folder's path and press Enter"));
    // Enter goes to the typed folder before it may close the dialog.
    EditPath->installEventFilter(this);

    BitBtnNewFolder = new QPushButton(QStringLiteral("New Folder"), this);
    BitBtnNewFolder->setObjectName("BitBtnNewFolder");
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName("BitBtnOK");
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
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
    pLayout->addWidget(EditPath);
    pLayout->addLayout(pButtons);
    resize(480, 520);

    connect(BitBtnOK, &QPushButton::clicked, this, &TFormChampFldrNewNew::BitBtnOKClick);
    connect(BitBtnNewFolder, &QPushButton::clicked, this, &TFormChampFldrNewNew::BitBtnNewFolderClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormChampFldrNewNew::updatePath);
    // The model reads folders as they are opened and inserts and sorts their
    // entries in batches; the selection is scrolled to the top again whenever
    // the entries of a folder on the way to it (or its own) arrive or move,
    // so it ends at the top however the reading is timed.
    connect(FileSystemModel1, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent) { followSelection(parent); });
    connect(FileSystemModel1, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex> &parents) {
                if (parents.isEmpty())
                    followSelection(QModelIndex());
                for (const QPersistentModelIndex &parent : parents)
                    followSelection(parent);
            });
    connect(FileSystemModel1, &QFileSystemModel::directoryLoaded, this, [this](const QString &folder) {
        followSelection(FileSystemModel1->index(folder));
        if (QDir::cleanPath(folder) == QDir::cleanPath(m_startFolder)) {
            m_bStartRead = true;
            releaseTypeAhead();
        }
    });

    openAt(m_startFolder);
}

void TFormChampFldrNewNew::openAt(const QString &folder)
{
    m_startFolder = (!folder.isEmpty() && QFileInfo(folder).isDir()) ? QDir::cleanPath(folder) : documentsFolder();
    m_heldSearch.clear();
    // A folder read before (an earlier showing) is not announced again.
    const QModelIndex start = FileSystemModel1->index(m_startFolder);
    m_bStartRead = start.isValid() && !FileSystemModel1->canFetchMore(start) && FileSystemModel1->rowCount(start) > 0;
    selectFolder(m_startFolder);
}

bool TFormChampFldrNewNew::holdTypeAhead(const QString &text)
{
    if (m_bStartRead)
        return false;
    if (m_heldSearch.isEmpty())
        QTimer::singleShot(kTypeAheadWaitMs, this, [this] {
            m_bStartRead = true; // an empty or unreadable folder is never announced
            releaseTypeAhead();
        });
    m_heldSearch += text;
    return true;
}

void TFormChampFldrNewNew::releaseTypeAhead()
{
    if (m_heldSearch.isEmpty())
        return;
    const QString text = m_heldSearch;
    m_heldSearch.clear();
    ShellTreeView1->keyboardSearch(text);
}

void TFormChampFldrNewNew::pathEntered()
{
    const QString typed = QDir::fromNativeSeparators(EditPath->text().trimmed());
    const QFileInfo info(typed.startsWith(QLatin1String("~/")) ? QDir::homePath() + typed.mid(1) : typed);
    if (typed.isEmpty() || !info.isAbsolute() || !info.isDir()) {
        rol::beep();
        EditPath->setToolTip(QStringLiteral("Not a folder: %1").arg(EditPath->text()));
        return;
    }
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    if (QDir::toNativeSeparators(folder) == selectedFolder()) {
        BitBtnOKClick();
        return;
    }
    selectFolder(folder);
}

void TFormChampFldrNewNew::updatePath()
{
    const QString folder = selectedFolder();
    EditPath->setText(folder);
    EditPath->setToolTip(folder);
}

void TFormChampFldrNewNew::scrollToSelection()
{
    const QModelIndex current = ShellTreeView1->currentIndex();
    if (current.isValid())
        ShellTreeView1->scrollTo(current, QAbstractItemView::PositionAtTop);
}

void TFormChampFldrNewNew::followSelection(const QModelIndex &changed)
{
    const QModelIndex current = ShellTreeView1->currentIndex();
    if (!m_bFollowSelection || !current.isValid() || m_bScrollPending)
        return;
    // An invalid index is the model's root, on the way to every folder.
    if (changed.isValid()) {
        QModelIndex onTheWay = current;
        while (onTheWay.isValid() && onTheWay != changed)
            onTheWay = onTheWay.parent();
        if (!onTheWay.isValid())
            return;
    }
    m_bScrollPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bScrollPending = false;
        if (m_bFollowSelection) // not when the user has moved meanwhile
            scrollToSelection();
    });
}

bool TFormChampFldrNewNew::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pEvent->type() == QEvent::KeyPress) {
        const auto *pKey = static_cast<QKeyEvent *>(pEvent);
        if (pWatched == EditPath) {
            if (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) {
                pathEntered();
                return true;
            }
            return QDialog::eventFilter(pWatched, pEvent);
        }
        const QString text = pKey->text();
        const bool bTyped = !text.isEmpty() && text.at(0).isPrint() &&
                            !(pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (pWatched == ShellTreeView1 && bTyped && holdTypeAhead(text))
            return true;
    }
    if (pWatched == EditPath)
        return QDialog::eventFilter(pWatched, pEvent);
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_bFollowSelection = false; // the user moves about the tree now
        break;
    default:
        break;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TFormChampFldrNewNew::showEvent(QShowEvent *pEvent)
{
    QDialog::showEvent(pEvent);
    // The view knows its height only now.
    scrollToSelection();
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
    // Its subfolders show below it, the folder itself at the top of the view.
    ShellTreeView1->expand(index);
    m_bFollowSelection = true;
    scrollToSelection();
    updatePath();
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
