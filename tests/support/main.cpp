// Test main: a Qt application on the offscreen platform, with the fake services installed.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/Form.h"
#include "support/FakeServices.h"

namespace {
FakeServices* g_fake = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    // Harmless under the offscreen platform; every other message is kept.
    if (msg.contains(QLatin1String("propagateSizeHints")) || msg.contains(QLatin1String("does not support raise"))) return;
    if (type == QtFatalMsg) abort();
    fprintf(stderr, "%s\n", qPrintable(msg));
}
}  // namespace

FakeServices& fake() { return *g_fake; }

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::string dir = "/tmp/kiptest-runtime-" + std::to_string(getuid());
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    qInstallMessageHandler(quietHandler);
    ::testing::InitGoogleTest(&argc, argv);
    platform::Application::Initialize(argc, argv);
    auto fakeServices = std::make_unique<FakeServices>();
    g_fake = fakeServices.get();
    platform::SetServices(std::move(fakeServices));
    return RUN_ALL_TESTS();
}
