#!/usr/bin/env bash
# Fuzzes what the plug-in reads from outside (host state chunk, preset files, settings file) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer. Builds only the fuzz targets in
# build-fuzz (clang 14, optimised: at -O0 a target ran about 50 inputs a second), replays every
# kept input, then runs each target for FUZZ_SECONDS (60) with the dictionary fuzz/tzorvane.dict.
# A failing input is left in build-fuzz/artifacts/<target>/; keep it by copying it into
# fuzz/corpus/<target>/, where it is replayed from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
build=build-fuzz
targets=(tz_fuzz_state_chunk tz_fuzz_preset_file tz_fuzz_settings_file)

mkdir -p "$build"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DTZ_FUZZ=ON -DTZ_BUILD_TESTS=OFF -DTZ_BUILD_TOOLS=OFF -DTZ_BUILD_BENCHMARKS=OFF \
    -DTZ_PLUGIN_FORMATS_ONLY_VST=ON > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)" --target tz_fuzzers

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

ctest --test-dir "$build/fuzz" --output-on-failure

# The targets run side by side: each gets its full time, and the step stays short on two cores.
# Each runs with a 1 MB stack, the main-thread stack of a Windows host, so that input which nests
# deep enough to overflow a host's stack fails here too; -max_len leaves room for such nesting.
pids=()
for target in "${targets[@]}"; do
    work="$build/corpus/$target"
    mkdir -p "$work" "$build/artifacts/$target"
    # New inputs go to the scratch corpus in the build folder; the kept corpus is only read.
    (
        ulimit -s 1024
        exec "$build/fuzz/$target" "$work" "fuzz/corpus/$target" -dict=fuzz/tzorvane.dict \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=65536 \
            -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1
    ) > "$build/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    if wait "${pids[$i]}"; then
        echo "== $target: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$build/$target.log" | cut -d' ' -f2) inputs," \
             "$(awk '/stat::average_exec_per_sec:/ { print $2; exit }' "$build/$target.log") a second, no failure"
    else
        failed=1
        echo "== $target FAILED; the input is kept in $build/artifacts/$target/"
        tail -n 60 "$build/$target.log"
    fi
done
exit "$failed"
