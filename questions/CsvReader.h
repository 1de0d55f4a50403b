#pragma once
// Reading comma- or tab-separated values as RFC 4180 has them: a field in double quotes may
// hold the separator, line breaks and quotes (a quote written twice); a row ends at CR LF,
// LF or CR. Spreadsheets are not all strict, so a quote inside an unquoted field is an
// ordinary character, and text right after a closing quote is kept as part of the field.
//
// The reader works on bytes and knows nothing of characters: separators, quotes and line
// breaks are ASCII, and neither UTF-8 nor Shift-JIS uses those bytes inside a character.
// It takes the text piece by piece, so a file need not be in memory whole to be read.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace questions {

// Where the rows read go: the fields of a row in order, then the row's end. An empty line
// is a row of no fields; a row of "" alone is one of one empty field.
class CsvRows {
public:
    virtual ~CsvRows() = default;
    virtual void Field(std::string_view field) = 0;  // quotes taken off, line breaks kept
    virtual void EndRow() = 0;
};

class CsvReader {
public:
    enum class Problem {
        UnterminatedQuote,  // the text ends inside a quoted field
        FieldTooLong,       // a field grows past the limit
        Nul,                // a NUL byte: not a text file
    };
    // What stops the reading, and in which row (from 1) it was found.
    struct Failure : std::runtime_error {
        Failure(Problem p, int64_t r) : std::runtime_error("CSV"), problem(p), row(r) {}
        Problem problem;
        int64_t row;
    };

    CsvReader(char separator, size_t maxField, CsvRows& rows);

    // The next bytes of the text. Failure when they break a rule.
    void Feed(std::string_view bytes);
    // The text has ended: the last row goes out. Failure when a quoted field is still open.
    void Finish();
    // The row being read, counted from 1: every line break outside quotes ends one, an empty
    // line included.
    int64_t Row() const { return rowsDone_ + 1; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    void append(const char* p, size_t n);
    void endField();
    void endRow();
    [[noreturn]] void fail(Problem p) const { throw Failure(p, Row()); }

    const char separator_;
    bool endsUnquoted_[256] = {};  // the bytes that end an unquoted stretch of a field
    const size_t maxField_;
    CsvRows& rows_;
    State state_ = State::FieldStart;
    bool afterCr_ = false;  // a CR ended the last row: an LF right after it belongs to it
    std::string field_;
    int64_t rowsDone_ = 0;
    int fieldsInRow_ = 0;
    bool stopped_ = false;
};

// The separator a text uses, from its first row: a tab when that row holds more tabs than
// commas outside quotes, a comma otherwise.
char DetectSeparator(std::string_view start);

}  // namespace questions
