/*
 * Wraps the SQLite C interface so that failures become HistoryError exceptions and handles are
 * released on every path. Calls pass their result codes to Check, which throws through Fail with a
 * kind from KindOf and a text from ReasonOf. A Statement is prepared once, then bound, stepped and
 * read; Start readies it for another round of bindings. OpenChecked hands out a connection only
 * after the file has proved readable, and MoveAside renames a database together with its companion
 * files.
 */
#include "questions/HistorySql.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace questions::sql {

namespace {
// Whether the file's first bytes are an SQLite database's. An empty file is one to SQLite
// (it becomes the new database).
bool looksLikeDatabase(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // SQLite says what is wrong with it
    char head[16] = {};
    in.read(head, sizeof head);
    const auto n = in.gcount();
    // The 16 bytes compared include the zero that ends the literal, which is part of the header. A
    // file of 1 to 15 bytes is therefore refused, while an empty one passes.
    return n == 0 || (n == 16 && std::memcmp(head, "SQLite format 3", 16) == 0);
}

// Owns a connection until release hands it on. SQLite usually gives a handle even when opening
// fails, and that one must be closed too; this does so when an exception leaves OpenChecked.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { close(); }
    void close() {
        if (db) sqlite3_close_v2(std::exchange(db, nullptr));
    }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

// An SQLite URI for `path` that reads it as it stands, without the shared memory file that
// a WAL database wants and a folder we may not write in cannot hold.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    // Everything outside the plain characters is escaped, or a ? or # in a folder's name would end
    // the path early: "/a b?.db" becomes "file:/a%20b%3F.db?immutable=1". The bytes are taken as
    // unsigned so that one above 127 gives two hex digits.
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

// A file this user may read but not write: opened to be read.
int openToRead(const std::string& path, Connection& c) {
    // Opening alone reads nothing of the file, so a query on the schema shows whether it can
    // really be read.
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK &&
        sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK)
        return rc;
    // The code is taken before close, which discards the handle. Damage is returned at once, since
    // reading the file as immutable would not mend it; any other failure leads to the second
    // attempt.
    const int first = c.db ? sqlite3_errcode(c.db) : rc;
    if (KindOf(first) == HistoryError::Kind::Damaged) return first;
    c.close();
    return sqlite3_open_v2(immutableUri(path).c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           nullptr);
}

}  // namespace

HistoryError::Kind KindOf(int code) {
    // The low byte is the primary code, so extended codes fall into the same kinds:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return HistoryError::Kind::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return HistoryError::Kind::Damaged;
    default:
        return HistoryError::Kind::Other;
    }
}

// The message belongs to the connection's latest call, so this must run before anything else uses
// the connection. Without a connection only the general text for the code is available.
std::string ReasonOf(sqlite3* db, int code) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0) reason += std::string(" (") + std::strerror(sys) + ")";
    return reason;
}

// ROW and DONE are how a step succeeds, so they pass as well as OK.
void Check(sqlite3* db, int code) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) Fail(db, code);
}

void Fail(sqlite3* db, int code) { throw HistoryError(KindOf(code), ReasonOf(db, code)); }

// The text may hold several statements; they run in turn up to the first that fails, and those
// before it stay done unless a transaction is rolled back.
void Exec(sqlite3* db, const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

// Gives 0 when there is no row, and also when the value is NULL.
int64_t Scalar(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    return s.Step() ? s.Int(0) : 0;
}

bool HasColumn(sqlite3* db, const char* table, const char* column) {
    Statement s(db, "SELECT count(*) FROM pragma_table_info(?1) WHERE name = ?2");
    s.Bind(1, std::string(table)).Bind(2, std::string(column));
    return s.Step() && s.Int(0) > 0;
}

// If preparing fails, the exception leaves the constructor and the destructor does not run;
// nothing leaks, as SQLite then leaves no statement behind.
Statement::Statement(sqlite3* db, const char* sql, bool persistent) : db_(db) {
    Check(db, sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &s_, nullptr));
}

Statement::~Statement() { sqlite3_finalize(s_); }

// A reset alone keeps the old values, so they are cleared too: a parameter not bound again is NULL
// rather than left from the row before.
Statement& Statement::Start() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    return *this;
}

Statement& Statement::Bind(int i, const std::string& text) { return BindView(i, text); }

Statement& Statement::BindView(int i, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary such as a freshly made
    // day text may be bound.
    Check(db_, sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::Bind(int i, const std::optional<std::string>& text) {
    return text ? BindView(i, *text) : BindNull(i);
}

Statement& Statement::Bind(int i, int64_t v) {
    Check(db_, sqlite3_bind_int64(s_, i, v));
    return *this;
}

Statement& Statement::Bind(int i, double v) {
    Check(db_, sqlite3_bind_double(s_, i, v));
    return *this;
}

Statement& Statement::BindNull(int i) {
    Check(db_, sqlite3_bind_null(s_, i));
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    // At the end or on failure the statement is reset at once, so that it holds no read lock while
    // it waits for reuse. The reset keeps the error of the failed step, which Check then reports.
    sqlite3_reset(s_);
    Check(db_, rc);
    return false;
}

void Statement::Run() {
    while (Step()) {}
}

int64_t Statement::Int(int col) const { return sqlite3_column_int64(s_, col); }
double Statement::Real(int col) const { return sqlite3_column_double(s_, col); }
bool Statement::Null(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }

std::string Statement::Text(int col) const { return std::string(View(col)); }

// The text is asked for before its length, because fetching it may convert the value and change
// the byte count. The view is valid until the next step or reset; NULL gives an empty one, so use
// Null where the difference matters.
std::string_view Statement::View(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string_view();
}

sqlite3* OpenChecked(const std::string& path, bool checkPages) {
    if (!looksLikeDatabase(path)) throw HistoryError(HistoryError::Kind::Damaged, "not an SQLite database");
    Connection c;
    int rc;
    // Only an existing file without write permission is opened for reading; a missing one goes on
    // to be created.
    if (std::filesystem::exists(path) && access(path.c_str(), W_OK) != 0) {
        rc = openToRead(path, c);
    } else {
        rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_CANTOPEN || rc == SQLITE_PERM || rc == SQLITE_READONLY) {
            rc = c.db ? sqlite3_errcode(c.db) : rc;
            throw HistoryError(KindOf(rc), ReasonOf(c.db, rc));
        }
    }
    Check(c.db, rc);
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyMilliseconds);
    // The value itself is not needed: the query forces SQLite to read the file, which opening puts
    // off, and throws if it cannot.
    Scalar(c.db, "PRAGMA user_version");
    // The schema is read by now, so a damaged header or schema has shown itself.
    if (!checkPages) return c.release();
    // A look through every page: a damaged file is found now, not in mid-round.
    Statement s(c.db, "PRAGMA quick_check(1)");
    // The check gives a single row, either "ok" or the first problem found, which becomes the
    // error's text.
    const std::string verdict = s.Step() ? s.Text(0) : std::string();
    if (verdict != "ok") throw HistoryError(HistoryError::Kind::Damaged, verdict);
    return c.release();
}

// The main file goes first, so if that fails nothing has moved. The companions follow under the
// new name because SQLite finds them by the database's name: a log left behind would be parted
// from its data and sit beside whatever database is next made at the old path.
std::string MoveAside(const std::string& path, const std::string& aside) {
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        throw HistoryError(HistoryError::Kind::Other, std::strerror(errno));
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path + suffix;
        if (std::filesystem::exists(from)) std::rename(from.c_str(), (aside + suffix).c_str());
    }
    return aside;
}

}  // namespace questions::sql
