#pragma once
// Writing a whole file so that a failure never costs the user the old one.
#include <string>
#include <string_view>

namespace questions {

// Writes `bytes` to `path` (CP932, as the dialogs hand it over) exactly as given. The new
// content goes to a temporary file in the same folder, is flushed to disk and only then
// renamed over the target. EFCreateError(path) when the file cannot be created or replaced,
// EWriteError on a short write; in both cases an existing file is left as it was and no
// temporary file stays behind. A symbolic link is kept: the file it names is replaced.
void SaveBytesToFile(const std::string& path, std::string_view bytes);

}  // namespace questions
