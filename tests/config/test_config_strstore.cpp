/*
 * Tests the three string containers and the buffer under them. toBuffer grows by doubling, or by a
 * set increment, up to MaxCapacity. toStrPool stores length-prefixed strings at integer handles,
 * toStrStore maps numbered slots to texts, and toRolStrStore also tracks the highest slot written.
 * Fatal errors reach the tests as a FatalExit thrown through the HookRecorder, so each case checks
 * the exit code and the exact text written to the debug console, standard error or a message box.
 */
#include "config/tostrstore.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <string>

using rol::test::FatalExit;
using rol::test::HookRecorder;

namespace {

// Runs fn, expects it to end the program with exit code 1 and returns the
// debug text written before.
template <typename Fn> std::string fatalTextOf(HookRecorder &hooks, Fn fn)
{
    // Clearing first keeps text from earlier calls out of the returned string.
    hooks.clear();
    try {
        fn();
    } catch (const FatalExit &e) {
        EXPECT_EQ(e.exitCode, 1);
        return hooks.debugText();
    }
    // Reached only when fn returned normally, so the test fails and an empty string is what gets
    // compared.
    ADD_FAILURE() << "the program did not end";
    return {};
}

std::string readSlot(const toStrStore &store, int iSlot, std::size_t capacity = 256)
{
    // Prefilling with 'x' makes a missing terminator show up as trailing x's; c_str() then cuts
    // the copy at the first NUL, so a capacity of 3 yields at most two characters.
    std::string buffer(capacity, 'x');
    store.GetString(iSlot, buffer.data(), capacity);
    return buffer.c_str();
}

} // namespace

TEST(ToBuffer, RejectsZeroAndOddSizes)
{
    HookRecorder hooks;
    toBuffer buffer;
    EXPECT_EQ(fatalTextOf(hooks, [&] { buffer.Init(0); }), "Size for this buffer is zero in BUFFER.toMsgBuf.Init!\n");
    EXPECT_EQ(fatalTextOf(hooks, [&] { buffer.Init(300); }),
              "Size for this buffer is not a multiple of 256 in MSGBUF.toMsgBuf.Init!\n");
    // 512 is two whole 256-byte units, so Init accepts it.
    buffer.Init(512);
    EXPECT_EQ(buffer.Capacity(), 512);
    EXPECT_EQ(buffer.Used(), 0);
}

TEST(ToBuffer, GrowsByDoublingOrIncrementUpToTheLimit)
{
    HookRecorder hooks;
    toBuffer doubling(256);
    doubling.TryToExtendTheBufferOrAbort();
    EXPECT_EQ(doubling.Capacity(), 512);
    EXPECT_NE(hooks.debugText().find("---   Extending memory from   256 to   512              ---\n"),
              std::string::npos);
    EXPECT_NE(hooks.debugText().find("---           UNIT BUFFER   OBJECT  toBuffer            ---\n"),
              std::string::npos);

    // Doubling 30720 would give 61440; the test expects the result clamped to MaxCapacity, and a
    // further call at the limit ends the program.
    toBuffer big(30720);
    big.TryToExtendTheBufferOrAbort();
    EXPECT_EQ(big.Capacity(), toBuffer::MaxCapacity);
    EXPECT_EQ(fatalTextOf(hooks, [&] { big.TryToExtendTheBufferOrAbort(); }),
              "String Buffer overflow in MSGBUF.toMsgBuf.TryToExtendTheBufferOrAbort\n");

    toBuffer stepped(256);
    // With an increment set, growth adds it instead of doubling: 256 + 1000 = 1256.
    stepped.SetIncrement(1000);
    stepped.TryToExtendTheBufferOrAbort();
    EXPECT_EQ(stepped.Capacity(), 1256);
    // 59904 + 1000 passes the limit, so the capacity is clamped rather than the program ended.
    toBuffer nearLimit(59904);
    nearLimit.SetIncrement(1000);
    nearLimit.TryToExtendTheBufferOrAbort();
    EXPECT_EQ(nearLimit.Capacity(), toBuffer::MaxCapacity);
}

TEST(ToStrPool, StoresLengthPrefixedStringsAndGrows)
{
    HookRecorder hooks;
    toStrPool pool(256);
    const int hA = pool.PutString("abc");
    const int hEmpty = pool.PutString("");
    EXPECT_EQ(hA, 1);
    // The length byte sits at offset 0, and handle 1 points just past it.
    EXPECT_EQ(pool.Data()[0], 3);
    EXPECT_EQ(pool.StringLength(hA), 3);
    EXPECT_EQ(pool.StringLength(hEmpty), 0);
    // Handle 0 behaves as an empty string: its length is 0, it matches nothing even with an empty
    // text, and ReadString gives "".
    EXPECT_EQ(pool.StringLength(0), 0);
    EXPECT_TRUE(pool.CompareString(hA, "abc", 3));
    EXPECT_FALSE(pool.CompareString(hA, "abd", 3));
    EXPECT_FALSE(pool.CompareString(hA, "ab", 2));
    EXPECT_FALSE(pool.CompareString(0, "", 0));

    char out[3];
    // out holds three bytes, so two characters and the terminator: "ab".
    pool.ReadString(hA, out, sizeof out);
    EXPECT_STREQ(out, "ab");
    pool.ReadString(0, out, sizeof out);
    EXPECT_STREQ(out, "");

    // Enough strings to pass the first capacity: the earlier ones survive.
    const std::string text(200, 'q');
    int handles[5];
    for (int &h : handles)
        h = pool.PutString(text.c_str());
    // Five strings of 201 bytes each (length byte plus 200 characters) pass 256. The handles are
    // offsets, so they still find their texts after the pool grows.
    EXPECT_GT(pool.Capacity(), 256);
    EXPECT_TRUE(pool.CompareString(hA, "abc", 3));
    for (int h : handles)
        EXPECT_TRUE(pool.CompareString(h, text.c_str(), text.size()));
}

TEST(ToStrPool, CutsLongTextsAndStopsAtTheLimit)
{
    HookRecorder hooks;
    toStrPool pool(256);
    const std::string longText(300, 'L');
    const int h = pool.PutString(longText.c_str());
    // One length byte limits a string to 255 characters; the rest is dropped.
    EXPECT_EQ(pool.StringLength(h), 255);

    // 256 bytes per string: the 235th would pass 59,999 bytes.
    const std::string full(255, 'F');
    hooks.clear();
    try {
        // 300 strings would need 76800 bytes, so the loop must end in FatalExit before it
        // finishes.
        for (int i = 0; i < 300; ++i)
            pool.PutString(full.c_str());
        FAIL() << "the pool did not stop";
    } catch (const FatalExit &e) {
        EXPECT_EQ(e.exitCode, 1);
    }
    // The failing PutString leaves the pool below the limit.
    EXPECT_LE(pool.Used(), toBuffer::MaxCapacity - 1);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Fatal Error");
    EXPECT_EQ(hooks.messages()[0].text,
              "Fatal error in buffer : PutString\rBuffer overflow (implementation limit reached).");
}

TEST(ToStrStore, SlotsHoldReplaceAndEmpty)
{
    HookRecorder hooks;
    toStrStore store(256, 10);
    EXPECT_FALSE(store.HasString(1));
    store.PutString(1, "eins");
    store.PutString(10, "zehn");
    EXPECT_EQ(readSlot(store, 1), "eins");
    EXPECT_EQ(readSlot(store, 10), "zehn");
    // Capacity 3 gives two characters and the terminator.
    EXPECT_EQ(readSlot(store, 1, 3), "ei");

    store.PutString(1, "one");
    EXPECT_EQ(readSlot(store, 1), "one");
    // Storing an empty text empties the slot instead of keeping a zero-length entry.
    store.PutString(1, "");
    EXPECT_FALSE(store.HasString(1));
    EXPECT_EQ(readSlot(store, 1), "");

    const std::string max(255, 'm');
    store.PutString(2, max.c_str());
    EXPECT_EQ(readSlot(store, 2), max);

    store.Clear();
    EXPECT_FALSE(store.HasString(10));
    EXPECT_EQ(store.Used(), 0);
}

TEST(ToStrStore, SlotsOutsideTheRangeEndTheProgram)
{
    HookRecorder hooks;
    toStrStore store(256, 10);
    char out[8];
    EXPECT_EQ(fatalTextOf(hooks, [&] { store.PutString(11, "x"); }),
              "Range check error in STRSTORE.PutString.\n11 is expected in the range from 1 to 10.\n");
    EXPECT_EQ(fatalTextOf(hooks, [&] { store.GetString(0, out, sizeof out); }),
              "Range check error in STRSTORE.GetString.\n0 is expected in the range from 1 to 10.\n");
    // For a bad slot, HasString reports its error under GetString's name and without the range
    // line.
    EXPECT_EQ(fatalTextOf(hooks, [&] { store.HasString(-3); }), "Range check error in STRSTORE.GetString.\n");
}

TEST(ToStrStore, WithoutTheDebugConsoleTheReasonGoesToStandardError)
{
    // false turns the debug console off, so the same text goes to standard error instead.
    HookRecorder hooks(false);
    toStrStore store(256, 10);
    EXPECT_THROW(store.PutString(0, "x"), FatalExit);
    EXPECT_EQ(hooks.debugText(), "");
    EXPECT_EQ(hooks.errorText(),
              "Range check error in STRSTORE.PutString.\n0 is expected in the range from 1 to 10.\n");
}

TEST(ToRolStrStore, TracksTheHighestSlotWritten)
{
    HookRecorder hooks;
    toRolStrStore store(256, 84);
    EXPECT_EQ(store.HighestSlot(), 0);
    store.PutString(3, "c");
    // Writing a lower slot after a higher one leaves HighestSlot at the maximum, not at the last
    // slot written.
    store.PutString(2, "b");
    EXPECT_EQ(store.HighestSlot(), 3);
    store.Clear();
    EXPECT_EQ(store.HighestSlot(), 0);
    EXPECT_FALSE(store.HasString(3));
}
