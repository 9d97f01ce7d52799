// ROLABBRV.XML and remctrl.xml as hand-edited or damaged files.
#include "config/rolabbrv.h"
#include "fuzzsupport.h"
#include "remote/rolmodremctrl.h"

// Writes the same input bytes first as ROLABBRV.XML, which is loaded, sorted and queried as an
// abbreviation table, and then as remctrl.xml, which a remote mapping loads from the work folder.
// A FatalExit thrown by the installed hook ends either step without ending the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, std::size_t size)
{
    rol::fuzz::installHooks();
    const std::string abbrv = rol::fuzz::writeInput("ROLABBRV.XML", pData, size);
    try {
        toAbbreviations table;
        table.Load(abbrv.c_str());
        table.Sort();
        table.LongName("GER", false);
        table.LongName("BAY", true);
    } catch (const rol::fuzz::FatalExit &) {
    }
    rol::fuzz::writeInput("remctrl.xml", pData, size);
    try {
        ModelRemoteMgmr mapping;
        mapping.setFolder(rol::fuzz::workFolder().string().c_str());
        mapping.load();
    } catch (const rol::fuzz::FatalExit &) {
    }
    return 0;
}
