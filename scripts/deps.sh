#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-5compat-dev
  libsqlite3-dev libssl-dev libssh-dev
  # The SSH tunnel tests run a real sshd on loopback.
  openssh-server openssh-client
  # Scheduled tasks are systemd user timers; the tests check their texts with
  # systemd-escape and systemd-analyze.
  systemd
  # The window path is tested as a process on a virtual screen: xvfb-run needs xauth, and
  # xwininfo (x11-utils) tells which windows the program shows there.
  xvfb xauth x11-utils
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
