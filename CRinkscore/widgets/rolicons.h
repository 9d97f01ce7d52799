// Tool bar pictures drawn by the program where the desktop's icon theme has
// none: the printer and the copy of a page.
#pragma once

#include <QIcon>

namespace rol::gui {

// The theme's "document-print" and "edit-copy" when there is one, else a
// drawn picture.
QIcon PrintIcon();
QIcon CopyIcon();

} // namespace rol::gui
