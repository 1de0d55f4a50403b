#pragma once
// The program's few settings kept between runs, through QSettings: the user's configuration
// folder ($XDG_CONFIG_HOME/kiptest/kiptest.conf).
#include <string>
#include <vector>

namespace platform {

bool ReadSetting(const char* key, bool fallback);
void WriteSetting(const char* key, bool value);
// A whole number; the fallback also for a value that is not one (a hand-edited file).
int ReadSettingNumber(const char* key, int fallback);
void WriteSettingNumber(const char* key, int value);

// A list of byte strings, kept as they are (file names need not be UTF-8).
std::vector<std::string> ReadSettingList(const char* key);
void WriteSettingList(const char* key, const std::vector<std::string>& values);

}  // namespace platform
