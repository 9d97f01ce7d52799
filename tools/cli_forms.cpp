/*
 * Implements the forms command: it reads FILE, an optional numeric TYPE and -o PATH, opens the
 * competition and builds from its data the list of form types that fit it. Without TYPE it prints
 * that list, one type number and label per line. With TYPE it checks that the type is in the list
 * and picks the output path, by default ORDER_FILE_NAME in FILE's folder. It then writes the order
 * file with WriteOrderFile and prints the path with the form's label.
 */
#include "tools/cli_forms.h"

#include "model/competition/rolcompetition.h"
#include "model/forms/rolforms.h"
#include "tools/cli.h"
#include "tools/cli_args.h"
#include "tools/cli_util.h"

#include <filesystem>
#include <memory>
#include <ostream>

namespace rol::cli {

int runFormsCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::string file, typeText, outputPath;
    CommandLine line("forms", "Without TYPE, lists the judges' form types that fit the competition.\n"
                              "With TYPE, writes the order file for the forms generator.\n");
    line.competitionFile(file);
    line.text("TYPE", typeText, "", "the form type, as the list shows it");
    line.text("-o", outputPath, "PATH", "the order file (default: rurada.sod in the folder of FILE)");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("FILE"))
        return line.usageError(err, "a competition FILE is needed");
    // Stays 0 when TYPE is absent; it is read only on the TYPE branch, so that 0 is never passed
    // on.
    int iFormType = 0;
    if (line.given("TYPE") && !parseInt(typeText, iFormType)) {
        err << "rinkscore-cli: forms: TYPE must be a number, not '" << typeText << "'\n";
        return EXIT_USAGE;
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    Teilnehmer *pTene = comp->competitors();

    cRolForms forms;
    // build must run before count, getFormType, getLabel and indexOfFormType, which all read the
    // list it fills.
    forms.build(pKda);

    if (!line.given("TYPE")) {
        if (forms.count() == 0)
            out << "No judges' form fits this competition: it has no part.\n";
        for (int i = 0; i < forms.count(); ++i)
            out << padLeft(std::to_string(forms.getFormType(i)), 3) << "  " << toTerminal(forms.getLabel(i)) << "\n";
        return EXIT_OK;
    }

    // Only the forms offered for the competition, as in the program's dialog.
    const int iEntry = forms.indexOfFormType(iFormType);
    // A negative index means the type is not in the built list; this is a usage error, not a
    // failed run.
    if (iEntry < 0) {
        err << "rinkscore-cli: forms: form type " << iFormType
            << " does not fit this competition; without TYPE the command lists those that do\n";
        return EXIT_USAGE;
    }

    if (outputPath.empty()) {
        std::error_code ec;
        // absolute resolves a relative FILE against the working directory, so "a/b.rol" puts the
        // order file in <cwd>/a.
        const std::filesystem::path full = std::filesystem::absolute(file, ec);
        outputPath = (full.parent_path() / ORDER_FILE_NAME).string();
    }

    MessagesToStream messages(err);
    bool bWriteFailed = false;
    // bWriteFailed separates a file that could not be written from any other refusal, which gets
    // the general forms message.
    if (!WriteOrderFile(pKda, pTene, iFormType, outputPath.c_str(), &bWriteFailed)) {
        // A file that could not be written was reported with its reason.
        if (!bWriteFailed)
            err << "rinkscore-cli: " << messageLines(FORMS_FAILED_TEXT) << "\n";
        return EXIT_FAILED;
    }
    // The label is looked up by iEntry, the list index, not by the form type number.
    out << outputPath << ": " << toTerminal(forms.getLabel(iEntry)) << "\n";
    return EXIT_OK;
}

} // namespace rol::cli
