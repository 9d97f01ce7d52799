/*
 * Tests the lookups of the user's documents folder, of the running program's folder and of
 * programs on PATH, with HOME, XDG_CONFIG_HOME and PATH set through EnvGuard and files placed in a
 * temporary folder. The documents folder comes from XDG_DOCUMENTS_DIR in user-dirs.dirs, which is
 * read under XDG_CONFIG_HOME or else under ~/.config, and it falls back to HOME/Documents.
 */
#include "platform/rolsystem.h"
#include "support/envguard.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using rol::test::EnvGuard;
using rol::test::TempDir;

namespace {

// Creates the parent folders, writes the text in binary mode and sets the mode; by default the
// owner may only read and write, so the file is not executable unless asked.
void writeFile(const fs::path &path, const std::string &text,
               fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

constexpr fs::perms kExecutable = fs::perms::owner_all;

} // namespace

TEST(DocumentsFolder, TheUsersXdgSettingWinsOverTheDefault)
{
    TempDir dir;
    const std::string home = dir.path().string();
    EnvGuard env("HOME", home + "/");
    env.unset("XDG_CONFIG_HOME");
    EXPECT_EQ(rol::documentsFolder(), home + "/Documents") << "no settings file; one trailing separator dropped";

    const struct {
        const char *text;
        std::string expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/srv/shared docs/\"\n", "/srv/shared docs"},
        {"  XDG_DOCUMENTS_DIR = /srv/plain # unquoted, comment after\n", "/srv/plain"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Files\\\"\"\n", home + "/My \"Files\""},
        {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"relative\"\n", "/first"},
        {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"$HOME\"\n", home},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIRX=\"/elsewhere\"\n", home + "/Documents"},
    };
    // One settings file is rewritten each round. $HOME is expanded only as a whole name and
    // escaped quotes are kept. A later absolute or $HOME line replaces an earlier one, while a
    // relative one is skipped, and a bad value or a longer key falls back to HOME/Documents.
    for (const auto &c : cases) {
        writeFile(dir.path() / ".config" / "user-dirs.dirs", c.text);
        EXPECT_EQ(rol::documentsFolder(), c.expected) << c.text;
    }

    // XDG_CONFIG_HOME moves the settings file; a relative one is ignored.
    writeFile(dir.path() / "cfg" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    env.set("XDG_CONFIG_HOME", (dir.path() / "cfg").string());
    EXPECT_EQ(rol::documentsFolder(), home + "/Papers");
    // The file read under ~/.config uses the key XDG_DOCUMENTS_DIRX, which does not match, so the
    // default is used.
    env.set("XDG_CONFIG_HOME", "cfg");
    EXPECT_EQ(rol::documentsFolder(), home + "/Documents") << "the last case's file in ~/.config";

    // Without a usable HOME there is no fallback, so unset and empty both give an empty string.
    env.unset("HOME");
    EXPECT_EQ(rol::documentsFolder(), "");
    env.set("HOME", "");
    EXPECT_EQ(rol::documentsFolder(), "");
}

TEST(ProgramFolder, HoldsTheRunningProgram)
{
    const std::string folder = rol::programFolder();
    ASSERT_FALSE(folder.empty());
    // The test program is built as test_system, so it must lie in the folder returned.
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "test_system")) << folder;
}

TEST(SearchPath, FoldersInOrderWithoutEmptyEntries)
{
    EnvGuard env("PATH", "/usr/bin::/opt/tools:");
    // Empty entries, the trailing one included, are dropped.
    EXPECT_EQ(rol::searchPathFolders(), (std::vector<std::string>{"/usr/bin", "/opt/tools"}));
    env.set("PATH", "");
    EXPECT_TRUE(rol::searchPathFolders().empty());
    env.unset("PATH");
    EXPECT_TRUE(rol::searchPathFolders().empty());
}

TEST(SearchPath, FindsTheFirstExecutableFile)
{
    TempDir dir;
    const fs::path plain = dir.path() / "plain";
    const fs::path first = dir.path() / "first";
    const fs::path second = dir.path() / "second";
    writeFile(plain / "tool", "not executable\n");
    fs::create_directories(first / "tool"); // a folder, not a program
    writeFile(second / "tool", "#!/bin/sh\n", kExecutable);
    writeFile(first / "other", "#!/bin/sh\n", kExecutable);
    writeFile(second / "other", "#!/bin/sh\n", kExecutable);

    EnvGuard env("PATH", plain.string() + "::" + first.string() + ":" + second.string());
    // plain/tool lacks the execute bit and first/tool is a folder, so second/tool is found; other
    // comes from first because the entries are searched in order.
    EXPECT_EQ(rol::findOnPath("tool"), (second / "tool").string());
    EXPECT_EQ(rol::findOnPath("other"), (first / "other").string());
    EXPECT_EQ(rol::findOnPath("missing"), "");
    EXPECT_EQ(rol::findOnPath(""), "");
    // A name with a folder in it is never looked up, even when it would resolve.
    EXPECT_EQ(rol::findOnPath("second/tool"), "");

    // The current folder is not searched through an empty entry.
    const fs::path oldCwd = fs::current_path();
    fs::current_path(second);
    env.set("PATH", ":" + plain.string());
    EXPECT_EQ(rol::findOnPath("tool"), "");
    fs::current_path(oldCwd);
}
