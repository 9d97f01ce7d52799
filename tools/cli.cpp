#include "tools/cli.h"

#include "tools/cli_backup.h"
#include "tools/cli_forms.h"
#include "tools/cli_office.h"
#include "tools/cli_serve.h"

#include "config/roltexts.h"
#include "platform/codepage.h"

#include <cstdlib>
#include <ostream>

namespace rol::cli {

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {"calc", "recalculate every result of competition data files", "calc FILE...", cmdCalc},
        {"show", "print the stored results of a competition", "show FILE [RESULT]", cmdShow},
        {"create", "create a competition in a championship folder",
         "create FOLDER --kind KIND --rules RULES --name NAME [--championship TEXT] [--venue TEXT] [--date TEXT]",
         cmdCreate},
        {"list", "list the competitions of a championship folder", "list FOLDER", cmdList},
        {"parts", "set the parts of a competition and their weights",
         "parts FILE [--compulsory N] [--short] [--long] [--weight PART W]...", cmdParts},
        {"figures", "choose the compulsory figures or dances and the O.D./O.S.P.",
         "figures FILE [ITEM...] [--od NUMBER] [--list]", cmdFigures},
        {"jury", "set the referee, the assistant and the judges",
         "jury FILE [--judges N --judge NAME NATION... [--referee NAME NATION] [--assistant NAME NATION]]", cmdJury},
        {"add", "add a competitor", "add FILE NAME NATION [NAME NATION]... [--assoc CODE]", cmdAdd},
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
        {"pdf", "write a report's printed pages to a PDF file",
         "pdf FILE REPORT [ARG] -o OUTPUT [--long-club-names] [--skating-order]", cmdPdf},
        {"serve", "serve the live results of a championship folder over HTTP",
         "serve FOLDER [--port P] [--lan] [--seconds N]", cmdServe},
    };
    return list;
}

const Command &commandNamed(const char *name)
{
    for (const Command &c : commands()) {
        if (std::string(c.name) == name)
            return c;
    }
    std::abort(); // a command asked for its own entry under a wrong name
}

bool wantsHelp(const Args &args)
{
    for (const std::string &a : args) {
        if (a == "-h" || a == "--help")
            return true;
    }
    return false;
}

void printUsage(std::ostream &os, const Command &command)
{
    os << "usage: rinkscore-cli " << command.usage << "\n";
}

static void printProgramHelp(std::ostream &os)
{
    os << "usage: rinkscore-cli COMMAND [ARGS...]\n"
          "       rinkscore-cli COMMAND --help\n\n"
          "The headless result office: works on the competition data files\n"
          "(DATA###B.ROL) of a championship folder.\n\n"
          "Commands:\n";
    for (const Command &c : commands()) {
        std::string name = c.name;
        name.resize(12, ' ');
        os << "  " << name << c.summary << "\n";
    }
}

int runCli(const Args &argv, std::ostream &out, std::ostream &err)
{
    static const bool bTablesLoaded = (LoadBuiltinTables(), true);
    (void)bTablesLoaded;
    if (argv.empty()) {
        printProgramHelp(err);
        return EXIT_USAGE;
    }
    const std::string &name = argv[0];
    if (name == "-h" || name == "--help" || name == "help") {
        printProgramHelp(out);
        return EXIT_OK;
    }
    for (const Command &c : commands()) {
        if (name == c.name)
            return c.run(Args(argv.begin() + 1, argv.end()), out, err);
    }
    err << "rinkscore-cli: unknown command '" << name << "' (see rinkscore-cli --help)\n";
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
    if (text.empty() || text.size() > 9)
        return false;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size())
        return false;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return false;
    }
    value = std::atoi(text.c_str());
    return true;
}

} // namespace rol::cli
