# The steps of scripts/test, each run by the step runner (scripts/steps.sh)
# in a bash of its own with errexit; sourced there.
source scripts/packages.sh
source scripts/build.sh

unit_and_window() {
  kestavo_build build -DKESTAVO_WINDOW=ON
  (cd build && ctest --output-on-failure -j"$(nproc)")
}

sanitized() {
  kestavo_build build-asan -DKESTAVO_WINDOW=OFF -DKESTAVO_SANITIZE=ON
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --output-on-failure -j"$(nproc)")
}

browser() {
  kestavo_web_build build-web -DKESTAVO_UNIT_TESTS=ON
  # axe-core and puppeteer-core come from scripts/test's installs; fetched
  # here only when the step runs on its own.
  [ -d tests/web/node_modules ] || npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
  (cd build-web && ctest --output-on-failure)
}
