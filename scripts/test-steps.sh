# The steps of scripts/test, each run by the step runner (scripts/steps.sh)
# in a bash of its own with errexit; sourced there.
source scripts/packages.sh
source scripts/build.sh

# build/ is built as Debian builds the package (the package step packages
# it), with line tables only: the tests need no more, and a build with
# whole debug information takes half as long again. Its tests are the
# window's and the commands'; the core's GoogleTest programs run in the
# sanitizer build.
window_and_commands() {
  kestavo_package_flags
  kestavo_build build -DKESTAVO_WINDOW=ON -DKESTAVO_CORE_TESTS=OFF "${KESTAVO_PACKAGE_FLAGS[@]}" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  (cd build && ctest --output-on-failure -j"$(nproc)")
}

# The core's unit tests and the commands' tests, under the sanitizers;
# built with clang, the fuzzers' compiler, which compiles the instrumented
# test programs in two thirds of GCC's time.
sanitized() {
  CC=clang CXX=clang++ kestavo_build build-asan -DKESTAVO_WINDOW=OFF -DKESTAVO_SANITIZE=ON
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --output-on-failure -j"$(nproc)")
}

browser() {
  kestavo_web_build build-web -DKESTAVO_UNIT_TESTS=ON
  # axe-core and puppeteer-core come from scripts/test's installs; fetched
  # here only when the step runs on its own.
  [ -d tests/web/node_modules ] || npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
  # The page tests two at a time, a browser each.
  (cd build-web && ctest --output-on-failure -j"$(nproc)")
}

# The Debian package of what the tests above ran on, checked.
package_and_check() {
  KESTAVO_PACKAGE_FROM=build scripts/check-package
}
