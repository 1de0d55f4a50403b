#pragma once
// The question files loaded last, newest first and kept between runs, as the sub-items of a
// submenu that loads them again. Names stay the file system's bytes.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Menu.h"
#include "questions/FilePath.h"

namespace forms {

class RecentFiles {
public:
    static constexpr size_t kMax = 8;

    // The files become the sub-items of `submenu`, followed by one that empties the list;
    // choosing a file calls `open` with it.
    RecentFiles(platform::MenuItem& submenu, std::function<void(const questions::FilePath&)> open);
    ~RecentFiles();
    RecentFiles(const RecentFiles&) = delete;
    RecentFiles& operator=(const RecentFiles&) = delete;

    // A file was loaded: it goes first, once.
    void Loaded(const questions::FilePath& path);
    // A file that could not be read leaves the list.
    void Forget(const questions::FilePath& path);
    void Clear();

    const std::vector<questions::FilePath>& Files() const { return files_; }
    // The folder of the file loaded last; empty when there is none.
    questions::FilePath LastFolder() const;

private:
    void Save();
    void ShowItems();

    std::function<void(const questions::FilePath&)> open_;
    std::vector<questions::FilePath> files_;
    std::vector<std::unique_ptr<platform::MenuItem>> items_;  // one for each place in the list
    std::unique_ptr<platform::MenuItem> separator_, clear_;
};

}  // namespace forms
