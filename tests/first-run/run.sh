#!/usr/bin/env bash
# first-run: the README's first command on a machine that has nothing.
# Makes a bare Debian 12 root (mmdebstrap --variant=minbase bookworm, plus
# git, and sudo for its user) from the archive this machine's apt uses,
# clones this commit (HEAD; uncommitted work is not in it) into it, and
# there, as a user with sudo, on an Xvfb display of the stage's own:
#   1. ./scripts/play.sh, from nothing, must end with the game's window on
#      the display (found with xwininfo), showing the start position as
#      tests/first-run/window.png has it; then the game is stopped;
#   2. ./scripts/install-deps.sh installs the rest, and
#      ./scripts/test.sh native must pass; its summary line is quoted in
#      this stage's own. VELKARIS_FIRST_RUN_STAGES names other stages of
#      test.sh to run there instead (say every one but first-run, to see a
#      whole test run pass on a machine that had nothing); they must all
#      pass. Their JUnit results are copied out of the root
#      (build/first-run/results/) and read by scripts/verdict.py, as any
#      stage's are: they are this test's verdict.
# The root is build/first-run/root of this tree, so that two clones never
# share one. The packages already downloaded here (/var/cache/apt/archives)
# are linked into the root's own cache: apt there uses one only when it
# matches its own lists, and nothing is written back.
#
# Everything runs in a mount and process namespace of its own (unshare):
# the root's mounts are never seen outside it, and when the stage ends, or
# is ended, the namespace and every process in it end too. Its Xvfb's
# socket is in a folder of the namespace's own, so that not even a KILL
# leaves it behind, and it is stopped when the stage ends. The root is removed
# when the stage ends, passed or failed (VELKARIS_FIRST_RUN_KEEP=1 keeps
# it); the logs stay in build/first-run/, those of the root's test.sh in
# build/first-run/logs/. A stage ended by KILL leaves the root, which the
# next run removes first. Without the archive, or without the means to make
# a root (root, or user namespaces, and / a mount point), the stage fails
# and says which, and how to run the other stages; it never skips. This is
# the first-run stage's test (preset first-run); its last line is its
# verdict, "verdict: ...", and so is its exit status.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
TREE=$PWD
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
work=$TREE/build/first-run
root=$work/root
cache=/var/cache/apt/archives
title="Velkaris — Шахматы"  # the start of the main window's title (ui/main.cpp)
stages=${VELKARIS_FIRST_RUN_STAGES:-native}

fail() {
  echo "verdict: FAILED: $*"
  exit 1
}
# cannot_make_root WHY: the stage cannot run here; the others can.
cannot_make_root() {
  local others
  others=$(sed -n 's/^STAGES=(\(.*\))$/\1/p' scripts/test.sh | sed 's/ *first-run *//')
  fail "CANNOT MAKE THE ROOT: $* (it needs root or user namespaces, and / a mount point: docs/testing.md); the other stages run with ./scripts/test.sh $others"
}
step() { echo "-- $(date -u +%T) $*"; }

# ---- outside: the namespace, and the end of everything in it ---------------
if [ "${1:-}" != --inside ]; then
  # Stage names only: they go into a command line of the root's user.
  [[ $stages =~ ^[a-z0-9-]+( [a-z0-9-]+)*$ ]] && [[ " $stages " != *" first-run "* ]] ||
    fail "VELKARIS_FIRST_RUN_STAGES is not a list of test.sh's stages other than first-run: '$stages'"
  for tool in unshare setpriv mmdebstrap Xvfb xwininfo import convert compare git chroot; do
    command -v "$tool" >/dev/null || fail "CANNOT RUN: no $tool (scripts/install-deps.sh installs it)"
  done
  mkdir -p "$work"
  if [ "$(id -u)" -eq 0 ]; then
    ns=(unshare --mount --pid --fork --kill-child --propagation private)
  elif unshare --user --map-root-user --map-auto true 2>/dev/null; then
    # Not root: a user namespace with this user's subordinate ids mapped
    # in, where the root's files can belong to its own users.
    ns=(unshare --user --map-root-user --map-auto --mount --pid --fork --kill-child --propagation private)
  else
    cannot_make_root "not root, and no user namespace with subordinate ids (unshare --user --map-auto) here"
  fi
  why=$("${ns[@]}" true 2>&1) ||
    cannot_make_root "no mount and process namespace for it here (${why:0:200})"
  # The namespace's first process ends with unshare (--kill-child), and with
  # it every process of the namespace and so its mounts. unshare ends with
  # this script, even one ended by KILL (setpriv --pdeathsig); it waits out
  # a TERM itself, so the trap ends it with KILL.
  setpriv --pdeathsig KILL "${ns[@]}" "$BASH" "$0" --inside &
  inner=$!
  trap 'kill -KILL $inner 2>/dev/null; wait $inner 2>/dev/null; echo "verdict: FAILED: ended by a signal"; exit 1' INT TERM HUP
  wait $inner
  rc=$?
  exit $rc
fi

# ---- inside the namespace, as root there ------------------------------------
step "a bare Debian 12 root in $root"
# The archive, as this machine's apt has it: its deb822 sources for bookworm.
sources=$work/sources
: >"$sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE '^Suites:.*(^|[[:space:]])bookworm([[:space:]]|$)' "$f" && { cat "$f"; echo; } >>"$sources"
done
if [ ! -s "$sources" ]; then
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -E '^deb .*[[:space:]]bookworm([-[:alnum:]]*)?[[:space:]]' "$f" >>"$sources"
  done
  [ -s "$sources" ] && mv "$sources" "$sources.list" && sources=$sources.list
fi
[ -s "$sources" ] || echo "Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" >"$sources"

# Is the archive there? Its Release file, through apt's own transport.
first_uri=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p; s/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\).*/\2/p' "$sources" | head -n 1)
probe=$work/probe
rm -rf "$probe" && mkdir -p "$probe"
if ! timeout 60 /usr/lib/apt/apt-helper download-file "${first_uri%/}/dists/bookworm/Release" "$probe/Release" >"$probe/log" 2>&1; then
  fail "NO ARCHIVE: ${first_uri%/}/dists/bookworm/Release could not be fetched ($(grep -m 1 -A 1 '^Err' "$probe/log" | tail -n 1 | sed 's/^ *//' | head -c 200))"
fi

rm -rf --one-file-system "$root"
mkdir -p "$root"
# The end, however it comes (but KILL): the display stopped, the root's
# test logs copied out, its mounts and then the root itself removed.
xvfb=""
finish() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi
  [ -d "$root/home/player/velkaris/build/logs" ] && rm -rf "$work/logs" &&
    cp -r "$root/home/player/velkaris/build/logs" "$work/logs"
  umount -R "$root/dev" "$root/proc" 2>/dev/null
  if [ "${VELKARIS_FIRST_RUN_KEEP:-}" = 1 ]; then
    echo "the root is kept (VELKARIS_FIRST_RUN_KEEP=1): $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap finish EXIT
trap 'exit 1' INT TERM HUP
# mmdebstrap finds the packages already downloaded here in the root's cache.
if ! mmdebstrap --variant=minbase --include=git,sudo --mode=root \
  --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
  --setup-hook="find $cache -maxdepth 1 -name '*.deb' -exec ln -f -t \"\$1\"/var/cache/apt/archives {} + 2>/dev/null || true" \
  bookworm "$root" "$sources" >"$work/mmdebstrap.log" 2>&1; then
  tail -n 15 "$work/mmdebstrap.log"
  if grep -qiE 'Could not resolve|Failed to fetch|Temporary failure|Unable to connect|Connection failed' "$work/mmdebstrap.log"; then
    fail "NO ARCHIVE: mmdebstrap could not download from it ($(grep -m 1 -iE 'Failed to fetch|Could not resolve' "$work/mmdebstrap.log" | head -c 200))"
  fi
  fail "CANNOT MAKE THE ROOT: mmdebstrap failed ($(grep -m 1 -E '^E:|error' "$work/mmdebstrap.log" | head -c 200); see $work/mmdebstrap.log)"
fi

# The root's mounts, in this namespace only.
mount -t proc proc "$root/proc" || fail "CANNOT MAKE THE ROOT: could not mount /proc in it"
mount --rbind /dev "$root/dev" || fail "CANNOT MAKE THE ROOT: could not bind /dev into it"
mount -t tmpfs tmpfs "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(uname -n)" >"$root/etc/hosts"
# The packages already downloaded here, again, for what the root installs.
link_cache() { find "$cache" -maxdepth 1 -name '*.deb' -exec ln -f -t "$root/var/cache/apt/archives" {} + 2>/dev/null || true; }
link_cache

in_root() { chroot "$root" "$@"; }
as_user() { chroot "$root" runuser -l player -c "cd velkaris && $1"; }
in_root useradd -m -s /bin/bash player || fail "CANNOT MAKE THE ROOT: no user"
echo 'player ALL=(ALL:ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/player"
chmod 0440 "$root/etc/sudoers.d/player"
commit=$(git rev-parse HEAD)
step "this commit, $commit, cloned into it"
git clone -q --no-checkout "$TREE" "$root/home/player/velkaris" &&
  git -C "$root/home/player/velkaris" checkout -q --detach "$commit" ||
  fail "could not clone $commit"
in_root chown -R player:player /home/player/velkaris

# The display: Xvfb here, reached from the root by its abstract socket. Its
# socket file is in a /tmp/.X11-unix of the namespace's own, which goes with
# the namespace, so that not even a KILL leaves it behind; the lock files in
# /tmp, which keep two servers off one number, stay shared.
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix || fail "CANNOT MAKE THE ROOT: no socket folder of its own for the display"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
exec 3>&-
display=:$(head -n 1 "$work/display")
[ "$display" != : ] || fail "CANNOT RUN: Xvfb did not start ($(tail -n 1 "$work/xvfb.log"))"

# ---- 1. play.sh's first run -------------------------------------------------
step "./scripts/play.sh on $display"
as_user "DISPLAY=$display JOBS=$JOBS ./scripts/play.sh" >"$work/play.log" 2>&1 &
play=$!
shown=no
start=$(date +%s)
while kill -0 $play 2>/dev/null && [ $(($(date +%s) - start)) -lt 1200 ]; do
  window=$(xwininfo -display "$display" -root -tree 2>/dev/null | grep -F "\"$title" | head -n 1 | awk '{print $1}')
  if [ -n "$window" ]; then
    shown=yes
    break
  fi
  sleep 1
done
play_time=$(($(date +%s) - start))
sed 's/^/   play.sh: /' "$work/play.log" | grep -v '^   play.sh: \[ *[0-9]*%\]' | tail -n 15
if [ $shown = no ]; then
  kill -0 $play 2>/dev/null && why="no window within 1200 s" || why="it ended without a window"
  fail "play.sh's first run: $why; its last line: $(grep . "$work/play.log" | tail -n 1 | head -c 200) (see $work/play.log)"
fi
step "the window is up after ${play_time} s"
# What it shows: the status line and the board in the start position,
# drawn with the chess symbols' font as the play group installs it, must be
# tests/first-run/window.png pixel for pixel (the left 530 x 585 of the
# client area; the buttons' face comes from the Wine prefix, and two fresh
# prefixes here have given two). It is read once two captures of the whole
# client area half a second apart agree.
geometry() {
  xwininfo -display "$display" -id "$window" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}
capture() { import -display "$display" -window root -crop "$(geometry)" +repage "png:$1" 2>/dev/null; }
picture=$work/window.png
steady=no
for _ in $(seq 40); do
  sleep 0.5
  capture "$picture.new" || continue
  if [ -f "$picture" ] && [ "$(compare -metric AE "$picture" "$picture.new" null: 2>&1)" = 0 ]; then
    steady=yes
    break
  fi
  mv "$picture.new" "$picture"
done
rm -f "$picture.new"
[ $steady = yes ] || fail "play.sh's window did not come to rest within 20 s (see $picture)"
convert "$picture" -crop 530x585+0+0 +repage "png:$work/board.png"
differ=$(compare -metric AE tests/first-run/window.png "$work/board.png" null: 2>&1)
[ "$differ" = 0 ] || fail "play.sh's window is not the start position as it is drawn (tests/first-run/window.png): ${differ} pixels differ (see $picture)"
step "it shows the start position; the game is stopped"
as_user 'WINEPREFIX=$HOME/.cache/velkaris-wine /usr/lib/wine/wineserver -k' >/dev/null 2>&1
kill $play 2>/dev/null
wait $play 2>/dev/null

# ---- 2. the rest, and the native stage --------------------------------------
step "./scripts/test.sh $stages (install-deps.sh first)"
link_cache
as_user "JOBS=$JOBS ./scripts/test.sh $stages" >"$work/native.log" 2>&1
rc=$?
grep -E '^(== |Installing:|Adding)' "$work/native.log" | sed 's/^/   /'
sed -n '/^== summary$/,$p' "$work/native.log" | sed 's/^/   /'
# The verdict: the root's own JUnit results, read as any stage's are.
results=$work/results
rm -rf "$results" && mkdir -p "$results"
verdicts=() bad=0
# Each stage's preset, as test.sh names them (its JUnit file is the preset's).
eval "$(sed -n '/^declare -A PRESET=(/,/)$/p' scripts/test.sh)"
for s in $stages; do
  junit=${PRESET[$s]}.junit.xml
  cp "$root/home/player/velkaris/build/logs/$junit" "$results/" 2>/dev/null
  line=$(python3 scripts/verdict.py junit "$s" "$results/$junit" "$rc" "$work/native.log") || bad=1
  verdicts+=("$line")
done
joined=$(printf '%s; ' "${verdicts[@]}")
joined=${joined%; }
if [ $bad -ne 0 ] || [ $rc -ne 0 ]; then
  tail -n 30 "$work/native.log" | sed 's/^/   /'
  fail "test.sh $stages in the root (exit $rc): $joined"
fi
echo "verdict: play.sh's first run showed the window after ${play_time} s; then in the same root $joined"
