// Competition names are Windows-1252 in the records: the list dialogs of the
// backup and of the remote link show them as Unicode ("ƒ" is 0x83, which
// Latin-1 would show as a control character and UTF-8 as a broken sequence).
#include "CRinkscore/backup/TFrmDlgBackup.h"
#include "CRinkscore/remote/TFrmRemAddComp.h"
#include "model/competition/rolchampionship.h"
#include "remote/remotetesthelp.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// The same name as kNameShown, stored as the bytes a record holds.
const char kNameCp1252[] = "K\xFCr \x83 Damen";
const QString kNameShown = QStringLiteral("K\u00FCr \u0192 Damen");

// One dialog under test: make builds it for the championship, source returns its list of
// competitions, and pszName names the test case.
struct ListDialog {
    const char *pszName;
    std::function<std::unique_ptr<QDialog>(_Championship &)> make;
    std::function<QListWidget *(QDialog &)> source;
};

// Lets gtest print a parameter by its name instead of by its raw bytes.
void PrintTo(const ListDialog &dialog, std::ostream *pOut)
{
    *pOut << dialog.pszName;
}

class RecordTextLists : public ::testing::TestWithParam<ListDialog>
{
protected:
    // One competition named kNameCp1252 is written in the temporary folder, and that folder then
    // becomes the championship's home. Both dialogs are therefore expected to list exactly this
    // one competition.
    void SetUp() override
    {
        LoadBuiltinTables();
        rol::test::CompSetup setup;
        setup.name = kNameCp1252;
        rol::test::makeCompetition(dir.file("DATA001B.ROL"), setup);
        ASSERT_TRUE(championship.setChampHome(dir.path().c_str()));
    }

    rol::test::HookRecorder hooks{false};
    rol::test::TempDir dir;
    _Championship championship;
};

TEST_P(RecordTextLists, ShowsTheCompetitionNameAsUnicode)
{
    std::unique_ptr<QDialog> pDialog = GetParam().make(championship);
    pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDialog.get()));
    QListWidget *pList = GetParam().source(*pDialog);
    ASSERT_EQ(pList->count(), 1);
    EXPECT_EQ(pList->item(0)->text(), kNameShown);
}

// Each source casts the dialog to the type its own make created, and the test name comes from
// pszName.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, RecordTextLists,
    ::testing::Values(
        ListDialog{"Backup",
                   [](_Championship &c) -> std::unique_ptr<QDialog> { return std::make_unique<TFrmDlgBackup>(c); },
                   [](QDialog &d) { return static_cast<TFrmDlgBackup &>(d).SrcList; }},
        ListDialog{"RemoteAddCompetitions",
                   [](_Championship &c) -> std::unique_ptr<QDialog> { return std::make_unique<TFrmRemAddComp>(c); },
                   [](QDialog &d) { return static_cast<TFrmRemAddComp &>(d).SrcList; }}),
    [](const ::testing::TestParamInfo<ListDialog> &info) { return std::string(info.param.pszName); });

} // namespace
