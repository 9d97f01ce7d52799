/*
 * Supplies the defaults of the optional node operations: every capability query answers false, the
 * move, seek and injured operations do nothing, and no action status is pending.
 */
#include "CRinkscore/shell/TTreeViewHandler.h"

TTreeViewHandler::~TTreeViewHandler() = default;

bool TTreeViewHandler::canPrint()
{
    return false;
}

bool TTreeViewHandler::canCopy()
{
    return false;
}

std::string TTreeViewHandler::takeActionStatus()
{
    // Empty means the status bar keeps the command's usual text.
    return std::string();
}

void TTreeViewHandler::moveFirst(_Competition *) {}

void TTreeViewHandler::movePrev(_Competition *) {}

void TTreeViewHandler::moveNext(_Competition *) {}

void TTreeViewHandler::moveLast(_Competition *) {}

bool TTreeViewHandler::canMove()
{
    return false;
}

void TTreeViewHandler::doSeek(_Competition *) {}

bool TTreeViewHandler::canSeek()
{
    return false;
}

void TTreeViewHandler::doInjured(_Competition *) {}

bool TTreeViewHandler::canInjured()
{
    return false;
}
