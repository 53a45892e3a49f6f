#!/usr/bin/env bash
# Configures and builds into ./build (or $QUILLMERE_BUILD_DIR) in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${QUILLMERE_BUILD_DIR:-build}"
launcher=()
# A compiler cache, where the machine has one, serves rebuilds and other checkouts.
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
