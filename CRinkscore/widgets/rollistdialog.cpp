/*
 * Makes dialogs built around a table resizable and remembers their size. gridWidthForColumns adds
 * the visible column widths, the vertical header, a scroll bar and the frame.
 * makeListDialogResizable makes that the grid's minimum width, picks the column that stretches,
 * resets the dialog's size limits and installs DialogSizeKeeper. On Show, DialogSizeKeeper reads
 * the size from the program's settings group; on Hide, it writes it back.
 */
#include "CRinkscore/widgets/rollistdialog.h"

#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableView>

namespace {

// The settings group of the dialogs' sizes.
const char kGroup[] = "Dialogs";

QSettings programSettings()
{
    return QSettings(QStringLiteral("Tallwood"), QStringLiteral("Rinkscore"));
}

// Restores the dialog's size when it is shown and keeps it when it is hidden.
class DialogSizeKeeper : public QObject
{
public:
    DialogSizeKeeper(QDialog *pDialog, const QString &key)
        : QObject(pDialog)
        , m_key(key)
    {
    }

    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        auto *pDialog = static_cast<QDialog *>(pWatched);
        if (pEvent->type() == QEvent::Show) {
            QSettings settings = programSettings();
            settings.beginGroup(QLatin1String(kGroup));
            const QSize size = settings.value(m_key).toSize();
            // A key never saved gives an invalid size, and the dialog keeps its own. A stored
            // 300x200 with a 400x150 minimum opens at 400x200.
            if (size.isValid())
                pDialog->resize(size.expandedTo(pDialog->minimumSize()));
        } else if (pEvent->type() == QEvent::Hide) {
            QSettings settings = programSettings();
            settings.beginGroup(QLatin1String(kGroup));
            settings.setValue(m_key, pDialog->size());
        }
        // Show and Hide are passed on, never consumed.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QString m_key;
};

} // namespace

namespace rol {

int gridWidthForColumns(const QTableView *pGrid)
{
    int width = 0;
    const QHeaderView *pHeader = pGrid->horizontalHeader();
    for (int i = 0; i < pHeader->count(); ++i) {
        if (!pHeader->isSectionHidden(i))
            width += pHeader->sectionSize(i);
    }
    if (pGrid->verticalHeader()->isVisible())
        width += pGrid->verticalHeader()->sizeHint().width();
    // The scroll bar width is always included, so a bar that appears later does not squeeze the
    // columns.
    const int scrollBar = pGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pGrid);
    return width + scrollBar + 2 * pGrid->frameWidth();
}

void makeListDialogResizable(QDialog *pDialog, QTableView *pGrid, int iStretch, const QString &key)
{
    pGrid->setMinimumWidth(gridWidthForColumns(pGrid));
    QHeaderView *pHeader = pGrid->horizontalHeader();
    // The last column stretches through the header's own setting; any other column gets Stretch
    // mode.
    if (iStretch == pHeader->count() - 1) {
        pHeader->setStretchLastSection(true);
    } else {
        pHeader->setStretchLastSection(false);
        pHeader->setSectionResizeMode(iStretch, QHeaderView::Stretch);
    }
    // Every column fits at the smallest size, so nothing scrolls sideways.
    pGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The limits are reset before the minimum is taken from the size hint, which now includes the
    // grid's minimum width.
    pDialog->setMinimumSize(0, 0);
    pDialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    pDialog->setMinimumSize(pDialog->minimumSizeHint());
    pDialog->setSizeGripEnabled(true);
    pDialog->installEventFilter(new DialogSizeKeeper(pDialog, key));
}

} // namespace rol
