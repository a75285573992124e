#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (installing what that needs), then runs each for
# SECONDS. The first crash stops the script with libFuzzer's status; the
# crashing input is left in the work directory's artifacts/ to be kept under
# fuzz/corpus/<target>/ once the fault is fixed.
#   scripts/fuzz.sh [build-dir] [seconds]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build-fuzz}"
seconds="${2:-60}"

CC=clang CXX=clang++ "$here/scripts/setup.sh" "$build_dir" -DWR_FUZZ=ON -DWR_SANITIZE=ON \
  -DWR_BUILD_TESTS=OFF -DWR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
work="$build_dir/fuzz-work"
# The settings target writes a file each run: memory is faster than a disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
for target in settings particle script_line; do
  corpus="$work/$target/corpus"
  artifacts="$work/$target/artifacts"
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz: $target for ${seconds}s"
  # New inputs go to the work corpus; the kept ones are read only. The
  # loaders' own log lines (every corrupt file logs one) are kept off by
  # closing the target's stderr; a crash is replayed below with it open.
  status=0
  "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=2 \
    -artifact_prefix="$artifacts/" "$corpus" "$here/fuzz/corpus/$target" > "$work/$target/log.txt" 2>&1 ||
    status=$?
  grep -E "stat::number_of_executed_units|stat::new_units_added|SUMMARY|runtime error|ERROR: libFuzzer|fuzz: " \
    "$work/$target/log.txt" || true
  if [ "$status" -ne 0 ]; then
    for crash in "$artifacts"/*; do
      [ -f "$crash" ] || continue
      echo "fuzz: replaying $crash"
      "$build_dir/fuzz/fuzz_$target" "$crash" 2>&1 | tail -40 || true
      break
    done
    echo "fuzz: $target failed with status $status; see $work/$target/log.txt and $artifacts" >&2
    exit "$status"
  fi
done
