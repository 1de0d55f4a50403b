// The line list on big question banks: loading and saving files of 1, 10 and 100 MB, and
// the list work of one quiz question and of the editor's Move and Add on banks of a
// thousand, a hundred thousand and a million records.
//
//   linelist_bench [--bank-dir=DIR] [--generate-only] [benchmark flags]
//
// The files are generated into DIR (kept) or into a temporary folder (removed at the end);
// files already in DIR are used as they are. --generate-only writes them and stops.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bench/BankFile.h"
#include "questions/LineList.h"
#include "support/ResidentMemory.h"

namespace {

using questions::FilePath;
using questions::LineList;

// Saving flushes the new file to disk before it replaces the old one. To show what that
// costs, the "nosync" save benchmarks turn fsync into a no-op for their duration.
bool g_skipFsync = false;

std::string g_dir;

std::string bankFile(int64_t megabytes) { return g_dir + "/bank-" + std::to_string(megabytes) + "MB.kqb"; }

void makeFiles() {
    for (int64_t mb : {1, 10, 100}) {
        struct stat st {};
        if (::stat(bankFile(mb).c_str(), &st) == 0) continue;
        bench::WriteFileOrDie(bankFile(mb), bench::BankTextOfSize(static_cast<size_t>(mb) * 1000 * 1000));
    }
}

// ---- Files ---------------------------------------------------------------------------------

void Load(benchmark::State& state) {
    const std::string path = bankFile(state.range(0));
    const FilePath file = FilePath::FromNative(path);
    LineList list;
    for (auto _ : state) {
        list.LoadFromFile(file);
        benchmark::DoNotOptimize(list.Count());
    }
    struct stat st {};
    ::stat(path.c_str(), &st);
    state.SetBytesProcessed(state.iterations() * st.st_size);
    state.SetLabel(std::to_string(list.Count()) + " lines");
}

void saveWith(benchmark::State& state, bool sync) {
    LineList list;
    list.LoadFromFile(FilePath::FromNative(bankFile(state.range(0))));
    const std::string out = g_dir + "/saved.kqb";
    const FilePath outPath = FilePath::FromNative(out);
    g_skipFsync = !sync;
    for (auto _ : state) list.SaveToFile(outPath);
    g_skipFsync = false;
    struct stat st {};
    ::stat(out.c_str(), &st);
    state.SetBytesProcessed(state.iterations() * st.st_size);
    std::remove(out.c_str());
}
void Save(benchmark::State& state) { saveWith(state, true); }
void SaveNoSync(benchmark::State& state) { saveWith(state, false); }

// ---- Banks in memory -------------------------------------------------------------------------

const std::string& bankText(int records) {
    static std::map<int, std::string> texts;
    auto it = texts.find(records);
    if (it == texts.end()) it = texts.emplace(records, bench::BankText(records)).first;
    return it->second;
}

LineList bankOf(int records) {
    LineList list;
    list.SetText(bankText(records));
    return list;
}

// One question as the quiz handles it: the record at a random place in the pool is shown
// (its question and four answers), answered (the correct answer compared and shown), logged
// (correct answer and hint), then moved line by line to the end of the list.
void QuestionCycle(benchmark::State& state) {
    LineList bank = bankOf(static_cast<int>(state.range(0)));
    bench::Lcg rng(1700000000);
    int poolLines = bank.Count();
    for (auto _ : state) {
        int poolRecords = (poolLines - 7) / 6;
        if (poolRecords <= 0) {  // the round is over: every record is back in the pool
            poolLines = bank.Count();
            poolRecords = (poolLines - 7) / 6;
        }
        const int pick = static_cast<int>(rng.Below(static_cast<uint32_t>(poolRecords)));
        const int line = pick * 6 + 7;
        benchmark::DoNotOptimize(bank.Get(line + 1).size());
        for (int k = 0; k < 4; ++k) benchmark::DoNotOptimize(bank.Get(line + 2 + (pick + k) % 4).size());
        benchmark::DoNotOptimize(bank.Get(line + 2).size());
        benchmark::DoNotOptimize(bank.Get(line + 2).size());
        benchmark::DoNotOptimize(bank.Get(line + 2).size());
        benchmark::DoNotOptimize(bank.Get(line).size());
        for (int k = 0; k < 6; ++k) {
            bank.Add(bank.Get(line));
            bank.Delete(line);
        }
        poolLines -= 6;
    }
}

// The editor's Move: the record on show goes to the end, line by line.
void EditorMove(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    LineList bank = bankOf(records);
    bench::Lcg rng(42);
    for (auto _ : state) {
        const int editLine = 7 + 6 * static_cast<int>(rng.Below(static_cast<uint32_t>(records)));
        for (int k = 0; k < 6; ++k) {
            bank.Add(bank.Get(editLine));
            bank.Delete(editLine);
        }
    }
}

// The editor's Add: six new lines inserted at the record on show. Only the insertion is
// timed; the six lines are deleted again afterwards so that the bank keeps its size.
void EditorAdd(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    LineList bank = bankOf(records);
    bench::Lcg rng(43);
    const std::string fields[6] = {
        "\x83\x71\x83\x93\x83\x67",                                   // ヒント
        "\x96\xE2\x91\xE8\x82\xCC\x95\xB6/\x82\xB1\x82\xB1\x82\xC9",  // 問題の文/ここに
        "\x90\xB3\x93\x9A",                                           // 正答
        "\x8C\xEB\x93\x9A\x82\x50",                                   // 誤答１
        "\x8C\xEB\x93\x9A\x82\x51",                                   // 誤答２
        "\x8C\xEB\x93\x9A\x82\x52",                                   // 誤答３
    };
    for (auto _ : state) {
        const int editLine = 7 + 6 * static_cast<int>(rng.Below(static_cast<uint32_t>(records)));
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 6; ++k) bank.Insert(editLine + k, fields[k]);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (int k = 0; k < 6; ++k) bank.Delete(editLine);
    }
}

// ---- Memory ----------------------------------------------------------------------------------

// Resident memory that a loaded 100 MB bank adds to the process, per byte of the file.
void Resident100MB(benchmark::State& state) {
    const std::string path = bankFile(100);
    struct stat st {};
    ::stat(path.c_str(), &st);
    double ratio = 0;
    for (auto _ : state) {
        const long before = ResidentKiB();
        auto list = std::make_unique<LineList>();
        list->LoadFromFile(FilePath::FromNative(path));
        const long after = ResidentKiB();
        ratio = static_cast<double>(after - before) * 1024.0 / static_cast<double>(st.st_size);
        benchmark::DoNotOptimize(list->Count());
    }
    char label[64];
    std::snprintf(label, sizeof label, "%.3f bytes resident per byte of file", ratio);
    state.SetLabel(label);
}

}  // namespace

// Made a no-op while g_skipFsync is set; otherwise the C library's.
extern "C" int fsync(int fd) {
    if (g_skipFsync) return 0;
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

BENCHMARK(Load)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNoSync)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(QuestionCycle)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditorMove)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditorAdd)->Arg(1000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Resident100MB)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Our own flags first; the rest belongs to the benchmark library.
    const std::optional<std::string> dir = bench::TakeFlag(argc, argv, "--bank-dir=");
    const bool generateOnly = bench::TakeFlag(argc, argv, "--generate-only").has_value();
    const bool keep = dir.has_value();
    if (dir) g_dir = *dir;
    if (generateOnly) {
        if (g_dir.empty()) {
            std::fprintf(stderr, "--generate-only needs --bank-dir\n");
            return 2;
        }
        makeFiles();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (g_dir.empty()) g_dir = bench::MakeTempFolder("linelist-bench");
    makeFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!keep) bench::RemoveFolder(g_dir);
    return 0;
}
