#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program; arguments pass through.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh >/dev/null
build_dir="${QUILLMERE_BUILD_DIR:-build}"
program="$build_dir/app/quillmere"
if [ ! -x "$program" ]; then
  echo "The build made no program at $program." >&2
  exit 1
fi
exec "$program" "$@"
