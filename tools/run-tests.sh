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

# Everything but the real-application tests runs in parallel; those drive the real
# program through its window and follow, one at a time, once the machine is quiet.
# The second call also prints the closing summary of the whole suite; those tests
# carry their own timeout (tests/CMakeLists.txt), which allows for waiting on the machine.
run_suite() {
    ctest --test-dir "$1" -j "$jobs" -LE realapp --output-on-failure --timeout 600
    ctest --test-dir "$1" -L realapp --no-tests=error --output-on-failure
}

echo "== AddressSanitizer + UndefinedBehaviourSanitizer build =="
"$root/tools/build.sh" "$root/build/asan" -DMURMEL_SANITIZE=address -DMURMEL_BUILD_BENCH=OFF
run_suite "$root/build/asan"

echo "== ThreadSanitizer build =="
"$root/tools/build.sh" "$root/build/tsan" -DMURMEL_SANITIZE=thread -DMURMEL_BUILD_BENCH=OFF
# Address-space randomisation off: GCC 12's ThreadSanitizer cannot map its shadow
# memory under some kernels' randomised layouts.
# ThreadSanitizer makes the convolution's inner loops some thirty times slower: the
# test that sings through the whole rack once per damaged parameter needs about ten
# minutes there, so its limit is wider than the other stages'.
setarch "$(uname -m)" -R \
    ctest --test-dir "$root/build/tsan" -L threads --no-tests=error -j "$jobs" --output-on-failure --timeout 1800

# The normal build is configured from a separate project that takes this repo in as
# a subdirectory, which also proves the shared-code target links from outside.
echo "== Normal build =="
MURMEL_SOURCE="$root/cmake/consumer" "$root/tools/build.sh" "$root/build/release"
run_suite "$root/build/release"
