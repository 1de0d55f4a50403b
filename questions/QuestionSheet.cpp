#include "questions/QuestionSheet.h"

#include <algorithm>

#include "questions/Cp932.h"

namespace questions {

namespace {

// The records still in a round's pool, in list order: the k-th one is found and taken out in
// logarithmic time, so drawing a sheet from a big file does not move the whole pool for every
// question as the list itself does.
class Pool {
public:
    explicit Pool(size_t n) : tree_(n + 1, 0), size_(n) {
        for (size_t i = 1; i <= n; ++i) {
            tree_[i] += 1;
            const size_t up = i + (i & (~i + 1));
            if (up <= n) tree_[up] += tree_[i];
        }
        for (top_ = 1; top_ * 2 <= n;) top_ *= 2;
    }
    // Takes out the k-th record left (from 0) and gives its index.
    size_t Take(size_t k) {
        size_t at = 0;
        for (size_t step = top_; step > 0; step /= 2) {
            if (at + step < tree_.size() && tree_[at + step] <= k) {
                at += step;
                k -= tree_[at];
            }
        }
        for (size_t i = at + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] -= 1;
        --size_;
        return at;
    }
    size_t Size() const { return size_; }

private:
    std::vector<size_t> tree_;
    size_t size_;
    size_t top_ = 0;
};

SheetQuestion questionOf(const SheetRecord& r, int32_t turn, bool withHint) {
    SheetQuestion q;
    q.lines = SplitQuestionLine(r[kQuestionOffset]);
    if (withHint) q.hint = r[kHintOffset];
    // As ShowQuestion fills the buttons: button k shows answer (turn + k) % 4, the correct
    // one being answer 0.
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t answer = (turn + k) % 4;
        q.choices[static_cast<size_t>(k)] = r[static_cast<size_t>(kCorrectOffset + answer)];
        if (answer == 0) q.correct = k;
    }
    return q;
}

}  // namespace

const std::string& ChoiceLetter(int32_t i) {
    static const std::array<std::string, 4> letters = {sj("ア"), sj("イ"), sj("ウ"), sj("エ")};
    return letters[static_cast<size_t>(i & 3)];
}

std::vector<std::string> SplitQuestionLine(const std::string& line) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == '/') {
            lines.push_back(line.substr(start, i - start));
            start = ++i;
        } else {
            i += isLeadByte(c) ? 2 : 1;
        }
    }
    lines.push_back(line.substr(std::min(start, line.size())));
    return lines;
}

std::vector<SheetRecord> SheetRecords(const LineList& list) {
    std::vector<SheetRecord> records;
    const int32_t count = list.Count();
    if (count > kFirstRecordLine) records.reserve(static_cast<size_t>(RecordCount(count)));
    for (int32_t first = kFirstRecordLine; first + kRecordLineCount <= count; first += kRecordLineCount) {
        SheetRecord r;
        for (int32_t k = 0; k < kRecordLineCount; ++k) r[static_cast<size_t>(k)] = list.Get(first + k);
        records.push_back(std::move(r));
    }
    return records;
}

int32_t SheetSize(SheetQuestions questions, int32_t records, int32_t perRound) {
    if (questions != SheetQuestions::Round) return records;
    return std::clamp(perRound, 0, records);
}

QuestionSheet MakeQuestionSheet(const LineList& header, const std::vector<SheetRecord>& records,
                                const SheetOptions& options, int32_t perRound, Random& random) {
    QuestionSheet sheet;
    const auto headerLine = [&](int32_t i) { return i < header.Count() ? header.Get(i) : std::string(); };
    sheet.title = headerLine(kTitleLine);
    // The quiz's own face unless the file names one of the four, as the main window does.
    const std::string face = headerLine(kFontFaceLine);
    sheet.face = IsKnownFace(face) ? face : sj("ＭＳ Ｐゴシック");
    sheet.withKey = options.withKey;
    sheet.withHints = options.withHints;
    const int32_t total = static_cast<int32_t>(std::min<size_t>(records.size(), INT32_MAX));
    sheet.asked = SheetSize(options.questions, total, perRound);
    const int32_t n = std::min(sheet.asked, kSheetLimit);
    sheet.questions.reserve(static_cast<size_t>(n));
    const bool turned = options.choices == SheetChoices::Turned;

    if (options.questions == SheetQuestions::Round) {
        Pool pool(static_cast<size_t>(total));
        for (int32_t i = 0; i < n; ++i) {
            const auto pick = static_cast<int32_t>(random.Next() % static_cast<int32_t>(pool.Size()));
            const SheetRecord& r = records[pool.Take(static_cast<size_t>(pick))];
            sheet.questions.push_back(questionOf(r, turned ? pick % 4 : 0, options.withHints));
        }
        return sheet;
    }
    for (int32_t i = 0; i < n; ++i) {
        const int32_t turn = turned ? random.Next() % 4 : 0;
        sheet.questions.push_back(questionOf(records[static_cast<size_t>(i)], turn, options.withHints));
    }
    return sheet;
}

}  // namespace questions
