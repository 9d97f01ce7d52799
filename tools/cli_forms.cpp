#include "tools/cli_forms.h"

#include "model/src/rolcompetition.h"
#include "model/src/rolforms.h"
#include "platform/rolplatform.h"
#include "tools/cli.h"
#include "tools/cli_util.h"

#include <filesystem>
#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

// Message texts separate their lines with "\r".
std::string messageLines(const std::string &text)
{
    std::string lines = toTerminal(text);
    for (char &c : lines) {
        if (c == '\r')
            c = '\n';
    }
    return lines;
}

// While a command runs, the program's message boxes are written to its error
// stream: there is nobody to click them away.
class MessagesToStream
{
public:
    explicit MessagesToStream(std::ostream &err)
        : m_old(setMessageHandler([&err](const std::string &text, const std::string &caption, MsgButtons, MsgIcon) {
            err << "rinkscore-cli: " << toTerminal(caption) << ": " << messageLines(text) << "\n";
            return MsgAnswer::Ok;
        }))
    {
    }
    ~MessagesToStream() { setMessageHandler(m_old); }
    MessagesToStream(const MessagesToStream &) = delete;
    MessagesToStream &operator=(const MessagesToStream &) = delete;

private:
    MessageHandler m_old;
};

} // namespace

int runFormsCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const Command &self = commandNamed("forms");
    if (wantsHelp(args)) {
        printUsage(out, self);
        out << "\nWithout TYPE, lists the judges' form types that fit the competition.\n"
               "With TYPE, writes the order file for the forms generator, by default\n"
               "rurada.sod in the folder of FILE.\n";
        return EXIT_OK;
    }

    std::vector<std::string> positional;
    std::string outputPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size() || !outputPath.empty()) {
                printUsage(err, self);
                return EXIT_USAGE;
            }
            outputPath = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            err << "rinkscore-cli: forms: unknown option '" << args[i] << "'\n";
            printUsage(err, self);
            return EXIT_USAGE;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        printUsage(err, self);
        return EXIT_USAGE;
    }
    int iFormType = 0;
    if (positional.size() == 2 && !parseInt(positional[1], iFormType)) {
        err << "rinkscore-cli: forms: TYPE must be a number, not '" << positional[1] << "'\n";
        return EXIT_USAGE;
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(positional[0], comp, err))
        return EXIT_FAILED;
    KDA *pKda = nullptr;
    Teilnehmer *pTene = nullptr;
    comp->getKDA(&pKda);
    comp->getCompetitorList(&pTene);

    cRolForms forms;
    forms.build(pKda);

    if (positional.size() == 1) {
        if (forms.count() == 0)
            out << "No judges' form fits this competition: it has no part.\n";
        for (int i = 0; i < forms.count(); ++i)
            out << padLeft(std::to_string(forms.getFormType(i)), 3) << "  " << toTerminal(forms.getLabel(i)) << "\n";
        return EXIT_OK;
    }

    // Only the forms offered for the competition, as in the program's dialog.
    const int iEntry = forms.indexOfFormType(iFormType);
    if (iEntry < 0) {
        err << "rinkscore-cli: forms: form type " << iFormType
            << " does not fit this competition; without TYPE the command lists those that do\n";
        return EXIT_USAGE;
    }

    if (outputPath.empty()) {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::absolute(positional[0], ec);
        outputPath = (file.parent_path() / ORDER_FILE_NAME).string();
    }

    MessagesToStream messages(err);
    if (!WriteOrderFile(pKda, pTene, iFormType, outputPath.c_str())) {
        err << "rinkscore-cli: " << messageLines(FORMS_FAILED_TEXT) << "\n";
        return EXIT_FAILED;
    }
    out << outputPath << ": " << toTerminal(forms.getLabel(iEntry)) << "\n";
    return EXIT_OK;
}

} // namespace rol::cli
