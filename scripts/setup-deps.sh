#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, and any packages named on its
# command line (other scripts' tools), skipping what is already there.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  # Qt's own texts (file dialogs, standard buttons) in the user's language
  qt6-translations-l10n
  libcanberra-dev sound-theme-freedesktop
  # the study history: SQLite's C library; the command-line shell for the tests
  libsqlite3-dev sqlite3
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig libfontconfig-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev
  xvfb openbox xdotool imagemagick x11-utils python3 desktop-file-utils dbus-daemon
  # the Japanese locale the tests start the program under (generated below)
  locales
  # the question sheet's tests read its PDF back (pdftotext, pdfinfo, pdffonts)
  poppler-utils
  # the format test lays the sources out as .clang-format says
  clang-format
  # the fuzz targets build with clang's libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  "$@"
)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A desktop set to Japanese: the C library's ja_JP.UTF-8 locale, made once.
if ! locale -a 2>/dev/null | grep -qiE '^ja_JP\.utf-?8$'; then
  $SUDO localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8
fi
