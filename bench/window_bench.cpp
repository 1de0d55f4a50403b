// One question through the real main window, on banks of a thousand, a hundred thousand
// and a million records: an answer button's handler gives the verdict, writes the log
// entry, moves the finished record to the end of the bank and shows the next question.
// With --bank-dir, also the main window's Load of the files bank-1MB.kqb and bank-100MB.kqb
// there (as linelist_bench makes them): the check for UTF-8, the reading of the lines and
// the window's showing of the file, as a user's Load does them.
//
//   window_bench [--bank-dir=DIR] [benchmark flags]
//
// The windows run on Qt's offscreen platform with the tests' stand-in services: the file
// dialog answers with the bank's path, sounds and message boxes are only noted, the clock is
// fixed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/BankFile.h"
#include "forms/UKipt112.h"
#include "forms/Unit2.h"
#include "forms/WindowSet.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Services.h"
#include "support/FakeServices.h"

namespace {

FakeServices* g_fake = nullptr;
std::string g_dir;

std::string bankPath(int records) {
    static std::map<int, std::string> paths;
    auto it = paths.find(records);
    if (it == paths.end()) {
        const std::string path = g_dir + "/bank-" + std::to_string(records) + ".kqb";
        bench::WriteFileOrDie(path, bench::BankText(records));
        it = paths.emplace(records, path).first;
    }
    return it->second;
}

// Loads the bank through the Load button, asks for every question of the file per round and
// for every answer to be logged, and presses Start.
void startRound(int records) {
    // What the services noted in the previous benchmark goes, so that no run pays for it.
    g_fake->Reset();
    g_fake->dialogAnswers.push_back(DialogPath(bankPath(records)));
    kiptestmain->BitBtn1Click();
    kiptestmain->All1Click();
    kiptestmain->zenkirokuClick();
    Form2->Memo1.Clear();
    Form2->Memo2.Clear();
    kiptestmain->BitBtn3Click();
}

void AnswerCycle(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    startRound(records);
    int questions = 0;
    for (auto _ : state) {
        if (kiptestmain->GetRoundOver()) kiptestmain->BitBtn3Click();  // next round
        kiptestmain->Btn1Click();
        ++questions;
    }
    state.SetLabel(std::to_string(kiptestmain->GetBank()->Count()) + " lines");
    benchmark::DoNotOptimize(questions);
}

// The main window's Load of a file already written: the dialog answers with its path.
void WindowLoad(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        g_fake->Reset();
        g_fake->dialogAnswers.push_back(DialogPath(path));
        kiptestmain->BitBtn1Click();
    }
    state.SetLabel(std::to_string(kiptestmain->GetBank()->Count()) + " lines");
}

}  // namespace

FakeServices& fake() { return *g_fake; }

// The same number of questions on every bank, so that the logs grow alike.
BENCHMARK(AnswerCycle)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Our own flag first; the rest belongs to the benchmark library.
    const std::string bankDir = bench::TakeFlag(argc, argv, "--bank-dir=").value_or("");
    for (int mb : {1, 100}) {
        if (bankDir.empty()) break;
        const std::string path = bankDir + "/bank-" + std::to_string(mb) + "MB.kqb";
        benchmark::RegisterBenchmark(("WindowLoad/" + std::to_string(mb)).c_str(), WindowLoad, path)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_dir = TempDir();
    UseOffscreenPlatform(g_dir + "/runtime");
    platform::Application::Initialize(argc, argv);
    auto services = std::make_unique<FakeServices>();
    g_fake = services.get();
    platform::SetServices(std::move(services));
    forms::CreateWindowSet();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    forms::DestroyWindowSet();  // the folder goes when the program ends
    return 0;
}
