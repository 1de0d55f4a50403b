// The study history's costs through the real main window, with a million answers recorded:
// one question's cycle with recording on against the same cycle with it off (recording now
// folds the answer into its question's memory state too), and opening the history window on a
// file of 1,000 questions.
//
//   history_bench [benchmark flags]
//   history_bench --keep-history=DIR
//
// The windows run on Qt's offscreen platform with the tests' stand-in services; the history
// lives in a temporary data folder, filled once before the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BankFile.h"
#include "forms/History.h"
#include "forms/UKipt112.h"
#include "forms/Unit2.h"
#include "forms/WindowSet.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Services.h"
#include "questions/HistoryStore.h"
#include "questions/StudyHistory.h"
#include "support/FakeServices.h"
#include "support/HistoryFixture.h"

namespace {

FakeServices* g_fake = nullptr;
std::string g_bank;
constexpr int kQuestions = 1000;
constexpr int kAnswers = 1000000;

// A question file whose record k asks "qk" with the answer "ck".
std::string bankText() {
    std::string t = "Bench\r\n12\r\n\r\n60\r\n\r\n\r\n\r\n";
    for (int k = 1; k <= kQuestions; ++k) {
        const std::string n = std::to_string(k);
        t += "h" + n + "\r\nq" + n + "\r\nc" + n + "\r\nw" + n + "a\r\nw" + n + "b\r\nw" + n + "c\r\n";
    }
    return t;
}

// A million answers to the file's questions, in a thousand rounds, one in seven missed: a
// version-1 history as version 1 recorded it, upgraded as the program upgrades it on its first
// opening, so that every question has its state.
void fillHistory(const std::string& file) {
    const std::string path = questions::HistoryPath(std::getenv("XDG_DATA_HOME"), nullptr);
    CopyV1History(path);
    GrowV1History(path, file, kAnswers, kQuestions, 1600000000, 60);
    questions::HistoryStore::Opening opening;
    questions::HistoryStore::Open(path, opening, false);
    if (!opening.upgraded) {
        std::fprintf(stderr, "the history was not upgraded\n");
        std::exit(1);
    }
}

void startRound(bool recording) {
    g_fake->Reset();
    kiptestmain->History().SetRecording(recording);
    g_fake->dialogAnswers.push_back(DialogPath(g_bank));
    kiptestmain->BitBtn1Click();
    kiptestmain->All1Click();
    kiptestmain->zenkirokuClick();
    Form2->Memo1.Clear();
    Form2->Memo2.Clear();
    kiptestmain->BitBtn3Click();
}

// A question's cycle (answer, log entry, NextQuestion, ShowQuestion), recording on or off.
void AnswerCycleHistory(benchmark::State& state) {
    startRound(state.range(0) != 0);
    for (auto _ : state) {
        if (kiptestmain->GetRoundOver()) kiptestmain->BitBtn3Click();
        kiptestmain->Btn1Click();
    }
    state.SetLabel(state.range(0) ? "recording" : "not recording");
}

// Opening the history window: the rounds, the totals and the 1,000 questions ranked.
void OpenHistoryWindow(benchmark::State& state) {
    startRound(false);
    for (auto _ : state) {
        if (kiptestmain->HistoryWindow()) kiptestmain->HistoryWindow()->Hide();
        kiptestmain->gakushukirokuClick();
    }
    state.SetLabel(std::to_string(kiptestmain->HistoryWindow()->table_.RowCount()) + " questions");
}

}  // namespace

FakeServices& fake() { return *g_fake; }

BENCHMARK(AnswerCycleHistory)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenHistoryWindow)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // --keep-history=DIR: only fills DIR (an XDG_DATA_HOME) with the million answers, for
    // timing the program's start-up beside such a history.
    const std::string keep = "--keep-history=";
    if (argc > 1 && std::string(argv[argc - 1]).rfind(keep, 0) == 0) {
        setenv("XDG_DATA_HOME", argv[argc - 1] + keep.size(), 1);
        fillHistory("/bench/bank.kqb");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string dir = TempDir();
    UseOffscreenPlatform(dir + "/runtime");
    g_bank = dir + "/bank-1000.kqb";
    bench::WriteFileOrDie(g_bank, bankText());
    std::fprintf(stderr, "recording %d answers\n", kAnswers);
    fillHistory(questions::AbsoluteFileName(g_bank));
    platform::Application::Initialize(argc, argv);
    auto services = std::make_unique<FakeServices>();
    g_fake = services.get();
    platform::SetServices(std::move(services));
    forms::CreateWindowSet();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    forms::DestroyWindowSet();
    return 0;
}
