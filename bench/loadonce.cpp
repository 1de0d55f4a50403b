// Loads one file into a line list, in a process of its own, and prints its line count: the
// first load of a program just started, with none of the memory that a load before it freed.
//
//   loadonce FILE
#include <cstdio>
#include <exception>

#include "questions/LineList.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: loadonce FILE\n");
        return 2;
    }
    try {
        questions::LineList list;
        list.LoadFromFile(questions::FilePath::FromNative(argv[1]));
        std::printf("%d\n", list.Count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
