// The result-office commands of rinkscore-cli: creating competitions and
// setting them up (parts, figures or dances, jury, competitors, skating
// orders), entering marks, calling competitors back and listing a
// championship folder. Each goes through the editing models and the
// competition's own operations, exactly as the entry pages do, so a whole
// championship can be run from a shell script.
//
// Every command checks everything before it writes: on an error nothing is
// stored.
#pragma once

#include "tools/cli.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

struct KDA;
class _Competition;

namespace rol::cli {

// ---- the commands --------------------------------------------------------------------------

int cmdCreate(const Args &args, std::ostream &out, std::ostream &err);
int cmdList(const Args &args, std::ostream &out, std::ostream &err);
int cmdParts(const Args &args, std::ostream &out, std::ostream &err);
int cmdFigures(const Args &args, std::ostream &out, std::ostream &err);
int cmdJury(const Args &args, std::ostream &out, std::ostream &err);
int cmdAdd(const Args &args, std::ostream &out, std::ostream &err);
int cmdImport(const Args &args, std::ostream &out, std::ostream &err);
int cmdOrder(const Args &args, std::ostream &out, std::ostream &err);
int cmdMarks(const Args &args, std::ostream &out, std::ostream &err);
int cmdNext(const Args &args, std::ostream &out, std::ostream &err);
int cmdWithdraw(const Args &args, std::ostream &out, std::ostream &err);

// ---- helpers of these commands ---------------------------------------------------------------

// Writes "rinkscore-cli: <file>: <reason>"; returns EXIT_FAILED.
int failure(std::ostream &err, const std::string &file, const std::string &reason);

// Turns a UTF-8 text of the command line or of an import file into record
// text (Windows-1252). The text must fit maxChars characters and, when
// bOemFile is set, survive the data file's OEM code page, so that what is
// stored is exactly what was given. On failure reason tells why (it begins
// with "has" or "is").
bool recordText(const std::string &utf8, std::size_t maxChars, bool bOemFile, std::string &out, std::string &reason);
// Whether the competition's data file keeps its strings in the OEM code page.
bool keepsOemText(const KDA &kda);

// Characters the data file keeps of a person's name (the record holds 40).
constexpr std::size_t FILE_NAME_CHARS = 32;

// "compulsory", "short", "long" or 1, 2, 3 -> PART_COMP..PART_LONG.
bool parsePart(const std::string &text, int &part);

// The kind keywords "singles", "pairs", "dance", "quartets", "precision",
// "show", "solodance" (any case).
bool parseKind(const std::string &text, int &kind);
const char *kindKeyword(int kind);

// Saves the competition; on failure writes the reason and returns false.
bool saveCompetition(_Competition &comp, const std::string &file, std::ostream &err);
// The competitor's name as lists show it ("A" or "A / B"), UTF-8.
std::string competitorName(_Competition &comp, int iSkater);
} // namespace rol::cli
