#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test.
#   ./test.sh [build-dir] [extra cmake args...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build_dir="${1:-$here/build}"
shift || true
"$here/scripts/setup.sh" "$build_dir" "$@"
cd "$build_dir"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 4)"
