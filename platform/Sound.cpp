// Synchronous sound through libcanberra: the play call returns at once and reports the end
// from a thread of its own, so the caller waits on a condition variable for that report.
#include "platform/Sound.h"

#include <canberra.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

#include "platform/DataFiles.h"

namespace platform {

namespace {

// A sound longer than this is cut off rather than hold the window any longer.
constexpr auto kLongestWait = std::chrono::seconds(10);

// ALSA prints a burst of complaints to stderr on every attempt to open a device that is not
// there. The program has no log; the sound simply is not heard. libasound is loaded anyway
// by canberra's ALSA backend, so its error hook is set through the same library.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;  // no ALSA on this machine: nothing to quieten
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(quietAlsa);
    // The library stays loaded: the hook must outlive every later play.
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

// The one context of the process, or nullptr when canberra cannot be used at all.
ca_context* context() {
    static ca_context* ctx = [] {
        silenceAlsa();
        ca_context* c = nullptr;
        if (ca_context_create(&c) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
        ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "KipKip TEST", CA_PROP_APPLICATION_ID,
                                "org.example.kiptest", nullptr);
        if (ca_context_open(c) != CA_SUCCESS) {
            ca_context_destroy(c);
            return static_cast<ca_context*>(nullptr);
        }
        return c;
    }();
    return ctx;
}

// Waits for the end of play `id`, at most kLongestWait; a play still going then is cut off.
void waitFor(ca_context* ctx, uint32_t id) {
    Finished& f = finished();
    std::unique_lock<std::mutex> lock(f.mutex);
    const bool ended = f.cv.wait_for(lock, kLongestWait, [&] { return f.ids.count(id) > 0; });
    if (!ended) {
        // The cancel may report synchronously, which takes the lock.
        lock.unlock();
        ca_context_cancel(ctx, id);
        lock.lock();
    }
    f.ids.erase(id);
}

}  // namespace

void PlayWaveSync(const Bytes& name) {
    ca_context* ctx = context();
    if (!ctx) return;
    ca_proplist* props = nullptr;
    if (ca_proplist_create(&props) != CA_SUCCESS) return;
    const std::string path = FindDataFile(name);
    if (!path.empty()) {
        ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
    } else {
        // The desktop's default event sound stands in for a missing file.
        ca_proplist_sets(props, CA_PROP_EVENT_ID, "bell");
    }
    ca_proplist_sets(props, CA_PROP_MEDIA_ROLE, "event");

    // Only the GUI thread plays, so a plain counter gives each play its own id.
    static uint32_t nextId = 0;
    const uint32_t id = ++nextId;
    const int rc = ca_context_play_full(ctx, id, props, onFinished, nullptr);
    ca_proplist_destroy(props);
    // An error (no sound device, say) means no report will come: return at once.
    if (rc != CA_SUCCESS) return;
    waitFor(ctx, id);
}

}  // namespace platform
