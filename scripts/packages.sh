# Debian 12 packages that building and testing need; sourced by the scripts.
# Installs whatever is missing, with sudo when not root. Quiet when all is there.

# The window needs Qt 6 Widgets (with Print Support) and the fonts that
# stand in for its families; qt6-svg-dev draws the report's figure;
# qt6-qpa-plugins brings the VNC platform for machines without a display;
# qt6-translations-l10n Qt's own dialogs in Chinese; libxlsxwriter-dev the
# Excel 成果表; libeigen3-dev (header-only) the networks' sparse adjustment.
# Ninja (ninja-build) runs the builds. PROJ (libproj-dev with its data,
# found through pkgconf) the map projections of the coordinate systems;
# SuiteSparse's CHOLMOD with METIS (libsuitesparse-dev) the large networks'
# factorisation natively.
KESTAVO_BUILD_PACKAGES=(cmake g++ make ninja-build libgtest-dev qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
                        qt6-translations-l10n libxlsxwriter-dev libeigen3-dev libproj-dev proj-data pkgconf
                        libsuitesparse-dev fonts-arphic-uming fonts-liberation2 fonts-dejavu-core)
# Eigen's dense solvers also check the adjustments in the tests. pdfinfo checks the exported PDF report;
# the window fit test runs on an X server of its own (Xvfb); python3-ezdxf
# and python3-openpyxl read back the CAD drawings and workbooks that
# kestavo-report writes, and LibreOffice Calc (headless) prints the workbooks;
# python3-pyproj holds the projections to PROJ's own, python3-numpy computes
# the tests' independent least squares.
KESTAVO_TEST_PACKAGES=(libeigen3-dev poppler-utils xvfb x11-utils python3-ezdxf python3-openpyxl
                       libreoffice-calc-nogui python3-pyproj python3-numpy)
# The Debian package: dpkg-dev for the build flags and the library
# dependencies; the ecosystem's own checkers; an X server for the check that
# the packaged program shows its window.
KESTAVO_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream xvfb x11-utils)
# The browser edition: Emscripten with Node and Debian's acorn, and
# rsvg-convert for the site's icons; its tests
# drive Debian's Chromium through WebDriver from Debian's Python.
KESTAVO_WEB_PACKAGES=(cmake make ninja-build emscripten nodejs node-acorn python3 librsvg2-bin)
# WebKit, the engine of every iPhone browser, through its WebDriver on an
# X server of its own; Firefox, driven from Node (tests/web/package.json).
KESTAVO_BROWSER_TEST_PACKAGES=(chromium chromium-driver python3-selenium poppler-utils
                               webkit2gtk-driver xvfb firefox-esr)
# clang builds the sanitizer build and the fuzzers; libFuzzer comes with
# its runtime.
KESTAVO_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
KESTAVO_BENCH_PACKAGES=(libbenchmark-dev)

ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing from Debian: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # The variable goes through env: sudo resets the environment.
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
