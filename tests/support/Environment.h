#pragma once
// Conditions of the process the tests set for a while and put back: the local time zone, and
// a limit on how large a file may grow.
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// The local time zone for the life of the object; the one before afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) before_ = tz;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (before_) setenv("TZ", before_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> before_;
};

// While it lives, no file of this process may grow beyond `bytes`; a write past the limit
// fails with EFBIG instead of killing the process (a full disk, for root too).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
    bool ok_ = false;
};
