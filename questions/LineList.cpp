#include "questions/LineList.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "questions/Errors.h"
#include "questions/LineContent.h"
#include "questions/LineFile.h"
#include "questions/LineSplitter.h"
#include "questions/ReadHint.h"

namespace questions {

using lines::LineContent;
using lines::Ref;

struct LineList::Impl {
    LineContent c;

    // Reading leaves only hints behind, each a word written whole, so that threads may read
    // a list that none of them changes.

    // The reference of the line last read, so that Add(Get(i)) and the like share the bytes
    // instead of copying them.
    static constexpr Ref kNoRead = ~Ref{0};
    lines::ReadHint lastRead{kNoRead};

    // Lines whose bytes were last asked for ahead of reading, from and up to (see
    // prefetchAround).
    lines::ReadHint prefetched{lines::packPair(0, 0)};

    // ---- Lines the program gives

    Ref store(const std::string& s) {
        const Ref last = lastRead.Load();
        if (last != kNoRead && std::string_view(s) == c.View(last)) return last;
        const uint64_t len = s.size();
        if (len >= lines::kLongLength) c.edited.Append(reinterpret_cast<const char*>(&len), sizeof len);
        const uint64_t off = c.edited.size();
        if (off > lines::kMaxOffset) throw std::length_error("line list");
        c.edited.Append(s.data(), s.size());
        return lines::makeRef(true, off, len);
    }

    // Lines move with a change: the lines asked for ahead are others now.
    void changed() { prefetched.Store(lines::packPair(0, 0)); }

    // The content is replaced: remembered references point into buffers about to go.
    void replace(LineContent&& fresh) {
        c = std::move(fresh);
        prefetched.Store(lines::packPair(0, 0));
        lastRead.Store(kNoRead);
    }

    // A question reads the lines of one record one after another, and on a big bank each of
    // them is a cache miss. When a read lands in a new place, the bytes of the lines around
    // it are asked for at once, so that those misses overlap instead of queueing.
    // Line i is line j of block s.
    void prefetchAround(int i, const lines::Slot& s, uint32_t j) const {
        const uint32_t from = j > 0 ? j - 1 : 0;
        const uint32_t to = std::min(s.n, j + 7);
        for (uint32_t k = from; k < to; ++k) {
            const Ref r = lines::lineIn(s, k);
            const char* p = c.Start(r);
            __builtin_prefetch(p);
            if (lines::lengthField(r) > 64) __builtin_prefetch(p + 64);
        }
        prefetched.Store(lines::packPair(i - static_cast<int>(j - from), i + static_cast<int>(to - j)));
    }

    std::string_view read(int i) const {
        const auto [b, j] = c.blocks.Locate(i);
        const lines::Slot& s = c.blocks.SlotAt(b);
        const Ref r = c.blocks.LineAt(s, j);
        if (s.block) {  // a run's line was found by reading the bytes around it already
            const uint64_t window = prefetched.Load();
            if (i < lines::firstOf(window) || i >= lines::secondOf(window)) prefetchAround(i, s, j);
        }
        lastRead.Store(r);
        return c.View(r);
    }
};

// ---- Construction ------------------------------------------------------------------------

LineList::LineList() : impl_(std::make_unique<Impl>()) {}
LineList::~LineList() = default;
LineList::LineList(const LineList& other) : impl_(std::make_unique<Impl>()) {
    impl_->c = other.impl_->c.Copy();
}
LineList& LineList::operator=(const LineList& other) {
    if (this != &other) impl_->replace(other.impl_->c.Copy());
    return *this;
}
// A list moved from is left empty and usable.
LineList::LineList(LineList&& other) : impl_(std::exchange(other.impl_, std::make_unique<Impl>())) {}
LineList& LineList::operator=(LineList&& other) {
    if (this != &other) impl_.swap(other.impl_);
    return *this;
}

// ---- Line access -------------------------------------------------------------------------

int LineList::Count() const { return impl_->c.blocks.Count(); }

std::string LineList::Get(int i) const {
    if (i < 0 || i >= Count()) throw EListError(i);
    return std::string(impl_->read(i));
}

void LineList::Put(int i, const std::string& s) {
    if (i < 0 || i >= Count()) throw EListError(i);
    const Ref r = impl_->store(s);
    impl_->c.blocks.At(i) = r;
    impl_->changed();
}

void LineList::Insert(int i, const std::string& s) {
    if (i < 0 || i > Count()) throw EListError(i);
    const Ref r = impl_->store(s);
    impl_->c.blocks.Insert(i, r);
    impl_->changed();
}

void LineList::Add(const std::string& s) {
    const Ref r = impl_->store(s);
    impl_->c.blocks.Append(r);
    impl_->changed();
}

void LineList::Delete(int i) {
    if (i < 0 || i >= Count()) throw EListError(i);
    impl_->c.blocks.Erase(i);
    impl_->changed();
}

void LineList::Clear() { impl_->replace(LineContent()); }

// ---- Text and files ----------------------------------------------------------------------

void LineList::SetText(std::string_view bytes) { impl_->replace(lines::SplitText(bytes)); }

void LineList::AdoptText(std::shared_ptr<lines::Region> text, uint64_t size) {
    impl_->replace(lines::SplitRegion(std::move(text), size));
}

std::string LineList::Text() const {
    size_t size = 0;
    impl_->c.ForEachPiece([&](const char*, size_t n) { size += n; });
    std::string out;
    out.reserve(size);
    impl_->c.ForEachPiece([&](const char* p, size_t n) { out.append(p, n); });
    return out;
}

void LineList::LoadFromFile(const FilePath& path) { impl_->replace(lines::LoadLineFile(path)); }

void LineList::LoadFromFile(const FilePath& path, Utf8Scanner& utf8) {
    impl_->replace(lines::LoadLineFile(path, &utf8));
}

void LineList::SaveToFile(const FilePath& path) const { lines::SaveLineFile(path, impl_->c); }

}  // namespace questions
