// The CSV reader on any bytes: read whole or cut in two it gives the same rows or stops at the
// same problem in the same row; no field passes the limit; rows written back by the writer
// read back the same. The whole import, on the same bytes as a file, either fails with the
// file's own errors or makes a well-formed list: a seven-line header, six lines a record, no
// line holding a line break.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "questions/CsvReader.h"
#include "questions/CsvWriter.h"
#include "questions/Errors.h"
#include "questions/QuestionCsv.h"

namespace {

constexpr size_t kMaxField = 64;

using Rows = std::vector<std::vector<std::string>>;

struct Collect : questions::CsvRows {
    Rows rows;
    std::vector<std::string> current;
    void Field(std::string_view f) override {
        if (f.size() > kMaxField) abort();
        current.emplace_back(f);
    }
    void EndRow() override {
        rows.push_back(current);
        current.clear();
    }
};

struct Outcome {
    Rows rows;
    bool failed = false;
    questions::CsvReader::Problem problem{};
    int64_t row = 0;
    bool operator==(const Outcome& o) const {
        return failed == o.failed && (failed ? problem == o.problem && row == o.row : rows == o.rows);
    }
};

Outcome read(std::string_view text, char sep, size_t cut) {
    Outcome out;
    Collect c;
    questions::CsvReader r(sep, kMaxField, c);
    try {
        r.Feed(text.substr(0, cut));
        r.Feed(text.substr(cut));
        r.Finish();
    } catch (const questions::CsvReader::Failure& f) {
        out.failed = true;
        out.problem = f.problem;
        out.row = f.row;
        return out;
    }
    out.rows = c.rows;
    return out;
}

void importAsFile(std::string_view text) {
    static const int fd = memfd_create("fuzz.csv", 0);
    if (fd < 0) return;
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        abort();
    const auto path = questions::FilePath::FromNative("/proc/self/fd/" + std::to_string(fd));
    try {
        const questions::CsvImport imp = questions::ReadQuestionCsv(path);
        if (imp.records < 1 || imp.lines.Count() != 7 + 6 * imp.records) abort();
        for (int i = 0; i < imp.lines.Count(); ++i)
            if (imp.lines.Get(i).find_first_of(std::string("\r\n\0", 3)) != std::string::npos) abort();
    } catch (const questions::EFileFormatError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const char sep = questions::DetectSeparator(in);
    const size_t cut = size > 0 ? data[size - 1] % (size + 1) : 0;
    const Outcome whole = read(in, sep, size);
    if (!(read(in, sep, cut) == whole)) abort();

    if (!whole.failed && sep == ',') {
        std::string written;
        for (const auto& row : whole.rows) questions::AppendCsvRow(written, row);
        if (!(read(written, ',', written.size()) == whole)) abort();
    }
    importAsFile(in);
    return 0;
}
