// The editor's commands on arbitrary lists, through the real windows on Qt's offscreen
// platform. Whatever the list and the sequence of commands, nothing crashes, every failure
// is an ordinary error report, the counts change exactly as each command says, and no
// stored line ever holds a line break.
//
// Between two inputs the posted events are delivered, as the event loop does between a
// person's clicks: without it the window's update and expose events pile up for the life of
// the process (about 10 KB an input), and the next input starts from a window that has not
// settled. Run it with libFuzzer's -detect_leaks=0 (scripts/fuzz.sh does): Qt keeps caches
// across inputs, so every input would otherwise be run twice for a leak check that is off.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include "forms/Kipedit.h"
#include "forms/UKipt112.h"
#include "forms/WindowSet.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Form.h"
#include "support/Act.h"
#include "support/FakeServices.h"

namespace {
FakeServices* g_fake = nullptr;

// The offscreen platform's notes (no raise, no keyboard grab) would be written for every
// input; a fatal message still ends the run as a finding.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg) abort();
}

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    UsePrivateUserFolders();  // the editor's Change reaches the study history
    qInstallMessageHandler(quietHandler);
    static int argc = 1;
    static char arg0[] = "fuzz_editor";
    static char* argv[] = {arg0, nullptr};
    platform::Application::Initialize(argc, argv);
    auto f = std::make_unique<FakeServices>();
    g_fake = f.get();
    platform::SetServices(std::move(f));
    forms::CreateWindowSet();
    // The windows are never looked at: nothing of the program's own draws (Qt paints every
    // control), and painting the editor after each input would cost more than the input.
    Form1->Window()->setUpdatesEnabled(false);
}

bool noBreaks(const questions::LineList& list) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Get(i).find_first_of("\r\n") != std::string::npos) return false;
    return true;
}
}  // namespace

FakeServices& fake() { return *g_fake; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    if (size < 2) return 0;
    questions::LineList& bank = *kiptestmain->GetBank();
    // The first byte sets the list's length; lines are short texts, some with "/".
    bank.Clear();
    const int count = data[0] % 40;
    for (int i = 0; i < count; ++i) bank.Add(i % 5 == 0 ? "a/b" : std::to_string(i));
    Form1->Hide();
    Form1->Show();  // takes the list over
    QCoreApplication::processEvents();

    for (size_t k = 1; k < size; ++k) {
        const int before = bank.Count();
        const size_t errorsBefore = g_fake->messages.size();
        const uint8_t op = data[k];
        switch (op % 11) {
        case 0:
            Click(Form1->BitBtn4);
            break;
        case 1:
            Click(Form1->BitBtn8);
            break;
        case 2:
            Click(Form1->BitBtn7);
            break;
        case 3:
            Click(Form1->BitBtn5);
            break;
        case 4:
            Click(Form1->BitBtn6);
            break;
        case 5:
            Click(Form1->BitBtn9);
            break;
        case 6:
            Click(Form1->BitBtn10);
            break;
        case 7:
            TypeInto(Form1->Edit3, op & 0x80 ? "x\ny\r\nz" : "q");
            break;
        case 8:
            TypeInto(Form1->ComboBox3, std::to_string(op));
            break;
        case 9:
            Choose(Form1->ComboBox1, op % 4);
            break;
        default:
            PasteInto(op & 0x80 ? Form1->Edit4 : Form1->Edit1, "x\ny\r\nz");
            break;
        }
        const int after = bank.Count();
        const bool failed = g_fake->messages.size() != errorsBefore;
        // Add grows the list by six; every other command keeps its length.
        if (op % 11 == 4 && !failed && after != before + 6) abort();
        if (op % 11 != 4 && after != before) abort();
        if (!noBreaks(bank)) abort();
        for (size_t m = errorsBefore; m < g_fake->messages.size(); ++m)
            if (g_fake->messages[m].icon != platform::MsgIcon::Error) abort();
    }
    g_fake->messages.clear();
    QCoreApplication::processEvents();
    return 0;
}
