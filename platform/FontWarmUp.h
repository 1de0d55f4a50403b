#pragma once
// A start-up saving: reading the font configuration takes a core for several milliseconds,
// and the first font Qt loads waits for it. Started on a second core while the main thread
// does other start-up work, it is ready by the time a font is needed.
#include <functional>

namespace platform {

// Runs `work` while the font configuration loads on another thread; returns when both are
// done.
void WhileFontConfigLoads(const std::function<void()>& work);

}  // namespace platform
