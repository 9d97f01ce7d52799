// A command's command line, read by CLI11: each command declares its options
// and positional arguments on app(); parse() answers --help with the usage,
// the command's description and CLI11's list of the arguments, and refuses a
// wrong command line with the reason and the usage on the error stream.
//
// Values are read as text; what a value means (a number, a part, a kind) is
// checked by the command, which names the problem in its own words.
#pragma once

#include "tools/cli.h"

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace rol::cli {

class CommandLine
{
public:
    // description: what --help says below the usage line; footer: what it
    // says below the list of arguments.
    CommandLine(const char *commandName, const std::string &description, const std::string &footer = std::string());

    CLI::App &app() { return m_app; }
    const Command &command() const { return m_command; }

    // A positional argument or option kept as text (the last occurrence
    // counts), a repeatable one, and a flag. valueText is how --help shows
    // the value ("N", "NAME NATION").
    CLI::Option *text(const std::string &name, std::string &value, const std::string &valueText,
                      const std::string &help);
    CLI::Option *texts(const std::string &name, std::vector<std::string> &values, const std::string &valueText,
                       const std::string &help);
    CLI::Option *pairs(const std::string &name, std::vector<std::pair<std::string, std::string>> &values,
                       const std::string &valueText, const std::string &help);
    CLI::Option *flag(const std::string &name, bool &value, const std::string &help);
    // The positional FILE (a competition data file) and FOLDER (a
    // championship folder) most commands begin with.
    CLI::Option *competitionFile(std::string &file) { return text("FILE", file, "", "the competition data file"); }
    CLI::Option *championshipFolder(std::string &folder)
    {
        return text("FOLDER", folder, "", "the championship folder");
    }
    // What a value of the option must be, for the message when it is missing
    // ("--port needs a number from 0 to 65535"); without it the message
    // says how many values the option takes.
    void needs(const std::string &option, const std::string &what);

    // Reads args. Returns the exit code when the command is done with it:
    // EXIT_OK after --help (written to out), EXIT_USAGE after a wrong command
    // line (written to err). Every unknown option is named at once.
    std::optional<int> parse(const Args &args, std::ostream &out, std::ostream &err);

    bool given(const std::string &name) const { return m_app.count(name) > 0; }
    // The options of names that were not given, named at once: "--kind is
    // needed", "--rules and --name are needed"; empty when all are there.
    std::string missing(std::initializer_list<const char *> names) const;

    // Writes "rinkscore-cli: COMMAND: <reason>" and the usage; returns EXIT_USAGE.
    int usageError(std::ostream &err, const std::string &reason) const;

private:
    const Command &m_command;
    CLI::App m_app;
    std::map<std::string, std::string> m_needs;
};

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &names);

} // namespace rol::cli
