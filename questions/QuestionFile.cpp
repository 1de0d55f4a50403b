#include "questions/QuestionFile.h"

#include "questions/Cp932.h"

namespace questions {

void PadToHeader(LineList& list) {
    while (list.Count() < kHeaderLineCount) list.Add(std::string());
}

// ---- counting records --------------------------------------------------------------------

int32_t RecordCount(int32_t lineCount) { return (lineCount - kHeaderLineCount) / kRecordLineCount; }

int32_t EditorRecordCount(int32_t lineCount) {
    return (lineCount - lineCount % kRecordLineCount - 1) / kRecordLineCount;
}

int32_t LastRecordLine(int32_t lineCount) { return lineCount - lineCount % kRecordLineCount - 5; }

void MoveRecordToEnd(LineList& list, int32_t first) {
    // One line at a time, so that a failure leaves exactly the lines moved so far moved.
    for (int32_t i = 0; i < kRecordLineCount; ++i) {
        const std::string line = list.Get(first);
        list.Add(line);
        list.Delete(first);
    }
}

// ---- header values -----------------------------------------------------------------------

const std::array<std::string, 4>& KnownFaces() {
    static const std::array<std::string, 4> faces = {sj("ＭＳ Ｐ明朝"), sj("ＭＳ Ｐゴシック"),
                                                     sj("ＭＳ 明朝"), sj("ＭＳ ゴシック")};
    return faces;
}

bool IsKnownFace(const std::string& face) {
    for (const std::string& known : KnownFaces())
        if (face == known) return true;
    return false;
}

bool IsAppliedFontSize(int32_t points) { return points > 8 && points <= 26; }

bool IsBold(const std::string& weightLine) { return weightLine != "R"; }

int32_t TimeLimitFromValue(int32_t value) { return value < 4 ? 12 : value; }

// ---- conversion --------------------------------------------------------------------------

void ConvertSevenLineRecords(LineList& list, int32_t& p) {
    // These exact steps decide where a list that does not fit (too short for two records, or
    // one line short of a record at the end) stops with an index error; the caller keeps p
    // and the lines as they stand at that point.
    p = 13;
    while (list.Count() >= p) {
        list.Delete(p);
        p += 6;
        if (list.Count() <= p + 6) break;
    }
    list.Delete(p);
}

std::vector<std::string> QuestionLines(std::string_view question) {
    std::vector<std::string> lines;
    size_t start = 0, i = 0;
    while (i < question.size()) {
        const auto c = static_cast<unsigned char>(question[i]);
        if (c == '/') {
            lines.emplace_back(question.substr(start, i - start));
            start = ++i;
        } else {
            i += isLeadByte(c) ? 2 : 1;
        }
    }
    lines.emplace_back(question.substr(start));
    return lines;
}

}  // namespace questions
