#!/usr/bin/env bash
# Builds the engine, processor and real-time tests, and the CLAP plug-in with its threads test,
# with ThreadSanitizer in build-tsan (clang 14) and runs them: the audio thread, the message thread
# and a host's automation thread share the processor there (and the CLAP wrapper, where a host's
# main thread works while its audio thread plays), and any data race among them fails the run. The
# run is clean, so there is no suppressions file; should a report from inside JUCE ever need one,
# pass it through TSAN_OPTIONS with a comment per entry saying why it is harmless.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-tsan
targets=(tz_engine_tests tz_processor_tests tz_realtime_tests TzOrvane_CLAP tz_clap_realtime_tests)
flags="-fsanitize=thread -fno-omit-frame-pointer"
# -O1 with line tables: reports name their lines, and JUCE compiles far faster than at -O3.
optimise="-O1 -g1 -DNDEBUG"

mkdir -p "$build"
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimise" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimise" \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" \
    -DTZ_BUILD_TESTS=ON -DTZ_BUILD_TOOLS=OFF -DTZ_BUILD_BENCHMARKS=OFF \
    -DTZ_PLUGIN_FORMATS_ONLY_VST=ON > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export TSAN_OPTIONS="second_deadlock_stack=1 ${TSAN_OPTIONS:-}"

# Each binary's peak resident memory is measured and held to a budget: ThreadSanitizer multiplies
# what a test keeps, so a test that keeps memory without bound shows here first, and CI shares its
# machine with other work.
budget_mb=${TZ_TSAN_BUDGET_MB:-2048}
run_within_budget()
{
    python3 - "$budget_mb" "$@" <<'PY'
import resource, subprocess, sys
budget = int(sys.argv[1])
status = subprocess.call(sys.argv[2:])
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
print(f"peak resident memory {peak} MB (budget {budget} MB)")
if peak > budget:
    print("FAIL: over the memory budget")
    status = status or 1
sys.exit(status)
PY
}

status=0
for binary in "$build/tests/tz_engine_tests" "$build/tests/tz_processor_tests" "$build/tests/realtime/tz_realtime_tests"; do
    echo "== ThreadSanitizer: $(basename "$binary")"
    run_within_budget "$binary" --gtest_brief=1 || status=1
done
# The CLAP wrapper under CLAP's threads: the test host loads the plug-in built here.
echo "== ThreadSanitizer: tz_clap_realtime_tests"
run_within_budget "$build/tests/realtime/tz_clap_realtime_tests" \
    "$(find "$build" -name 'TZ-Orvane_free.clap' -type f | head -1)" --gtest_brief=1 || status=1
exit $status
