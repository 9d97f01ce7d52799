// The backup dialog: moving competitions between the lists, the archive
// chosen through the save-dialog seam, written with a moving progress bar and
// read back entry by entry, and the failure texts of an archive that cannot
// be written.
#include "../launcher/launchertesthelp.h"
#include "CRinkscore/backup/TFrmDlgBackup.h"
#include "CRinkscore/forms/rolgrid.h"
#include "backup/zipreader.h"
#include "model/competition/rolchampionship.h"
#include "remote/remotetesthelp.h"
#include "screenshot.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so archive entries can be compared with the championship's
// files byte for byte.
std::string bytesOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects the item captions in display order, so a list's whole content and order are checked in
// one comparison.
QStringList texts(const QListWidget *pList)
{
    QStringList out;
    for (int i = 0; i < pList->count(); ++i)
        out << pList->item(i)->text();
    return out;
}

// Each test gets a fresh folder with three competitions, a time log and an abbreviations file. It
// also gets a save chooser that records its three arguments in asked and returns answer, and the
// dialog already shown.
class BackupDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadBuiltinTables();
        const char *names[] = {"Pairs", "Ladies", "Men"};
        for (int i = 0; i < 3; ++i) {
            rol::test::CompSetup setup;
            setup.name = names[i];
            // The index gives the file: Pairs is DATA001B.ROL, Ladies is DATA002B.ROL and Men is
            // DATA003B.ROL. The archive order check below relies on this.
            rol::test::makeCompetition(dir.file("DATA00" + std::to_string(i + 1) + "B.ROL"), setup);
        }
        rol::test::touchFile(dir.path() / "rurada.tlg", "time log\n");
        rol::test::touchFile(dir.path() / "rolabbrv.xml", "<abbreviations/>\n");
        ASSERT_TRUE(championship.setChampHome(dir.path().c_str()));
        // The chooser is static, so it is set before the dialog is used and TearDown removes it.
        // The lambda captures this, which dies with the fixture.
        TFrmDlgBackup::setSaveFileChooser(
            [this](QWidget *, const QString &title, const QString &proposed, const QString &filter) {
                asked << title << proposed << filter;
                return answer;
            });
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    void TearDown() override { TFrmDlgBackup::setSaveFileChooser(nullptr); }

    // Clicks the item's centre in the viewport, so the selection takes the same mouse path as a
    // user's. A failing ASSERT only leaves this helper; the calling test goes on.
    void select(QListWidget *pList, const QString &text)
    {
        const auto found = pList->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, pList->visualItemRect(found[0]).center());
    }

    // Members are built in order of declaration. The dialog is constructed from championship, so
    // it is declared after it and destroyed before it and the folders.
    rol::test::HookRecorder hooks{false};
    rol::test::TempDir dir;
    rol::test::TempDir out;
    _Championship championship;
    TFrmDlgBackup dialog{championship};
    QStringList asked;
    // answer stays empty unless a test sets it; the cancel test leaves it so.
    QString answer;
};

TEST_F(BackupDialog, MovingCompetitionsBetweenTheLists)
{
    EXPECT_EQ(dialog.windowTitle(), "Backup Competition");
    EXPECT_EQ(dialog.SrcLabel->text(), "Available Competitions:");
    EXPECT_EQ(dialog.DstLabel->text(), "Competitions to Backup:");
    EXPECT_FALSE(dialog.ProgressBar1->isVisible());
    // The available competitions are sorted by name.
    EXPECT_EQ(texts(dialog.SrcList), (QStringList{"Ladies", "Men", "Pairs"}));
    EXPECT_TRUE(dialog.DstList->count() == 0);
    EXPECT_TRUE(dialog.IncludeBtn->isEnabled());
    EXPECT_FALSE(dialog.ExcludeBtn->isEnabled());
    EXPECT_FALSE(dialog.ExAllBtn->isEnabled());

    // Men is in the middle of the sorted list, so its removal leaves Pairs at its row.
    select(dialog.SrcList, "Men");
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(texts(dialog.DstList), QStringList{"Men"});
    EXPECT_EQ(texts(dialog.SrcList), (QStringList{"Ladies", "Pairs"}));
    // The item now at the moved one's place is selected for the next move.
    EXPECT_EQ(dialog.SrcList->currentItem()->text(), "Pairs");
    EXPECT_TRUE(dialog.ExcludeBtn->isEnabled());
    // There is no new selection: Pairs, made current by the previous move, is the one included.
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(texts(dialog.DstList), (QStringList{"Men", "Pairs"}));
    rol::test::saveScreenshot(&dialog, "backup");
    // The second item stands out.
    EXPECT_EQ(dialog.DstList->item(1)->foreground().color(), rol::HighlightedRowText());

    // The remaining Ladies is appended after the earlier choices, not sorted in.
    QTest::mouseClick(dialog.IncAllBtn, Qt::LeftButton);
    EXPECT_EQ(texts(dialog.DstList), (QStringList{"Men", "Pairs", "Ladies"}));
    EXPECT_FALSE(dialog.IncludeBtn->isEnabled());
    EXPECT_FALSE(dialog.IncAllBtn->isEnabled());
    select(dialog.DstList, "Pairs");
    QTest::mouseClick(dialog.ExcludeBtn, Qt::LeftButton);
    // Excluding returns the competition to the source list. After all are excluded, the source is
    // sorted by name again.
    EXPECT_EQ(texts(dialog.SrcList), QStringList{"Pairs"});
    QTest::mouseClick(dialog.ExAllBtn, Qt::LeftButton);
    EXPECT_EQ(texts(dialog.SrcList), (QStringList{"Ladies", "Men", "Pairs"}));
    EXPECT_FALSE(dialog.ExAllBtn->isEnabled());
}

TEST_F(BackupDialog, WritesTheArchiveWithItsProgress)
{
    select(dialog.SrcList, "Pairs");
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    select(dialog.SrcList, "Ladies");
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    // The answer has no extension. The archive below is expected with .zip appended and the space
    // in the name kept.
    answer = QString::fromStdString((out.path() / "cup backup").string());
    // The spy is attached before OK, so every step of the bar is recorded.
    QSignalSpy progress(dialog.ProgressBar1, &QProgressBar::valueChanged);

    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    // The save dialog proposed the championship's name beside the folder.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], "Save Backup As ...");
    EXPECT_EQ(asked[1].toStdString(), (dir.path().parent_path() / "Cup.zip").string());
    EXPECT_EQ(asked[2], "ZIP-Files (*.zip);;all files (*)");

    const std::string archive = (out.path() / "cup backup.zip").string();
    EXPECT_EQ(dialog.lastArchive(), archive);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "Backup success!\r\r" + archive);
    EXPECT_EQ(hooks.messages()[0].caption, "Information");
    EXPECT_EQ(hooks.messages()[0].icon, rol::MsgIcon::Information);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The bar went up step by step to its end: two competitions, the time
    // log, the abbreviations file and the end.
    ASSERT_GE(progress.count(), 4);
    // Starting from -1 lets any first value pass; each later value must not be lower than the one
    // before.
    int iLast = -1;
    for (const auto &args : progress) {
        EXPECT_GE(args.at(0).toInt(), iLast);
        iLast = args.at(0).toInt();
    }
    EXPECT_EQ(dialog.ProgressBar1->value(), dialog.ProgressBar1->maximum());

    const rol::test::ZipListing zip = rol::test::readZipArchive(archive);
    ASSERT_TRUE(zip.bOpened);
    EXPECT_TRUE(zip.bIntact);
    // On failure the streamed zip.order shows what was written.
    ASSERT_EQ(zip.entries.size(), 5u) << zip.order; // the folder and four files
    std::string folder;
    // The folder entry is the one whose name ends in a slash; every file entry sits under it.
    for (const auto &[name, entry] : zip.entries) {
        if (!name.empty() && name.back() == '/')
            folder = name;
    }
    // Only the length of the folder name is checked, not its digits.
    ASSERT_EQ(folder.size(), std::string("YYYYMMDD-hhmmss-mmm/").size()) << zip.order;
    // In list order: Pairs (DATA001B.ROL) was chosen first.
    EXPECT_EQ(zip.order, folder + "\n" + folder + "DATA001B.ROL\n" + folder + "DATA002B.ROL\n" + folder +
                             "rurada.tlg\n" + folder + "rolvabk.xml\n");
    for (const char *name : {"DATA001B.ROL", "DATA002B.ROL", "rurada.tlg"})
        EXPECT_EQ(zip.entries.at(folder + name).data, bytesOf(dir.path() / name)) << name;
    // The abbreviations file is stored in the archive under the name rolvabk.xml, with the same
    // content.
    EXPECT_EQ(zip.entries.at(folder + "rolvabk.xml").data, bytesOf(dir.path() / "rolabbrv.xml"));
}

TEST_F(BackupDialog, ArchiveThatCannotBeWrittenShowsEveryFailure)
{
    // Snapshot of every file's name and bytes, so any new, removed or altered file shows up in the
    // comparison at the end.
    std::map<std::string, std::string> before;
    for (const auto &entry : fs::directory_iterator(dir.path()))
        before[entry.path().filename().string()] = bytesOf(entry.path());
    QTest::mouseClick(dialog.IncAllBtn, Qt::LeftButton);
    // The target lies in a folder that does not exist, so the archive cannot be written there.
    answer = QString::fromStdString((out.path() / "no such folder" / "backup.zip").string());
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);

    ASSERT_EQ(hooks.messages().size(), 1u);
    const std::string text = hooks.messages()[0].text;
    // rfind at position 0 returns 0 only when the text starts with the prefix.
    EXPECT_EQ(text.rfind("Backup ended with errors!\r\r", 0), 0u) << text;
    EXPECT_NE(text.find((out.path() / "no such folder" / "backup.zip").string()), std::string::npos) << text;
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_EQ(hooks.messages()[0].icon, rol::MsgIcon::Error);
    // Even on failure the bar is run to its end.
    EXPECT_EQ(dialog.ProgressBar1->value(), dialog.ProgressBar1->maximum());
    EXPECT_FALSE(dialog.lastFailures().empty());
    // Nothing in the championship folder changed.
    std::map<std::string, std::string> after;
    for (const auto &entry : fs::directory_iterator(dir.path()))
        after[entry.path().filename().string()] = bytesOf(entry.path());
    EXPECT_EQ(after, before);
}

TEST_F(BackupDialog, CancelledSaveDialogWritesNothing)
{
    QTest::mouseClick(dialog.IncAllBtn, Qt::LeftButton);
    // answer is still empty here. The dialog is expected to stay open, write nothing and keep its
    // controls usable.
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.ProgressBar1->isVisible());
    EXPECT_TRUE(dialog.DstList->isEnabled());
    EXPECT_TRUE(dialog.ExAllBtn->isEnabled());
    EXPECT_TRUE(fs::is_empty(out.path()));
}

} // namespace
