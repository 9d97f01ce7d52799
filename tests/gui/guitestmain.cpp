// GoogleTest main for widget tests: one QApplication for the whole run, on
// the platform that tests/support/qtoffscreen.cpp chose.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
