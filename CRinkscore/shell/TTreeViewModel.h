// The node table of the main window: for every node identifier 0..191 the
// window shown in the data pane and the handler that prepares it, plus the
// competition and the node that are current. The windows belong to the
// main window; the handlers belong to the table for the life of the program.
#pragma once

#include "CRinkscore/shell/TTreeViewHandler.h"
#include "CRinkscore/shell/rolnavigation.h"

#include <array>
#include <memory>

class QWidget;
class _Competition;

class TTreeViewModel
{
public:
    TTreeViewModel() = default;
    TTreeViewModel(const TTreeViewModel &) = delete;
    TTreeViewModel &operator=(const TTreeViewModel &) = delete;

    // Every entry empty, no current competition, current node -1.
    void reset();

    // Binds window and handler to the node; the table takes the handler.
    // Identifiers outside 0..191 are ignored (and the handler dropped).
    void bind(int iNode, QWidget *pWindow, std::unique_ptr<TTreeViewHandler> pHandler);
    void bind(int iNode, QWidget *pWindow) { bind(iNode, pWindow, nullptr); }

    // Window and handler of the node (null for identifiers outside 0..191)
    // and, in every case, the current competition.
    void lookup(int iNode, QWidget **ppWindow, TTreeViewHandler **ppHandler, _Competition **ppComp) const;
    QWidget *window(int iNode) const;
    TTreeViewHandler *handler(int iNode) const;

    void setCurrentCompetition(_Competition *pComp) { m_pComp = pComp; }
    _Competition *currentCompetition() const { return m_pComp; }
    void setCurrentNode(int iNode) { m_iNode = iNode; }
    int currentNode() const { return m_iNode; }

private:
    struct sEntry {
        QWidget *pWindow = nullptr;
        std::unique_ptr<TTreeViewHandler> pHandler;
    };
    std::array<sEntry, NAV_NODE_COUNT> m_entries;
    _Competition *m_pComp = nullptr;
    int m_iNode = -1;
};
