#include "questions/Utf8QuestionFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "questions/Cp932.h"
#include "questions/Errors.h"
#include "questions/SafeFile.h"

namespace questions {

Utf8Verdict ScanFileForUtf8(const FilePath& path) {
    Fd fd(::open(path.Native().c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Utf8Verdict::NotUtf8;
    constexpr size_t kPiece = size_t{256} << 10;
    std::unique_ptr<char[]> buf(new char[kPiece]);
    Utf8Scanner scan;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf.get(), kPiece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Utf8Verdict::NotUtf8;  // a directory, say: loading will tell
        if (n == 0) break;
        const auto* nul = static_cast<const char*>(std::memchr(buf.get(), '\0', static_cast<size_t>(n)));
        scan.Feed(
            std::string_view(buf.get(), nul ? static_cast<size_t>(nul - buf.get()) : static_cast<size_t>(n)));
        // A Shift-JIS file with Japanese in it is decided at its first Japanese character.
        if (nul || scan.Invalid()) break;
    }
    return scan.Finish();
}

size_t ConvertUtf8Lines(LineList& list, const FilePath& path) {
    const std::string text = list.Text();
    std::string_view body = text;
    if (body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(kUtf8Bom.size());
    Utf8Scanner scan;
    scan.Feed(body);
    scan.Finish();
    if (scan.Invalid()) {
        // Every line of the text ends in CR LF: the LFs before the bad byte count the lines.
        const auto before = body.substr(0, static_cast<size_t>(scan.InvalidAt()));
        const auto line = 1 + std::count(before.begin(), before.end(), '\n');
        throw EFileFormatError(sj("ﾌｧｲﾙ ") + path.Shown() + sj(" の ") + std::to_string(line) +
                               sj(" 行目: UTF-8 として正しくないﾊﾞｲﾄがあります"));
    }
    size_t unmapped = 0;
    list.SetText(utf8ToCp932(body, unmapped));
    return unmapped;
}

}  // namespace questions
