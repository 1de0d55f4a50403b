// The RFC 4180 reader and writer, on bytes.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "questions/CsvReader.h"
#include "questions/CsvWriter.h"

using questions::CsvReader;

namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Gathers what the reader reports. Fields pile up in `current` until EndRow moves on, so a row
// ended without a field is stored as an empty Row; that is how the cases tell a blank line from a
// row with one empty field.
struct Collect : questions::CsvRows {
    Rows rows;
    Row current;
    // Makes a string of its own from the view, so the rows do not depend on the reader's memory or
    // the text fed.
    void Field(std::string_view f) override { current.emplace_back(f); }
    void EndRow() override {
        rows.push_back(current);
        current.clear();
    }
};

// Rows count from 1, and a line break inside quotes does not start a new one: the
// UnterminatedQuote case fails in row 2 although its text runs over three lines.
struct Failed {
    CsvReader::Problem problem;
    int64_t row;
};

// Reads the text in pieces of `piece` bytes (0: all at once).
std::variant<Rows, Failed> Read(const std::string& text, char sep, size_t piece, size_t maxField = 1000) {
    Collect c;
    CsvReader r(sep, maxField, c);
    try {
        if (piece == 0) {
            r.Feed(text);
        } else {
            // substr shortens the last piece when the text is not a multiple of `piece`.
            for (size_t i = 0; i < text.size(); i += piece) r.Feed(std::string_view(text).substr(i, piece));
        }
        // Only here can the reader know that no more text follows, so a last row without a line
        // break and a quote left open are settled by this call.
        r.Finish();
    } catch (const CsvReader::Failure& f) {
        // Rows gathered before the failure are dropped; a case can expect rows or a failure, not
        // both.
        return Failed{f.problem, f.row};
    }
    return c.rows;
}

struct ReadCase {
    const char* name;
    std::string text;
    char sep;
    std::variant<Rows, Failed> expected;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CsvRead : public testing::TestWithParam<ReadCase> {};

// Whole, and cut into pieces of every size from one byte: a quote, a doubled quote or a CR LF
// cut in two reads the same.
TEST_P(CsvRead, GivesTheRowsWholeAndInPieces) {
    const ReadCase& c = GetParam();
    // Size 0 feeds the text whole, as Read defines it. The empty text gets that one round only,
    // which still feeds an empty piece.
    for (size_t piece = 0; piece <= c.text.size(); ++piece) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        // The limit of 8 bytes is what the field length cases below are built around; every field
        // expected to be read must fit in it.
        const auto got = Read(c.text, c.sep, piece, 8);
        // Must stop the test on a mismatch, since std::get below throws when the variant holds the
        // other kind.
        ASSERT_EQ(got.index(), c.expected.index());
        if (const auto* rows = std::get_if<Rows>(&got)) {
            EXPECT_EQ(*rows, std::get<Rows>(c.expected));
        } else {
            EXPECT_EQ(std::get<Failed>(got).problem, std::get<Failed>(c.expected).problem);
            EXPECT_EQ(std::get<Failed>(got).row, std::get<Failed>(c.expected).row);
        }
    }
}

using P = CsvReader::Problem;

// The limit counts a field's text after unquoting: say "hi" is 8 bytes and passes, though it takes
// 12 in the file. Texts with a zero byte are given with their length, because a string built from
// a plain literal would end before that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    testing::Values(
        ReadCase{"Plain", "a,b,c\r\nd,e,f\r\n", ',', Rows{{"a", "b", "c"}, {"d", "e", "f"}}},
        ReadCase{"NoFinalBreak", "a,b\r\nc", ',', Rows{{"a", "b"}, {"c"}}},
        ReadCase{"LfAndCrBreaks", "a\nb\rc\r\nd", ',', Rows{{"a"}, {"b"}, {"c"}, {"d"}}},
        ReadCase{"EmptyFields", ",a,,\r\n,\r\n", ',', Rows{{"", "a", "", ""}, {"", ""}}},
        ReadCase{"LastFieldEmptyAtTheEnd", "a,", ',', Rows{{"a", ""}}},
        ReadCase{"EmptyLinesAreRowsOfNoFields", "a\r\n\r\n\nb\r\n", ',', Rows{{"a"}, {}, {}, {"b"}}},
        ReadCase{"QuotedSeparator", "\"a,b\",c", ',', Rows{{"a,b", "c"}}},
        ReadCase{"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"", ',', Rows{{"say \"hi\"", "\""}}},
        ReadCase{"LineBreaksInQuotes", "\"1\r\n2\n3\r4\",x\r\n", ',', Rows{{"1\r\n2\n3\r4", "x"}}},
        ReadCase{"EmptyQuotedFieldIsAField", "\"\"\r\n", ',', Rows{{""}}},
        ReadCase{"QuoteInsideUnquotedFieldIsText", "5\" disk,a\"b\"", ',', Rows{{"5\" disk", "a\"b\""}}},
        ReadCase{"TextAfterClosingQuoteIsKept", "\"ab\"cd,e", ',', Rows{{"abcd", "e"}}},
        ReadCase{"BlanksAreKept", " a ,\" b \", \"c\"", ',', Rows{{" a ", " b ", " \"c\""}}},
        ReadCase{"TabSeparated", "a,b\tc\r\n\"t\tu\"\tv", '\t', Rows{{"a,b", "c"}, {"t\tu", "v"}}},
        ReadCase{"ShiftJisTrailBytesAreNotSeparators", "\x83\x5C,\x95\x5C\r\n", ',',
                 Rows{{"\x83\x5C", "\x95\x5C"}}},
        ReadCase{"Empty", "", ',', Rows{}},
        ReadCase{"UnterminatedQuote", "a\r\nb,\"op\r\nen\r\n", ',', Failed{P::UnterminatedQuote, 2}},
        ReadCase{"UnterminatedAfterDoubledQuote", "\"a\"\"", ',', Failed{P::UnterminatedQuote, 1}},
        ReadCase{"Nul", std::string("a\r\nb\r\nc\0d", 8), ',', Failed{P::Nul, 3}},
        ReadCase{"NulInQuotes", std::string("\"a\0\"", 4), ',', Failed{P::Nul, 1}},
        ReadCase{"FieldAtTheLimit", "12345678,x", ',', Rows{{"12345678", "x"}}},
        ReadCase{"FieldOverTheLimit", "a\r\n123456789", ',', Failed{P::FieldTooLong, 2}},
        ReadCase{"QuotedFieldOverTheLimit", "\"12345\"\"6789\"", ',', Failed{P::FieldTooLong, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first row votes and a tie goes to the comma. The first text has two commas and no tab
// in its first row, so the three tabs in the second do not matter; the second has two tabs against
// one comma.
TEST(CsvSeparator, TabOnlyWhenTheFirstRowHasMoreTabsThanCommas) {
    EXPECT_EQ(questions::DetectSeparator("a,b,c\r\nx\ty\tz\tw"), ',');
    EXPECT_EQ(questions::DetectSeparator("a\tb\tc,d\r\n"), '\t');
    EXPECT_EQ(questions::DetectSeparator("\"a,b,c\"\tx\r\n"), '\t');  // commas inside quotes do not count
    EXPECT_EQ(questions::DetectSeparator("\"a\r\n,,,\"\tb"), '\t');   // nor line breaks
    EXPECT_EQ(questions::DetectSeparator("only"), ',');
    EXPECT_EQ(questions::DetectSeparator(""), ',');
}

TEST(CsvWrite, QuotesOnlyWhereAFieldNeedsIt) {
    std::string out;
    questions::AppendCsvRow(
        out, {"plain", "a,b", "say \"hi\"", "two\r\nlines", "t\tab", " lead", "trail ", "a/b", ""});
    EXPECT_EQ(out,
              "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"t\tab\",\" lead\",\"trail \",a/b,\r\n");
    out.clear();
    // A lone empty field has to be quoted: written bare it would be a blank line, which reads back
    // as a row of no fields. Two empty fields need no quotes, since the comma already shows them.
    questions::AppendCsvRow(out, {""});
    questions::AppendCsvRow(out, {"", ""});
    EXPECT_EQ(out, "\"\"\r\n,\r\n");
}

// Whatever the fields hold, the reader gives back what the writer wrote.
TEST(CsvWrite, ReadsBackAsWritten) {
    // A fixed seed, and plain remainders instead of library distributions, give the same rows on
    // every run and with every standard library.
    std::mt19937 gen(16);
    // The last four are the bytes of two Shift-JIS characters, but bytes are drawn one at a time,
    // so lone lead and trail bytes turn up next to separators and quotes as well.
    const std::string alphabet = std::string("ab ,\"\r\n\t/") + "\x82\xA0\x83\x5C";
    Rows rows;
    std::string text;
    for (int r = 0; r < 300; ++r) {
        // From one to seven fields; a row of none is left out of the draw.
        Row row(1 + gen() % 7);
        for (std::string& f : row)
            for (int n = static_cast<int>(gen() % 6); n > 0; --n) f += alphabet[gen() % alphabet.size()];
        questions::AppendCsvRow(text, row);
        rows.push_back(row);
    }
    EXPECT_EQ(std::get<Rows>(Read(text, ',', 0)), rows);
    // Seven does not divide the usual row lengths evenly, so the cuts fall at changing places in
    // the fields.
    EXPECT_EQ(std::get<Rows>(Read(text, ',', 7)), rows);
}

}  // namespace
