#include "questions/Utf8QuestionFile.h"

#include <algorithm>
#include <string>

#include "questions/Cp932.h"
#include "questions/Errors.h"

namespace questions {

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
