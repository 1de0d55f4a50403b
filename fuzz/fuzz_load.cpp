// Loading any bytes follows the text rules: saving and loading again gives the same lines,
// no line holds a line break or NUL, and the bytes of the lines are the input's in order.
// Changes to the loaded lines (the input's first bytes choose them) then match a vector.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

    // Moves, changes, insertions and deletions here and there among the loaded lines.
    std::vector<std::string> model;
    for (int i = 0; i < a.Count(); ++i) model.push_back(a.Get(i));
    for (size_t k = 0; k < 24 && k < size; ++k) {
        const unsigned op = data[k];
        const int i = model.empty() ? 0 : static_cast<int>((op * 2654435761u + k) % model.size());
        const std::string line = "edit " + std::to_string(k);
        switch (op % 4) {
        case 0:
            if (model.empty()) break;
            a.Add(a.Get(i));
            a.Delete(i);
            model.push_back(model[static_cast<size_t>(i)]);
            model.erase(model.begin() + i);
            break;
        case 1:
            if (model.empty()) break;
            a.Put(i, line);
            model[static_cast<size_t>(i)] = line;
            break;
        case 2:
            a.Insert(i, line);
            model.insert(model.begin() + i, line);
            break;
        default:
            if (model.empty()) break;
            a.Delete(i);
            model.erase(model.begin() + i);
        }
    }
    if (a.Count() != static_cast<int>(model.size())) abort();
    std::string expected;
    for (size_t i = 0; i < model.size(); ++i) {
        if (a.Get(static_cast<int>(i)) != model[i]) abort();
        expected += model[i] + "\r\n";
    }
    if (a.Text() != expected) abort();
    return 0;
}
