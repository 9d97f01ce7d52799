// Texts between the entry forms' edits and the records. The records hold
// Windows-1252 and the data file code page 850; a character that either of
// them cannot keep would be changed silently on saving, so it is refused.
#pragma once

#include <QString>

#include <string>

namespace rol {

// The record text of a widget's text. Returns false, shows an "Error" box
// naming the character and leaves out unchanged when a character cannot be
// stored in the data file.
bool widgetTextToRecord(const QString &text, std::string &out);

// The widget text of a record text in Windows-1252.
QString recordTextToWidget(const std::string &text);

// A UTF-8 text (a path, a system's error text) for a message box, whose
// texts are Windows-1252; a text without such a form is kept as it is.
std::string utf8ToMessageText(const std::string &utf8);

} // namespace rol
