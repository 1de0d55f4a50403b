/*
 * Checks that a FilePath keeps the file system's own bytes and derives from them a CP932 form for
 * display. FromNative takes the bytes as they are, while the constructor takes CP932 and converts
 * it. Showing can lose information, so equality and Native() must rest on the native bytes.
 */
#include "questions/FilePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using questions::FilePath;

TEST(FilePath, ShowsTheNameAsCp932WithQuestionMarks) {
    struct Case {
        std::string native, shown;
    };
    // Two of these names show the same bytes, 81 60, so the shown form cannot lead back to a file.
    // In "a\xFF\xC3z" each bad byte gives its own "?", and the "z" after the unfinished C3 is
    // kept.
    const Case cases[] = {
        {"/tmp/kotae.txt", "/tmp/kotae.txt"},
        {"\xE5\x95\x8F\xE9\xA1\x8C", "\x96\xE2\x91\xE8"},    // 問題
        {"\xE3\x80\x9C", "\x81\x60"},                        // 〜 U+301C
        {"\xEF\xBD\x9E", "\x81\x60"},                        // ～ U+FF5E
        {"r\xC3\xA9sum\xC3\xA9", "r?sum?"},                  // é
        {"\xF0\x9F\x98\x80!", "?!"},                         // emoji
        {"\xE8\xA1\xA8/\xE3\x82\xBD", "\x95\x5C/\x83\x5C"},  // 表, ソ
        {"a\xFF\xC3z", "a??z"},                              // bytes that are not UTF-8
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const FilePath p = FilePath::FromNative(c.native);
        EXPECT_EQ(p.Native(), c.native);
        EXPECT_EQ(p.Shown(), c.shown);
    }
}

TEST(FilePath, ProgramsOwnNamesAreCp932AndEqualityIsByTheFileSystemsBytes) {
    EXPECT_TRUE(FilePath().empty());
    EXPECT_EQ(FilePath("kotae.txt").Native(), "kotae.txt");
    EXPECT_EQ(FilePath("\x96\xE2\x91\xE8.txt").Native(), "\xE5\x95\x8F\xE9\xA1\x8C.txt");  // 問題.txt
    EXPECT_EQ(FilePath("kotae.txt"), FilePath::FromNative("kotae.txt"));
    // 〜 and ～ look the same in a caption but are two different files.
    EXPECT_FALSE(FilePath::FromNative("\xE3\x80\x9C") == FilePath::FromNative("\xEF\xBD\x9E"));

    FilePath p = FilePath::FromNative("x");
    p.clear();
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p, FilePath());
}

}  // namespace
