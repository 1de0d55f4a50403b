#pragma once
// The program's few settings kept between runs, through QSettings: the user's configuration
// folder ($XDG_CONFIG_HOME/kiptest/kiptest.conf).
namespace platform {

bool ReadSetting(const char* key, bool fallback);
void WriteSetting(const char* key, bool value);

}  // namespace platform
