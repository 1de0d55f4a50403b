/*
 * Builds question files in memory for the benchmarks, writes them to disk, and handles temporary
 * folders and command-line flags. A bank is a fixed header followed by records, and one generator
 * is passed by reference down to the single characters, so each draw continues the same sequence.
 * Failing to write a file or create a folder ends the process with status 2.
 */
#include "bench/BankFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bench {

namespace {

// `n` bytes of Shift-JIS-looking text: mostly double-byte characters (kana, kanji), now and
// then a digit, a Latin letter or a slash.
void appendText(std::string& out, Lcg& rng, int n) {
    static const unsigned char leads[] = {0x82, 0x82, 0x83, 0x83, 0x88, 0x8A, 0x8C, 0x8E,
                                          0x90, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C, 0xE0};
    while (n > 0) {
        const uint32_t kind = rng.Below(10);
        // With one byte left a double-byte character no longer fits, so the draw falls to the last
        // branch and the text fills exactly n bytes.
        if (kind < 8 && n >= 2) {
            out += static_cast<char>(leads[rng.Below(sizeof leads)]);
            uint32_t trail = 0x40 + rng.Below(0xBD);  // 0x40 .. 0xFC without 0x7F
            if (trail >= 0x7F) ++trail;
            out += static_cast<char>(trail);
            n -= 2;
        } else if (kind == 8) {
            out += static_cast<char>('0' + rng.Below(10));
            --n;
        } else {
            out += rng.Below(4) == 0 ? '/' : static_cast<char>('A' + rng.Below(26));
            --n;
        }
    }
}

void appendLine(std::string& out, Lcg& rng, int shortest, int longest) {
    // Both bounds are inclusive and leave out the CR LF: 12 and 44 give 33 possible lengths.
    appendText(out, rng,
               shortest + static_cast<int>(rng.Below(static_cast<uint32_t>(longest - shortest + 1))));
    out += "\r\n";
}

std::string header() {
    // Title, font size, font face (ＭＳ Ｐゴシック), time, weight, two spare lines.
    return "\x8A\xBF\x8E\x9A\x8C\x9F\x92\xE8 \x82\x50\x82\x4F\x82\x4F\x96\x9C\x96\xE2\r\n"
           "12\r\n"
           "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E\r\n"
           "15\r\n"
           "B\r\n"
           "\r\n"
           "\r\n";
}

void appendRecord(std::string& out, Lcg& rng) {
    appendLine(out, rng, 12, 44);                             // hint
    appendLine(out, rng, 36, 110);                            // question
    for (int k = 0; k < 4; ++k) appendLine(out, rng, 6, 26);  // correct answer, three wrong
}

}  // namespace

std::string BankText(int records) {
    Lcg rng(20240101);
    std::string out = header();
    // A record averages about 177 bytes: 28 + 73 + 4 * 16 of text and six CR LFs.
    out.reserve(static_cast<size_t>(records) * 180 + out.size());
    for (int k = 0; k < records; ++k) appendRecord(out, rng);
    return out;
}

std::string BankTextOfSize(size_t bytes) {
    Lcg rng(20240101);
    std::string out = header();
    // The longest record takes 270 bytes, so the one that crosses the target still fits.
    out.reserve(bytes + 512);
    while (out.size() < bytes) appendRecord(out, rng);
    return out;
}

void WriteFileOrDie(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    f.close();
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

std::string MakeTempFolder(const char* prefix) {
    std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
    // mkdtemp replaces the X's in place, so templ then holds the real folder name.
    if (!::mkdtemp(templ.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return templ;
}

void RemoveFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::optional<std::string> TakeFlag(int& argc, char** argv, std::string_view name) {
    const bool takesValue = !name.empty() && name.back() == '=';
    std::optional<std::string> value;
    for (int i = 1; i < argc;) {
        const std::string_view arg = argv[i];
        if (takesValue ? arg.substr(0, name.size()) != name : arg != name) {
            ++i;
            continue;
        }
        // A repeated flag overwrites the earlier value, so the last one wins.
        value = std::string(arg.substr(name.size()));
        // The next argument slides into place i, which is why i stays put.
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
    }
    return value;
}

}  // namespace bench
