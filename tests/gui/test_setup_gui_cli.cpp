// A competition set up completely on the pages (parts and weighting,
// competitors, jury, skating orders) is stored exactly as the command-line
// tool stores the same input.
#include "CRinkscore/forms/TFormCompComponents.h"
#include "CRinkscore/forms/TFormCompetitorAdd.h"
#include "CRinkscore/forms/TFormJury.h"
#include "CRinkscore/forms/TFrmSkatingOrder.h"
#include "config/roltexts.h"
#include "formsfixture.h"
#include "support/clirun.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using rol::test::cli;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Selecting the whole content first makes the typed text replace whatever the form put there. Each
// character is then sent as its own key event. Key clicks alone never finish editing, so
// editingFinished is emitted by hand at the end, as leaving the field would emit it.
void typeInto(QLineEdit *pEdit, const QString &text)
{
    pEdit->setFocus();
    pEdit->selectAll();
    for (QChar c : text) {
        // Below 0x80, toLatin1 gives the same character, so a plain key click is enough. Any other
        // character, such as the one decoded from the UTF-8 bytes in the first name, goes out as a
        // key event that carries the character as its text.
        if (c.unicode() < 0x80)
            QTest::keyClick(pEdit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    emit pEdit->editingFinished();
}

// A nonzero exit code records a non-fatal failure that shows the command name and its error
// output, but the output is still returned. One trailing newline is cut, so that a printed path
// like "x\n" can be passed on as "x".
std::string runOk(const rol::cli::Args &args)
{
    const rol::test::CliRun r = cli(args);
    EXPECT_EQ(r.rc, 0) << args[0] << ": " << r.err;
    std::string out = r.out;
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace

TEST(SetupGuiAndCli, PairsCompetitionIsStoredTheSameWay)
{
    HookRecorder hooks(false);
    TempDir dir;
    // Element 1 stays empty here and is filled with each file's path below, so both files get the
    // same kind, rules and metadata.
    const rol::cli::Args create = {"create",  "",       "--kind", "pairs",          "--rules",
                                   "german",  "--name", "Paare",  "--championship", "Stadtpokal",
                                   "--venue", "Halle",  "--date", "3. Mai"};
    rol::cli::Args a = create;
    a[1] = dir.file("cli");
    // The create command prints the file it made, and that text is the path given to every later
    // command.
    const std::string cliFile = runOk(a);
    a[1] = dir.file("gui");
    const std::string guiFile = runOk(a);

    // The command-line tool.
    runOk({"parts", cliFile, "--short", "--long", "--weight", "long", "3"});
    // The first name holds non-ASCII UTF-8 bytes, so the pages must store that character the same
    // way the command line does.
    runOk({"add", cliFile, "Lea Br\xC3\xA4ndt", "GER", "Tom Brandt", "AUT"});
    runOk({"add", cliFile, "Ida Frei", "SUI", "Jan Frei", "SUI"});
    runOk({"jury", cliFile, "--judges", "3", "--judge", "Ada Lind", "SWE", "--judge", "Bea Horn", "GER", "--judge",
           "Cor Vink", "NED", "--referee", "Rita Ref", "GER"});
    // Competitor 2 skates first in the short part and competitor 1 first in the long part. The
    // pages below type the same numbers.
    runOk({"order", cliFile, "short", "2", "1"});
    runOk({"order", cliFile, "long", "1", "2"});

    // The pages, each as its node shows it.
    auto comp = rol::test::loadCompetition(guiFile);
    {
        TFormCompComponents form;
        // doBefore fills the form from the competition, the same step the node runs before showing
        // the page.
        TTVHFormCompComponents(&form).doBefore(comp.get());
        form.CheckBox2->click();
        form.CheckBox3->click();
        // Exactly one candidate must remain after the two clicks, otherwise saving would store a
        // different setup.
        ASSERT_EQ(form.candidates().GetCount(), 1);
        QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    }
    {
        TFormCompetitorAdd form;
        TTVHFormCompetitorAdd(&form).doBefore(comp.get());
        const char *const entries[2][4] = {{"Lea Br\xC3\xA4ndt", "GER", "Tom Brandt", "AUT"},
                                           {"Ida Frei", "SUI", "Jan Frei", "SUI"}};
        for (const auto &e : entries) {
            // Only the first column holds non-ASCII bytes, so only it is decoded from UTF-8
            // explicitly.
            typeInto(form.Edit2, QString::fromUtf8(e[0]));
            typeInto(form.Edit3, e[1]);
            typeInto(form.Edit5, e[2]);
            typeInto(form.Edit6, e[3]);
            // BitBtn2 is clicked once per entered pair, and BitBtn1 once after both pairs.
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        }
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    }
    {
        TFormJury form;
        TTVHFormJury(&form).doBefore(comp.get());
        form.CBNumberJudges->setCurrentIndex(form.CBNumberJudges->findText("3"));
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
        // It is emitted by hand so the form handles the judge count before the names are typed.
        emit form.CBNumberJudges->activated(form.CBNumberJudges->currentIndex());
        typeInto(form.EDRefree, "Rita Ref");
        typeInto(form.EDRefereeNat, "GER");
        const char *const judges[3][2] = {{"Ada Lind", "SWE"}, {"Bea Horn", "GER"}, {"Cor Vink", "NED"}};
        for (int j = 0; j < 3; ++j) {
            typeInto(form.EDJName[j], judges[j][0]);
            typeInto(form.EDJNat[j], judges[j][1]);
        }
        QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    }
    for (int part : {PART_SHORT, PART_LONG}) {
        TFrmSkatingOrder form;
        // Each part gets a fresh form and handler. canSelect must hold for both parts once two
        // competitors exist.
        TTVHFrmSkatingOrder handler(&form, part);
        ASSERT_TRUE(handler.canSelect(comp.get()));
        handler.doBefore(comp.get());
        // Each digit is typed and confirmed with Return, one row at a time. "21" gives the short
        // order 2, 1 and "12" gives the long order 1, 2, matching the order commands above.
        const char *const numbers = part == PART_SHORT ? "21" : "12";
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(form.StringGrid1, numbers[i]);
            QTest::keyClick(form.StringGrid1, Qt::Key_Return);
        }
        // The save button must be enabled once every row has a number; clicking a disabled button
        // would silently do nothing.
        ASSERT_TRUE(form.BitBtnSave->isEnabled());
        QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    }
    // No message box may have appeared during any of the page steps.
    EXPECT_TRUE(hooks.messages().empty());
    // Reloading from disk checks what was saved, not the in-memory copy.
    auto stored = rol::test::loadCompetition(guiFile);
    ASSERT_EQ(stored->data().cntSkater, 2);
    EXPECT_EQ(stored->data().SkatingOrder[PART_SHORT - 1][0], 2);
    // No weight is typed on the pages, so the stored 3 comes from the components form and must
    // equal the command line's --weight long 3.
    EXPECT_EQ(stored->data().MultLong, 3);

    const auto cliBytes = rol::test::readBytes(cliFile);
    const auto guiBytes = rol::test::readBytes(guiFile);
    // Checking the sizes first lets the loop index guiBytes without going past its end.
    ASSERT_EQ(cliBytes.size(), guiBytes.size());
    // The size stands for "no difference". A mismatch at byte 17, for example, sets 17 and fails
    // the expectation below with that offset.
    std::size_t firstDifference = cliBytes.size();
    for (std::size_t i = 0; i < cliBytes.size(); ++i) {
        if (cliBytes[i] != guiBytes[i]) {
            firstDifference = i;
            break;
        }
    }
    EXPECT_EQ(firstDifference, cliBytes.size()) << "the files differ from byte " << firstDifference;
}
