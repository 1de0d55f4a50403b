// SQLite's C functions, as the program uses them, from the system's library loaded at the first
// call rather than at start-up. The study history is opened only when the first answer is
// recorded or the history is looked at, and every library the program is linked against is
// loaded (and delays the first window) whether it is used or not.
//
// The functions below are the ones declared in <sqlite3.h>, defined here to forward to the
// library's own. The program is not linked against libsqlite3, so these are the only
// definitions it sees; a function not listed here fails the link and is added here.
// Where the library cannot be loaded, opening a database fails with SQLITE_CANTOPEN and a
// reason saying so; nothing else can be reached without an open database.
#include <sqlite3.h>

#include "questions/RuntimeLibrary.h"

namespace {

constexpr const char* kLibrary = "libsqlite3.so.0";
constexpr const char* kNotLoaded = "SQLite's library (libsqlite3.so.0) could not be loaded";

struct Api {
    decltype(&::sqlite3_open) open = nullptr;
    decltype(&::sqlite3_open_v2) open_v2 = nullptr;
    decltype(&::sqlite3_close) close = nullptr;
    decltype(&::sqlite3_close_v2) close_v2 = nullptr;
    decltype(&::sqlite3_exec) exec = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_errstr) errstr = nullptr;
    decltype(&::sqlite3_errcode) errcode = nullptr;
    decltype(&::sqlite3_system_errno) system_errno = nullptr;
    decltype(&::sqlite3_extended_result_codes) extended_result_codes = nullptr;
    decltype(&::sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&::sqlite3_get_autocommit) get_autocommit = nullptr;
    decltype(&::sqlite3_db_readonly) db_readonly = nullptr;
    decltype(&::sqlite3_last_insert_rowid) last_insert_rowid = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&::sqlite3_prepare_v3) prepare_v3 = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_clear_bindings) clear_bindings = nullptr;
    decltype(&::sqlite3_bind_text) bind_text = nullptr;
    decltype(&::sqlite3_bind_null) bind_null = nullptr;
    decltype(&::sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&::sqlite3_bind_double) bind_double = nullptr;
    decltype(&::sqlite3_column_count) column_count = nullptr;
    decltype(&::sqlite3_column_type) column_type = nullptr;
    decltype(&::sqlite3_column_text) column_text = nullptr;
    decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&::sqlite3_column_int64) column_int64 = nullptr;
    decltype(&::sqlite3_column_double) column_double = nullptr;
};

// The library's functions, or nullptr when it (or any one function) is missing. Loaded once.
const Api* load() {
    const questions::RuntimeLibrary lib(kLibrary);
    static Api api;
    const bool complete =
        lib.Find(api.open, "sqlite3_open") & lib.Find(api.open_v2, "sqlite3_open_v2") &
        lib.Find(api.close, "sqlite3_close") & lib.Find(api.close_v2, "sqlite3_close_v2") &
        lib.Find(api.exec, "sqlite3_exec") & lib.Find(api.errmsg, "sqlite3_errmsg") &
        lib.Find(api.errstr, "sqlite3_errstr") & lib.Find(api.errcode, "sqlite3_errcode") &
        lib.Find(api.system_errno, "sqlite3_system_errno") &
        lib.Find(api.extended_result_codes, "sqlite3_extended_result_codes") &
        lib.Find(api.busy_timeout, "sqlite3_busy_timeout") &
        lib.Find(api.get_autocommit, "sqlite3_get_autocommit") &
        lib.Find(api.db_readonly, "sqlite3_db_readonly") &
        lib.Find(api.last_insert_rowid, "sqlite3_last_insert_rowid") &
        lib.Find(api.prepare_v2, "sqlite3_prepare_v2") & lib.Find(api.prepare_v3, "sqlite3_prepare_v3") &
        lib.Find(api.step, "sqlite3_step") & lib.Find(api.reset, "sqlite3_reset") &
        lib.Find(api.finalize, "sqlite3_finalize") & lib.Find(api.clear_bindings, "sqlite3_clear_bindings") &
        lib.Find(api.bind_text, "sqlite3_bind_text") & lib.Find(api.bind_null, "sqlite3_bind_null") &
        lib.Find(api.bind_int64, "sqlite3_bind_int64") & lib.Find(api.bind_double, "sqlite3_bind_double") &
        lib.Find(api.column_count, "sqlite3_column_count") &
        lib.Find(api.column_type, "sqlite3_column_type") & lib.Find(api.column_text, "sqlite3_column_text") &
        lib.Find(api.column_bytes, "sqlite3_column_bytes") &
        lib.Find(api.column_int64, "sqlite3_column_int64") &
        lib.Find(api.column_double, "sqlite3_column_double");
    return complete ? &api : nullptr;
}

const Api* sqlite() {
    static const Api* api = load();
    return api;
}

// Every function but the openers and the error texts needs a handle that only an open
// database gives, so without the library these are never reached; they fail safely anyway.
template <auto Api::*Fn, typename Fallback, typename... Args>
auto call(Fallback fallback, Args... args) {
    const Api* api = sqlite();
    using Result = decltype((api->*Fn)(args...));
    if (!api) return static_cast<Result>(fallback);
    return (api->*Fn)(args...);
}

}  // namespace

extern "C" {

int sqlite3_open(const char* filename, sqlite3** db) {
    if (!sqlite()) {
        *db = nullptr;
        return SQLITE_CANTOPEN;
    }
    return sqlite()->open(filename, db);
}

int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
    if (!sqlite()) {
        *db = nullptr;
        return SQLITE_CANTOPEN;
    }
    return sqlite()->open_v2(filename, db, flags, vfs);
}

int sqlite3_close(sqlite3* db) { return call<&Api::close>(SQLITE_OK, db); }
int sqlite3_close_v2(sqlite3* db) { return call<&Api::close_v2>(SQLITE_OK, db); }

int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg,
                 char** errmsg) {
    return call<&Api::exec>(SQLITE_MISUSE, db, sql, callback, arg, errmsg);
}

const char* sqlite3_errmsg(sqlite3* db) { return call<&Api::errmsg>(kNotLoaded, db); }
const char* sqlite3_errstr(int code) { return call<&Api::errstr>(kNotLoaded, code); }
int sqlite3_errcode(sqlite3* db) { return call<&Api::errcode>(SQLITE_CANTOPEN, db); }
int sqlite3_system_errno(sqlite3* db) { return call<&Api::system_errno>(0, db); }
int sqlite3_extended_result_codes(sqlite3* db, int onoff) {
    return call<&Api::extended_result_codes>(SQLITE_MISUSE, db, onoff);
}
int sqlite3_busy_timeout(sqlite3* db, int ms) { return call<&Api::busy_timeout>(SQLITE_MISUSE, db, ms); }
int sqlite3_get_autocommit(sqlite3* db) { return call<&Api::get_autocommit>(1, db); }
int sqlite3_db_readonly(sqlite3* db, const char* name) { return call<&Api::db_readonly>(-1, db, name); }
sqlite3_int64 sqlite3_last_insert_rowid(sqlite3* db) { return call<&Api::last_insert_rowid>(0, db); }

int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt, const char** tail) {
    if (!sqlite()) *stmt = nullptr;
    return call<&Api::prepare_v2>(SQLITE_MISUSE, db, sql, bytes, stmt, tail);
}
int sqlite3_prepare_v3(sqlite3* db, const char* sql, int bytes, unsigned int flags, sqlite3_stmt** stmt,
                       const char** tail) {
    if (!sqlite()) *stmt = nullptr;
    return call<&Api::prepare_v3>(SQLITE_MISUSE, db, sql, bytes, flags, stmt, tail);
}

int sqlite3_step(sqlite3_stmt* s) { return call<&Api::step>(SQLITE_MISUSE, s); }
int sqlite3_reset(sqlite3_stmt* s) { return call<&Api::reset>(SQLITE_MISUSE, s); }
int sqlite3_finalize(sqlite3_stmt* s) { return call<&Api::finalize>(SQLITE_OK, s); }
int sqlite3_clear_bindings(sqlite3_stmt* s) { return call<&Api::clear_bindings>(SQLITE_MISUSE, s); }

int sqlite3_bind_text(sqlite3_stmt* s, int i, const char* text, int bytes, void (*destroy)(void*)) {
    return call<&Api::bind_text>(SQLITE_MISUSE, s, i, text, bytes, destroy);
}
int sqlite3_bind_null(sqlite3_stmt* s, int i) { return call<&Api::bind_null>(SQLITE_MISUSE, s, i); }
int sqlite3_bind_int64(sqlite3_stmt* s, int i, sqlite3_int64 v) {
    return call<&Api::bind_int64>(SQLITE_MISUSE, s, i, v);
}
int sqlite3_bind_double(sqlite3_stmt* s, int i, double v) {
    return call<&Api::bind_double>(SQLITE_MISUSE, s, i, v);
}

int sqlite3_column_count(sqlite3_stmt* s) { return call<&Api::column_count>(0, s); }
int sqlite3_column_type(sqlite3_stmt* s, int i) { return call<&Api::column_type>(SQLITE_NULL, s, i); }
const unsigned char* sqlite3_column_text(sqlite3_stmt* s, int i) {
    return call<&Api::column_text>(nullptr, s, i);
}
int sqlite3_column_bytes(sqlite3_stmt* s, int i) { return call<&Api::column_bytes>(0, s, i); }
sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* s, int i) { return call<&Api::column_int64>(0, s, i); }
double sqlite3_column_double(sqlite3_stmt* s, int i) { return call<&Api::column_double>(0.0, s, i); }

}  // extern "C"
