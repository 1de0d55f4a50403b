#pragma once
// Question files for the benchmarks: the seven header lines, then six-line records whose
// lines have the lengths of real question sets written in Shift-JIS (about 30 bytes a line
// with its CR LF). The same arguments always give the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

// The program's own generator: s = s * (346 * 2^32 + 20021) + 1, upper 31 bits.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    uint32_t Next() {
        s_ = s_ * ((uint64_t{346} << 32) + 20021) + 1;
        return static_cast<uint32_t>(s_ >> 32) & 0x7FFFFFFF;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint64_t s_;
};

// A question file of `records` records.
std::string BankText(int records);
// A question file of whole records, `bytes` long or a record longer.
std::string BankTextOfSize(size_t bytes);

// The whole of `text` into `path`; aborts the benchmark program on failure.
void WriteFileOrDie(const std::string& path, const std::string& text);

// A fresh folder under the temporary folder; `RemoveFolder` takes it away again.
std::string MakeTempFolder(const char* prefix);
void RemoveFolder(const std::string& path);

// Takes a program's own flag out of argv, so that the rest can go to the benchmark library.
// A name that ends in '=' takes a value after it ("--bank-dir=DIR"), any other is matched
// whole. Returns the value ("" for a flag without one), or nothing when the flag is absent.
std::optional<std::string> TakeFlag(int& argc, char** argv, std::string_view name);

}  // namespace bench
