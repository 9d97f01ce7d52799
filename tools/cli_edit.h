// competitors, edit, clear, delete and sort-nation: listing the competitors
// with their start numbers, changing one competitor's names, taking back one
// competitor's marks, deleting a competitor and renumbering by nation.
#pragma once

#include "tools/cli.h"

#include <iosfwd>

class _Competition;
struct Teilnehmer;

namespace rol::cli {

int cmdCompetitors(const Args &args, std::ostream &out, std::ostream &err);
int cmdEdit(const Args &args, std::ostream &out, std::ostream &err);
int cmdClear(const Args &args, std::ostream &out, std::ostream &err);
int cmdDelete(const Args &args, std::ostream &out, std::ostream &err);
int cmdSortNation(const Args &args, std::ostream &out, std::ostream &err);

// Whether competitor iSkater has any mark of part iPart (PART_COMP..PART_LONG).
bool hasMarksInPart(const Teilnehmer &t, int iPart);
// How many competitors have marks in the part.
int competitorsWithMarks(_Competition &comp, int iPart);

} // namespace rol::cli
