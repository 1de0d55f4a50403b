#pragma once
// The study history's few wrappers over SQLite's C library, shared by its units (the store,
// its schema, its schedule): the error every failure becomes, and a prepared statement made
// once and reused.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace questions {

// A failure of the store, with SQLite's (or the system's) reason in `what()`.
class HistoryError : public std::runtime_error {
public:
    enum class Kind {
        Busy,     // another copy holds the database: try again later
        Damaged,  // not a database, or a damaged one
        Other,    // cannot open, create or write (permissions, a full disk, a folder)
    };
    HistoryError(Kind kind, const std::string& reason) : std::runtime_error(reason), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

namespace sql {

// A wait for another copy's transaction: theirs last a millisecond, so this is ample; an
// answer never waits longer than this on the history.
inline constexpr int kBusyMilliseconds = 200;

HistoryError::Kind KindOf(int code);
// SQLite's message, with the system's reason when there is one.
std::string ReasonOf(sqlite3* db, int code);
// HistoryError unless `code` is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
void Check(sqlite3* db, int code);
[[noreturn]] void Fail(sqlite3* db, int code);
// Runs statements that return nothing.
void Exec(sqlite3* db, const char* sql);
// The first column of the first row; 0 when there is none.
int64_t Scalar(sqlite3* db, const char* sql);
// Whether `table` has a column named `column`.
bool HasColumn(sqlite3* db, const char* table, const char* column);

// Opens the database at `path` (made when there is none) and checks it: HistoryError (Damaged)
// when it is no database or a broken one, (Other) when it cannot be opened. A file this user
// may read but not write is opened to be read. `checkPages` reads every page.
sqlite3* OpenChecked(const std::string& path, bool checkPages);
// Renames a damaged database to `aside`, with its journals, for the user to look at or mend.
// Returns `aside`.
std::string MoveAside(const std::string& path, const std::string& aside);

// A prepared statement, reset and cleared before every use.
class Statement {
public:
    // `persistent`: kept for the life of the store (SQLite then keeps it out of its lookaside).
    Statement(sqlite3* db, const char* sql, bool persistent = false);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Start();
    Statement& Bind(int i, const std::string& text);
    Statement& BindView(int i, std::string_view text);
    Statement& Bind(int i, const std::optional<std::string>& text);  // none: NULL
    Statement& Bind(int i, int64_t v);
    Statement& Bind(int i, double v);
    Statement& BindNull(int i);
    // Next row: true while there is one.
    bool Step();
    void Run();
    int64_t Int(int col) const;
    double Real(int col) const;
    bool Null(int col) const;
    std::string Text(int col) const;
    // The column's text where SQLite holds it: good until the next Step.
    std::string_view View(int col) const;

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

}  // namespace sql
}  // namespace questions
