#!/usr/bin/env bash
# Builds the voyage stream fuzzer with clang and runs it for about a minute on
# seeds written by the voyage writer. Exits non-zero when the fuzzer finds a
# crash, a hang, a leak or a broken round trip (the input is left in the
# artifacts folder printed below).
#
# Environment: BRINEWELL_FUZZ_BUILD (build folder, default build-fuzz in the
# repository), BRINEWELL_FUZZ_SECONDS (run time, default 60).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BRINEWELL_FUZZ_BUILD:-$repo/build-fuzz}"
seconds="${BRINEWELL_FUZZ_SECONDS:-60}"

cmake -S "$repo" -B "$build" \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRINEWELL_FUZZ=ON \
    -DBRINEWELL_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target voyagestream_fuzzer voyagestream_seeds

work="$build/fuzz"
seeds="$work/seeds"
corpus="$work/corpus"
artifacts="$work/artifacts"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
"$work/voyagestream_seeds" "$seeds"

echo "fuzzing the voyage stream reader for $seconds s (artifacts: $artifacts)"
# New inputs go to the corpus folder; the seeds are read as well.
"$work/voyagestream_fuzzer" \
    -max_total_time="$seconds" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -dict="$repo/fuzz/voyagestream.dict" \
    -artifact_prefix="$artifacts/" \
    -print_final_stats=1 \
    "$corpus" "$seeds"
