// Competition data files as they come from disk: any bytes.
#include "fuzzsupport.h"
#include "model/file/rolfile.h"

#include <memory>

// Writes the fuzz input as DATA001B.ROL in the work folder and reads its competition header. It
// then loads the competition and, only when that returns RFC_OK, loads each result number from 1
// to TOC_CALC_MAX into the same buffers. Finally it saves the competition and result 2 back to
// that file and loads the competition once more, so the saved form is also parsed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, std::size_t size)
{
    rol::fuzz::installHooks();
    const std::string path = rol::fuzz::writeInput("DATA001B.ROL", pData, size);
    char szChampionship[81], szVenue[41], szDate[41], szCompetition[41];
    ReadCompetitionHeader(path.c_str(), szChampionship, sizeof szChampionship, szVenue, sizeof szVenue, szDate,
                          sizeof szDate, szCompetition, sizeof szCompetition);
    tsToc toc;
    auto kda = std::make_unique<KDA>();
    std::unique_ptr<Teilnehmer[]> tene(new Tene);
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov);
    if (LoadCompetition(path.c_str(), &toc, kda.get(), tene.get()) != RFC_OK)
        return 0;
    for (int r = 1; r <= TOC_CALC_MAX; ++r)
        LoadResult(path.c_str(), &toc, r, erg.get(), tov.get());
    // Writing back what was read must work on any file that loaded.
    SaveCompetition(path.c_str(), &toc, kda.get(), tene.get());
    SaveResult(path.c_str(), &toc, 2, erg.get(), tov.get());
    LoadCompetition(path.c_str(), &toc, kda.get(), tene.get());
    return 0;
}
