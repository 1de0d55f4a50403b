#pragma once
// How much memory the test program holds, for tests that watch it grow.

// Resident memory of this process in KiB (VmRSS), -1 when /proc does not tell.
long ResidentKiB();

// The address sanitizer keeps freed memory in quarantine and adds its own: resident memory
// then says nothing about the program, and tests do not bound it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentMemoryMeasurable = false;
#else
constexpr bool kResidentMemoryMeasurable = true;
#endif
#else
constexpr bool kResidentMemoryMeasurable = true;
#endif
