/*
 * Scans /proc/self/status word by word, dropping the rest of each line whose first word is not
 * VmRSS:.
 */
#include "support/ResidentMemory.h"

#include <fstream>
#include <string>

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}
