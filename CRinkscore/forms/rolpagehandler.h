// The node handler of an entry page that serves the whole competition: it
// gives the competition to the page, which fills itself; the node can always
// be selected, and the page has no copy, print or move actions.
#pragma once

#include "CRinkscore/shell/TTreeViewHandler.h"

template <class TPage> class TTVHEntryPage : public TTreeViewHandler
{
public:
    explicit TTVHEntryPage(TPage *pForm)
        : m_pForm(pForm)
    {
    }
    void doBefore(_Competition *pComp) override { m_pForm->setCompetition(pComp); }
    void doAfter(_Competition *) override {}
    void doPrint(_Competition *) override {}
    void doCopy(_Competition *) override {}
    bool canSelect(_Competition *) override { return true; }

private:
    TPage *m_pForm;
};
