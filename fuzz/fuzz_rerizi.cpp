// RERIZI.INI as a user may have edited it.
#include "config/roltexts.h"
#include "config/toparseini.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, std::size_t size)
{
    rol::fuzz::installHooks();
    static const bool bTables = (LoadBuiltinTables(), true);
    (void)bTables;
    const std::string path = rol::fuzz::writeInput("RERIZI.INI", pData, size);
    try {
        toParseIni parser;
        parser.ParseFile(path.c_str());
    } catch (const rol::fuzz::FatalExit &) {
        // A named fatal end of the parser is an accepted outcome.
    }
    return 0;
}
