// The line list keeps lines as references into shared byte buffers, in blocks of a few
// hundred: these tests drive it across block edges, through every way of splitting text,
// and through the ways lines share bytes, always against a plain vector of strings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "questions/Errors.h"
#include "questions/LineList.h"
#include "support/Files.h"
#include "support/Lines.h"

namespace {

namespace fs = std::filesystem;
using questions::EListError;
using questions::FilePath;
using questions::LineList;
using namespace std::string_literals;

// The loading rules, one byte at a time.
Lines splitSlowly(const std::string& bytes) {
    Lines out;
    std::string line;
    bool open = false;  // bytes seen since the last break
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0') break;
        if (c == '\r' || c == '\n') {
            out.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) out.push_back(line);
    return out;
}

TEST(LineListSplitting, AgreesWithByteByByteRulesOnRandomText) {
    // Breaks and NULs anywhere: at the edges of the 64-byte groups the splitter scans, in
    // pairs split across them, at the start and at the end.
    std::mt19937 rng(1234);
    const char alphabet[] = {'a', '\x82', '\r', '\n', '\r', '\n', '\0'};
    for (int round = 0; round < 3000; ++round) {
        const size_t size = rng() % 300;
        std::string bytes(size, 'x');
        const unsigned nulOdds = round % 2 ? 200 : 7;  // most texts without a NUL
        for (auto& c : bytes) c = alphabet[rng() % (rng() % nulOdds == 0 ? 7 : 6)];
        LineList list;
        list.SetText(bytes);
        const Lines expected = splitSlowly(bytes);
        ASSERT_EQ(linesOf(list), expected) << "round " << round;
        ASSERT_EQ(list.Text(), Joined(expected)) << "round " << round;
    }
}

// ---- Loaded lines kept as runs -----------------------------------------------------------

// A loaded list finds its lines in the text itself until they change, every sixteenth
// line marked, a few hundred lines to a run: the counts below fall on both sides of those edges.
TEST(LineListRuns, LoadedLinesReadChangeAndSaveAsTheRulesSay) {
    struct Shape {
        const char* name;
        const char* breaks[3];  // one picked at random for each line
        bool finalBreak;
    };
    const Shape shapes[] = {
        {"CR LF", {"\r\n", "\r\n", "\r\n"}, true},
        {"CR LF, the last line without", {"\r\n", "\r\n", "\r\n"}, false},
        {"LF", {"\n", "\n", "\n"}, true},
        {"CR", {"\r", "\r", "\r"}, true},
        {"mixed", {"\r\n", "\n", "\r"}, false},
    };
    const int counts[] = {1, 15, 16, 17, 479, 480, 481, 960, 1441, 5000};
    std::mt19937 rng(99);
    for (const Shape& shape : shapes) {
        for (const int count : counts) {
            const std::string what = std::string(shape.name) + ", " + std::to_string(count) + " lines";
            Lines expected;
            std::string text;
            for (int k = 0; k < count; ++k) {
                // Empty lines too, and lines longer than a 16-byte step of the search.
                std::string line(rng() % 4 == 0 ? 0 : rng() % 40, static_cast<char>('a' + k % 26));
                if (!line.empty() || k + 1 == count) line += std::to_string(k);
                expected.push_back(line);
                text += line;
                if (k + 1 < count || shape.finalBreak) text += shape.breaks[rng() % 3];
            }
            // A CR, an empty line and an LF make one CR LF: the rules have the last word.
            expected = splitSlowly(text);

            LineList list;
            list.SetText(text);
            ASSERT_EQ(list.Count(), static_cast<int>(expected.size())) << what;
            // Lines read out of order, each found from its run and mark.
            for (int n = 0; n < 300; ++n) {
                const int i = static_cast<int>(rng() % expected.size());
                ASSERT_EQ(list.Get(i), expected[static_cast<size_t>(i)]) << what << ", line " << i;
            }
            ASSERT_EQ(linesOf(list), expected) << what;
            ASSERT_EQ(list.Text(), Joined(expected)) << what;

            // A copy shares the runs; changes to either leave the other as it was.
            LineList copy = list;
            Lines changed = expected;
            for (int n = 0; n < 40; ++n) {
                const int i = static_cast<int>(rng() % changed.size());
                switch (rng() % 4) {
                case 0:  // the quiz's move
                    list.Add(list.Get(i));
                    list.Delete(i);
                    changed.push_back(changed[static_cast<size_t>(i)]);
                    changed.erase(changed.begin() + i);
                    break;
                case 1:
                    list.Put(i, "put " + std::to_string(n));
                    changed[static_cast<size_t>(i)] = "put " + std::to_string(n);
                    break;
                case 2:
                    list.Insert(i, "inserted " + std::to_string(n));
                    changed.insert(changed.begin() + i, "inserted " + std::to_string(n));
                    break;
                default:
                    if (changed.size() > 1) {
                        list.Delete(i);
                        changed.erase(changed.begin() + i);
                    }
                }
            }
            ASSERT_EQ(linesOf(list), changed) << what;
            ASSERT_EQ(list.Text(), Joined(changed)) << what;
            ASSERT_EQ(linesOf(copy), expected) << what;
            ASSERT_EQ(copy.Text(), Joined(expected)) << what;
        }
    }
}

TEST(LineListRuns, ThreadsReadALoadedListTogether) {
    Lines expected;
    std::string text;
    for (int k = 0; k < 20000; ++k) {
        expected.push_back("line " + std::to_string(k));
        text += expected.back() + (k % 3 ? "\r\n" : "\n");
    }
    LineList list;
    list.SetText(text);
    std::vector<std::thread> readers;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            std::mt19937 rng(static_cast<unsigned>(t));
            for (int n = 0; n < 20000; ++n) {
                const int i = static_cast<int>(rng() % expected.size());
                if (list.Get(i) != expected[static_cast<size_t>(i)]) ++wrong[static_cast<size_t>(t)];
            }
        });
    }
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// ---- Changes across block edges ----------------------------------------------------------

// The list beside a vector of line numbers (cheap to shift even in a debug build); line
// number k reads "line k", and every new text gets the next number.
class Model {
public:
    Model(LineList& list, int loaded) : list_(list), next_(loaded) {
        for (int k = 0; k < loaded; ++k) ids_.push_back(k);
    }
    static std::string Text(int id) { return "line " + std::to_string(id); }
    Lines lines() const {
        Lines out;
        for (int id : ids_) out.push_back(Text(id));
        return out;
    }

    void Check(const char* step) {
        ASSERT_EQ(list_.Count(), Count()) << step;
        ASSERT_EQ(linesOf(list_), lines()) << step;
    }

    void Insert(int i) {
        list_.Insert(i, Text(next_));
        ids_.insert(ids_.begin() + i, next_++);
    }
    void Delete(int i) {
        list_.Delete(i);
        ids_.erase(ids_.begin() + i);
    }
    void Put(int i) {
        list_.Put(i, Text(next_));
        ids_[static_cast<size_t>(i)] = next_++;
    }
    void Add() {
        list_.Add(Text(next_));
        ids_.push_back(next_++);
    }
    // The quiz's and the editor's move: Add(Get(i)); Delete(i).
    void MoveToEnd(int i) {
        list_.Add(list_.Get(i));
        list_.Delete(i);
        ids_.push_back(ids_[static_cast<size_t>(i)]);
        ids_.erase(ids_.begin() + i);
    }
    int Count() const { return static_cast<int>(ids_.size()); }

private:
    LineList& list_;
    std::vector<int> ids_;
    int next_;
};

Lines numbered(int n, const std::string& prefix) {
    Lines out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

TEST(LineListBlocks, InsertsAndDeletesAtBlockEdgesMatchAVector) {
    // A loaded list nearly fills its blocks; inserting into a full one splits it, and deleting
    // empties blocks and joins neighbours. Positions near multiples of the block size, and
    // the first and last lines, are where an off-by-one would show.
    LineList list;
    list.SetText(Joined(numbered(5000, "line ")));
    Model m(list, 5000);

    for (int edge : {0, 479, 480, 511, 512, 1022, 1023, 1024, 2047, 4999}) {
        for (int k = 0; k < 600; ++k) m.Insert(std::min(edge, m.Count()));
        m.Check("inserting");
    }
    for (int edge : {1023, 0, 480, 2046}) {
        for (int k = 0; k < 1500; ++k) m.Delete(std::min(edge, m.Count() - 1));
        m.Check("deleting");
    }
    // Empty a stretch of blocks in the middle, then fill the block before it until it splits.
    for (int k = 0; k < 1500; ++k) m.Delete(600);
    for (int k = 0; k < 1200; ++k) {
        m.Insert(550);
        if (k % 20 == 0) m.Check("emptied, then split before the gap");
    }
    while (m.Count() > 3) m.Delete(m.Count() / 2);
    m.Check("nearly empty");
    while (m.Count() > 0) m.Delete(m.Count() - 1);
    m.Check("empty");
    EXPECT_EQ(list.Text(), "");
    m.Add();
    m.Insert(0);
    m.Check("refilled");
}

TEST(LineListBlocks, ShrinkingAtTheEndThenGrowingAgain) {
    // The last blocks empty, a few lines change near the start, and the list grows back
    // over the places the emptied blocks had.
    LineList list;
    list.SetText(Joined(numbered(5000, "line ")));
    Model m(list, 5000);
    for (int k = 0; k < 2000; ++k) m.Delete(m.Count() - 1);
    for (int k = 0; k < 20; ++k) m.Insert(100);
    for (int k = 0; k < 2300; ++k) m.Add();
    m.Check("shrunk, changed, grown");
}

TEST(LineListBlocks, ThinningOutEveryBlockKeepsTheLines) {
    // Deleting every other line, three times over, leaves every block an eighth full, which
    // is where the list packs its blocks again.
    LineList list;
    list.SetText(Joined(numbered(24000, "line ")));
    Model m(list, 24000);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < m.Count(); ++i) m.Delete(i);
        m.Check("thinned");
    }
    for (int i = 0; i < 3000; i += 7) m.Insert(i);
    for (int k = 0; k < 50; ++k) m.MoveToEnd(k * 11);
    m.Check("changed after packing");
}

TEST(LineListBlocks, RandomChangesMatchAVector) {
    std::mt19937 rng(20240611);
    LineList list;
    list.SetText(Joined(numbered(3000, "line ")));
    Model m(list, 3000);
    for (int step = 0; step < 30000; ++step) {
        const int n = m.Count();
        const int at = n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0;
        switch (rng() % 10) {
        case 0:
        case 1:
            m.Insert(static_cast<int>(rng() % static_cast<unsigned>(n + 1)));
            break;
        case 2:
        case 3:
            if (n > 0) m.Delete(at);
            break;
        case 4:
            if (n > 0) m.Put(at);
            break;
        case 5:
            m.Add();
            break;
        default:
            // Mostly moves, as in a quiz round; six at a time, like a record.
            if (n > 6)
                for (int k = 0; k < 6; ++k) m.MoveToEnd(std::min(at, n - 1));
            break;
        }
        if (step % 1000 == 0) m.Check("random changes");
    }
    m.Check("random changes, end");
    EXPECT_EQ(list.Text(), Joined(m.lines()));
}

TEST(LineListBlocks, FailedCallsLeaveABigListAlone) {
    const Lines start = numbered(2500, "x");
    LineList list;
    list.SetText(Joined(start));
    EXPECT_THROW(list.Delete(2500), EListError);
    EXPECT_THROW(list.Put(2500, "y"), EListError);
    EXPECT_THROW(list.Insert(2501, "y"), EListError);
    EXPECT_THROW(list.Get(-1), EListError);
    EXPECT_EQ(linesOf(list), start);
}

// ---- Lines that share bytes --------------------------------------------------------------

TEST(LineListSharing, LinesReadStayAsTheyWereTogether) {
    LineList list;
    list.SetText("hint\r\nquestion/with a slash\r\ncorrect\r\nwrong\r\n");
    std::vector<std::string> read;
    for (int i = 0; i < list.Count(); ++i) read.push_back(list.Get(i));
    read.push_back(list.Get(2));  // read twice
    EXPECT_EQ(read[0], "hint");
    EXPECT_EQ(read[1], "question/with a slash");
    EXPECT_EQ(read[2], "correct");
    EXPECT_EQ(read[3], "wrong");
    EXPECT_EQ(read[4], "correct");

    // A line read and handed straight to a change.
    list.Put(0, list.Get(3));
    list.Insert(0, list.Get(1));
    EXPECT_EQ(linesOf(list),
              (Lines{"question/with a slash", "wrong", "question/with a slash", "correct", "wrong"}));
}

TEST(LineListSharing, LinesMovedOrCopiedKeepTheirBytesWhenTheOriginalChanges) {
    LineList list;
    list.SetText("a\r\nb\r\nc\r\n");
    list.Add(list.Get(0));  // shares the loaded bytes
    const std::string copy = list.Get(1);
    list.Add(copy);  // a copy of the line just read shares them too
    list.Put(0, "A");
    list.Put(1, "B");
    list.Add("given");
    list.Put(5, list.Get(5) + "!");
    EXPECT_EQ(linesOf(list), (Lines{"A", "B", "c", "a", "b", "given!"}));
    EXPECT_EQ(list.Text(), "A\r\nB\r\nc\r\na\r\nb\r\ngiven!\r\n");
}

TEST(LineListSharing, CopiesAndMovesAreIndependent) {
    LineList original;
    original.SetText(Joined(numbered(3000, "o")));
    LineList copy = original;
    copy.Put(0, "changed");
    copy.Delete(1500);
    copy.Add("more");
    EXPECT_EQ(linesOf(original), numbered(3000, "o"));
    EXPECT_EQ(copy.Count(), 3000);
    EXPECT_EQ(copy.Get(0), "changed");
    EXPECT_EQ(copy.Get(1500), "o1501");

    original = copy;
    EXPECT_EQ(linesOf(original), linesOf(copy));

    LineList moved = std::move(copy);
    EXPECT_EQ(moved.Get(2999), "more");
    EXPECT_EQ(copy.Count(), 0);  // NOLINT(bugprone-use-after-move): left empty and usable
    copy.Add("x");
    EXPECT_EQ(linesOf(copy), Lines{"x"});
}

// ---- Text written back -------------------------------------------------------------------

TEST(LineListText, WritesCrLfWhateverTheLoadedBreaksWere) {
    // Unchanged stretches of the loaded text are written straight from it; only CR LF may
    // be taken over as it stands.
    struct Case {
        std::string loaded;
        std::function<void(LineList&)> change;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\nc\r\n", [](LineList&) {}, "a\r\nb\r\nc\r\n"},
        {"a\nb\rc\r\n", [](LineList&) {}, "a\r\nb\r\nc\r\n"},
        {"a\r\nb", [](LineList& l) { l.Add("c"); }, "a\r\nb\r\nc\r\n"},
        {"a\r\nb\r\nc\r\n", [](LineList& l) { l.Delete(1); }, "a\r\nc\r\n"},
        {"a\r\nb\r\nc\r\n",
         [](LineList& l) {
             l.Add(l.Get(0));
             l.Delete(0);
         },
         "b\r\nc\r\na\r\n"},
        {"a\r\nb\r\nc\r\n", [](LineList& l) { l.Add(l.Get(1)); }, "a\r\nb\r\nc\r\nb\r\n"},
        {"AB\r\0\nCD"s, [](LineList&) {}, "AB\r\n"},
        {"AB\r\n\0\r\n"s, [](LineList& l) { l.Add("x"); }, "AB\r\nx\r\n"},
        {"a\r\r\nb\n\r", [](LineList&) {}, "a\r\n\r\nb\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.loaded));
        LineList list;
        list.SetText(c.loaded);
        c.change(list);
        EXPECT_EQ(list.Text(), c.text);
    }
}

TEST(LineListText, OneBreakNotCrLfAmongThousandsIsWrittenAsCrLf) {
    // Stretches whose breaks are all CR LF are written as they were loaded; one odd break
    // anywhere (at either end of a 64-byte window, at a run's edge) keeps its stretch from
    // being taken over whole. Line lengths vary so that the odd break falls on every place
    // of a window.
    std::vector<std::string> lines;
    for (int k = 0; k < 1100; ++k)
        lines.push_back(std::string(static_cast<size_t>(k * 7 % 67), 'a' + k % 26));
    for (const char* odd : {"\n", "\r", "\r\r\n"}) {
        for (size_t at = 0; at < lines.size(); ++at) {
            std::string text;
            for (size_t k = 0; k < lines.size(); ++k) text += lines[k] + (k == at ? odd : "\r\n");
            LineList list;
            list.SetText(text);
            ASSERT_EQ(list.Text(), Joined(splitSlowly(text)))
                << testing::PrintToString(odd) << " after line " << at;
        }
    }
}

TEST(LineListText, LinesOfEightMebibytesAndMore) {
    // Such lines keep their length outside the 8-byte line reference.
    const std::string justShort(8388606, 'x');  // the longest with its length inside
    const std::string atLimit(8388607, 'y');
    const std::string longer(8388700, 'z');
    LineList list;
    list.SetText("a\r\n" + justShort + "\r\n" + atLimit + "\n" + longer + "\rb\r\n" + longer);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Get(1), justShort);
    EXPECT_EQ(list.Get(2), atLimit);
    EXPECT_EQ(list.Get(3), longer);
    EXPECT_EQ(list.Get(4), "b");
    EXPECT_EQ(list.Get(5), longer);  // ends with the text

    list.Put(0, longer + "!");
    list.Add(atLimit + "?");
    EXPECT_EQ(list.Get(0), longer + "!");
    EXPECT_EQ(list.Get(6), atLimit + "?");
    EXPECT_EQ(list.Text(), longer + "!\r\n" + justShort + "\r\n" + atLimit + "\r\n" + longer + "\r\nb\r\n" +
                               longer + "\r\n" + atLimit + "?\r\n");
}

// ---- Loading in pieces -------------------------------------------------------------------

class LineListPieces : public testing::Test {
protected:
    void SetUp() override { dir_ = TempDir(); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Lines of varied lengths, CR LF mostly, about `size` bytes.
std::string variedText(size_t size) {
    std::mt19937 rng(7);
    std::string text;
    const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    while (text.size() < size)
        text += std::string(rng() % 90, static_cast<char>('A' + rng() % 26)) + ends[rng() % 5];
    return text;
}

TEST_F(LineListPieces, BreaksAcrossReadPiecesAndFilesWithoutASize) {
    // A file is read in pieces of 256 KiB: put a CR LF across each of the first few edges.
    std::string text = variedText(1 << 20);
    for (size_t edge = 256 << 10; edge < text.size(); edge += 256 << 10) {
        text[edge - 2] = 'q';
        text[edge - 1] = '\r';
        text[edge] = '\n';
    }
    const Lines expected = splitSlowly(text);
    const std::string file = (dir_ / "big.kqb").string();
    WriteFile(file, text);
    LineList list;
    list.LoadFromFile(FilePath::FromNative(file));
    EXPECT_EQ(linesOf(list), expected);

    // A pipe tells no size: the buffer grows as the text comes.
    const std::string fifo = (dir_ / "pipe.kqb").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { WriteFile(fifo, text); });
    LineList piped;
    piped.LoadFromFile(FilePath::FromNative(fifo));
    writer.join();
    EXPECT_EQ(linesOf(piped), expected);
    EXPECT_EQ(piped.Text(), Joined(expected));
}

TEST_F(LineListPieces, OddBreaksAtPieceEdgesAreWrittenAsCrLf) {
    // CR LF lines, but for a CR at the end of one piece and an LF at the start of another;
    // the first edge splits a CR LF, which stays one.
    std::string text;
    for (int k = 0; text.size() < (1 << 20); ++k)
        text += std::string(static_cast<size_t>(k % 53), 'x') + "\r\n";
    const size_t piece = 256 << 10;
    text.replace(piece - 3, 3, "q\r\n");
    text.replace(2 * piece - 2, 3, "q\rq");
    text.replace(3 * piece - 1, 2, "q\n");
    const std::string file = (dir_ / "edges.kqb").string();
    WriteFile(file, text);
    LineList list;
    list.LoadFromFile(FilePath::FromNative(file));
    const Lines expected = splitSlowly(text);
    EXPECT_EQ(linesOf(list), expected);
    EXPECT_EQ(list.Text(), Joined(expected));
}

}  // namespace
