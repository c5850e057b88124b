#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors on Qt
# 5.15 and runs the whole test suite offscreen; builds it again on Qt 6 and
# runs the suite there; then builds everything again with AddressSanitizer
# (leaks included) and UndefinedBehaviorSanitizer on Qt 5.15 and runs the
# whole suite once more. A sanitizer finding fails the test that made it.
#
# Folders: build-test (Qt 5.15, with benchmarks), build-fuzz (the fuzzer),
# build-qt6 (Qt 6, without benchmarks), build-sanitize (the sanitizer build).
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
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINEWELL_WERROR=ON -DBRINEWELL_BENCH=ON \
    -DBRINEWELL_QT=5
  cmake --build build-test -j"$jobs"
}
step "build (Qt 5.15)" build

# A short fuzz run of the voyage file reader on the writer's own files.
if [ -f scripts/fuzz-short.sh ]; then
  step "fuzz" bash scripts/fuzz-short.sh
fi

export QT_QPA_PLATFORM=offscreen
step "tests (Qt 5.15)" ctest --test-dir build-test --output-on-failure -j"$jobs"

# The same program and tests on Qt 6; the benchmarks measure the Qt 5.15 build.
qt6_build() {
  cmake -S . -B build-qt6 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINEWELL_WERROR=ON -DBRINEWELL_BENCH=OFF \
    -DBRINEWELL_QT=6
  cmake --build build-qt6 -j"$jobs"
}
step "build (Qt 6)" qt6_build
step "tests (Qt 6)" ctest --test-dir build-qt6 --output-on-failure -j"$jobs"

# The sanitizer build: -O1 and line tables only (enough for the reports'
# stack traces) keep it quick to build and run. Benchmarks and fuzzers are
# left out; every CTest test runs. It uses Qt 5.15, whose own leaks are known
# (cmake/lsan.supp); the program's code is the same on both, bar
# common/CodePage.cpp and common/QtCompat.cpp.
sanitizer_build() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DBRINEWELL_SANITIZE=ON -DBRINEWELL_QT=5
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
