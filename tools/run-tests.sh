#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test: first in an
# AddressSanitizer + UndefinedBehaviourSanitizer build, then the tests that run more
# than one thread (label "threads") in a ThreadSanitizer build, then every test in
# the normal build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
mkdir -p "$root/build"
jobs="$(nproc)"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# Any report ends the test process with an error, so the stage fails on it.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"

echo "== AddressSanitizer + UndefinedBehaviourSanitizer build =="
"$root/tools/build.sh" "$root/build/asan" -DMURMEL_SANITIZE=address -DMURMEL_BUILD_BENCH=OFF
ctest --test-dir "$root/build/asan" -j "$jobs" --output-on-failure --timeout 600

echo "== ThreadSanitizer build =="
"$root/tools/build.sh" "$root/build/tsan" -DMURMEL_SANITIZE=thread -DMURMEL_BUILD_BENCH=OFF
ctest --test-dir "$root/build/tsan" -L threads --no-tests=error -j "$jobs" --output-on-failure --timeout 600

echo "== Normal build =="
"$root/tools/build.sh" "$root/build/release"
ctest --test-dir "$root/build/release" -j "$jobs" --output-on-failure --timeout 600
