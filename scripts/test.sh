#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# the whole test suite offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINEWELL_WERROR=ON -DBRINEWELL_BENCH=ON
cmake --build build-test -j"$(nproc)"

# A short fuzz run of the voyage file reader on the writer's own files.
if [ -f scripts/fuzz-short.sh ]; then
  bash scripts/fuzz-short.sh
fi

export QT_QPA_PLATFORM=offscreen
cd build-test
ctest --output-on-failure -j"$(nproc)"
