#!/usr/bin/env bash
# Runs every fuzz target built in build-fuzz/ for the given seconds each (60), starting from
# the seed corpus in fuzz/corpus/. What a run finds stays in build-fuzz/: the grown corpus
# in corpus/, an input that broke a rule in artifacts/ (replay: build-fuzz/fuzz/TARGET FILE).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

passed=0
failed=0
for target in ArclistGenerator ComboSelection TemplateChecker; do
    seeds=fuzz/corpus/$(echo "$target" | sed 's/ArclistGenerator/arclist/; s/ComboSelection/combo/; s/TemplateChecker/template/')
    # Templates are whole files: up to 64 KiB; the test fixtures seed it too.
    max_len=4096
    if [ "$target" = TemplateChecker ]; then
        max_len=65536
        seeds="$seeds tests/dedecms/fixtures/clean tests/dedecms/fixtures/mistakes"
    fi
    work=build-fuzz/corpus/$target
    artifacts=build-fuzz/artifacts/$target/
    mkdir -p "$work" "$artifacts"
    log=build-fuzz/fuzz_$target.log
    build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$work" $seeds >"$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ $status -eq 0 ]; then
        echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, no rule broken"
        passed=$((passed + 1))
    else
        echo "fuzz_$target: FAILED after ${runs:-?} executions (exit $status); log: $log"
        grep -E "invariant broken|ERROR|SUMMARY|Test unit written" "$log" | head -20
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed (fuzz targets, ${seconds} s each)"
[ $failed -eq 0 ]
