// Test main: a Qt application on the offscreen platform, with the fake services installed.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/Form.h"
#include "support/FakeServices.h"

namespace {
FakeServices* g_fake = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    // Harmless under the offscreen platform; every other message is kept.
    if (msg.contains(QLatin1String("propagateSizeHints")) ||
        msg.contains(QLatin1String("does not support raise")))
        return;
    if (type == QtFatalMsg) abort();
    fprintf(stderr, "%s\n", qPrintable(msg));
}
}  // namespace

FakeServices& fake() { return *g_fake; }

int main(int argc, char** argv) {
    UseOffscreenPlatform("/tmp/kiptest-runtime-" + std::to_string(getuid()));
    qInstallMessageHandler(quietHandler);
    ::testing::InitGoogleTest(&argc, argv);
    platform::Application::Initialize(argc, argv);
    auto fakeServices = std::make_unique<FakeServices>();
    g_fake = fakeServices.get();
    platform::SetServices(std::move(fakeServices));
    return RUN_ALL_TESTS();
}
