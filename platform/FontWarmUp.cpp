/*
 * Loads fontconfig on a second thread, joined before returning, while work runs here.
 */
#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace platform {

void WhileFontConfigLoads(const std::function<void()>& work) {
    std::thread fonts([] { FcInit(); });
    work();
    fonts.join();
}

}  // namespace platform
