/*
 * Checks how a list of file names and a set of naming settings become numbered new names, or a
 * refusal when the numbers or the base name do not fit. A table of cases drives nameEntries
 * through one parameterized test, with numbered() and settings() building the inputs. Two plain
 * tests pin the number helpers separately: reading a start number from typed text with its
 * rounding and range, and writing numbers padded to a digit count.
 */
#include "rename/Naming.h"

#include <gtest/gtest.h>

using namespace seqrename;

namespace {

QStringList numbered(int n, const QString& ext = QStringLiteral(".jpg"))
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("f%1").arg(i) + ext;
    return names;
}

struct NamingCase {
    // Also becomes part of the test's name, so two rows must still differ once their punctuation
    // has turned into underscores.
    const char* what;
    QStringList entries;
    NamingSettings settings;
    NamingRefusal refusal;
    QStringList expected;   // the first names (all of them when short)
    QString lastName;       // the last name when given
};

class NamingTable : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NamingTable, GivesTheNewNames)
{
    const NamingCase& c = GetParam();
    const Naming n = nameEntries(c.entries, c.settings);
    // A wrong refusal ends the test here, and a refused row returns just below, so names are
    // compared only for rows that should be accepted.
    ASSERT_EQ(n.refusal, c.refusal);
    if (c.refusal != NamingRefusal::None)
        return;
    // Needed before front() and back(): accepted rows have at least one entry, so equal sizes also
    // mean the new names are not empty.
    ASSERT_EQ(n.newNames.size(), c.entries.size());
    EXPECT_EQ(n.newNames.mid(0, c.expected.size()), c.expected);
    EXPECT_EQ(n.exampleName, n.newNames.front());
    if (!c.lastName.isEmpty()) {
        EXPECT_EQ(n.newNames.back(), c.lastName);
    }
}

// Derives the limit from the digit count, so a row cannot pair two digits with the limit for four.
NamingSettings settings(const char* base, const char* start, int digits, bool lower)
{
    return {QString::fromUtf8(base), QString::fromUtf8(start), digits, lower, numberLimitFor(digits)};
}

// The limit is the first number that no longer fits: with two digits, 99 files from 1 end at 99,
// while 100 files end at 100 and are refused. With four digits, 9999 files from 2 end at 10000,
// which is refused too. Overflow wins where both would apply: 40000 is above the four-digit limit
// as well, yet Overflow is expected. Start 32767 fits 16 bits, but adding the count of one gives
// 32768, which does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamingTable,
    ::testing::Values(
        NamingCase{"b, a, c in that order", {"b.jpg", "a.jpg", "c.jpg"}, settings("PIC", "0001", 4, true),
                   NamingRefusal::None, {"PIC0001.jpg", "PIC0002.jpg", "PIC0003.jpg"}, {}},
        NamingCase{"mixed extensions lower-cased", {"A.JPG", "b.gif", "C.bmp"}, settings("PIC", "1", 4, true),
                   NamingRefusal::None, {"PIC0001.jpg", "PIC0002.gif", "PIC0003.bmp"}, {}},
        NamingCase{"upper case kept when unticked", {"X.JPG"}, settings("PIC", "0001", 4, false),
                   NamingRefusal::None, {"PIC0001.JPG"}, {}},
        NamingCase{"two digits, 99 files", numbered(99), settings("P", "01", 2, true), NamingRefusal::None,
                   {"P01.jpg", "P02.jpg"}, "P99.jpg"},
        NamingCase{"two digits, 100 files refused", numbered(100), settings("P", "01", 2, true),
                   NamingRefusal::OverLimit, {}, {}},
        NamingCase{"four digits, start 1, 9999 files", numbered(9999), settings("P", "1", 4, true),
                   NamingRefusal::None, {"P0001.jpg"}, "P9999.jpg"},
        NamingCase{"four digits, start 2, 9999 files refused", numbered(9999), settings("P", "2", 4, true),
                   NamingRefusal::OverLimit, {}, {}},
        NamingCase{"letters only give 0", {"a.jpg"}, settings("PIC", "abc", 4, true), NamingRefusal::None,
                   {"PIC0000.jpg"}, {}},
        NamingCase{"start 7", {"a.jpg"}, settings("PIC", "7", 4, true), NamingRefusal::None, {"PIC0007.jpg"}, {}},
        NamingCase{"empty base name", {"a.jpg", "b.jpg"}, settings("", "0001", 4, true), NamingRefusal::None,
                   {"0001.jpg", "0002.jpg"}, {}},
        NamingCase{"negative start", {"a.jpg", "b.jpg"}, settings("PIC", "-1", 3, true), NamingRefusal::None,
                   {"PIC-001.jpg", "PIC000.jpg"}, {}},
        NamingCase{"more digits than the pattern", {"a.jpg"}, settings("PIC", "150", 2, true),
                   NamingRefusal::OverLimit, {}, {}},
        NamingCase{"start beyond 16 bits", {"a.jpg"}, settings("PIC", "40000", 4, true), NamingRefusal::Overflow,
                   {}, {}},
        NamingCase{"start plus count beyond 16 bits", {"a.jpg"}, settings("PIC", "32767", 4, true),
                   NamingRefusal::Overflow, {}, {}},
        NamingCase{"a separator in the base name", {"a.jpg"}, settings("../x", "1", 4, true),
                   NamingRefusal::UnsafeName, {}, {}}),
    [](const ::testing::TestParamInfo<NamingCase>& info) {
        std::string s;
        // Test names may hold only letters, digits and underscores, so "start 7" becomes
        // "start_7". The cast matters because isalnum is undefined for negative char values.
        for (const char* p = info.param.what; *p; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

TEST(StartNumber, ReadsTheLeadingNumberAsTheClassicParse)
{
    // Blanks are skipped even between digits, so " 1 2" is 12, while a comma ends the number and
    // "1,000" is 1. Hexadecimal wraps to a signed 16-bit value: FFFF is 65535, read as -1.
    const struct {
        const char* text;
        double value;
    } numbers[] = {
        {"0001", 1}, {"12abc", 12}, {" 1 2", 12}, {"\t7\n", 7}, {"abc", 0}, {"", 0}, {"-3", -3}, {"+4", 4},
        {"2.5", 2.5}, {".5", 0.5}, {"1e2", 100}, {"1D2", 100}, {"3e", 3}, {"&H10", 16}, {"&hFFFF", -1},
        {"&O17", 15}, {"&Hzz", 0}, {"1,000", 1}, {"- 5", -5},
    };
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(n.text)), n.value) << n.text;

    // Rounding to the 16-bit integer: halves to even; beyond the range is an overflow.
    const struct {
        const char* text;
        // Empty means overflow, which keeps it apart from a genuine 0. The range is checked after
        // rounding: 32767.5 goes to the even 32768, one too many.
        std::optional<int> start;
    } starts[] = {
        {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"0.4", 0}, {"32767", 32767}, {"32767.5", std::nullopt},
        {"-32768", -32768}, {"-32769", std::nullopt}, {"1e10", std::nullopt},
    };
    for (const auto& s : starts)
        EXPECT_EQ(startNumber(QString::fromUtf8(s.text)), s.start) << s.text;
}

TEST(NumberFormat, PadsToTheDigitsAndSignsNegatives)
{
    EXPECT_EQ(formatNumber(7, 4), QStringLiteral("0007"));
    EXPECT_EQ(formatNumber(12345, 4), QStringLiteral("12345"));
    // The sign comes on top of the padding: two digits give "-05", three characters.
    EXPECT_EQ(formatNumber(-5, 2), QStringLiteral("-05"));
    EXPECT_EQ(formatNumber(0, 2), QStringLiteral("00"));
    EXPECT_EQ(startTextFor(2), QStringLiteral("01"));
    EXPECT_EQ(numberLimitFor(2), 100);
    EXPECT_EQ(startTextFor(3), QStringLiteral("001"));
    EXPECT_EQ(numberLimitFor(3), 1000);
}

} // namespace
