#pragma once
// The question file the program has open: the one line list that the quiz draws from and the
// editor works on (shared, not copied), and the file its lines came from. The windows are
// handed it by the window set; they hear through it when its lines are replaced, and may hold
// up a replacement (unsaved edits, say) by a guard.
#include <functional>
#include <memory>
#include <vector>

#include "questions/FilePath.h"
#include "questions/LineList.h"

namespace forms {

class OpenDocument {
public:
    // Who read a file into the lines.
    enum class Reader { Quiz, Editor };
    using Listener = std::function<void(const questions::LineList& lines, Reader by)>;
    using Guard = std::function<bool()>;

    // The lines, or nullptr once let go of (Release).
    questions::LineList* Lines() const { return lines_.get(); }
    // The list itself, for a window that keeps working on it even after the document has
    // made a new one or let go of its own.
    std::shared_ptr<questions::LineList> Share() const { return lines_; }
    // The file the lines came from; empty before the first load.
    const questions::FilePath& File() const { return file_; }

    // A new list, padded to a header, from no file.
    void Renew();
    void Release() { lines_.reset(); }
    // The file that is being read into the lines (set before the read, so a file that fails
    // to read is still the one named).
    void SetFile(const questions::FilePath& file) { file_ = file; }
    // A file has been read into `lines` by `by`: when those are this document's lines, they
    // now come from `file`. Every listener hears of it.
    void Loaded(const questions::LineList& lines, const questions::FilePath& file, Reader by);

    // Each listener is called in the order added; the returned number takes it off again.
    int Listen(Listener listener);
    // Asked, in the order added, before the lines are replaced or the program quits: the
    // first that answers false stops it.
    int AddGuard(Guard guard);
    void Remove(int id);
    bool MayReplace();

private:
    std::shared_ptr<questions::LineList> lines_;
    questions::FilePath file_;
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, Guard>> guards_;
    int next_ = 0;
};

}  // namespace forms
