/*
 * CP932 is converted on the way in and for display; FromNative keeps its bytes untouched.
 */
#include "questions/FilePath.h"

#include <utility>

#include "questions/Cp932.h"

namespace questions {

// Null gives the empty name.
FilePath::FilePath(const char* cp932) : native_(cp932ToUtf8(cp932 ? cp932 : "")) {}

FilePath FilePath::FromNative(std::string native) {
    FilePath p;
    p.native_ = std::move(native);
    return p;
}

std::string FilePath::Shown() const { return utf8ToCp932(native_); }

}  // namespace questions
