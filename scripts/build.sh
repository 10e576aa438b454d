# Configures and builds; sourced by the scripts. The compiler's output is
# shown only when the build fails.
#   kestavo_build DIR [cmake options...] [-- build options...]
kestavo_build() {
  local dir=$1
  shift
  local configure=() build=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  build=("$@")
  local log
  if ! log=$(cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" 2>&1 &&
             cmake --build "$dir" -j"$(nproc)" "${build[@]}" 2>&1); then
    printf '%s\n' "$log" >&2
    echo "build in $dir failed" >&2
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
