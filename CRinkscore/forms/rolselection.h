// Folder and file rules of the championship and competition choices, kept
// apart from the dialogs so that they are reached without a window.
#pragma once

#include <string>

namespace rol {

// The folder, a separator when the folder does not already end with one, and
// the file name.
std::string JoinFolderAndFile(const std::string &folder, const std::string &fileName);

// Creates a folder below parent named "New Folder", or else the first of
// "New Folder (1)" .. "New Folder (9)" that can be created. Returns the full
// name of the folder made, or an empty string when none could be made
// (parent missing, all ten names taken, no right to write).
std::string CreateNewFolderBelow(const std::string &parent);

} // namespace rol
