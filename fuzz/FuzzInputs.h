// What each fuzz target does with one input, shared by the libFuzzer
// programs (fuzz_*.cpp) and by the normal tests, which run every kept input
// (the seeds and each crash once found) through the same code. A broken
// promise of the loader aborts, so the fuzzer reports it like a crash.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The bytes as the stored settings file: loaded (or moved aside), and what
// loaded is saved and must load again to the same entries.
void settingsFile(const uint8_t* data, size_t size);

// The bytes as a particle file: read as a property list and, when it is a
// dict, made into a particle configuration.
void particleFile(const uint8_t* data, size_t size);

// The bytes as one line of an input script: parsed; a command it accepts
// holds finite numbers and no negative length of time.
void scriptLine(const uint8_t* data, size_t size);

}  // namespace fuzz
