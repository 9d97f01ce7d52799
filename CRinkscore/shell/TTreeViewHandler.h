// The handler of a navigation tree node. The main window binds every node to
// a window and to one handler; it never talks to an entry form or a report
// view directly, but asks the selected node's handler to prepare its window
// for a competition, whether the node may be shown at all, and which of the
// node actions (copy, print, the four moves, seek, injured) the page supports.
//
// Every operation that takes a competition receives the main window's current
// competition, which is null while no competition is active; handlers never
// keep it. Handlers are created once, when the node table is filled, and
// live until the process ends; one handler serves one node identifier.
#pragma once

#include <string>

class _Competition;

// Handlers that serve one competition part keep it as iPartNum, fixed at
// construction: 1 compulsory, 2 short, 3 long (PART_COMP..PART_LONG); the
// report handlers also take the combined results 4 to 6 (RES_COMP_SHORT..
// RES_COMBINED) and the placement handler 7 to 10, the compulsory figure
// (dance) 1 to 4 alone.
//
// The order of the operations and their defaults are what the main window
// relies on: the capability queries answer false and the move, seek and
// injured operations do nothing unless a handler says otherwise; preparing
// the window, printing, copying and the selection rule belong to every
// concrete handler.
class TTreeViewHandler
{
public:
    virtual ~TTreeViewHandler();

    // Before the window is placed in the data pane.
    virtual void doBefore(_Competition *pComp) = 0;
    // After the window is shown and focused.
    virtual void doAfter(_Competition *pComp) = 0;
    // Enable Print and Copy when the node is shown.
    virtual bool canPrint();
    virtual bool canCopy();
    // Print and Copy, after canPrint / canCopy.
    virtual void doPrint(_Competition *pComp) = 0;
    virtual void doCopy(_Competition *pComp) = 0;
    // What the last doPrint or doCopy did, for the status bar, when the
    // command's usual text would not say it (cancelled, failed, written to a
    // file); empty otherwise. Handed out once.
    virtual std::string takeActionStatus();
    // Before the node is shown; false shows the placeholder page instead.
    virtual bool canSelect(_Competition *pComp) = 0;
    // The four move buttons, after canMove.
    virtual void moveFirst(_Competition *pComp);
    virtual void movePrev(_Competition *pComp);
    virtual void moveNext(_Competition *pComp);
    virtual void moveLast(_Competition *pComp);
    virtual bool canMove();
    // The seek button, after canSeek.
    virtual void doSeek(_Competition *pComp);
    virtual bool canSeek();
    // The injured button, after canInjured.
    virtual void doInjured(_Competition *pComp);
    virtual bool canInjured();

protected:
    TTreeViewHandler() = default;
    TTreeViewHandler(const TTreeViewHandler &) = delete;
    TTreeViewHandler &operator=(const TTreeViewHandler &) = delete;
};
