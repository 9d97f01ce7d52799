// sheetgen [-d] <order file>: finds the Java runtime, the PDF viewer and
// jsheetgen.jar, starts the forms generator with the order file and waits for it.
#include "launcher/rollauncher.h"

int main(int argc, char **argv)
{
    const auto lookups = rol::createSystemLookups();
    return rol::sheetgenMain(argc, argv, *lookups);
}
