/*
 * Reads a command's arguments with CLI11 and turns its outcome into this tool's exit codes and
 * messages. The constructor looks up the command by name, installs a help formatter that prints
 * the command's usage line and description, and makes a repeated option keep its last value. A
 * command registers its arguments with text, texts, pairs and flag, and may add wording through
 * needs(); only then does it call parse(). parse() answers help requests and CLI11 errors, then
 * sorts CLI11's leftover extras into unknown options and surplus arguments. missing() and
 * usageError() let a command report its own checks in the same format.
 */
#include "tools/cli_args.h"

#include <algorithm>
#include <memory>

namespace rol::cli {

namespace {

// --help: the usage line of the command table, the description, CLI11's
// lists of the arguments and the footer.
class HelpFormatter : public CLI::Formatter
{
public:
    explicit HelpFormatter(std::string usage)
        : m_usage(std::move(usage))
    {
        // Sets the width of the name column in CLI11's listing of the arguments.
        column_width(28);
        // The positional arguments are listed under the heading "Arguments" instead of CLI11's
        // "Positionals".
        label("Positionals", "Arguments");
    }
    // Left empty because make_usage already prints the description under the usage line; otherwise
    // it would appear twice.
    std::string make_description(const CLI::App *) const override { return std::string(); }
    std::string make_usage(const CLI::App *app, std::string) const override
    {
        const std::string description = app->get_description();
        // With usage "backup FOLDER [DATAFILE...] -o ARCHIVE" and a description, this gives the
        // usage line, a blank line and the description. An empty description leaves only the usage
        // line and its newline.
        return "usage: rinkscore-cli " + m_usage + "\n" + (description.empty() ? "" : "\n" + description);
    }

private:
    std::string m_usage;
};

// "-o" and "--x" count as options, and so does "--". "-5", "-.5" and a lone "-" do not.
bool looksLikeOption(const std::string &arg)
{
    // "-1" and "-1.0" are numbers (start numbers, marks), "-" a plain argument.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.';
}

// Each argument is wrapped in single quotes before joining, so {"-x", "--y"} becomes "'-x' and
// '--y'".
std::string quotedList(const std::vector<std::string> &args)
{
    std::vector<std::string> quoted;
    for (const std::string &a : args)
        quoted.push_back("'" + a + "'");
    return listed(quoted);
}

} // namespace

// The first name gets no prefix, the last gets " and " and the others ", ". So {"a","b","c"}
// builds "a", then "a, b", then "a, b and c". An empty vector gives an empty string.
std::string listed(const std::vector<std::string> &names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : (i + 1 == names.size() ? " and " : ", ")) + names[i];
    return text;
}

CommandLine::CommandLine(const char *commandName, const std::string &description, const std::string &footer)
    : m_command(commandNamed(commandName))
    , m_app(description, std::string("rinkscore-cli ") + commandName)
{
    m_app.formatter(std::make_shared<HelpFormatter>(m_command.usage));
    m_app.footer(footer);
    // Unrecognised arguments are kept in remaining() instead of making CLI11 throw at the first
    // one.
    m_app.allow_extras(); // unknown options are named by parse(), all at once
    m_app.set_help_flag("-h,--help", "prints this help");
    // A repeated option keeps its last value by default; texts() and pairs() switch their options
    // to TakeAll.
    m_app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CLI::Option *CommandLine::text(const std::string &name, std::string &value, const std::string &valueText,
                               const std::string &help)
{
    // type_name sets only the placeholder that help shows after the option's name.
    return m_app.add_option(name, value, help)->type_name(valueText);
}

CLI::Option *CommandLine::texts(const std::string &name, std::vector<std::string> &values, const std::string &valueText,
                                const std::string &help)
{
    return m_app.add_option(name, values, help)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name(valueText);
}

CLI::Option *CommandLine::pairs(const std::string &name, std::vector<std::pair<std::string, std::string>> &values,
                                const std::string &valueText, const std::string &help)
{
    // option_text replaces the whole text help shows after the option's name, so valueText can
    // name both values of a pair.
    return m_app.add_option(name, values, help)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->option_text(valueText);
}

CLI::Option *CommandLine::flag(const std::string &name, bool &value, const std::string &help)
{
    return m_app.add_flag(name, value, help);
}

void CommandLine::needs(const std::string &option, const std::string &what)
{
    m_needs[option] = what;
}

std::optional<int> CommandLine::parse(const Args &args, std::ostream &out, std::ostream &err)
{
    // CLI11's vector overload of parse takes the arguments in reverse order, last argument first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        m_app.parse(reversed);
    } catch (const CLI::CallForHelp &) {
        out << m_app.help();
        return EXIT_OK;
    } catch (const CLI::ArgumentMismatch &e) {
        // "--port: 1 required TEXT missing": the option's values are missing.
        const std::string what = e.what();
        // Finds the option whose name, followed by ':', starts CLI11's message. For example
        // "--port: 1 required TEXT missing" matches "--port".
        for (const CLI::Option *option : m_app.get_options()) {
            const std::string name = option->get_name();
            if (what.compare(0, name.size() + 1, name + ":") != 0)
                continue;
            const auto needs = m_needs.find(name);
            // Wording registered through needs() takes precedence over the generic count of
            // values.
            if (needs != m_needs.end())
                return usageError(err, name + " needs " + needs->second);
            // The number of values the option takes at each occurrence, used for "needs 1 value"
            // or "needs 2 values".
            const int cnt = option->get_type_size_max();
            return usageError(err,
                              "option " + name + " needs " + std::to_string(cnt) + (cnt == 1 ? " value" : " values"));
        }
        // When no option's name starts the message, CLI11's text is shown unchanged.
        return usageError(err, what);
    } catch (const CLI::ParseError &e) {
        // Any other CLI11 parse error is reported with CLI11's own text.
        return usageError(err, e.what());
    }
    std::vector<std::string> unknown, surplus;
    // Only the first "--" ends the options; any later "--" is counted as a surplus argument.
    bool bOptionsEnded = false;
    for (const std::string &a : m_app.remaining()) {
        // CLI11 keeps the "--" that ends the options among the extras.
        if (a == "--" && !bOptionsEnded) {
            bOptionsEnded = true;
            continue;
        }
        (looksLikeOption(a) && !bOptionsEnded ? unknown : surplus).push_back(a);
    }
    // Unknown options are reported before surplus arguments, so when both occur only the unknown
    // options are named.
    if (!unknown.empty())
        return usageError(err, (unknown.size() == 1 ? "unknown option " : "unknown options ") + quotedList(unknown));
    if (!surplus.empty())
        return usageError(err, (surplus.size() == 1 ? "one argument too many: " : "too many arguments: ") +
                                   quotedList(surplus));
    // No value means the command goes on with the values CLI11 stored.
    return std::nullopt;
}

// Names are checked in the order given. If neither "--rules" nor "--name" was given, the result is
// "--rules and --name are needed".
std::string CommandLine::missing(std::initializer_list<const char *> names) const
{
    std::vector<std::string> absent;
    for (const char *name : names) {
        if (!given(name))
            absent.emplace_back(name);
    }
    if (absent.empty())
        return std::string();
    return listed(absent) + (absent.size() == 1 ? " is needed" : " are needed");
}

// Returns EXIT_USAGE so that a command can write return line.usageError(...).
int CommandLine::usageError(std::ostream &err, const std::string &reason) const
{
    err << "rinkscore-cli: " << m_command.name << ": " << reason << "\n";
    err << "usage: rinkscore-cli " << m_command.usage << "\n";
    return EXIT_USAGE;
}

} // namespace rol::cli
