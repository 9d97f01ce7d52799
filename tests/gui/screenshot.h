// Saves a picture of a window when ROL_SCREENSHOT_DIR names a folder, so the
// windows can be looked at as the tests leave them (run under a real X
// server, for example xvfb-run, with QT_STYLE_OVERRIDE=Fusion).
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace rol::test {

inline void saveScreenshot(QWidget *pWindow, const QString &name)
{
    const QString folder = qEnvironmentVariable("ROL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    pWindow->grab().save(QDir(folder).filePath(name + ".png"));
}

} // namespace rol::test
