#pragma once
// Files for the tests to load, and reading back what the program wrote. Plain C++, so the
// question tests use them as well as the window tests.
#include <string>
#include <vector>

// A fresh empty folder for one test's files, removed when the test program ends.
std::string TempDir();
// Whole file as bytes ("" when it does not exist), and writing bytes to a file.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The names in a folder, sorted: to see what a save left beside its file.
std::vector<std::string> FilesIn(const std::string& dir);
