// Opening a CSV file of questions through the real main window's Load: how long it takes and
// how much the program's resident memory grows with it.
//
//   csv_bench --generate=PATH [--rows=N] [--ascii]   writes a CSV file of N rows (100,000):
//       the editor's own CSV of a generated question set (UTF-8 with its mark, Japanese text),
//       or with --ascii short rows of ASCII, the case where the list's own bookkeeping weighs
//       most against the file's size
//   csv_bench [--runs=N] PATH                          opens PATH N times (5) and prints
//       "median_ms first_ms rss_growth_kib peak_growth_kib file_bytes records"
//
// The window runs on Qt's offscreen platform with stand-in services. Memory is measured on the
// first opening: the resident size after it less the size before, and the peak during it
// (the kernel's high-water mark, reset just before).
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BankFile.h"
#include "forms/UKipt112.h"
#include "forms/WindowSet.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "questions/Cp932.h"
#include "questions/LineList.h"
#include "questions/QuestionCsv.h"
#include "questions/QuestionFile.h"
#include "support/FakeServices.h"
#include "support/ResidentMemory.h"

namespace {

FakeServices* g_fake = nullptr;

long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string k;
    while (status >> k) {
        if (k == key) {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

int generate(const std::string& path, int rows, bool ascii) {
    std::string text;
    if (ascii) {
        text = "hint,question,answer,wrong1,wrong2,wrong3\r\n";
        bench::Lcg g(7);
        for (int r = 0; r < rows; ++r) {
            const std::string n = std::to_string(r);
            text += "h" + n + ",q" + n + " " + std::to_string(g.Below(1000)) + "?,a" + n + ",b" + n + ",c" +
                    n + ",d" + n + "\r\n";
        }
    } else {
        // Japanese questions of the lengths people write, some with a comma, quotes and a line
        // break ("/") in them, so that the CSV has quoted fields.
        static const char* const words[] = {"りんご", "みかん", "ぶどう", "もも",  "犬",  "猫", "鳥",
                                            "魚",     "赤",     "青",     "緑",    "山",  "川", "海",
                                            "空",     "apple",  "orange", "grape", "dog", "cat"};
        bench::Lcg g(7);
        const auto word = [&] { return questions::sj(words[g.Below(20)]); };
        questions::LineList bank;
        for (int i = 0; i < 7; ++i) bank.Add(i == 0 ? questions::sj("単語テスト") : "");
        for (int r = 0; r < rows; ++r) {
            const std::string n = std::to_string(r);
            std::string q = questions::sj("第") + n + questions::sj("問 ");
            for (int k = 0; k < 6; ++k) q += word() + " ";
            q += questions::sj("の意味は？");
            if (r % 10 == 0) q += "/\"quoted\", too";
            bank.Add(questions::sj("ヒント") + n);
            bank.Add(q);
            for (int k = 0; k < 4; ++k) bank.Add(word() + n);
        }
        size_t unreadable = 0;
        text = questions::QuestionCsvText(bank, unreadable);
    }
    bench::WriteFileOrDie(path, text);
    return 0;
}

}  // namespace

FakeServices& fake() { return *g_fake; }

int main(int argc, char** argv) {
    std::string path, generatePath;
    int rows = 100000, runs = 5;
    bool ascii = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--generate=", 0) == 0) generatePath = a.substr(11);
        else if (a.rfind("--rows=", 0) == 0) rows = std::atoi(a.c_str() + 7);
        else if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(a.c_str() + 7));
        else if (a == "--ascii") ascii = true;
        else path = a;
    }
    if (!generatePath.empty()) return generate(generatePath, rows, ascii);
    if (path.empty()) {
        std::fprintf(stderr,
                     "usage: csv_bench --generate=PATH [--rows=N] [--ascii] | csv_bench [--runs=N] PATH\n");
        return 2;
    }

    const std::string dir = bench::MakeTempFolder("csv-bench");
    UseOffscreenPlatform(dir + "/runtime");
    platform::Application::Initialize(argc, argv);
    auto services = std::make_unique<FakeServices>();
    g_fake = services.get();
    platform::SetServices(std::move(services));
    forms::CreateWindowSet();
    kiptestmain->Show();

    std::vector<double> ms;
    long growth = 0, peak = 0;
    for (int r = 0; r < runs; ++r) {
        const long before = ResidentKiB();
        if (r == 0) {
            // Resets the high-water mark to the present size.
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5";
        }
        g_fake->Reset();
        g_fake->dialogAnswers.push_back(DialogPath(path));
        const auto start = std::chrono::steady_clock::now();
        kiptestmain->BitBtn1Click();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (r == 0) {
            growth = ResidentKiB() - before;
            peak = statusKiB("VmHWM:") - before;
        }
    }
    const double first = ms[0];
    std::sort(ms.begin(), ms.end());
    const int records = questions::RecordCount(kiptestmain->GetBank()->Count());
    std::printf("%.3f %.3f %ld %ld %lld %d\n", ms[ms.size() / 2], first, growth, peak,
                static_cast<long long>(std::filesystem::file_size(path)), records);

    forms::DestroyWindowSet();
    bench::RemoveFolder(dir);
    return 0;
}
