#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program; arguments pass through.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh >/dev/null
build_dir="${QUILLMERE_BUILD_DIR:-build}"
program="$build_dir/app/quillmere"
if [ ! -x "$program" ]; then
  echo "Built; the program itself is not part of this build yet." >&2
  exit 0
fi
exec "$program" "$@"
