#pragma once
// A line list as a plain vector of lines and back, for comparing in tests.
#include <string>
#include <vector>

#include "questions/LineList.h"

using Lines = std::vector<std::string>;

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
