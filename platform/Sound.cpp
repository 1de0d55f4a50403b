// Synchronous sound through libcanberra: the play call returns at once and reports the end
// from a thread of its own, so the caller waits on a condition variable for that report.
// libcanberra (with its decoders and back ends, half a dozen libraries) is loaded at the first
// sound, not at start-up, where every library loaded delays the first window.
#include "platform/Sound.h"

#include <canberra.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

#include "platform/DataFiles.h"
#include "questions/RuntimeLibrary.h"

namespace platform {

namespace {

// A sound longer than this is cut off rather than hold the window any longer.
constexpr auto kLongestWait = std::chrono::seconds(10);

// ALSA prints a burst of complaints to stderr on every attempt to open a device that is not
// there. The program has no log; the sound simply is not heard. libasound is loaded anyway
// by canberra's ALSA backend, so its error hook is set through the same library.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    const questions::RuntimeLibrary alsa("libasound.so.2");
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    SetHandler set = nullptr;
    // No ALSA on this machine: nothing to quieten. The library stays loaded: the hook must
    // outlive every later play.
    if (alsa.Find(set, "snd_lib_error_set_handler")) set(quietAlsa);
}

// Ids of plays that have ended, reported from canberra's thread. Never destroyed: a late
// report may still arrive while the program exits.
struct Finished {
    std::mutex mutex;
    std::condition_variable cv;
    std::set<uint32_t> ids;
};

Finished& finished() {
    static auto* f = new Finished;
    return *f;
}

void onFinished(ca_context*, uint32_t id, int, void*) {
    Finished& f = finished();
    {
        std::lock_guard<std::mutex> lock(f.mutex);
        f.ids.insert(id);
    }
    f.cv.notify_all();
}

// The part of libcanberra's interface the program uses, from the library loaded at run time.
struct Canberra {
    decltype(&::ca_context_create) context_create = nullptr;
    decltype(&::ca_context_change_props) context_change_props = nullptr;
    decltype(&::ca_context_open) context_open = nullptr;
    decltype(&::ca_context_destroy) context_destroy = nullptr;
    decltype(&::ca_context_play_full) context_play_full = nullptr;
    decltype(&::ca_context_cancel) context_cancel = nullptr;
    decltype(&::ca_proplist_create) proplist_create = nullptr;
    decltype(&::ca_proplist_sets) proplist_sets = nullptr;
    decltype(&::ca_proplist_destroy) proplist_destroy = nullptr;
};

// Loads libcanberra and finds its functions; nullptr when it is not there or lacks one.
const Canberra* loadCanberra() {
    const questions::RuntimeLibrary lib("libcanberra.so.0");
    static Canberra ca;
    const bool complete =
        lib.Find(ca.context_create, "ca_context_create") &
        lib.Find(ca.context_change_props, "ca_context_change_props") &
        lib.Find(ca.context_open, "ca_context_open") & lib.Find(ca.context_destroy, "ca_context_destroy") &
        lib.Find(ca.context_play_full, "ca_context_play_full") &
        lib.Find(ca.context_cancel, "ca_context_cancel") &
        lib.Find(ca.proplist_create, "ca_proplist_create") & lib.Find(ca.proplist_sets, "ca_proplist_sets") &
        lib.Find(ca.proplist_destroy, "ca_proplist_destroy");
    return complete ? &ca : nullptr;
}

struct Player {
    const Canberra* ca = nullptr;
    ca_context* ctx = nullptr;
};

// The library and the one context of the process; both null when canberra cannot be used.
const Player& player() {
    static const Player p = [] {
        Player none;
        const Canberra* ca = loadCanberra();
        if (!ca) return none;
        silenceAlsa();
        ca_context* c = nullptr;
        if (ca->context_create(&c) != CA_SUCCESS) return none;
        ca->context_change_props(c, CA_PROP_APPLICATION_NAME, "KipKip TEST", CA_PROP_APPLICATION_ID,
                                 "org.example.kiptest", nullptr);
        if (ca->context_open(c) != CA_SUCCESS) {
            ca->context_destroy(c);
            return none;
        }
        return Player{ca, c};
    }();
    return p;
}

// Waits for the end of play `id`, at most kLongestWait; a play still going then is cut off.
void waitFor(const Player& p, uint32_t id) {
    Finished& f = finished();
    std::unique_lock<std::mutex> lock(f.mutex);
    const bool ended = f.cv.wait_for(lock, kLongestWait, [&] { return f.ids.count(id) > 0; });
    if (!ended) {
        // The cancel may report synchronously, which takes the lock.
        lock.unlock();
        p.ca->context_cancel(p.ctx, id);
        lock.lock();
    }
    f.ids.erase(id);
}

}  // namespace

void PlayWaveSync(const Bytes& name) {
    const Player& p = player();
    if (!p.ctx) return;
    const Canberra& ca = *p.ca;
    ca_proplist* props = nullptr;
    if (ca.proplist_create(&props) != CA_SUCCESS) return;
    const std::string path = FindDataFile(name);
    if (!path.empty()) {
        ca.proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
    } else {
        // The desktop's default event sound stands in for a missing file.
        ca.proplist_sets(props, CA_PROP_EVENT_ID, "bell");
    }
    ca.proplist_sets(props, CA_PROP_MEDIA_ROLE, "event");

    // Only the GUI thread plays, so a plain counter gives each play its own id.
    static uint32_t nextId = 0;
    const uint32_t id = ++nextId;
    const int rc = ca.context_play_full(p.ctx, id, props, onFinished, nullptr);
    ca.proplist_destroy(props);
    // An error (no sound device, say) means no report will come: return at once.
    if (rc != CA_SUCCESS) return;
    waitFor(p, id);
}

}  // namespace platform
