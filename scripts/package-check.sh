#!/usr/bin/env bash
# Installs the Debian package in a clean Debian 12 root as a user would and checks it:
# apt-get pulls what it needs, the program runs, the question file type and the desktop entry
# are registered by the triggers, the samples, help and manual page are in place, and
# apt-get purge leaves nothing behind.
# Usage: scripts/package-check.sh [PACKAGE.deb]    (default: build/package's, built if missing)
# The clean root comes from a tarball of a minimal Debian 12 system, $KIPTEST_BASE_TAR
# (default /var/tmp/kiptest-bookworm-base.tar), made with debootstrap when it is missing.
# Needs root for chroot and mounts: runs itself with sudo otherwise.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo --preserve-env=KIPTEST_BASE_TAR bash "$0" "$@"
root_dir=$(cd "$(dirname "$0")/.." && pwd)
base=${KIPTEST_BASE_TAR:-/var/tmp/kiptest-bookworm-base.tar}

deb=${1:-}
if [ -z "$deb" ]; then
  built=("$root_dir"/build/package/kiptest_*.deb)
  if [ -e "${built[-1]}" ]; then deb=${built[-1]}; else deb=$(bash "$root_dir/scripts/package.sh" | tail -n 1); fi
fi
deb=$(realpath "$deb")

# The mirror this machine's apt uses.
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
if [ ! -f "$base" ]; then
  command -v debootstrap >/dev/null ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; }
  echo "making a minimal Debian 12 root in $base (a few minutes, once)" >&2
  made=$(mktemp -d)
  debootstrap --variant=minbase bookworm "$made" "${mirror:-http://deb.debian.org/debian}" >&2
  tar -C "$made" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$made"
fi

chroot_dir=$(mktemp -d "${TMPDIR:-/tmp}/kiptest-root.XXXXXX")
cleanup() {
  # End what was left running inside the root, then unmount. The bind mounts are slaves,
  # so unmounting them never reaches this machine's own /dev or /sys.
  local d pids=()
  for d in /proc/[0-9]*; do
    [ "$(readlink "$d/root" 2>/dev/null)" = "$chroot_dir" ] && pids+=("${d#/proc/}")
  done
  if [ ${#pids[@]} -gt 0 ]; then kill "${pids[@]}" 2>/dev/null; sleep 1; kill -9 "${pids[@]}" 2>/dev/null; fi
  umount -R "$chroot_dir/dev" 2>/dev/null
  umount -R "$chroot_dir/sys" 2>/dev/null
  umount "$chroot_dir/proc" 2>/dev/null
  if grep -q " $chroot_dir/" /proc/mounts; then
    echo "still mounted under $chroot_dir; left in place" >&2
  else
    rm -rf "$chroot_dir"
  fi
}
trap cleanup EXIT

tar -C "$chroot_dir" -xf "$base"
chmod 755 "$chroot_dir"  # a system's root: apt's download user must reach its cache
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$chroot_dir/etc/apt/sources.list.d/"
  rm -f "$chroot_dir/etc/apt/sources.list"
elif [ -f /etc/apt/sources.list ]; then
  cp /etc/apt/sources.list "$chroot_dir/etc/apt/sources.list"
fi
cp "$deb" "$chroot_dir/tmp/"
for m in proc sys dev; do mkdir -p "$chroot_dir/$m"; done
mount -t proc proc "$chroot_dir/proc"
for m in sys dev; do mount --rbind "/$m" "$chroot_dir/$m" && mount --make-rslave "$chroot_dir/$m"; done

chroot "$chroot_dir" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive bash -s "$(basename "$deb")" <<'INSIDE'
set -euo pipefail
deb=/tmp/$1
passed=0
failed=0
check() {  # check NAME COMMAND...: runs the command, counts and reports the outcome
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}
# Every file and folder but the kernel's, the scratch ones and apt's and dpkg's own records,
# with checksums where the triggers rewrite databases in place.
snapshot() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
      -o -path /var/log -o -path /var/cache/apt -o -path /var/lib/apt -o -path /var/cache/debconf \
      -o -path /var/lib/dpkg \) -prune -o -print | sort
  local d
  for d in /usr/share/mime /usr/share/applications /usr/share/icons; do
    if [ -d "$d" ]; then find "$d" -type f -exec sha256sum {} +; fi
  done | sort -k2
}

echo "== tools for the checks (xdg-utils; desktop-file-utils updates the desktop database)"
apt-get update -qq
apt-get install -y -qq --no-install-recommends xdg-utils desktop-file-utils >/dev/null

echo "== apt-get install ./$(basename "$deb")"
apt-get install -y --no-install-recommends "$deb" >/tmp/install.log 2>&1 || { cat /tmp/install.log; exit 1; }
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' /tmp/install.log || true
tail -n 8 /tmp/install.log

echo "== checks"
export XDG_RUNTIME_DIR=/tmp/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
version=$(QT_QPA_PLATFORM=offscreen kiptest --version)
echo "kiptest --version: $version"
check "kiptest --version prints kiptest 1.3" [ "$version" = "kiptest 1.3" ]
# The program starts and keeps running (timeout ends it): its libraries and plugins are there.
QT_QPA_PLATFORM=offscreen timeout 3 kiptest >/tmp/run.log 2>&1 && status=0 || status=$?
check "kiptest runs until stopped (status $status)" [ "$status" -eq 124 ]
default=$(xdg-mime query default application/x-kiptest-questions)
echo "xdg-mime query default application/x-kiptest-questions: $default"
check "the desktop entry opens question files" [ "$default" = org.example.kiptest.desktop ]
check "the desktop database lists it" grep -q '^application/x-kiptest-questions=.*org.example.kiptest.desktop' \
  /usr/share/applications/mimeinfo.cache
check "the MIME database knows *.kqb" grep -q '^[0-9]*:application/x-kiptest-questions:\*\.kqb$' /usr/share/mime/globs2
check "the MIME database has the type" [ -f /usr/share/mime/application/x-kiptest-questions.xml ]
for f in /usr/share/kiptest/samples/sample.kqb /usr/share/kiptest/kiptest.hlp /usr/share/kiptest/seikai.wav \
    /usr/share/kiptest/gotou.wav /usr/share/man/man1/kiptest.1.gz /usr/share/doc/kiptest/copyright \
    /usr/share/metainfo/org.example.kiptest.metainfo.xml \
    /usr/share/icons/hicolor/48x48/mimetypes/application-x-kiptest-questions.png; do
  check "$f" [ -s "$f" ]
done
check "the fonts and the sound theme came along" dpkg-query -W fonts-ipafont-gothic fonts-ipafont-mincho sound-theme-freedesktop
# Loaded only when first used, so not among the program's own libraries: the print module
# (where the program looks for it, with every library it needs), SQLite and libcanberra.
module=/usr/lib/$(uname -m)-linux-gnu/kiptest/libkiptest-print.so
check "the print module is beside the program's libraries" [ -s "$module" ]
check "the print module's libraries are all there" bash -c "! ldd '$module' | grep -q 'not found'"
check "SQLite and libcanberra came along" dpkg-query -W libsqlite3-0 libcanberra0

echo "== apt-get purge kiptest, twice (the second time with the dependencies already there)"
apt-get purge -y -qq kiptest >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }
snapshot >/tmp/after-first-purge
check "no file named after the program is left" bash -c '! grep -i kiptest /tmp/after-first-purge'
check "the databases no longer mention the type" bash -c \
  '! grep -rqs x-kiptest-questions /usr/share/mime /usr/share/applications/mimeinfo.cache'
apt-get install -y -qq --no-install-recommends "$deb" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }
snapshot >/tmp/installed
added=$(comm -13 <(sort /tmp/after-first-purge) <(sort /tmp/installed) | wc -l)
check "the snapshot sees the package's $added files, folders and database changes" [ "$added" -gt 0 ]
apt-get purge -y -qq kiptest >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }
snapshot >/tmp/after-second-purge
if diff /tmp/after-first-purge /tmp/after-second-purge >/tmp/purge.diff; then
  check "install and purge leave the system as it was" true
else
  cat /tmp/purge.diff
  check "install and purge leave the system as it was" false
fi
echo "package-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
INSIDE
