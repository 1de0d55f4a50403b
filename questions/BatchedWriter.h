#pragma once
// Output pieces collected into large writes to a file being saved.
#include <cstddef>
#include <memory>

#include "questions/SafeFile.h"

namespace questions::lines {

// Collects output pieces into large writes; pieces that are large already go out directly
// from where they are.
class BatchedWriter {
public:
    explicit BatchedWriter(SafeFileWriter& file);
    void Put(const char* p, size_t n);
    void Flush();

private:
    static constexpr size_t kSize = size_t{1} << 20;
    static constexpr size_t kDirect = kSize / 4;
    SafeFileWriter& file_;
    std::unique_ptr<char[]> buf_;
    size_t used_ = 0;
};

}  // namespace questions::lines
