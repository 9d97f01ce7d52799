// Linked into every test that runs a Qt application. The offscreen platform
// is chosen before main runs, so that the test neither needs a display to
// run nor to list its cases; a platform named in QT_QPA_PLATFORM (xcb under
// Xvfb for a screenshot) stays in force.
#include <QByteArray>
#include <QtGlobal>

namespace {

const bool g_bOffscreenByDefault = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

} // namespace
