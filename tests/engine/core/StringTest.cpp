/*
 * Tests String, NumberString, the byte-string helpers and the owning arrays. A String keeps up to
 * 15 characters and the zero inline in 16 bytes. Once it needs the heap, its capacity becomes
 * twice the length, and it never shrinks. Appending or assigning from its own text must still work
 * while the buffer moves. Character stepping and wide conversion handle double-byte text and stay
 * within the zero and the output buffer.
 */
#include "engine/core/String.h"

#include <gtest/gtest.h>

#include <cstring>

namespace mareldon {
namespace {

TEST(StringTest, GrowthFollowsTheFixedSizes) {
    String fifteen("123456789012345");
    // 15 characters plus the zero fill the 16 inline bytes, so the text pointer lies inside the
    // object.
    EXPECT_EQ(fifteen.Capacity(), 16);
    const char* self = reinterpret_cast<const char*>(&fifteen);
    EXPECT_TRUE(fifteen.Text() >= self && fifteen.Text() < self + sizeof fifteen);  // inline

    String sixteen("1234567890123456");
    // 16 characters no longer fit inline, so the capacity becomes 2 × 16 = 32, and a copy keeps
    // that capacity.
    EXPECT_EQ(sixteen.Capacity(), 32);
    EXPECT_EQ(sixteen.Length(), 16u);
    String copy(sixteen);
    EXPECT_EQ(copy.Capacity(), 32);
    EXPECT_STREQ(copy.Text(), "1234567890123456");

    String assigned;
    assigned.Assign("12345678901234567890");
    EXPECT_EQ(assigned.Capacity(), 40);
    assigned.Assign("short");  // never shrinks, stays on the heap
    EXPECT_EQ(assigned.Capacity(), 40);
    EXPECT_STREQ(assigned.Text(), "short");

    String appended("12345678901234");
    appended.Append("abc");
    EXPECT_EQ(appended.Length(), 17u);
    // Growing to 17 characters gives 2 × 17 = 34.
    EXPECT_EQ(appended.Capacity(), 34);
    EXPECT_STREQ(appended.Text(), "12345678901234abc");
}

TEST(StringTest, AppendOfItselfWhileGrowingKeepsTheText) {
    String text("0123456789");
    text.Append(text);  // 20 bytes: moves to the heap while reading itself
    EXPECT_STREQ(text.Text(), "01234567890123456789");
    text.Append(text.Text() + 10);  // a pointer into its own heap block
    EXPECT_STREQ(text.Text(), "012345678901234567890123456789");
    // 30 characters plus the zero fit in the 40 bytes from the previous growth, so no new block is
    // needed. The next append needs 60 characters and gets 120.
    EXPECT_EQ(text.Capacity(), 40);
    text.Append(text);  // grows out of its own heap block
    EXPECT_EQ(text.Length(), 60u);
    EXPECT_EQ(text.Capacity(), 120);
    EXPECT_EQ(std::strncmp(text.Text() + 30, "012345678901234567890123456789", 30), 0);

    String small("ab");
    small.Append(small);  // no growth, overlapping copy
    EXPECT_STREQ(small.Text(), "abab");
    // The source lies inside the destination's own buffer, one byte in.
    small.Assign(small.Text() + 1);
    EXPECT_STREQ(small.Text(), "bab");
    const String& same = small;
    small = same;
    EXPECT_STREQ(small.Text(), "bab");
}

TEST(StringTest, NumbersAndOperators) {
    EXPECT_STREQ(String(1.5f).Text(), "1.500000");
    String big(3.0e38f);  // "%f" of a large float runs past the inline buffer
    EXPECT_GT(big.Length(), 15u);
    // The capacity is twice the formatted length, the same rule as for growth from text.
    EXPECT_EQ(big.Capacity(), static_cast<int32_t>(2 * big.Length()));
    EXPECT_STREQ(String(-2147483647 - 1).Text(), "-2147483648");

    struct Case {
        int value, width, precision;
        const char* expected;
    };
    // A positive width pads on the left and a negative one on the right. A precision pads with
    // zeros, so -12 at width 5 and precision 3 gives " -012". A width of -1 leaves 7 as "7" even
    // with precision 5.
    const Case cases[] = {
        {7, 3, -1, "  7"}, {7, 3, 2, " 07"}, {7, -1, 5, "7"}, {-12, 5, 3, " -012"}, {42, -4, -1, "42  "},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(NumberString(c.value, c.width, c.precision).Text(), c.expected) << c.expected;
    }
    NumberString wide(1, 1 << 30, 1 << 30);  // limited instead of asking for gigabytes
    EXPECT_EQ(wide.Length(), static_cast<uint32_t>(NumberString::kMaxNumberWidth));
    EXPECT_STREQ(NumberString('x').Text(), "x");
    // The character zero makes an empty string, not a string holding a zero.
    EXPECT_STREQ(NumberString('\0').Text(), "");

    EXPECT_STREQ((String("ab") + String("cd")).Text(), "abcd");
    EXPECT_STREQ((String("ab") + "cd").Text(), "abcd");
    EXPECT_STREQ(("ab" + String("cd")).Text(), "abcd");
    EXPECT_FALSE(String("ab") == String("abc"));
    EXPECT_TRUE(String("abc") == String("abc"));
    EXPECT_TRUE(String("abc").Equals("abc"));
    EXPECT_FALSE(String("abc").Equals("ab"));
    EXPECT_TRUE(StringDiffers(String("abc"), "abd"));
}

TEST(StringTest, CompareIsUnsigned) {
    // Bytes compare as unsigned, so 0x82 sorts after 'a'. Results are only -1, 0 or 1, and a
    // prefix sorts first.
    EXPECT_EQ(StrCompare("\x82", "a"), 1);
    EXPECT_EQ(StrCompare("a", "\x82"), -1);
    EXPECT_EQ(StrCompare("abc", "abc"), 0);
    EXPECT_EQ(StrCompare("ab", "abc"), -1);
    EXPECT_EQ(StrLength("abc"), 3u);
}

TEST(StringTest, NextCharacterNeverStepsBackOrPastTheZero) {
    struct Case {
        const char* text;
        int step;
    };
    const Case cases[] = {
        {"\x83\x5C", 2},                                  // a trail byte that looks like a backslash
        {"\x82\xA0", 2}, {"a", 1}, {"", 0}, {"\x82", 1},  // truncated: lead byte then the zero
        {"\x82\x20", 1},                                  // invalid trail byte
        {"\xA0", 1},                                      // half-width katakana
        {"\xFD\x41", 1},                                  // not a lead byte
    };
    // A valid byte pair advances by 2 and the zero by 0. Any lone lead byte advances by 1, so the
    // zero is never skipped.
    for (const Case& c : cases) {
        EXPECT_EQ(NextCharacter(c.text) - c.text, c.step)
            << static_cast<int>(static_cast<uint8_t>(c.text[0]));
    }
}

TEST(StringTest, WideConversionUsesTheMicrosoftTable) {
    char16_t out[8];
    // The return value counts the wide characters written, and the output is zero-terminated after
    // them.
    EXPECT_EQ(ConvertToWide(out, 8, "\x82\xA0"), 1);
    EXPECT_EQ(out[0], u'\u3042');
    EXPECT_EQ(out[1], 0);
    ConvertToWide(out, 8, "\x81\x60");
    EXPECT_EQ(out[0], u'\uFF5E');
    EXPECT_EQ(WideCharCount("a\x82\xA0z"), 3);
    EXPECT_EQ(WideCharCount("\x82"), 1);            // invalid bytes count as one substitute
    // A buffer of 3 holds two characters and the zero, so the rest of "abcdef" is dropped.
    EXPECT_EQ(ConvertToWide(out, 3, "abcdef"), 2);  // never past the buffer
    EXPECT_EQ(out[2], 0);
}

TEST(StringTest, ArraysOwnTheirElements) {
    StringArray names(1);
    EXPECT_EQ(names.Add("a"), 0);
    EXPECT_EQ(names.Add(String("b")), 1);
    EXPECT_EQ(names.Add("c"), 2);
    // Three adds to an array that started with capacity 1 leave a capacity of 4.
    EXPECT_EQ(names.Capacity(), 4);
    EXPECT_STREQ(names[2]->Text(), "c");

    // This is static so the local Probe's destructor can reach it without capturing anything.
    static int deleted = 0;
    struct Probe {
        ~Probe() { ++deleted; }
    };
    {
        PtrArray<Probe> probes;
        probes.Add(new Probe);
        probes.Add(nullptr);
        probes.Add(new Probe);
        // DeleteAll deletes each non-null element and empties the array; the null entry is
        // skipped, so the count is 2. The probe added next is deleted by the array's destructor,
        // which brings the count to 3.
        probes.DeleteAll();
        EXPECT_EQ(probes.Count(), 0);
        EXPECT_EQ(deleted, 2);
        probes.Add(new Probe);
    }
    EXPECT_EQ(deleted, 3);
}

}  // namespace
}  // namespace mareldon
