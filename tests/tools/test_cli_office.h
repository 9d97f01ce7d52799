// Shared by the tests of the result-office commands: running rinkscore-cli
// in-process and a championship folder with competitions set up through it.
#pragma once

#include "model/competition/rolcompetition.h"
#include "support/clirun.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"
#include "tools/cli.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rol::test {

inline bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The competition as it is stored.
struct Stored {
    std::unique_ptr<_Competition> comp = std::make_unique<_Competition>();
    KDA *kda = nullptr;
    Teilnehmer *tene = nullptr;

    explicit Stored(const std::string &path)
    {
        comp->setCompFileName(path.c_str());
        EXPECT_EQ(comp->load(), RFC_OK) << path;
        kda = &comp->data();
        tene = comp->competitors();
    }
};

// A championship folder in a temporary folder, with hooks recorded.
class CliOfficeTest : public ::testing::Test
{
protected:
    HookRecorder hooks{false};
    TempDir dir;
    std::string folder = dir.file("champ");

    // Runs a command that must succeed and returns its output.
    std::string ok(const rol::cli::Args &args)
    {
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, 0) << args[0] << ": " << r.err;
        return r.out;
    }

    // Creates a competition and returns its path.
    std::string create(const std::string &kind, const std::string &name = "Damen", const std::string &rules = "german")
    {
        std::string path = ok({"create", folder, "--kind", kind, "--rules", rules, "--name", name, "--championship",
                               "Stadtpokal", "--venue", "Rollsporthalle", "--date", "3. Mai"});
        if (!path.empty() && path.back() == '\n')
            path.pop_back();
        return path;
    }

    // A singles competition with one figure, short and long programme, three
    // judges and n competitors "Skater 1".."Skater n", in registration order
    // in every part.
    std::string singles(int n)
    {
        const std::string path = create("singles");
        ok({"parts", path, "--compulsory", "1", "--short", "--long"});
        ok({"figures", path, "5l"});
        ok({"jury", path, "--judges", "3", "--judge", "Ada Lind", "SWE", "--judge", "Bea Horn", "GER", "--judge",
            "Cor Vink", "NED"});
        std::vector<std::string> order = {"order", path, ""};
        for (int i = 1; i <= n; ++i) {
            ok({"add", path, "Skater " + std::to_string(i), "GER"});
            order.push_back(std::to_string(i));
        }
        for (const char *part : {"compulsory", "short", "long"}) {
            order[2] = part;
            ok(order);
        }
        return path;
    }
};

} // namespace rol::test
