/*
 * Holds the table of every rinkscore-cli command and the dispatcher that runs one of them. runCli
 * loads the built-in tables once, registers each table entry as a CLI11 subcommand that takes its
 * arguments unparsed, finds the subcommand that matched and passes its remaining arguments to that
 * entry's function. commandNamed lets a command find its own entry by name. toTerminal and
 * toRecord convert between Windows-1252 record text and UTF-8, and parseInt accepts only short
 * whole decimal numbers.
 */
#include "tools/cli.h"

#include "tools/cli_backup.h"
#include "tools/cli_edit.h"
#include "tools/cli_forms.h"
#include "tools/cli_office.h"
#include "tools/cli_publish.h"
#include "tools/cli_serve.h"

#include "config/roltexts.h"
#include "platform/codepage.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>
#include <ostream>

namespace rol::cli {

const std::vector<Command> &commands()
{
    // A function-local static: built on first use and then shared; its order is the order --help
    // lists.
    static const std::vector<Command> list = {
        {"calc", "recalculate every result of competition data files", "calc FILE...", cmdCalc},
        {"show", "print the stored results of a competition", "show FILE [RESULT]", cmdShow},
        {"verify", "check that the stored results agree with the marks", "verify FILE|FOLDER [--second]", cmdVerify},
        {"explain", "tell in words why a competitor has its place", "explain FILE RESULT [COMPETITOR [COMPETITOR]]",
         cmdExplain},
        {"create", "create a competition in a championship folder",
         "create FOLDER --kind KIND --rules RULES --name NAME [--championship TEXT] [--venue TEXT] [--date TEXT]",
         cmdCreate},
        {"list", "list the competitions of a championship folder", "list FOLDER", cmdList},
        {"parts", "set the parts of a competition and their weights",
         "parts FILE [--compulsory N] [--short] [--long] [--weight PART W]... [--force]", cmdParts},
        {"figures", "choose the compulsory figures or dances and the O.D./O.S.P.",
         "figures FILE [ITEM...] [--od NUMBER] [--list]", cmdFigures},
        {"jury", "set the referee, the assistant and the judges",
         "jury FILE [--judges N --judge NAME NATION... [--referee NAME NATION] [--assistant NAME NATION]]", cmdJury},
        {"add", "add a competitor", "add FILE NAME NATION [NAME NATION]... [--assoc CODE]", cmdAdd},
        {"competitors", "list the competitors with their start numbers", "competitors FILE", cmdCompetitors},
        {"edit", "change a competitor's names, nations or association",
         "edit FILE N [--name SLOT TEXT]... [--nation SLOT TEXT]... [--assoc CODE]", cmdEdit},
        {"clear", "take back one competitor's marks in one part or all parts", "clear FILE N compulsory|short|long|all",
         cmdClear},
        {"delete", "delete a competitor with every mark", "delete FILE N", cmdDelete},
        {"sort-nation", "renumber the competitors by nation", "sort-nation FILE", cmdSortNation},
        {"import", "add the competitors of a CSV file", "import FILE CSVFILE [--separator C] [--header]", cmdImport},
        {"order", "set the skating order of a part from the start numbers", "order FILE PART [START...]", cmdOrder},
        {"marks", "enter one performance's marks",
         "marks FILE compulsory COMPETITOR FIGURE MARK...\n"
         "       rinkscore-cli marks FILE short|long COMPETITOR A-MARK... B-MARK...",
         cmdMarks},
        {"next", "print the competitor whose marks are due next", "next FILE PART", cmdNext},
        {"withdraw", "call a competitor back, or undo it", "withdraw FILE COMPETITOR [--undo]", cmdWithdraw},
        {"forms", "list the judges' form types of a competition or write the order file", "forms FILE [TYPE] [-o PATH]",
         runFormsCommand},
        {"backup", "write the zip archive of a championship folder", "backup FOLDER [DATAFILE...] -o ARCHIVE",
         runBackupCommand},
        {"remote", "answer one or two remote controllers for a championship folder",
         "remote FOLDER DATAFILE [DATAFILE2] [--host HOST] [--port PORT] [--host2 HOST] [--port2 PORT] "
         "[--timeout SECONDS] [-d]",
         cmdRemote},
        {"rtf", "write a report's RTF document",
         "rtf FILE REPORT [ARG] -o OUTPUT [--page N|all] [--long-club-names] [--result-information] "
         "[--skating-order]",
         cmdRtf},
        {"pdf", "write a report's printed pages (or every report, --all) to PDF",
         "pdf FILE REPORT [ARG] -o OUTPUT | pdf --all FILE|FOLDER -o FOLDER [--long-club-names] [--skating-order]",
         cmdPdf},
        {"serve", "serve the live results of a championship folder over HTTP",
         "serve FOLDER [--port P] [--lan] [--seconds N]", cmdServe},
        {"publish", "write the live results of a championship folder as static files",
         "publish FOLDER --to DIR [--watch] [--base-url URL] [--seconds N]", cmdPublish},
    };
    return list;
}

// A linear search by exact name. An unknown name aborts, because callers pass their own fixed
// name.
const Command &commandNamed(const char *name)
{
    for (const Command &c : commands()) {
        if (std::string(c.name) == name)
            return c;
    }
    std::abort(); // a command asked for its own entry under a wrong name
}

namespace {

// The program's own --help: the usage lines, what the program is for and
// CLI11's list of the commands.
class ProgramHelpFormatter : public CLI::Formatter
{
public:
    // 14 columns fits the two-space indent plus a name padded to 12.
    ProgramHelpFormatter() { column_width(14); }
    // Left empty because make_usage already prints the program's description.
    std::string make_description(const CLI::App *) const override { return std::string(); }
    std::string make_usage(const CLI::App *app, std::string) const override
    {
        return "usage: rinkscore-cli COMMAND [ARGS...]\n"
               "       rinkscore-cli COMMAND --help\n\n" +
               app->get_description() + "\n";
    }
    std::string make_subcommand(const CLI::App *sub) const override
    {
        std::string name = sub->get_name();
        // Pads shorter names to 12 characters so the summaries line up; a longer name would be
        // cut.
        name.resize(12, ' ');
        return "  " + name + sub->get_description() + "\n";
    }
};

} // namespace

int runCli(const Args &argv, std::ostream &out, std::ostream &err)
{
    // The static's initializer runs LoadBuiltinTables once per process, even when tests call
    // runCli many times in-process.
    static const bool bTablesLoaded = (LoadBuiltinTables(), true);
    (void)bTablesLoaded;
    CLI::App program("The headless result office: works on the competition data files\n"
                     "(DATA###B.ROL) of a championship folder.",
                     "rinkscore-cli");
    program.formatter(std::make_shared<ProgramHelpFormatter>());
    program.set_help_flag("-h,--help", "prints this help");
    program.allow_extras();
    // At most one command per call; zero is allowed so that a bare --help can still parse.
    program.require_subcommand(0, 1);
    for (const Command &c : commands()) {
        // A command reads its own arguments, --help included.
        CLI::App *sub = program.add_subcommand(c.name, c.summary);
        sub->group("Commands");
        // A prefix command stops parsing at its name and keeps every later argument as its
        // remaining arguments. Together with the emptied help flag, this lets "COMMAND --help"
        // reach the command itself.
        sub->prefix_command();
        sub->allow_extras();
        sub->set_help_flag();
    }
    // An empty command line prints the help to the error stream and is a usage error, exit 2.
    if (argv.empty()) {
        err << program.help();
        return EXIT_USAGE;
    }
    if (argv[0] == "help") {
        out << program.help();
        return EXIT_OK;
    }
    // CLI11's parse of a vector consumes it from the back, so the arguments are passed in reverse
    // order.
    std::vector<std::string> reversed(argv.rbegin(), argv.rend());
    try {
        program.parse(reversed);
    } catch (const CLI::CallForHelp &) {
        out << program.help();
        return EXIT_OK;
    } catch (const CLI::ParseError &e) {
        err << "rinkscore-cli: " << e.what() << " (see rinkscore-cli --help)\n";
        return EXIT_USAGE;
    }
    // Runs the function of the one subcommand that was parsed.
    for (const Command &c : commands()) {
        const CLI::App *sub = program.get_subcommand(c.name);
        if (sub->parsed())
            return c.run(sub->remaining(), out, err);
    }
    // Reached when no command matched, e.g. an unknown first word that allow_extras kept as an
    // extra.
    err << "rinkscore-cli: unknown command '" << argv[0] << "' (see rinkscore-cli --help)\n";
    return EXIT_USAGE;
}

std::string toTerminal(const std::string &cp1252)
{
    return cp1252ToUtf8(cp1252);
}

bool toRecord(const std::string &utf8, std::string &cp1252)
{
    return utf8ToCp1252(utf8, cp1252);
}

bool parseInt(const std::string &text, int &value)
{
    // At most nine characters, sign included, so the largest accepted value, 999999999, is below
    // INT_MAX and atoi cannot overflow.
    if (text.empty() || text.size() > 9)
        return false;
    // A sign alone, "-" or "+", leaves no digits and is rejected.
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size())
        return false;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return false;
    }
    // Only reached after every character was checked; on false, value is left unchanged.
    value = std::atoi(text.c_str());
    return true;
}

} // namespace rol::cli
