#!/usr/bin/env bash
# Configures and builds into ./build (or $QUILLMERE_BUILD_DIR) in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${QUILLMERE_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
