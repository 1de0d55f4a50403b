// A long sitting at the quiz through the real windows: a fixed-seed generator presses answers, lets
// questions time out, asks for hints, pauses, starts rounds, changes the settings, loads and
// converts files and edits the shared lines in the editor. After every step the rules that
// must always hold are checked, and memory is measured along the way.
#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "support/Act.h"
#include "support/ResidentMemory.h"
#include "test_quiz_support.h"

using namespace quiz;

namespace {

constexpr bool kMemoryMeasurable = kResidentMemoryMeasurable;

const std::string kListErrorPrefix = S("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (");

// The index of a list index error, if the text is one.
std::optional<long> ListErrorIndex(const std::string& text) {
    if (text.rfind(kListErrorPrefix, 0) != 0 || text.back() != ')') return std::nullopt;
    const std::string number =
        text.substr(kListErrorPrefix.size(), text.size() - kListErrorPrefix.size() - 1);
    try {
        size_t used = 0;
        const long v = std::stol(number, &used);
        if (used == number.size()) return v;
    } catch (const std::exception&) {}
    return std::nullopt;
}

Lines SevenLineSet(int records, int rest) {
    Lines lines = {"Seven", "12", "", "5", "", "", ""};
    for (int k = 1; k <= records; ++k)
        for (int j = 1; j <= 7; ++j) lines.push_back("s" + std::to_string(k) + "." + std::to_string(j));
    for (int t = 1; t <= rest; ++t) lines.push_back("t" + std::to_string(t));
    return lines;
}

// What the conversion does to a list of `count` lines, from the count alone: the lines left,
// and the index error it ends in, if any.
std::pair<int, std::optional<int>> Conversion(int count) {
    if (count <= 7) return {count, std::nullopt};
    const int n = (count - 7) / 7, r = (count - 7) % 7;
    std::optional<int> error;
    if (n == 0) error = 13;
    else if (n == 1) error = 19;
    else if (r == 6) error = 13 + 6 * n;
    return {count - n, error};
}

struct SoakFile {
    std::string path;
    int count;  // lines after loading; -1: cannot be opened
    std::optional<std::string> error;
};

enum Action {
    kAnswer,
    kTimeOut,
    kTick,
    kHint,
    kHintWhileTicking,
    kPause,
    kStart,
    kPerRound,
    kRecordMode,
    kLoad,
    kCancelLoad,
    kConvert,
    kEditChange,
    kEditAdd,
    kEditMove,
    kEditBrowse,
    kEditorShowHide,
    kActions
};
const char* const kActionNames[kActions] = {
    "answer",      "time-out",  "tick",        "hint",        "hint while ticking", "pause",
    "start",       "per round", "record mode", "load",        "cancel load",        "convert",
    "edit change", "edit add",  "edit move",   "edit browse", "editor show/hide"};

class SoakTest : public WindowSetTest {};

TEST_F(SoakTest, TenThousandQuestionsThroughTheRealWindows) {
    const auto began = std::chrono::steady_clock::now();
    Tkiptestmain& m = *kiptestmain;
    TForm1& e = *Form1;

    // The files loaded along the way.
    Header small;
    small.time = "4";
    Header big;
    big.fontSize = "14";
    big.fontFace = S("ＭＳ 明朝");
    big.time = "6";
    big.boldOrRegular = "R";
    const std::vector<SoakFile> files = {
        {WriteSet(NumberedSet(30, small)), 7 + 6 * 30, std::nullopt},
        {WriteSet(NumberedSet(150, big)), 7 + 6 * 150, std::nullopt},
        {WriteSet(NumberedSet(3, small)), 7 + 6 * 3, std::nullopt},
        {WriteSet(SevenLineSet(4, 2)), 7 + 7 * 4 + 2, std::nullopt},
        {WriteSet(SevenLineSet(1, 0)), 7 + 7, std::nullopt},
        {WriteSet({"Short", "x", "y"}), 3, ListError(4)},
        {WriteSet(NumberedSet(0)), 7, std::nullopt},
        {TempDir() + "/missing.kqb", -1, std::nullopt},
    };
    const SoakFile& sevenLineFile = files[3];
    const std::vector<int> fileWeights = {4, 4, 2, 2, 1, 1, 1, 1};

    std::mt19937 gen(1216);
    const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(gen) < percent; };
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    std::discrete_distribution<int> nextAction(
        {900, 60, 40, 20, 10, 20, 200, 20, 20, 25, 5, 15, 15, 10, 10, 10, 5});
    std::discrete_distribution<int> nextFile(fileWeights.begin(), fileWeights.end());

    int expectedCount = m.GetBank()->Count();
    int lastEntry = 0;     // number of the last answer-log entry; Start sets it back to 0
    size_t logParsed = 0;  // bytes of the answer log checked so far
    bool expectHintLine = false;
    long played = 0, steps = 0, errorsSeen = 0;
    std::map<std::string, long> errorKinds;
    std::vector<long> actionCounts(kActions);

    const long rssStart = ResidentKiB();
    struct Checkpoint {
        long played, rssKiB, logBytes;
    };
    std::vector<Checkpoint> checkpoints = {{0, rssStart, 0}};
    const auto logBytes = [] {
        return static_cast<long>(Form2->Memo1.Text().size() + Form2->Memo2.Text().size());
    };
    // The logs grow for as long as the program runs and the windows hold them: allow for them.
    const auto memoryBounded = [&](const Checkpoint& c) {
        return !kMemoryMeasurable || c.rssKiB - rssStart <= 64 * 1024 + 20 * c.logBytes / 1024;
    };

    // Checks the answer log entries added since the last look: an entry line numbered one
    // more than the one before (1 after Start), then its hint line.
    const auto checkAnswerLog = [&] {
        const std::string log = Form2->Memo1.Text();
        ASSERT_GE(log.size(), logParsed);
        size_t pos = logParsed;
        for (size_t end; (end = log.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
            const std::string line = log.substr(pos, end - pos);
            if (expectHintLine) {
                ASSERT_EQ(line.rfind("    ", 0), 0u) << "hint line: " << line;
            } else {
                const size_t dot = line.find(". ");
                ASSERT_NE(dot, std::string::npos) << "entry line: " << line;
                ASSERT_EQ(line.substr(0, dot), std::to_string(lastEntry + 1)) << "entry line: " << line;
                ++lastEntry;
            }
            expectHintLine = !expectHintLine;
        }
        ASSERT_EQ(pos, log.size()) << "the log ends in the middle of a line";
        logParsed = pos;
    };

    // Every error of a step must be one the rules allow there: the list's index error for a
    // line that is not there, and after Start also the focus error.
    const auto checkErrors = [&](Action a, const Lines& errors, const std::optional<Lines>& exact) {
        if (exact) {
            ASSERT_EQ(errors, *exact) << kActionNames[a] << " at step " << steps;
            return;
        }
        for (const std::string& text : errors) {
            if (a == kStart && text == S("無効/非表示ｳｨﾝﾄﾞｳにはﾌｫｰｶｽを設定できません.")) continue;
            const auto index = ListErrorIndex(text);
            ASSERT_TRUE(index.has_value()) << kActionNames[a] << " reported: " << text;
            ASSERT_TRUE(*index < 0 || *index >= m.GetBank()->Count())
                << kActionNames[a] << " reported an index inside the list: " << text;
        }
    };

    const auto load = [&](const SoakFile& f) -> std::optional<Lines> {
        // Edits made in the editor are let go when the program asks.
        fake().saveAnswers = {platform::SaveChoice::Discard};
        LoadPath(f.path);
        fake().saveAnswers.clear();
        if (f.count < 0) return Lines{S("ﾌｧｲﾙ ") + f.path + S(" は開けません.")};
        expectedCount = f.count;
        return f.error ? Lines{*f.error} : Lines{};
    };

    // Types a record into the editor's six fields; returns the lines it should become.
    const auto typeGroup = [&] {
        const std::string tag = "e" + std::to_string(steps);
        const bool twoLines = chance(30);
        TypeInto(e.Edit2, tag + "h");
        TypeInto(e.Edit3, twoLines ? tag + "q\nsecond" : tag + "q");
        TypeInto(e.Edit4, tag + "c");
        TypeInto(e.Edit5, tag + "w1");
        TypeInto(e.Edit6, tag + "w2");
        TypeInto(e.Edit7, "誤答" + tag);
        return Lines{tag + "h",  twoLines ? tag + "q/second" : tag + "q",
                     tag + "c",  tag + "w1",
                     tag + "w2", S("誤答") + tag};
    };

    Click(m.N3);  // the editor works on the quiz's own lines from here on
    fake().messages.clear();

    while (played < 10000) {
        ASSERT_LT(steps, 400000) << "the run stopped making progress";
        ++steps;
        const Action a = static_cast<Action>(nextAction(gen));
        ++actionCounts[a];
        std::optional<Lines> exact;  // the errors this step must report, when they are known
        std::optional<Lines> typed;  // a record typed into the editor and written to the lines
        int typedAt = 0;
        const int countBefore = m.GetBank()->Count();

        switch (a) {
        case kAnswer:
            Click(*AnswerButtons()[static_cast<size_t>(pick(4))]);
            break;
        case kTimeOut:
            for (int t = 0; t <= m.GetTimeLimit() && m.Timer1.Enabled(); ++t) Tick(m.Timer1);
            break;
        case kTick:
            Tick(m.Timer1);
            break;
        case kHint:
            Click(m.BitBtn4);
            break;
        case kHintWhileTicking: {
            const int ticks = 1 + pick(8);
            fake().whileMessageOpen = [ticks](const platform::MessageBoxRequest& r) {
                if (r.caption != S("ヒント")) return;
                for (int t = 0; t < ticks; ++t) Tick(kiptestmain->Timer1);
            };
            Click(m.BitBtn4);
            fake().whileMessageOpen = nullptr;
            break;
        }
        case kPause:
            Click(m.Label8);
            exact = Lines{};
            break;
        case kStart:
            if (m.BitBtn3.Enabled()) lastEntry = 0;
            Click(m.BitBtn3);
            break;
        case kPerRound: {
            platform::MenuItem* items[] = {&m.N101, &m.N201, &m.N301, &m.N401, &m.N501, &m.All1};
            Click(*items[pick(6)]);
            exact = Lines{};
            break;
        }
        case kRecordMode:
            Click(chance(50) ? m.gotokiroku : m.zenkiroku);
            exact = Lines{};
            break;
        case kLoad:
            exact = load(files[static_cast<size_t>(nextFile(gen))]);
            break;
        case kCancelLoad:
            fake().saveAnswers = {platform::SaveChoice::Discard};
            fake().dialogAnswers.push_back(std::nullopt);
            Click(m.BitBtn1);
            fake().saveAnswers.clear();
            exact = Lines{};
            break;
        case kConvert: {
            if (chance(50)) {
                const auto loadErrors = load(sevenLineFile);
                ASSERT_EQ(fake().Errors(), *loadErrors);
                fake().messages.clear();
            }
            const auto [after, error] = Conversion(m.GetBank()->Count());
            Click(m.N2);
            expectedCount = after;
            exact = error ? Lines{ListError(*error)} : Lines{};
            break;
        }
        case kEditChange:
            if (!e.Visible()) break;
            typed = typeGroup();
            typedAt = e.GetEditLine();
            Click(e.BitBtn5);
            break;
        case kEditAdd:
            if (!e.Visible()) break;
            typed = typeGroup();
            Click(e.BitBtn6);
            // Inserted after the group on show, or appended when that was the last.
            typedAt = std::min(e.GetEditLine(), countBefore);
            break;
        case kEditMove:
            if (e.Visible()) Click(e.BitBtn10);
            break;
        case kEditBrowse:
            if (e.Visible()) Click(chance(50) ? e.BitBtn4 : e.BitBtn8);
            break;
        case kEditorShowHide:
            if (e.Visible()) e.Close();
            else Click(m.N3);
            break;
        case kActions:
            break;
        }

        const Lines errors = fake().Errors();
        // Only a load, a conversion and the editor's Add change how many lines there are.
        if (a == kEditAdd && typed && errors.empty()) expectedCount = countBefore + 6;
        ASSERT_EQ(m.GetBank()->Count(), expectedCount) << kActionNames[a] << " at step " << steps;
        checkErrors(a, errors, exact);
        if (HasFatalFailure()) return;
        errorsSeen += static_cast<long>(errors.size());
        for (const std::string& text : errors)
            ++errorKinds[ListErrorIndex(text) ? kListErrorPrefix + "n)" : text];

        // What was typed is what the lines hold; a break typed in the question became "/".
        if (typed && errors.empty()) {
            for (int i = 0; i < 6; ++i)
                ASSERT_EQ(Line(typedAt + i), (*typed)[static_cast<size_t>(i)])
                    << kActionNames[a] << " line " << i;
        }

        // Each verdict plays one sound; one in a step that failed is not counted.
        const bool verdicts = !fake().sounds.empty();
        if (errors.empty()) played += static_cast<long>(fake().sounds.size());
        if (verdicts || steps % 64 == 0) {
            checkAnswerLog();
            if (HasFatalFailure()) return;
        }
        fake().messages.clear();
        fake().sounds.clear();

        if (played >= checkpoints.back().played + 1000) {
            checkpoints.push_back({played, ResidentKiB(), logBytes()});
            ASSERT_TRUE(memoryBounded(checkpoints.back()))
                << "RSS " << checkpoints.back().rssKiB << " KiB after " << played << " questions";
        }
    }
    checkAnswerLog();
    checkpoints.push_back({played, ResidentKiB(), logBytes()});
    EXPECT_TRUE(memoryBounded(checkpoints.back()));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::cout << "soak: " << played << " questions in " << steps << " steps, " << seconds << " s\n";
    std::cout << "soak: " << errorsSeen << " error reports:";
    for (const auto& [text, n] : errorKinds) std::cout << " [" << questions::cp932ToUtf8(text) << "] x" << n;
    std::cout << "\nsoak: actions:";
    for (int a = 0; a < kActions; ++a) std::cout << " " << kActionNames[a] << " " << actionCounts[a] << ";";
    std::cout << "\nsoak: questions / RSS KiB / log bytes:";
    for (const Checkpoint& c : checkpoints)
        std::cout << " " << c.played << "/" << c.rssKiB << "/" << c.logBytes;
    std::cout << "\nsoak: RSS start " << rssStart << " KiB, end " << checkpoints.back().rssKiB
              << " KiB, growth " << checkpoints.back().rssKiB - rssStart << " KiB, logs "
              << checkpoints.back().logBytes << " bytes"
              << (kMemoryMeasurable ? "" : " (not bounded under the address sanitizer)") << "\n";
    EXPECT_GE(played, 10000);
    EXPECT_GT(lastEntry, 0);
}

}  // namespace
