/*
 * Tests the platform helpers: debug printing, ROL_ASSERT, the message-box, beep and fatal-exit
 * hooks that HookRecorder captures, and copies into fixed-width fields.
 */
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <string>

// ROL_ASSERT reports this name as the module, which the assertion test checks.
#define ROL_MODULE "tests/platform/test_platform"

using rol::test::HookRecorder;

TEST(DebugPrint, WritesAndReturnsLengthOnlyInDebugMode)
{
    HookRecorder hooks(false);
    // While debug mode is off, nothing is written and the call returns 0; once it is on, the call
    // returns the number of characters written, 7 for "abc 42\n".
    EXPECT_EQ(debugPrint("%s %d\n", "abc", 42), 0);
    EXPECT_EQ(hooks.debugText(), "");

    rol::setDebugMode(true);
    EXPECT_EQ(debugPrint("%s %d\n", "abc", 42), 7);
    EXPECT_EQ(hooks.debugText(), "abc 42\n");
}

TEST(DebugPrint, LongTextIsCutToTheBuffer)
{
    HookRecorder hooks;
    const std::string longText(5000, 'x');
    // The 5000 characters are cut to DEBUG_PRINT_BUFFER - 1, and the returned length is that of
    // the cut text.
    EXPECT_EQ(debugPrint("%s", longText.c_str()), static_cast<int>(DEBUG_PRINT_BUFFER) - 1);
    EXPECT_EQ(hooks.debugText(), std::string(DEBUG_PRINT_BUFFER - 1, 'x'));
}

TEST(Assertion, ReportsConditionModuleAndLine)
{
    HookRecorder hooks;
    // The expected line is the one two lines below, where ROL_ASSERT stands.
    const int line = __LINE__ + 2;
    try {
        ROL_ASSERT(1 + 1 == 3);
        FAIL() << "assertion did not stop";
    } catch (const rol::test::AssertionFailed &e) {
        EXPECT_EQ(e.condition, "1 + 1 == 3");
        EXPECT_EQ(e.module, "tests/platform/test_platform");
        EXPECT_EQ(e.line, line);
    }
    EXPECT_NO_THROW(ROL_ASSERT(2 > 1));
}

TEST(Hooks, MessagesAreRecordedAndAnsweredInOrder)
{
    HookRecorder hooks;
    // Queued answers are handed out in order; the second box has no answer queued and gets Ok.
    hooks.queueAnswer(rol::MsgAnswer::No);
    EXPECT_EQ(rol::messageBox("Really?", "Warning", rol::MsgButtons::YesNo), rol::MsgAnswer::No);
    EXPECT_EQ(rol::messageBox("Done", "Information"), rol::MsgAnswer::Ok);
    rol::beep();
    rol::beep();
    ASSERT_EQ(hooks.messages().size(), 2u);
    EXPECT_EQ(hooks.messages()[0].text, "Really?");
    EXPECT_EQ(hooks.messages()[1].caption, "Information");
    EXPECT_EQ(hooks.beeps(), 2);
    EXPECT_THROW(rol::fatalExit(1), rol::test::FatalExit);
}

TEST(FixedFields, FullFieldsHaveNoTerminatorAndReadsStayInside)
{
    struct {
        char field[4];
        char after[4];
    } rec;
    std::memset(&rec, 'Z', sizeof rec);
    // A value as long as the field or longer fills all four bytes with no terminator and leaves
    // the next bytes untouched; a shorter value is padded with zeros.
    rol::setField(rec.field, "ABCDEFG");
    EXPECT_EQ(std::string(rec.field, 4), "ABCD");
    EXPECT_EQ(rec.after[0], 'Z') << "the copy wrote past the field";
    EXPECT_EQ(rol::fieldStr(rec.field), "ABCD");

    rol::setField(rec.field, "AB");
    EXPECT_EQ(std::string(rec.field, 4), std::string("AB\0\0", 4));
    EXPECT_EQ(rol::fieldStr(rec.field), "AB");

    char buf[3];
    // copyToBuffer keeps room for a terminator, so a three-byte buffer holds two characters.
    rol::copyToBuffer(buf, sizeof buf, "WXYZ", 4);
    EXPECT_STREQ(buf, "WX");
}
