#include "questions/Errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace questions;

// The messages as the error report shows them, spelled out byte by byte.
const std::string kListPrefix =
    "\xD8\xBD\xC4\x82\xCC\xB2\xDD\xC3\xDE\xAF\xB8\xBD\x82\xAA\x94\xCD\x88\xCD\x82\xF0"
    "\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (";
const std::string kFile = "\xCC\xA7\xB2\xD9 ";  // ﾌｧｲﾙ + blank

TEST(Errors, MessagesAreCp932Bytes) {
    EXPECT_EQ(std::string(EListError(-1).what()), kListPrefix + "-1)");
    EXPECT_EQ(EListError(19).index(), 19);

    // The path stays the bytes it was given, Shift-JIS included.
    const std::string path = "/tmp/\x96\xE2\x91\xE8.kqb";  // 問題
    EXPECT_EQ(std::string(EFOpenError(path).what()),
              kFile + path + " \x82\xCD\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1");
    EXPECT_EQ(std::string(EFCreateError(path).what()),
              kFile + path + " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1");
    EXPECT_EQ(std::string(EWriteError().what()),
              "\xBD\xC4\xD8\xB0\xD1\x82\xD6\x82\xCC\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\xB4\xD7\xB0");
}

}  // namespace
