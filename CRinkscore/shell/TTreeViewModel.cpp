/*
 * Keeps, for each node, a window and an owned handler in a fixed array. Every access is checked
 * against the node range, so an out-of-range identifier reads as null and binds nothing.
 */
#include "CRinkscore/shell/TTreeViewModel.h"

namespace {

bool validNode(int iNode)
{
    return iNode >= 0 && iNode < NAV_NODE_COUNT;
}

} // namespace

void TTreeViewModel::reset()
{
    for (sEntry &entry : m_entries) {
        entry.pWindow = nullptr;
        // Destroys the handler; the window pointer is only forgotten, because the main window owns
        // it.
        entry.pHandler.reset();
    }
    m_pComp = nullptr;
    m_iNode = -1;
}

void TTreeViewModel::bind(int iNode, QWidget *pWindow, std::unique_ptr<TTreeViewHandler> pHandler)
{
    if (!validNode(iNode))
        return;
    m_entries[iNode].pWindow = pWindow;
    // Rebinding a node destroys the handler it held before.
    m_entries[iNode].pHandler = std::move(pHandler);
}

void TTreeViewModel::lookup(int iNode, QWidget **ppWindow, TTreeViewHandler **ppHandler, _Competition **ppComp) const
{
    if (ppWindow)
        *ppWindow = window(iNode);
    if (ppHandler)
        *ppHandler = handler(iNode);
    if (ppComp)
        *ppComp = m_pComp;
}

QWidget *TTreeViewModel::window(int iNode) const
{
    return validNode(iNode) ? m_entries[iNode].pWindow : nullptr;
}

TTreeViewHandler *TTreeViewModel::handler(int iNode) const
{
    return validNode(iNode) ? m_entries[iNode].pHandler.get() : nullptr;
}
