#pragma once
// How much memory the test program holds, for tests that watch it grow.

// Resident memory of this process in KiB (VmRSS), -1 when /proc does not tell.
long ResidentKiB();
