#!/usr/bin/env bash
# Runs every test of the project against the build made by scripts/setup.sh. Each step prints the
# time since the start as it begins, and a table of step durations closes the run, so a slow step
# shows in every CI log.
set -euo pipefail
cd "$(dirname "$0")/.."

start_time=$(date +%s)
summary=()
step() {
    local name=$1; shift
    local began status=0
    began=$(date +%s)
    printf '\n== [%4ds] %s\n' "$(( began - start_time ))" "$name"
    "$@" || status=$?
    summary+=("$(printf '%5ds  %s%s' "$(( $(date +%s) - began ))" "$name" "$([ $status -eq 0 ] || echo "  (FAILED, exit $status)")")")
    if [ $status -ne 0 ]; then
        print_summary
        exit $status
    fi
}
print_summary() {
    printf '\n== [%4ds] Step times\n' "$(( $(date +%s) - start_time ))"
    printf '  %s\n' "${summary[@]}"
}

step "Release build" cmake --build build -j"$(nproc)"
step "ctest" ctest --test-dir build --output-on-failure -j2
# Figures, not a check: a run that cannot take them (no window on a very busy machine) says so in
# the log and the step table, and CI goes on.
idle_cost() { bash benchmarks/idle-cost.sh build || echo "WARNING: the idle-cost figures could not be taken (exit $?)"; }
step "Idle cost, figures only (benchmarks/idle-cost.sh)" idle_cost
step "ThreadSanitizer build and tests (scripts/tsan.sh)" bash scripts/tsan.sh
step "Fuzz build, kept inputs and fuzzing (scripts/fuzz.sh)" bash scripts/fuzz.sh
step "Windows DLLs and checks (scripts/build-windows.sh --check)" env TZ_EXPECT_EDITOR_SIZE=900x392 bash scripts/build-windows.sh --check
print_summary
