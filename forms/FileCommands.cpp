/*
 * Moves question files between disk and a line list, taking the CSV or the plain-line path by the
 * file's name. Reading and writing return a notice instead of showing it: empty when there is
 * nothing to tell, otherwise text for TellAfterwards to put in a message box. Failures travel as
 * exceptions, not as notices. The reader that takes a RecentFiles wraps the plain one and updates
 * that list by how the reading ended.
 */
#include "forms/FileCommands.h"

#include <string>
#include <vector>

#include "forms/RecentFiles.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "questions/Errors.h"
#include "questions/QuestionCsv.h"
#include "questions/Utf8QuestionFile.h"

using platform::Bytes;
using platform::sj;

namespace forms {

namespace {

// At most this many row numbers are listed; a sheet with hundreds of short rows needs
// fixing as a whole, not row by row.
constexpr size_t kRowsListed = 20;

// With 23 rows the first 20 numbers are joined by commas and the tail counts the other 3; with
// exactly 20 there is no tail.
Bytes rowList(const std::vector<int64_t>& rows) {
    Bytes out;
    for (size_t i = 0; i < rows.size() && i < kRowsListed; ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(rows[i]);
    }
    if (rows.size() > kRowsListed)
        out += sj(" ほか ") + std::to_string(rows.size() - kRowsListed) + sj(" 行");
    return out;
}

Bytes unmappedLine(size_t unmapped) {
    return sj("Shift-JIS にない文字が ") + std::to_string(unmapped) + sj(" 個あり、「?」にしました。");
}

bool askToConvert(const questions::FilePath& path, platform::Form& owner) {
    platform::MessageBoxRequest r;
    r.caption = platform::Application::Title();
    r.text = sj("ﾌｧｲﾙ ") + path.Shown() + sj(" は UTF-8 で書かれています。\r\n") +
             sj("Shift-JIS に変換して読み込みますか？\r\n\r\n") +
             sj("「いいえ」を選ぶと、変換せずにそのまま読み込みます。");
    r.icon = platform::MsgIcon::Question;
    r.owner = &owner;
    return platform::services().AskYesNo(r);
}

// The record count is told only along with a problem: an import with no short rows, long rows or
// unmapped characters gives an empty notice.
Bytes importNotice(const questions::CsvImport& import) {
    std::vector<Bytes> lines;
    if (!import.shortRows.empty())
        lines.push_back(sj("列が6つに足りない行 (空欄で補いました): ") + rowList(import.shortRows));
    if (!import.longRows.empty())
        lines.push_back(sj("7列目から先を読まなかった行: ") + rowList(import.longRows));
    if (import.unmapped > 0) lines.push_back(unmappedLine(import.unmapped));
    if (lines.empty()) return Bytes();
    Bytes text = sj("CSV ﾌｧｲﾙから ") + std::to_string(import.records) + sj(" 問を読み込みました。");
    for (const Bytes& l : lines) text += "\r\n" + l;
    return text;
}

}  // namespace

Bytes ReadQuestionFile(questions::LineList& list, const questions::FilePath& path, platform::Form& owner) {
    if (questions::IsCsvFileName(path)) {
        questions::CsvImport import = questions::ReadQuestionCsv(path);
        // Reached only if the reading did not throw, so a failed import leaves the caller's list
        // as it was. The notice below uses the other members, not the moved lines.
        list = std::move(import.lines);
        return importNotice(import);
    }
    // One reading of the file loads it and tells whether it is UTF-8; the list on show is
    // replaced only once the file has been read.
    questions::Utf8Scanner utf8;
    questions::LineList loaded;
    loaded.LoadFromFile(path, utf8);
    size_t unmapped = 0;
    // The question appears only for UTF-8 files. Answering no keeps the lines as read and leaves
    // the count at 0, so no notice follows.
    if (questions::IsUtf8(utf8.Finish()) && askToConvert(path, owner))
        unmapped = questions::ConvertUtf8Lines(loaded, path);
    list = std::move(loaded);
    return unmapped > 0 ? unmappedLine(unmapped) : Bytes();
}

Bytes ReadQuestionFile(questions::LineList& list, const questions::FilePath& path, platform::Form& owner,
                       RecentFiles* recent) {
    if (!recent) return ReadQuestionFile(list, path, owner);
    Bytes notice;
    try {
        notice = ReadQuestionFile(list, path, owner);
    } catch (const questions::EFOpenError&) {
        // Only these two errors drop the entry; any other exception passes through and leaves the
        // recent files untouched.
        recent->Forget(path);
        throw;
    } catch (const questions::EFileFormatError&) {
        recent->Forget(path);
        throw;
    }
    recent->Loaded(path);
    return notice;
}

Bytes WriteQuestionFile(const questions::LineList& list, const questions::FilePath& path) {
    if (!questions::IsCsvFileName(path)) {
        list.SaveToFile(path);
        return Bytes();
    }
    // By the time a notice is built the file is already written; the count reports replacements,
    // not a failed save.
    const size_t unreadable = questions::SaveQuestionCsv(list, path);
    if (unreadable == 0) return Bytes();
    return sj("Shift-JIS として読めないﾊﾞｲﾄが ") + std::to_string(unreadable) +
           sj(" 個あり、CSV には置換文字 (U+FFFD) で書きました。");
}

void TellAfterwards(const Bytes& notice, platform::Form& owner) {
    if (notice.empty()) return;
    platform::MessageBoxRequest r;
    r.caption = platform::Application::Title();
    r.text = notice;
    r.icon = platform::MsgIcon::Information;
    r.owner = &owner;
    platform::services().ShowMessage(r);
}

}  // namespace forms
