// Test main of the report tests: drawing needs a QGuiApplication, and the
// lists need the built-in text tables.
#include "config/roltexts.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    LoadBuiltinTables();
    return RUN_ALL_TESTS();
}
