// A long sitting at the question editor through the real windows: a fixed-seed generator
// browses, changes records, adds records, deletes the text of fields, opens files and saves
// them, a hundred thousand times. After every step the editor's rules are checked, and
// resident memory is sampled every thousand steps: an afternoon's editing must not make the
// program grow.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <sstream>

#include <QWidget>

#include "support/ResidentMemory.h"
#include "test_editor_support.h"

using namespace editor;

namespace {

// Under the address sanitizer resident memory is not bounded, and a shorter session does for
// the leak check.
constexpr bool kMemoryMeasurable = kResidentMemoryMeasurable;
constexpr long kSteps = kMemoryMeasurable ? 100000 : 20000;
constexpr long kSampleEvery = 1000;
// Caches (fonts, glyphs, the allocator's own pools) fill during the first steps; from then
// on the program may not grow by more than this, whatever the number of steps.
constexpr long kWarmUpSteps = 10000;
constexpr long kGrowthKiB = 2048;

enum Action { kNext, kBack, kChange, kAdd, kDelete, kOpen, kSave, kActions };
const char* const kActionNames[kActions] = {"next", "back", "change", "add", "delete", "open", "save"};

class SoakEditorTest : public EditorTest {};

TEST_F(SoakEditorTest, AHundredThousandEditingStepsKeepMemoryBounded) {
    const auto began = std::chrono::steady_clock::now();
    TForm1& e = *Form1;
    platform::Control* const fields[6] = {&e.Edit2, &e.Edit3, &e.Edit4, &e.Edit5, &e.Edit6, &e.Edit7};

    // The files the session opens, and the two it saves to in turn. Opening one now and
    // then keeps the list to the size of a real question file.
    struct OpenFile {
        std::string path;
        int count;
    };
    std::vector<OpenFile> files;
    for (int records : {3, 25, 80}) {
        const std::string path = TempDir() + "/open" + std::to_string(records) + ".kqb";
        WriteFile(path, Joined(SetLines(records)));
        files.push_back({path, 7 + 6 * records});
    }
    const std::string saves[2] = {TempDir() + "/saved-a.kqb", TempDir() + "/saved-b.kqb"};

    Open(SetLines(10));
    ASSERT_TRUE(fake().Errors().empty());
    // The editor is not painted: Qt draws every control (the program draws nothing of its
    // own), and repainting the fields after each step would take most of the session's time.
    // The quiz's soak runs with painting.
    e.Window()->setUpdatesEnabled(false);
    const auto count = [&] { return e.GetEditBank()->Count(); };
    const auto line = [&](int i) { return e.GetEditBank()->Get(i); };
    const auto lastRecordLine = [&] { return count() - count() % 6 - 5; };

    std::mt19937 gen(2112);
    std::discrete_distribution<int> nextAction({30, 20, 15, 8, 10, 4, 4});
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    std::vector<long> actionCounts(kActions);

    std::vector<long> samples = {ResidentKiB()};
    const auto samplesText = [&] {
        std::ostringstream out;
        for (size_t i = 0; i < samples.size(); ++i) out << " " << i * kSampleEvery << "/" << samples[i];
        return out.str();
    };

    for (long step = 1; step <= kSteps; ++step) {
        const Action a = static_cast<Action>(nextAction(gen));
        ++actionCounts[a];
        const int countBefore = count();
        const int lineBefore = e.GetEditLine();
        const int f = pick(6);  // the field a change, an add or a delete works on
        std::string typed;      // what that field's line must hold afterwards
        int expectedCount = countBefore;
        int expectedLine = lineBefore;

        switch (a) {
        case kNext:
            Click(e.BitBtn4);
            expectedLine = lastRecordLine() < lineBefore + 6 ? 1 : lineBefore + 6;
            break;
        case kBack:
            Click(e.BitBtn8);
            expectedLine = lineBefore > 1 ? lineBefore - 6 : lastRecordLine();
            break;
        case kChange:
            // A break typed into the question becomes the format's "/".
            typed = "c" + std::to_string(step);
            TypeInto(*fields[f], f == 1 && step % 2 ? typed + "\nmore" : typed);
            if (f == 1 && step % 2) typed += "/more";
            Click(e.BitBtn5);
            break;
        case kAdd:
            typed = "a" + std::to_string(step);
            TypeInto(*fields[f], typed);
            Click(e.BitBtn6);
            expectedCount = countBefore + 6;
            expectedLine = lineBefore + 6;
            break;
        case kDelete:
            // The field's text selected and deleted with the Delete key, and the record changed.
            TypeInto(*fields[f], "");
            Click(e.BitBtn5);
            break;
        case kOpen: {
            const OpenFile& file = files[static_cast<size_t>(pick(3))];
            // Edits not saved are let go when the editor asks.
            fake().saveAnswers = {platform::SaveChoice::Discard};
            fake().dialogAnswers.push_back(DialogPath(file.path));
            Click(e.BitBtn2);
            fake().saveAnswers.clear();
            expectedCount = file.count;
            expectedLine = 1;
            break;
        }
        case kSave: {
            const std::string& path = saves[step % 2];
            fake().dialogAnswers.push_back(DialogPath(path));
            Click(e.BitBtn3);
            ASSERT_EQ(ReadFile(path), Joined(linesOf(*e.GetEditBank()))) << "save at step " << step;
            break;
        }
        case kActions:
            break;
        }

        ASSERT_EQ(fake().Errors(), Lines{}) << kActionNames[a] << " at step " << step;
        ASSERT_EQ(count(), expectedCount) << kActionNames[a] << " at step " << step;
        ASSERT_EQ(e.GetEditLine(), expectedLine) << kActionNames[a] << " at step " << step;
        if (a == kChange || a == kAdd || a == kDelete) {
            ASSERT_EQ(line(e.GetEditLine() + f), typed) << kActionNames[a] << " at step " << step;
        }
        if (a == kNext || a == kBack || a == kOpen) {
            ASSERT_EQ(e.Edit2.Text(), line(e.GetEditLine())) << kActionNames[a] << " at step " << step;
        }
        // The stand-in services keep what they were asked; the program must not be charged
        // for it.
        fake().messages.clear();
        fake().dialogs.clear();

        if (step % kSampleEvery == 0) samples.push_back(ResidentKiB());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::cout << "soak editor: " << kSteps << " steps in " << seconds << " s; actions:";
    for (int a = 0; a < kActions; ++a) std::cout << " " << kActionNames[a] << " " << actionCounts[a] << ";";
    std::cout << "\nsoak editor: steps/RSS KiB:" << samplesText() << "\n";
    const long warm = samples[kWarmUpSteps / kSampleEvery];
    const long peak = *std::max_element(samples.begin() + kWarmUpSteps / kSampleEvery, samples.end());
    std::cout << "soak editor: RSS start " << samples.front() << " KiB, after " << kWarmUpSteps << " steps "
              << warm << " KiB, end " << samples.back() << " KiB, peak after that " << peak << " KiB"
              << (kMemoryMeasurable ? "" : " (not bounded under the address sanitizer)") << "\n";
    if (kMemoryMeasurable) {
        EXPECT_LE(peak - warm, kGrowthKiB) << "resident memory grew by " << peak - warm << " KiB after "
                                           << kWarmUpSteps << " steps; steps/RSS KiB:" << samplesText();
    }
}

}  // namespace
