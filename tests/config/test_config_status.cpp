/*
 * Exercises toRolStatus: StatusText renders the record's output settings as text under a header
 * stamped with a given std::tm, and WriteStatusFile writes that text to StatusFileName. Ending a
 * record also writes the file, so the tests empty the name on records that should leave no file
 * behind. Preskip, header and compress come from the INI and are not part of the text.
 */
#include "config/rolstatus.h"
#include "configtesthelp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using rol::test::readText;
using rol::test::TempDir;

namespace {

std::tm jan3of2010()
{
    // tm_year counts from 1900 and tm_mon from 0, so this is 2010/01/03 at 09:05:07.
    std::tm when{};
    when.tm_year = 110;
    when.tm_mon = 0;
    when.tm_mday = 3;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    return when;
}

} // namespace

TEST(RolStatusFile, DefaultRecord)
{
    toRolStatus status;
    status.SetStatusFileName("");
    {
        // Emptied again so that the record leaves no file where the test runs.
        toRolStatus fresh;
        EXPECT_STREQ(fresh.StatusFileName(), "RERIZI.STS");
        fresh.SetStatusFileName("");
    }
    // A new record writes overwrite mode, the printer stdprn, IBM code and font switching on, with
    // both numbers at 0.
    EXPECT_EQ(status.StatusText(jan3of2010()), "# RERIZI - Status - File\n"
                                               "# Created by RERIZI.EXE at 2010/01/03 09:05:07\n\n"
                                               "output mode = overwrite;\n\n"
                                               "last output number = 0;\n\n"
                                               "output file        = stdprn;\n\n"
                                               "last information number = 0;\n\n"
                                               "output code = ibm;\n\n"
                                               "enable font switching;\n\n");
    EXPECT_EQ(status.Preskip(), 0);
    EXPECT_TRUE(status.Header());
    EXPECT_FALSE(status.Compress());
}

TEST(RolStatusFile, NamedOutputFileAndOtherValues)
{
    toRolStatus status;
    status.SetStatusFileName("");
    status.SetOutputMode(OM_Append);
    status.SetOutputFileKind(OFK_File);
    status.SetOutputFileName("out.txt");
    status.SetOutputCode(9);
    status.SetFontSwitching(false);
    status.SetLastOutputNumber(12);
    status.SetLastInformationNumber(-4);
    // The INI settings are not part of the file.
    status.SetPreskip(5);
    status.SetCompress(true);
    // 73 characters skip the header: 25 for the title line, 47 for the creation line and 1 for the
    // blank line. Code 9 has no name and prints as unknown.
    EXPECT_EQ(status.StatusText(jan3of2010()).substr(73), "output mode = append;\n\n"
                                                          "last output number = 12;\n\n"
                                                          "output file        = \"out.txt\";\n\n"
                                                          "last information number = -4;\n\n"
                                                          "output code = unknown;\n\n"
                                                          "disable font switching;\n\n");
    status.SetOutputFileKind(OFK_Clipboard);
    status.SetOutputCode(OC_Html);
    EXPECT_NE(status.StatusText(jan3of2010()).find("output file        = clipboard;\n\nlast"), std::string::npos);
    EXPECT_NE(status.StatusText(jan3of2010()).find("output code = html;\n"), std::string::npos);
}

TEST(RolStatusFile, WrittenWhenTheRecordEnds)
{
    TempDir dir;
    const std::string path = dir.file("RERIZI.STS");
    {
        toRolStatus status;
        status.SetStatusFileName(path.c_str());
    }
    const std::string text = readText(path);
    EXPECT_EQ(text.rfind("# RERIZI - Status - File\n# Created by RERIZI.EXE at ", 0), 0u);
    EXPECT_NE(text.find("output code = ibm;\n\nenable font switching;\n\n"), std::string::npos);

    // An explicit time, replacing the file.
    toRolStatus status;
    status.SetStatusFileName(path.c_str());
    status.WriteStatusFile(jan3of2010());
    EXPECT_EQ(readText(path), status.StatusText(jan3of2010()));
    status.SetStatusFileName("");

    // A folder that does not exist: silently nothing.
    toRolStatus lost;
    lost.SetStatusFileName(dir.file("no/such/folder/RERIZI.STS").c_str());
    lost.WriteStatusFile(jan3of2010());
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

TEST(RolStatusFile, NamesAreCutTo255Characters)
{
    // Output and status file names are each cut to 255 characters.
    toRolStatus status;
    const std::string longName(400, 'n');
    status.SetOutputFileName(longName.c_str());
    EXPECT_EQ(std::string(status.OutputFileName()), std::string(255, 'n'));
    status.SetStatusFileName(longName.c_str());
    EXPECT_EQ(std::string(status.StatusFileName()).size(), 255u);
    status.SetStatusFileName("");
}
