#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# the whole test suite offscreen; then builds everything again with
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer and runs
# the whole suite once more. A sanitizer finding fails the test that made it.
#
# Folders: build-test (the build with benchmarks), build-fuzz (the fuzzers),
# build-sanitize (the sanitizer build).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
started=$SECONDS

# Runs a step and says how long it took, on the clock and on the processors.
step() {
  local name="$1"
  shift
  echo "== $name"
  local TIMEFORMAT="== $name: %0R s (processor time: %0U s user, %0S s system)"
  time "$@"
}

step "packages" bash scripts/install-deps.sh --test

build() {
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINEWELL_WERROR=ON -DBRINEWELL_BENCH=ON
  cmake --build build-test -j"$jobs"
}
step "build" build

# The whole core and every fuzz target built with clang, each target run for a
# few seconds on its seeds and the corpus kept from earlier runs.
if [ -f scripts/fuzz-short.sh ]; then
  step "fuzz" bash scripts/fuzz-short.sh
fi

export QT_QPA_PLATFORM=offscreen
step "tests" ctest --test-dir build-test --output-on-failure -j"$jobs"

# The sanitizer build: -O1 and line tables only (enough for the reports'
# stack traces) keep it quick to build and run. Benchmarks and fuzzers are
# left out; every CTest test runs.
sanitizer_build() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DBRINEWELL_SANITIZE=ON
  cmake --build build-sanitize -j"$jobs"
}
step "sanitizer build" sanitizer_build

# The sanitizers' options (cmake/BrinewellSanitize.cmake) for every test,
# and for every program a test starts.
set -a
# shellcheck source=/dev/null
. build-sanitize/sanitizer-environment.sh
set +a
step "sanitizer tests" ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== all steps: $((SECONDS - started)) s"
