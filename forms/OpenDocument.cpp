/*
 * Owns the open line list and the name of its file, tells listeners when lines have been read, and
 * lets guards refuse a replacement.
 */
#include "forms/OpenDocument.h"

#include <algorithm>

#include "questions/QuestionFile.h"

namespace forms {

void OpenDocument::Renew() {
    // A new list is made rather than the old one emptied, so a window holding the old one through
    // Share keeps its lines.
    lines_ = std::make_shared<questions::LineList>();
    questions::PadToHeader(*lines_);
    file_.clear();
}

void OpenDocument::Loaded(const questions::LineList& lines, const questions::FilePath& file, Reader by) {
    // Lines read into some other list leave the file name alone, yet the listeners are still told.
    if (&lines == lines_.get()) file_ = file;
    // A listener may add or take off listeners; the ones there now are told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener(lines, by);
}

int OpenDocument::Listen(Listener listener) {
    listeners_.emplace_back(++next_, std::move(listener));
    return next_;
}

int OpenDocument::AddGuard(Guard guard) {
    guards_.emplace_back(++next_, std::move(guard));
    return next_;
}

// Both kinds draw their numbers from next_, so a number matches one entry at most.
void OpenDocument::Remove(int id) {
    const auto has = [id](const auto& entry) { return entry.first == id; };
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), has), listeners_.end());
    guards_.erase(std::remove_if(guards_.begin(), guards_.end(), has), guards_.end());
}

bool OpenDocument::MayReplace() {
    const auto guards = guards_;
    for (const auto& [id, guard] : guards)
        if (!guard()) return false;
    return true;
}

}  // namespace forms
