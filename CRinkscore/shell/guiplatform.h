// The platform services of the main program as the desktop offers them:
// message boxes through QMessageBox and the beep through QApplication. The
// program installs them once at start-up, after the QApplication exists.
#pragma once

#include "platform/rolplatform.h"

#include <string>

class QMessageBox;

namespace rol::gui {

// Installs GuiMessageBox as the message box handler and QApplication::beep
// as the beep handler.
void InstallGuiPlatformHooks();

// Shows a modal message box over the active window and returns the button
// the user chose. The caption and text are Windows-1252; "\r" in the text
// separates lines. Called from another thread (the remote controller's
// workers), the box is shown on the GUI thread and the caller waits for the
// answer. Closing the box without a button (Escape, the title bar)
// answers Cancel where the box has one, No for Yes/No, else OK.
MsgAnswer GuiMessageBox(const std::string &text, const std::string &caption, MsgButtons buttons, MsgIcon icon);

// Fills box with caption, text, icon and buttons as GuiMessageBox shows them.
void SetUpMessageBox(QMessageBox &box, const std::string &text, const std::string &caption, MsgButtons buttons,
                     MsgIcon icon);
// The answer of a box set up by SetUpMessageBox after exec() returned.
MsgAnswer MessageBoxAnswer(const QMessageBox &box, MsgButtons buttons);

} // namespace rol::gui
