// Today's review on a big history, through the real main window and its study history: a
// file of 100,000 questions, each answered ten times over the hundred days before today (a
// million answers, one in seven missed), so that about a third of them are due. Measured: the
// count of the file's due questions that a load makes, the review round's set of 10 and of
// all; beside them, reading every record's question line and correct answer, the floor of
// looking at the file. And the upgrade of the same history as version 1 left it, against
// reading every answer once.
//
//   review_bench [benchmark flags]
//
// The windows run on Qt's offscreen platform with the tests' stand-in services (the clock
// fixed at 1 January 2026); the history lives in a temporary data folder, made once before
// the runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BankFile.h"
#include "forms/UKipt112.h"
#include "forms/WindowSet.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "questions/HistoryStore.h"
#include "questions/QuestionFile.h"
#include "questions/StudyHistory.h"
#include "support/FakeServices.h"
#include "support/HistoryFixture.h"

namespace {

FakeServices* g_fake = nullptr;
std::string g_dir, g_bank, g_v1;
constexpr int kQuestions = 100000;
constexpr int kAnswers = 1000000;
constexpr int64_t kToday = 1767225600;  // 2026-01-01T00:00:00Z

// Record k asks "qk" with the answer "ck", as the history's answers have them.
std::string bankText() {
    std::string t = "Review\r\n12\r\n\r\n20\r\n\r\n\r\n\r\n";
    for (int k = 1; k <= kQuestions; ++k) {
        const std::string n = std::to_string(k);
        t += "h" + n + "\r\nq" + n + "\r\nc" + n + "\r\nw" + n + "a\r\nw" + n + "b\r\nw" + n + "c\r\n";
    }
    return t;
}

void removeDatabase(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

questions::LineList& bank() { return *kiptestmain->GetBank(); }

// The count a load makes of the file's due questions.
void DueCount(benchmark::State& state) {
    size_t due = 0;
    for (auto _ : state) due = kiptestmain->History().Due(bank()).size();
    state.SetLabel(std::to_string(due) + " due");
}

// The review round's set: the due records, the lowest recall first, cut to the questions per
// round (0: All), their lines read.
void ReviewSet(benchmark::State& state) {
    size_t records = 0;
    for (auto _ : state)
        records = kiptestmain->History().ReviewRecords(bank(), static_cast<int32_t>(state.range(0))).size();
    state.SetLabel(std::to_string(records) + " records");
}

// The floor: every record's question line and correct answer read from the list once.
void ReadRecords(benchmark::State& state) {
    for (auto _ : state) {
        size_t bytes = 0;
        for (int32_t i = questions::kFirstRecordLine; i + questions::kRecordLineCount <= bank().Count();
             i += questions::kRecordLineCount)
            bytes += bank().Get(i + questions::kQuestionOffset).size() +
                     bank().Get(i + questions::kCorrectOffset).size();
        benchmark::DoNotOptimize(bytes);
    }
}

// The upgrade of the version-1 history of a million answers, as the first opening does it.
void UpgradeVersion1(benchmark::State& state) {
    const std::string path = g_dir + "/upgrade/history.sqlite3";
    std::filesystem::create_directories(g_dir + "/upgrade");
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(path);
        std::filesystem::copy_file(g_v1, path);
        state.ResumeTiming();
        questions::HistoryStore::Opening opening;
        auto store = questions::HistoryStore::Open(path, opening, false);
        if (!opening.upgraded) state.SkipWithError("not upgraded");
    }
}

// Its floor: every answer's columns that the upgrade reads, read once in the order of their ids.
void ReadAnswers(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(g_v1.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT round, question, correct, answered_at, verdict, seconds, id FROM answers "
                           "ORDER BY id",
                           -1, &s, nullptr);
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            bytes += static_cast<size_t>(sqlite3_column_bytes(s, 1) + sqlite3_column_bytes(s, 3));
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}

}  // namespace

FakeServices& fake() { return *g_fake; }

BENCHMARK(DueCount)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMillisecond);
BENCHMARK(ReviewSet)->Arg(10)->Arg(0)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMillisecond);
BENCHMARK(ReadRecords)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UpgradeVersion1)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAnswers)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_dir = TempDir();
    UseOffscreenPlatform(g_dir + "/runtime");
    g_bank = g_dir + "/bank-100k.kqb";
    bench::WriteFileOrDie(g_bank, bankText());
    std::fprintf(stderr, "recording %d answers\n", kAnswers);
    g_v1 = g_dir + "/v1/history.sqlite3";
    CopyV1History(g_v1);
    GrowV1History(g_v1, questions::AbsoluteFileName(g_bank), kAnswers, kQuestions, kToday - 100 * 86400, 8);
    // The program's own history: the same, upgraded once.
    const std::string history = questions::HistoryPath(std::getenv("XDG_DATA_HOME"), nullptr);
    std::filesystem::create_directories(std::filesystem::path(history).parent_path());
    std::filesystem::copy_file(g_v1, history, std::filesystem::copy_options::overwrite_existing);
    {
        questions::HistoryStore::Opening opening;
        questions::HistoryStore::Open(history, opening, false);
    }

    platform::Application::Initialize(argc, argv);
    auto services = std::make_unique<FakeServices>();
    g_fake = services.get();
    g_fake->now = kToday + 9 * 3600;
    platform::SetServices(std::move(services));
    forms::CreateWindowSet();
    g_fake->dialogAnswers.push_back(DialogPath(g_bank));
    kiptestmain->BitBtn1Click();
    if (bank().Count() != 7 + 6 * kQuestions || !kiptestmain->History().Store()) {
        std::fprintf(stderr, "the bank or the history did not load\n");
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    forms::DestroyWindowSet();
    return 0;
}
