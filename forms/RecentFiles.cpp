/*
 * Keeps a list of file paths, newest first, in the settings and mirrors it in a submenu. The
 * constructor makes a fixed row of items and reads the stored list; later changes come through
 * Loaded, Forget and Clear, which each save and then refresh the items. An item finds its path by
 * position in files_, so ShowItems has to follow every change, or a caption would name one file
 * and open another.
 */
#include "forms/RecentFiles.h"

#include <algorithm>
#include <string>

#include "platform/Settings.h"

using platform::sj;
using questions::FilePath;

namespace forms {

namespace {
constexpr const char* kKey = "recentFiles";

// The file's name, as the file system holds it.
std::string fileName(const FilePath& path) {
    const std::string& native = path.Native();
    const size_t slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}
}  // namespace

RecentFiles::RecentFiles(platform::MenuItem& submenu, std::function<void(const FilePath&)> open)
    : open_(std::move(open)) {
    // The items are made once and shown or hidden as the list changes: an item stays alive
    // while choosing it loads a file and reorders the list.
    for (size_t i = 0; i < kMax; ++i) {
        items_.push_back(std::make_unique<platform::MenuItem>(submenu, platform::Bytes()));
        items_.back()->OnClick = [this, i] {
            if (i >= files_.size()) return;
            // Copied, because open_ may lead to Loaded, which reorders files_ while the path is
            // still in use.
            const FilePath path = files_[i];
            open_(path);
        };
    }
    separator_ = std::make_unique<platform::MenuItem>(submenu, "-");
    clear_ = std::make_unique<platform::MenuItem>(submenu, sj("履歴を消去"));
    clear_->OnClick = [this] { Clear(); };
    for (std::string& native : platform::ReadSettingList(kKey)) {
        FilePath path = FilePath::FromNative(std::move(native));
        // Stored entries are checked again here: empty ones and repeats are dropped, the first of
        // equal paths keeps its place, and those beyond kMax are left out.
        if (path.empty() || std::find(files_.begin(), files_.end(), path) != files_.end()) continue;
        if (files_.size() < kMax) files_.push_back(std::move(path));
    }
    ShowItems();
}

RecentFiles::~RecentFiles() = default;

void RecentFiles::Loaded(const FilePath& path) {
    if (path.empty()) return;
    // Taking the path out before putting it in front keeps it unique: with A, B, C stored, loading
    // C gives C, A, B.
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    files_.insert(files_.begin(), path);
    if (files_.size() > kMax) files_.resize(kMax);
    Save();
    ShowItems();
}

void RecentFiles::Forget(const FilePath& path) {
    const auto end = std::remove(files_.begin(), files_.end(), path);
    // An unknown path changes nothing, so neither the settings nor the menu is touched.
    if (end == files_.end()) return;
    files_.erase(end, files_.end());
    Save();
    ShowItems();
}

void RecentFiles::Clear() {
    files_.clear();
    Save();
    ShowItems();
}

FilePath RecentFiles::LastFolder() const {
    if (files_.empty()) return FilePath();
    const std::string& native = files_.front().Native();
    const size_t slash = native.rfind('/');
    if (slash == std::string::npos) return FilePath();
    // The root keeps its slash, as cutting there would leave an empty path: "/a.kqb" gives "/",
    // while "/quiz/a.kqb" gives "/quiz".
    return FilePath::FromNative(slash == 0 ? std::string("/") : native.substr(0, slash));
}

void RecentFiles::Save() {
    std::vector<std::string> natives;
    for (const FilePath& f : files_) natives.push_back(f.Native());
    platform::WriteSettingList(kKey, natives);
}

void RecentFiles::ShowItems() {
    for (size_t i = 0; i < kMax; ++i) {
        platform::MenuItem& item = *items_[i];
        item.SetVisible(i < files_.size());
        // A hidden item keeps its old caption, which is rewritten before it is used again.
        if (i >= files_.size()) continue;
        // Its place as the accelerator, then the file's name as the file dialog shows it.
        item.SetFileCaption("&" + std::to_string(i + 1) + " ", fileName(files_[i]), files_[i].Native());
    }
    separator_->SetVisible(!files_.empty());
    clear_->SetEnabled(!files_.empty());
}

}  // namespace forms
