#pragma once
// The study history the program under test writes, read and changed with a connection of the
// test's own, as a user's own tools would. For GoogleTest suites.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

// The history in the user's data folder (the test's private one).
inline std::string DbPath() { return std::string(std::getenv("XDG_DATA_HOME")) + "/kiptest/history.sqlite3"; }

// One value: the first column of the first row, "NULL" for a null.
inline std::string Query(const std::string& sql, const std::string& path = DbPath()) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        out = sqlite3_column_type(s, 0) == SQLITE_NULL
                  ? "NULL"
                  : reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    else ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

inline void Exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}
