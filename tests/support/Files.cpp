/*
 * Gives each caller a numbered folder (t1, t2 and so on) under one root that is created on first
 * use and deleted by a static object's destructor at exit, with helpers to read, write and list
 * files as raw bytes.
 */
#include "support/Files.h"

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::filesystem::path& root() {
    static std::filesystem::path r = [] {
        char templ[] = "/tmp/kiptest-tests-XXXXXX";
        const char* d = mkdtemp(templ);
        return std::filesystem::path(d ? d : "/tmp");
    }();
    return r;
}
struct RootCleaner {
    // Touching root() first makes it outlive this object at exit.
    RootCleaner() { root(); }
    ~RootCleaner() {
        std::error_code ec;
        // root() falls back to /tmp itself when mkdtemp fails, and that shared folder must not be
        // deleted. The error_code keeps a failed removal from throwing out of a destructor.
        if (root() != "/tmp") std::filesystem::remove_all(root(), ec);
    }
} cleaner;
}  // namespace

std::string TempDir() {
    static int n = 0;
    auto dir = root() / ("t" + std::to_string(++n));
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}
