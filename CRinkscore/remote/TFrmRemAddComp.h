// Chooses the competitions of the championship folder that the remote
// controllers may serve: the folder's competitions on the left (sorted), the
// chosen ones on the right, moved with ">", ">>", "<" and "<<".
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QToolButton;
class _Championship;
namespace rol::gui {
class DualList;
}

class TFrmRemAddComp : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmRemAddComp(QWidget *parent = nullptr);
    TFrmRemAddComp(_Championship &championship, QWidget *parent = nullptr);

    // The data files (names without folder) of the chosen competitions, in
    // the order of the chosen list.
    std::vector<std::string> chosenFiles() const;

    QListWidget *SrcList = nullptr;
    QListWidget *DstList = nullptr;
    QToolButton *IncludeBtn = nullptr;
    QToolButton *IncAllBtn = nullptr;
    QToolButton *ExcludeBtn = nullptr;
    QToolButton *ExAllBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();

    rol::gui::DualList *m_pLists = nullptr;
    _Championship &m_championship;
};
