#pragma once
// A question file's lines as the tests write and compare them: a plain vector of strings,
// the file's bytes (CR LF after each line) and a line list made from them or read back.
#include <string>
#include <vector>

#include "questions/LineList.h"

using Lines = std::vector<std::string>;

// The lines as a file holds them: each one followed by CR LF.
inline std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

inline Lines linesOf(const questions::LineList& list) {
    Lines out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
    return out;
}

inline questions::LineList listOf(const Lines& lines) {
    questions::LineList list;
    for (const auto& l : lines) list.Add(l);
    return list;
}
