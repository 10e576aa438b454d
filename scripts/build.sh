# Configures and builds; sourced by the scripts. The build tool's progress
# lines are shown as it goes, on standard
# error; the compiler's output only when the build fails.
#   kestavo_build DIR [cmake options...] [-- build options...]
kestavo_build() {
  local dir=$1
  shift
  local configure=() build=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  build=("$@")
  mkdir -p "$dir"
  local log=$dir/build.log
  # Ninja, where the folder is new (a folder keeps the build tool it was
  # configured with): it compiles a program's files while the libraries it
  # links are still being built, which keeps both cores busy.
  local generator=()
  [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
  # Files compiled in batches of eight, one compiler run a batch: each
  # header is read once a batch (build/ in 3 min 42 s instead of 4 min 17 s
  # on two cores).
  if ! cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
      "${configure[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    echo "configuring $dir failed" >&2
    return 1
  fi
  # Progress on standard error, so that a script's own output stays its own.
  cmake --build "$dir" -j"$(nproc)" "${build[@]}" 2>&1 | tee -a "$log" |
    { grep --line-buffered -E '^\[ *[0-9]+(%|/[0-9]+)\]' >&2 || true; }
  local status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    echo "build in $dir failed (the whole output is in $log)" >&2
    return 1
  fi
}

# Configures and builds the browser edition with Emscripten in DIR.
#   kestavo_web_build DIR [cmake options...] [-- build options...]
kestavo_web_build() {
  local dir=$1
  shift
  # Emscripten finds Debian's acorn only there.
  export NODE_PATH=/usr/share/nodejs
  kestavo_build "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node "$@"
}

# Sets KESTAVO_PACKAGE_FLAGS to the cmake options of the flags every Debian
# package is built with (dpkg-buildflags: -g -O2, fortified functions, stack
# protector, read-only relocations bound at start).
kestavo_package_flags() {
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  KESTAVO_PACKAGE_FLAGS=(
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)")
}
