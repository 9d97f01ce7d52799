// The server's thread needs a Qt application object; the tests themselves
// run on the main thread without its event loop.
#include "config/roltexts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LoadBuiltinTables();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
