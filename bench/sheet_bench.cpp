// The question sheet of 1,000 questions saved as PDF through the real dialog (its PDFに保存,
// the file dialog answering with a path in a temporary folder): the sheet drawn, laid out,
// painted and written with the safe save; beside it, reading the same question file into the
// line list, the work every command on the file starts from.
//
//   sheet_bench [benchmark flags]
//
// The windows run on Qt's offscreen platform with the tests' stand-in services.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BankFile.h"
#include "forms/SheetForm.h"
#include "forms/UKipt112.h"
#include "forms/WindowSet.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "questions/LineList.h"
#include "support/FakeServices.h"

namespace {

constexpr int kQuestions = 1000;
FakeServices* g_fake = nullptr;
std::string g_dir;
std::string g_bank;

void ReadQuestionFile(benchmark::State& state) {
    for (auto _ : state) {
        questions::LineList list;
        list.LoadFromFile(questions::FilePath::FromNative(g_bank));
        benchmark::DoNotOptimize(list.Count());
    }
}

void SheetPdf(benchmark::State& state) {
    g_fake->Reset();
    g_fake->dialogAnswers.push_back(DialogPath(g_bank));
    kiptestmain->BitBtn1Click();
    for (auto _ : state) {
        g_fake->Reset();
        g_fake->dialogAnswers.push_back(DialogPath(g_dir + "/sheet.pdf"));
        kiptestmain->mondaiyoshiClick();
        kiptestmain->SheetWindow()->PdfClick();
    }
    if (!g_fake->Errors().empty()) state.SkipWithError("the sheet was not saved");
    state.SetLabel(std::to_string(kQuestions) + " questions");
}

}  // namespace

FakeServices& fake() { return *g_fake; }

BENCHMARK(ReadQuestionFile)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(SheetPdf)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_dir = TempDir();
    g_bank = g_dir + "/bank-1k.kqb";
    bench::WriteFileOrDie(g_bank, bench::BankText(kQuestions));
    UseOffscreenPlatform(g_dir + "/runtime");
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
