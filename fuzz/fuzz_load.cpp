// Loading any bytes follows the text rules: saving and loading again gives the same lines,
// no line holds a line break or NUL, and the bytes of the lines are the input's in order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "questions/LineList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    questions::LineList a;
    a.SetText(in);

    const std::string_view text = in.substr(0, in.find('\0'));
    std::string joined, stripped;
    for (int i = 0; i < a.Count(); ++i) {
        const std::string line = a.Get(i);
        if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) abort();
        joined += line;
    }
    for (char c : text)
        if (c != '\r' && c != '\n') stripped += c;
    if (joined != stripped) abort();

    questions::LineList b;
    b.SetText(a.Text());
    if (b.Count() != a.Count()) abort();
    for (int i = 0; i < a.Count(); ++i)
        if (a.Get(i) != b.Get(i)) abort();
    if (b.Text() != a.Text()) abort();
    return 0;
}
