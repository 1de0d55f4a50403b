#pragma once
// A system library loaded when it is first needed rather than at start-up, and the functions
// found in it. The library is never unloaded: its functions, and threads of its own, may be in
// use until the process ends.
#include <dlfcn.h>

namespace questions {

class RuntimeLibrary {
public:
    // `soname` as the dynamic loader finds it ("libsqlite3.so.0").
    explicit RuntimeLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

    bool Loaded() const { return handle_ != nullptr; }

    // Sets `fn` to the library's function `name` (looked up in the library itself, never in the
    // program); returns whether it is there. All the lookups of a library can be chained with &.
    template <typename Function>
    bool Find(Function& fn, const char* name) const {
        fn = handle_ ? reinterpret_cast<Function>(dlsym(handle_, name)) : nullptr;
        return fn != nullptr;
    }

private:
    void* handle_;
};

}  // namespace questions
