// The study history's costs through the real main window, with a million answers recorded:
// one question's cycle with recording on against the same cycle with it off, and opening the
// history window on a file of 1,000 questions.
//
//   history_bench [benchmark flags]
//   history_bench --keep-history=DIR
//
// The windows run on Qt's offscreen platform with the tests' stand-in services; the history
// lives in a temporary data folder, filled once before the runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(1);
    }
}

// A million answers to the file's questions, in a thousand rounds, one in seven missed.
void fillHistory(const std::string& file) {
    const std::string path = questions::HistoryPath(std::getenv("XDG_DATA_HOME"), nullptr);
    questions::HistoryStore::Opening opening;
    questions::HistoryStore::Open(path, opening);  // the schema
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    exec(db, "BEGIN");
    sqlite3_prepare_v2(db, "CREATE TEMP TABLE f AS SELECT ?1 AS file", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, file.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_finalize(s);
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(kAnswers - 1) +
             ") INSERT INTO answers(round, answered_at, file, question, correct, chosen, verdict, seconds) "
             "SELECT i / 1000 + 1, strftime('%Y-%m-%dT%H:%M:%SZ', 1600000000 + i * 60, 'unixepoch'), "
             "(SELECT file FROM f), 'q' || (i % 1000 + 1), 'c' || (i % 1000 + 1), "
             "CASE WHEN i % 7 = 0 THEN 'w' ELSE 'c' || (i % 1000 + 1) END, "
             "CASE WHEN i % 7 = 0 THEN 'wrong' ELSE 'correct' END, 2.5 FROM n");
    exec(db,
         "INSERT INTO rounds(id, started_at, file, title, kind, questions, correct) "
         "SELECT round, min(answered_at), file, 'Bench', 'normal', count(*), sum(verdict = 'correct') "
         "FROM answers GROUP BY round");
    exec(db,
         "INSERT INTO question_stats SELECT question, correct, count(*), sum(verdict = 'correct'), "
         "max(answered_at), max(CASE WHEN verdict <> 'correct' THEN answered_at END) FROM answers "
         "GROUP BY question, correct");
    exec(db, "COMMIT");
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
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
