#pragma once
// Writing comma-separated values as RFC 4180 has them, for CsvReader and for spreadsheets.
// Like the reader it works on bytes: the characters that decide the quoting are ASCII.
#include <string>
#include <string_view>
#include <vector>

namespace questions {

// Appends one field, in double quotes (inner quotes doubled) when it holds a comma, a quote,
// a line break or a tab, or begins or ends with a blank, which some programs trim off.
void AppendCsvField(std::string& out, std::string_view field);

// Appends the fields separated by commas and a CR LF after them. A row of one empty field is
// written as "" so that it is not an empty line, which readers skip.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields);

}  // namespace questions
