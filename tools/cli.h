// rinkscore-cli: the headless result office. Every command is a function that
// takes its arguments (without the command name) and two streams, and
// returns the process exit code, so the tests run commands in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rol::cli {

using Args = std::vector<std::string>;
using CommandFunction = int (*)(const Args &args, std::ostream &out, std::ostream &err);

struct Command {
    const char *name;
    const char *summary;
    const char *usage; // shown by --help and on a usage error
    CommandFunction run;
};

// Every command, in the order --help lists them.
const std::vector<Command> &commands();

// Runs argv[1..] as the program does; returns the exit code.
int runCli(const Args &argv, std::ostream &out, std::ostream &err);

// Exit codes.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1; // the command ran and something failed
constexpr int EXIT_USAGE = 2;  // the command line is wrong

// ---- helpers shared by the commands ------------------------------------------------------------

// The command's entry of the table (tools/cli_args.h reads command lines
// with it).
const Command &commandNamed(const char *name);

// Windows-1252 record text to UTF-8 for the terminal, and back. toRecord
// returns false when the text has a character Windows-1252 cannot hold.
std::string toTerminal(const std::string &cp1252);
bool toRecord(const std::string &utf8, std::string &cp1252);

// Parses a whole decimal number; false for anything else.
bool parseInt(const std::string &text, int &value);

// The commands.
int cmdCalc(const Args &args, std::ostream &out, std::ostream &err);
int cmdShow(const Args &args, std::ostream &out, std::ostream &err);
// rtf and pdf: a report as an RTF document or as printed pages (cli_export.cpp).
int cmdRtf(const Args &args, std::ostream &out, std::ostream &err);
int cmdPdf(const Args &args, std::ostream &out, std::ostream &err);
// verify and explain: stored results against their marks, and a place in words (cli_check.cpp).
int cmdVerify(const Args &args, std::ostream &out, std::ostream &err);
int cmdExplain(const Args &args, std::ostream &out, std::ostream &err);
// remote FOLDER DATAFILE [DATAFILE2] ...: serves the remote controller links (tools/cli_remote.cpp).
int cmdRemote(const Args &args, std::ostream &out, std::ostream &err);

} // namespace rol::cli
