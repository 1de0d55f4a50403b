#include "questions/BatchedWriter.h"

#include <cstring>
#include <string_view>

namespace questions::lines {

BatchedWriter::BatchedWriter(SafeFileWriter& file) : file_(file), buf_(new char[kSize]) {}

void BatchedWriter::Put(const char* p, size_t n) {
    if (n == 0) return;  // an empty line added by the program has no text behind it
    if (n > kSize - used_) Flush();
    if (n >= kDirect) {
        file_.Write(std::string_view(p, n));
        return;
    }
    std::memcpy(buf_.get() + used_, p, n);
    used_ += n;
}

void BatchedWriter::Flush() {
    if (used_ > 0) file_.Write(std::string_view(buf_.get(), used_));
    used_ = 0;
}

}  // namespace questions::lines
