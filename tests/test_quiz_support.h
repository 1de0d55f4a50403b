#pragma once
// Question files for the main window's tests, and small helpers to drive a round.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/Lines.h"
#include "support/WindowSetTest.h"

namespace quiz {

// The seven header lines.
struct Header {
    std::string title = "Title";
    std::string fontSize;
    std::string fontFace;
    std::string time;
    std::string boldOrRegular;
    std::string spare5;
    std::string spare6;
};

struct Record {
    std::string hint, question, correct, wrong1, wrong2, wrong3;
};

// Record k of a generated set: every line distinct, and the question names the record.
inline Record Numbered(int k) {
    const std::string n = std::to_string(k);
    return {"h" + n, "q" + n, "c" + n, "w" + n + "a", "w" + n + "b", "w" + n + "c"};
}

// The lines of a question file with this header and these records.
inline std::vector<std::string> FileLines(const Header& h, const std::vector<Record>& records) {
    std::vector<std::string> lines = {h.title,         h.fontSize, h.fontFace, h.time,
                                      h.boldOrRegular, h.spare5,   h.spare6};
    for (const Record& r : records)
        lines.insert(lines.end(), {r.hint, r.question, r.correct, r.wrong1, r.wrong2, r.wrong3});
    return lines;
}

inline std::vector<std::string> NumberedSet(int records, const Header& h = {}) {
    std::vector<Record> rs;
    for (int k = 1; k <= records; ++k) rs.push_back(Numbered(k));
    return FileLines(h, rs);
}

// Writes the lines as a question file (CR LF after each) and returns its path.
inline std::string WriteSet(const std::vector<std::string>& lines) {
    const std::string path = TempDir() + "/set.kqb";
    WriteFile(path, Joined(lines));
    return path;
}

// Loads through the Load button (so errors go to the report), the dialog answering with
// `path`.
inline void LoadPath(const std::string& path) {
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(kiptestmain->BitBtn1);
}
inline void LoadLines(const std::vector<std::string>& lines) { LoadPath(WriteSet(lines)); }

// The program's generator, written out again: s = s * (346 * 2^32 + 20021) + 1 (mod 2^64),
// value = upper 32 bits with the top bit cleared.
struct Lcg {
    uint64_t s;
    explicit Lcg(uint32_t seed) : s(seed) {}
    int32_t Next() {
        s = s * ((uint64_t{346} << 32) + 20021) + 1;
        return static_cast<int32_t>((s >> 32) & 0x7FFFFFFF);
    }
};

// The first clock value (seed) whose draws satisfy `wanted`.
inline int64_t SeedWhere(const std::function<bool(Lcg&)>& wanted) {
    for (uint32_t seed = 1; seed < 1000000; ++seed) {
        Lcg g(seed);
        if (wanted(g)) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

// Sets the clock and runs the creation handler again, so the generator is seeded with it.
inline void Reseed(int64_t now) {
    fake().now = now;
    kiptestmain->FormCreate();
}

inline std::string Line(int i) { return kiptestmain->GetBank()->Get(i); }
inline std::string CorrectOnShow() { return Line(kiptestmain->GetCurrentLine() + 2); }

// Number k of the record on show (from its question line "qk").
inline int RecordOnShow() { return std::stoi(Line(kiptestmain->GetCurrentLine() + 1).substr(1)); }

inline std::vector<platform::Button*> AnswerButtons() {
    return {&kiptestmain->Btn1, &kiptestmain->Btn2, &kiptestmain->Btn3, &kiptestmain->Btn4};
}
inline std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (platform::Button* b : AnswerButtons()) out.push_back(b->Caption());
    return out;
}

// Presses the first answer button whose caption is (or is not) the correct answer.
inline void Answer(bool correctly) {
    const std::string correct = CorrectOnShow();
    for (platform::Button* b : AnswerButtons()) {
        if ((b->Caption() == correct) == correctly) {
            Click(*b);
            return;
        }
    }
    ADD_FAILURE() << "no such answer button";
}

// Number k of the record on show, read off the question area ("qk"), whichever list the
// round plays over; 0 when no record's question is on show.
inline int Shown() {
    const std::string text = kiptestmain->Memo1.Text();
    return text.size() > 1 && text[0] == 'q' ? std::atoi(text.c_str() + 1) : 0;
}

// Presses the button that holds (or does not hold) the correct answer of the record on show,
// whichever list the round plays over.
inline void AnswerShown(bool correctly) {
    const std::string correct = "c" + std::to_string(Shown());
    for (platform::Button* b : AnswerButtons()) {
        if ((b->Caption() == correct) == correctly) {
            Click(*b);
            return;
        }
    }
    ADD_FAILURE() << "no such answer button";
}

inline std::string AnswerLog() { return Form2->Memo1.Text(); }
inline std::string QuestionLog() { return Form2->Memo2.Text(); }

// The report of a list index out of range.
inline std::string ListError(int index) {
    return S("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (") + std::to_string(index) + ")";
}

// The marks an answer log entry starts with.
const std::string kCircle = "\x81\x9B";    // ○
const std::string kCross = "\x81\x7E";     // ×
const std::string kTriangle = "\x81\xA2";  // △

// Ticks the quiz's timer n times.
inline void Tick(int n) {
    for (int i = 0; i < n; ++i) ::Tick(kiptestmain->Timer1);
}

// The fixtures of the main window's tests and the quiz's, each suite spread over several files.
class MainWindowTest : public WindowSetTest {};
class QuizTest : public WindowSetTest {};

}  // namespace quiz
