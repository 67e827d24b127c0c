#!/usr/bin/env bash
# Sets Quarnel up (packages included), builds the tests and runs them all, headless.
#   scripts/test.sh                 all three parts below, each timed; fails if any failed
#   scripts/test.sh --suite         the suite, then clang-tidy on the project's code, in build/
#   scripts/test.sh --sanitize      the same suite under ASan, UBSan and LSan, in build-sanitize/
#   scripts/test.sh --fuzz [SECS]   each fuzz target for SECS seconds (60), in build-fuzz/
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
if [ -z "$mode" ]; then
    # Every part runs, whatever the one before it did.
    passed=0
    failed=0
    for part in --suite --sanitize "--fuzz 60"; do
        echo "=== scripts/test.sh $part"
        started=$SECONDS
        # shellcheck disable=SC2086
        if scripts/test.sh $part; then
            echo "=== scripts/test.sh $part passed in $((SECONDS - started)) s"
            passed=$((passed + 1))
        else
            echo "=== scripts/test.sh $part FAILED after $((SECONDS - started)) s"
            failed=$((failed + 1))
        fi
    done
    echo "$passed passed, $failed failed"
    [ $failed -eq 0 ]
    exit
fi

case "$mode" in
    --suite) build_dir=build; scripts/setup.sh --tests ;;
    --sanitize) build_dir=build-sanitize; scripts/setup.sh --sanitize ;;
    --fuzz) scripts/setup.sh --fuzz; exec scripts/fuzz.sh "${2:-60}" ;;
    *) echo "usage: $0 [--suite | --sanitize | --fuzz [seconds]]" >&2; exit 2 ;;
esac

# Chromium refuses its sandbox as root; a normal user keeps it.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ "$mode" = "--sanitize" ]; then
    # Every process of ours writes its reports to report.<pid>; a memory error or undefined
    # behaviour aborts the test at once, leaks are judged after the run by check_reports.py.
    # Only our own processes carry the sanitizers: QtWebEngineProcess is Debian's.
    # new_delete_type_mismatch is off: the engine frees its page objects with a sized delete
    # of a smaller base type, reported on every closed page; for our code the compiler's
    # -Wdelete-non-virtual-dtor (in -Wall) covers that fault.
    reports=$PWD/build-sanitize/sanitizer-reports
    rm -rf "$reports" && mkdir -m 1777 -p "$reports"
    export ASAN_OPTIONS="log_path=$reports/report:abort_on_error=1:exitcode=0:detect_leaks=1:new_delete_type_mismatch=0"
    export UBSAN_OPTIONS="log_path=$reports/report:print_stacktrace=1:halt_on_error=1:abort_on_error=1"
    status=0
    # What the build makes (the layering, the installed files, the package) is the same
    # under the sanitizers: the suite has checked it.
    ctest --test-dir "$build_dir" --output-on-failure --timeout 1200 --label-exclude build-output \
        || status=$?
    tests/sanitizer/check_reports.py "$reports" . tests/sanitizer/leaks.supp || status=1
    exit $status
fi
# The benchmarks are no tests, but they must keep building with the code they measure.
cmake --build "$build_dir" --target benchmarks -j"$(nproc)"
# A clang-tidy finding in the project's own code fails the suite as a failing test does.
# It runs beside the tests at the lowest priority, on the processor time they leave: they
# mostly wait on windows, pages and other processes, and wait on facts, never on time.
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
nice -n 19 scripts/tidy.sh "$build_dir" >"$tidy_log" 2>&1 &
tidy=$!
status=0
ctest --test-dir "$build_dir" --output-on-failure --timeout 600 || status=$?
tidy_status=0
wait $tidy || tidy_status=$?
echo "clang-tidy on the project's own code:"
cat "$tidy_log"
[ $tidy_status -eq 0 ] || status=1
exit $status
