// Two lists between which the user moves entries with ">", ">>", "<" and "<<"
// (the backup dialog's competitions, the remote controller's competitions).
#pragma once

#include <QObject>
#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace rol::gui {

// Row of the first selected entry, -1 when none is selected.
int FirstSelectedRow(const QListWidget *pList);
// Moves the selected entries (all with bAll) to the end of pTarget, in their
// order, unselected.
void MoveListEntries(QListWidget *pSource, QListWidget *pTarget, bool bAll);
// Focuses the list and selects the entry at iRow, clamped to the last one
// (-1 selects the first); nothing for an empty list.
void SelectListRow(QListWidget *pList, int iRow);
// One move as the buttons make it: the first selected row is remembered and,
// after the move, the entry now at that row is selected in the source.
void MoveAndReselect(QListWidget *pSource, QListWidget *pTarget, bool bAll);

// The dialog buttons below a pair of lists: "OK" (the default), "Cancel"
// and "Help" at the right of a row; the row's layout.
QBoxLayout *AddOkCancelHelpRow(QWidget *pParent, QPushButton *&pOk, QPushButton *&pCancel, QPushButton *&pHelp);

// The texts of a pair of lists: the labels above them and the tool tips of
// the four buttons (empty for none).
struct sDualListTexts {
    QString source;
    QString target;
    QString includeTip;
    QString includeAllTip;
    QString excludeTip;
    QString excludeAllTip;
};

// The source list (sorted, several entries selectable) on the left, the
// target list (in the order the entries came) on the right, the buttons ">"
// (selected entries to the target), ">>" (all), "<" and "<<" between them,
// each label above its list as its buddy. The widgets are children of the
// parent given; the grid is added to the dialog's own layout. A button is
// enabled while its source list has entries.
class DualList : public QObject
{
    Q_OBJECT
public:
    DualList(QWidget *pParent, const sDualListTexts &texts);

    QGridLayout *layout() const { return m_pLayout; }

    // The moves of the buttons: source to target or back, the selected
    // entries or all; the entry now at the first moved row is selected.
    void include(bool bAll);
    void exclude(bool bAll);
    // Enables each button while its source list has entries.
    void updateButtons();

    QLabel *SrcLabel = nullptr;
    QLabel *DstLabel = nullptr;
    QListWidget *SrcList = nullptr;
    QListWidget *DstList = nullptr;
    QToolButton *IncludeBtn = nullptr;
    QToolButton *IncAllBtn = nullptr;
    QToolButton *ExcludeBtn = nullptr;
    QToolButton *ExAllBtn = nullptr;

signals:
    // After every move, the buttons already updated.
    void moved();

private:
    void move(QListWidget *pSource, QListWidget *pTarget, bool bAll);

    QGridLayout *m_pLayout = nullptr;
};

} // namespace rol::gui
