/*
 * Builds CSV text at the end of the caller's string, quoting a field only where its bytes require
 * it.
 */
#include "questions/CsvWriter.h"

namespace questions {

void AppendCsvField(std::string& out, std::string_view field) {
    // front() and back() need a non-empty field, hence the test before them.
    const bool quote = field.find_first_of(",\"\r\n\t") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        // The field a"b goes out as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& fields) {
    if (fields.size() == 1 && fields[0].empty()) {
        out += "\"\"\r\n";
        return;
    }
    // With no fields, only the CR LF is written: an empty line.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        AppendCsvField(out, fields[i]);
    }
    out += "\r\n";
}

}  // namespace questions
