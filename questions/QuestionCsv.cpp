#include "questions/QuestionCsv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "questions/Cp932.h"
#include "questions/CsvReader.h"
#include "questions/CsvWriter.h"
#include "questions/Errors.h"
#include "questions/QuestionFile.h"
#include "questions/SafeFile.h"
#include "questions/TextArena.h"
#include "questions/Utf8Detect.h"

namespace questions {

const std::array<const char*, 6> kCsvColumnNames = {"ヒント", "問題", "正答", "誤答1", "誤答2", "誤答3"};

namespace {

constexpr size_t kPiece = size_t{256} << 10;

// ---- column names ----------------------------------------------------------------------------

// Spellings of each column's name that mark a first row as names: the editor's labels, the
// names written here, and what people call the columns in their own sheets.
const std::array<std::vector<const char*>, 6> kNameSpellings = {{
    {"ヒント", "hint"},
    {"問題", "question"},
    {"正答", "正解", "答え", "correct", "answer"},
    {"誤答1", "wrong1", "不正解1"},
    {"誤答2", "wrong2", "不正解2"},
    {"誤答3", "wrong3", "不正解3"},
}};

// A name as it is compared: blanks (half and full width) and "_" left out, full-width
// digits as ASCII ones, ASCII letters in lower case. Walks characters, not bytes: the second
// byte of a double-byte character may be a letter.
std::string normalizedName(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (isLeadByte(c) && i + 1 < field.size()) {
            const auto t = static_cast<unsigned char>(field[++i]);
            if (c == 0x81 && t == 0x40) continue;  // full-width blank
            if (c == 0x82 && t >= 0x4F && t <= 0x58) {
                out += static_cast<char>('0' + (t - 0x4F));
                continue;
            }
            out += static_cast<char>(c);
            out += static_cast<char>(t);
        } else if (c != ' ' && c != '\t' && c != '_') {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return out;
}

// A first row is one of names when at least half of its six columns carry a known name.
bool isNameRow(const std::array<std::string, 6>& fields, int count) {
    static const auto spellings = [] {
        std::array<std::vector<std::string>, 6> s;
        for (size_t col = 0; col < 6; ++col)
            for (const char* name : kNameSpellings[col]) s[col].push_back(normalizedName(sj(name)));
        return s;
    }();
    int named = 0;
    for (int col = 0; col < std::min(count, 6); ++col) {
        const std::string n = normalizedName(fields[static_cast<size_t>(col)]);
        const auto& known = spellings[static_cast<size_t>(col)];
        if (std::find(known.begin(), known.end(), n) != known.end()) ++named;
    }
    return named >= 3;
}

// ---- reading -----------------------------------------------------------------------------------

std::string inFile(const FilePath& path) { return sj("ﾌｧｲﾙ ") + path.Shown(); }

[[noreturn]] void badRow(const FilePath& path, int64_t row, const char* what) {
    throw EFileFormatError(inFile(path) + sj(" の ") + std::to_string(row) + sj(" 行目: ") + sj(what));
}

ssize_t readSome(int fd, char* p, size_t n) {
    for (;;) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        return r;
    }
}

// The list's text, built where the list will keep it. The buffer is sized from the file for
// the worst case; its pages cost memory only once written, so the room left over is free.
class TextOut {
public:
    explicit TextOut(uint64_t capacity) : region_(std::make_shared<lines::Region>(capacity)) {}

    void Append(std::string_view s) {
        if (s.size() > region_->size() - used_) grow(s.size());
        std::memcpy(region_->data() + used_, s.data(), s.size());
        used_ += s.size();
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }

    std::shared_ptr<lines::Region> region() const { return region_; }
    uint64_t used() const { return used_; }

private:
    void grow(size_t more) {
        // Only a file that grew between the two readings gets here.
        auto bigger = std::make_shared<lines::Region>(std::max<uint64_t>(region_->size() * 2, used_ + more));
        std::memcpy(bigger->data(), region_->data(), used_);
        region_ = std::move(bigger);
    }

    std::shared_ptr<lines::Region> region_;
    uint64_t used_ = 0;
};

// Turns rows into records: six lines a row, each followed by CR LF, a line break in a field
// written as "/".
class RecordRows : public CsvRows {
public:
    RecordRows(CsvImport& import, TextOut& out) : import_(import), out_(out) {}

    void Field(std::string_view field) override {
        if (count_ < 6) fields_[static_cast<size_t>(count_)].assign(field);
        else if (!field.empty()) dropped_ = true;
        ++count_;
    }

    void EndRow() override {
        ++row_;
        const int count = count_;
        const bool dropped = dropped_;
        count_ = 0;
        dropped_ = false;
        if (count == 0) return;  // an empty line
        if (!seenRow_) {
            seenRow_ = true;
            if (isNameRow(fields_, count)) return;
        }
        for (int i = 0; i < 6; ++i) {
            if (i < count) writeLine(fields_[static_cast<size_t>(i)]);
            out_.Append("\r\n");
        }
        if (count < 6) import_.shortRows.push_back(row_);
        if (dropped) import_.longRows.push_back(row_);
        ++import_.records;
    }

private:
    void writeLine(std::string_view field) {
        size_t from = 0;
        for (;;) {
            const size_t at = field.find_first_of("\r\n", from);
            if (at == std::string_view::npos) break;
            out_.Append(field.substr(from, at - from));
            out_.Append('/');
            from = at + 1;
            if (field[at] == '\r' && from < field.size() && field[from] == '\n') ++from;
        }
        out_.Append(field.substr(from));
    }

    CsvImport& import_;
    TextOut& out_;
    std::array<std::string, 6> fields_;
    int count_ = 0;
    bool dropped_ = false;
    int64_t row_ = 0;
    bool seenRow_ = false;
};

// How much of a piece of UTF-8 can be converted now: all of it but a character cut off at its
// end, which waits for the next piece.
size_t completeUtf8(std::string_view s) {
    const size_t n = s.size();
    for (size_t k = n; k > 0 && n - k < 4;) {
        const auto c = static_cast<unsigned char>(s[--k]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return k + len <= n ? n : k;
    }
    return n;
}

const char* problemText(CsvReader::Problem p) {
    switch (p) {
    case CsvReader::Problem::UnterminatedQuote:
        return "引用符 (\") で始まる項目が閉じられていません";
    case CsvReader::Problem::FieldTooLong:
        return "項目が長すぎます (64 KB まで)";
    case CsvReader::Problem::Nul:
        return "NUL 文字があります。ﾃｷｽﾄﾌｧｲﾙではありません";
    }
    return "";
}

}  // namespace

bool IsCsvFileName(const FilePath& path) {
    const std::string& n = path.Native();
    if (n.size() < 4) return false;
    std::string ext = n.substr(n.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".csv";
}

std::string TitleFromFileName(const FilePath& path) {
    std::string name = path.Native();
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return FilePath::FromNative(name).Shown();
}

CsvImport ReadQuestionCsv(const FilePath& path) {
    const auto cannotOpen = [&] { return EFOpenError(path.Shown()); };
    Fd fd(::open(path.Native().c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw cannotOpen();
    // A small file gets a buffer of its own size (a file that grows meanwhile is still read
    // whole, a piece at a time); the four bytes over hold a character cut off at a piece's end.
    struct stat st {};
    const uint64_t fileSize =
        ::fstat(fd.get(), &st) == 0 && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    const size_t pieceSize = static_cast<size_t>(std::clamp<uint64_t>(fileSize, 4096, kPiece));
    std::unique_ptr<char[]> buf(new char[pieceSize + 4]);

    // First reading: the encoding, the first bytes, and the line breaks that bound the size.
    Utf8Scanner scan;
    uint64_t total = 0, breaks = 0;
    unsigned char first[2] = {};
    for (;;) {
        const ssize_t n = readSome(fd.get(), buf.get(), pieceSize);
        if (n < 0) throw cannotOpen();
        if (n == 0) break;
        const std::string_view piece(buf.get(), static_cast<size_t>(n));
        for (size_t k = 0; k < piece.size() && total + k < 2; ++k)
            first[total + k] = static_cast<unsigned char>(piece[k]);
        if (!scan.Invalid()) scan.Feed(piece);
        breaks += static_cast<uint64_t>(std::count(piece.begin(), piece.end(), '\n'));
        breaks += static_cast<uint64_t>(std::count(piece.begin(), piece.end(), '\r'));
        total += static_cast<uint64_t>(n);
    }
    const Utf8Verdict verdict = scan.Finish();
    if (total >= 2 && ((first[0] == 0xFF && first[1] == 0xFE) || (first[0] == 0xFE && first[1] == 0xFF)))
        throw EFileFormatError(inFile(path) +
                               sj(" は UTF-16 で書かれています。UTF-8 か Shift-JIS で保存してください"));

    CsvImport import;
    import.utf8 = IsUtf8(verdict);

    // The header a new file gets, titled after this one.
    LineList header;
    header.Add(TitleFromFileName(path));
    PadToHeader(header);
    const std::string headerText = header.Text();

    // Each row adds at most twelve bytes to what it takes in the file (six CR LFs, where the
    // shortest row in the file takes one byte), and every row but the last ends in a break.
    TextOut out(headerText.size() + total + 12 * (breaks + 1) + 64);
    out.Append(headerText);
    RecordRows rows(import, out);

    // Second reading: the rows. A mark followed by bad bytes is read up to the first of them,
    // so that the error can name its row.
    if (::lseek(fd.get(), 0, SEEK_SET) != 0) throw cannotOpen();
    const uint64_t stopAt =
        verdict == Utf8Verdict::BrokenUtf8 ? scan.InvalidAt() : std::numeric_limits<uint64_t>::max();
    std::optional<CsvReader> reader;
    uint64_t pos = 0;
    size_t carry = 0;  // the start of a character cut off at the end of the last piece
    bool atStart = true;
    try {
        for (;;) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(pieceSize, stopAt - pos));
            const ssize_t n = want > 0 ? readSome(fd.get(), buf.get() + carry, want) : 0;
            if (n < 0) throw cannotOpen();
            pos += static_cast<uint64_t>(n);
            const bool last = n == 0;
            std::string_view piece(buf.get(), carry + static_cast<size_t>(n));
            if (atStart && import.utf8 && piece.substr(0, kUtf8Bom.size()) == kUtf8Bom)
                piece.remove_prefix(kUtf8Bom.size());
            atStart = false;
            const size_t ready = import.utf8 && !last ? completeUtf8(piece) : piece.size();
            std::string converted;
            std::string_view text = piece.substr(0, ready);
            if (import.utf8) {
                converted = utf8ToCp932(text, import.unmapped);
                text = converted;
            }
            if (!reader) reader.emplace(DetectSeparator(text), kMaxCsvField, rows);
            reader->Feed(text);
            carry = piece.size() - ready;
            std::memmove(buf.get(), piece.data() + ready, carry);
            if (last) break;
        }
        if (verdict == Utf8Verdict::BrokenUtf8)
            badRow(path, reader->Row(), "UTF-8 として正しくないﾊﾞｲﾄがあります");
        reader->Finish();
    } catch (const CsvReader::Failure& f) {
        badRow(path, f.row, problemText(f.problem));
    }
    if (import.records == 0) throw EFileFormatError(inFile(path) + sj(" には問題がありません"));

    try {
        import.lines.AdoptText(out.region(), out.used());
    } catch (const std::length_error&) {
        throw cannotOpen();  // more lines than a list can count
    }
    return import;
}

// ---- writing -----------------------------------------------------------------------------------

std::string QuestionCsvText(const LineList& list, size_t& unreadable) {
    // The rows are put together in CP932 and converted in one go: the bytes that quoting
    // depends on never occur inside a Shift-JIS character.
    std::string sjis;
    std::vector<std::string> row;
    for (const char* name : kCsvColumnNames) row.push_back(sj(name));
    AppendCsvRow(sjis, row);
    const int count = list.Count();
    for (int first = kFirstRecordLine; first < count; first += kRecordLineCount) {
        row.clear();
        for (int i = first; i < std::min(count, first + kRecordLineCount); ++i) row.push_back(list.Get(i));
        AppendCsvRow(sjis, row);
    }
    std::string out(kUtf8Bom);
    out += cp932ToUtf8(sjis);
    // CP932 has no U+FFFD of its own: each one stands for a byte that was not Shift-JIS.
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    unreadable = 0;
    for (size_t at = out.find(kReplacement); at != std::string::npos; at = out.find(kReplacement, at + 3))
        ++unreadable;
    return out;
}

size_t SaveQuestionCsv(const LineList& list, const FilePath& path) {
    size_t unreadable = 0;
    const std::string text = QuestionCsvText(list, unreadable);
    SaveBytesToFile(path, text);
    return unreadable;
}

}  // namespace questions
