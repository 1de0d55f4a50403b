/*
 * Splits CSV text that arrives in pieces into fields and row ends, passed to rows_ as they are
 * completed. Feed is a state machine whose state, partial field and pending CR last between calls,
 * so a piece may end anywhere, even inside a quoted field. Finish must follow the last piece,
 * because a last row without a line break is delivered only there. After Finish or a failure,
 * further calls do nothing.
 */
#include "questions/CsvReader.h"

namespace questions {

CsvReader::CsvReader(char separator, size_t maxField, CsvRows& rows)
    : separator_(separator), maxField_(maxField), rows_(rows) {
    for (const char c : {separator, '\n', '\r', '\0'}) endsUnquoted_[static_cast<unsigned char>(c)] = true;
}

void CsvReader::append(const char* p, size_t n) {
    // Checked as the field grows, so that a quote left open on a big file stops here rather
    // than after swallowing the rest of it.
    if (n > maxField_ - field_.size()) fail(Problem::FieldTooLong);
    // field_ never outgrows maxField_, so the subtraction in the check cannot wrap: with a limit
    // of 10 and 8 bytes held, 2 more fit and 3 fail.
    field_.append(p, n);
}

void CsvReader::endField() {
    rows_.Field(field_);
    field_.clear();
    ++fieldsInRow_;
}

void CsvReader::endRow() {
    rows_.EndRow();
    ++rowsDone_;
    fieldsInRow_ = 0;
}

void CsvReader::Feed(std::string_view bytes) {
    if (stopped_) return;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const char sep = separator_;
    try {
        while (p < end) {
            switch (state_) {
            case State::FieldStart:
                // The LF of a CR LF belongs to the break already handled, even when it opens the
                // next piece.
                if (afterCr_) {
                    afterCr_ = false;
                    if (*p == '\n') {
                        ++p;
                        continue;
                    }
                }
                if ((*p == '\r' || *p == '\n') && fieldsInRow_ == 0) {  // an empty line
                    afterCr_ = *p++ == '\r';
                    // Such a row has no fields at all. After "a," fieldsInRow_ is 1, so a line
                    // break there ends an empty second field instead.
                    endRow();
                    continue;
                }
                if (*p == '"') {
                    ++p;
                    state_ = State::Quoted;
                } else {
                    // The byte is not consumed: a separator here is met again as Unquoted and ends
                    // an empty field.
                    state_ = State::Unquoted;
                }
                continue;
            case State::Unquoted: {
                const char* q = p;
                while (q < end && !endsUnquoted_[static_cast<unsigned char>(*q)]) ++q;
                append(p, static_cast<size_t>(q - p));
                p = q;
                if (p == end) continue;
                const char c = *p++;
                if (c == '\0') fail(Problem::Nul);
                endField();
                if (c != sep) {
                    endRow();
                    afterCr_ = c == '\r';
                }
                state_ = State::FieldStart;
                continue;
            }
            case State::Quoted: {
                const char* q = p;
                while (q < end && *q != '"' && *q != '\0') ++q;
                append(p, static_cast<size_t>(q - p));
                p = q;
                if (p == end) continue;
                if (*p++ == '\0') fail(Problem::Nul);
                state_ = State::QuoteInQuoted;
                continue;
            }
            case State::QuoteInQuoted:
                // Decided only now, since the quote before may have been the last byte of a piece.
                if (*p == '"') {  // a quote written twice is one quote
                    append(p, 1);
                    ++p;
                    state_ = State::Quoted;
                } else {  // the closing quote; what follows is read as unquoted text
                    // So "ab"c gives the field abc.
                    state_ = State::Unquoted;
                }
                continue;
            }
        }
    } catch (const Failure&) {
        stopped_ = true;
        throw;
    }
}

void CsvReader::Finish() {
    if (stopped_) return;
    // Set before the switch, so that it holds even when the open quote below fails.
    stopped_ = true;
    switch (state_) {
    case State::Quoted:
        fail(Problem::UnterminatedQuote);
    case State::Unquoted:
    case State::QuoteInQuoted:
        endField();
        endRow();
        break;
    case State::FieldStart:
        // "a,b," at the very end still has its last, empty field; a final line break adds
        // no row.
        if (fieldsInRow_ > 0) {
            endField();
            endRow();
        }
        break;
    }
}

// Counts only the first line, outside quotes: one comma and two tabs give a tab, while a tie or an
// empty line gives a comma.
char DetectSeparator(std::string_view start) {
    size_t commas = 0, tabs = 0;
    bool quoted = false;
    for (const char c : start) {
        if (c == '"') {
            quoted = !quoted;  // a doubled quote toggles twice and changes nothing
        } else if (!quoted) {
            if (c == '\r' || c == '\n') break;
            if (c == ',') ++commas;
            if (c == '\t') ++tabs;
        }
    }
    return tabs > commas ? '\t' : ',';
}

}  // namespace questions
