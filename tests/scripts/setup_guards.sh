#!/usr/bin/env bash
# The set-up's guards, shown on scratch folders only, never on a real root:
# a folder the set-up did not make survives it; removing a root it made
# takes down the mounts beneath that root, whatever their names, and no
# other; a shell folder of a Wine prefix that leads to the host's home is
# replaced, or stops the run; a second set-up waits for the first; a
# source package that cannot be unpacked says why. Runs in a mount
# namespace of its own, where its mounts vanish with it.
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${VISTREL_OWN_MOUNTS:-}" ]; then
  map_user=()
  [ "$(id -u)" = 0 ] || map_user=(--map-root-user)
  VISTREL_OWN_MOUNTS=1 exec unshare --mount --propagation private "${map_user[@]}" -- "$0" "$@"
fi
unset VISTREL_WINE10_ROOT
source "$project/scripts/wine10/root.sh"
scratch=$(mktemp -d /tmp/vistrel-setup-guards-XXXXXX)
cleanup() {
  local target
  while IFS= read -r -d '' target; do umount -l "$target"; done < <(mounts_below "$scratch")
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A folder without the stamp, named as the Wine 10 root by mistake (a home,
# say), survives the set-up, which says why it stops.
home_like="$scratch/home"
mkdir -p "$home_like/Documents"
echo precious >"$home_like/Documents/letter.txt"
if VISTREL_WINE10_ROOT=$home_like "$project/scripts/setup" >"$scratch/setup.out" 2>&1; then
  fail "the set-up went on with a Wine 10 root it did not make"
fi
grep -q "was not made by this set-up" "$scratch/setup.out" || fail "no refusal: $(tail -3 "$scratch/setup.out")"
[ "$(cat "$home_like/Documents/letter.txt" 2>/dev/null)" = precious ] || fail "the folder's files are gone"
[ ! -e "$home_like.new" ] || fail "the set-up made $home_like.new"

# A root it made, with mounts beneath it under names that findmnt escapes;
# beside it a mount whose path holds the root's path, which is not beneath
# it.
made="$scratch/root"
beside="$scratch/copy$made"
mkdir -p "$made/dev" "$made/odd name" "$beside/dev"
echo "some recipe" >"$made/$wine10_stamp_file"
mount -t tmpfs vistrel-test "$made/dev"
mount -t tmpfs vistrel-test "$made/odd name"
mount -t tmpfs vistrel-test "$beside/dev"
echo keep >"$beside/dev/file"
remove_root "$made" 2>"$scratch/remove.err" || fail "a root the set-up made was not removed: $(cat "$scratch/remove.err")"
[ ! -e "$made" ] || fail "$made is still there"
findmnt "$beside/dev" >/dev/null && [ "$(cat "$beside/dev/file")" = keep ] ||
  fail "a mount that is not beneath the root was taken down"

# A stamped old root reached through a symbolic link to its parent, with a
# folder of the same file system bound beneath it: the mounts are listed
# under the real path, so the bound folder is taken down, not emptied. And
# a trailing / names the root, not a folder inside it.
mkdir -p "$scratch/real/root/dev" "$scratch/bound"
ln -s real "$scratch/link"
echo "an older recipe" >"$scratch/real/root/$wine10_stamp_file"
echo keep >"$scratch/bound/file"
mount --bind "$scratch/bound" "$scratch/real/root/dev"
VISTREL_WINE10_ROOT=$scratch/link/root/ source "$project/scripts/wine10/root.sh"
[ "$wine10_root" = "$(realpath "$scratch/real/root")" ] || fail "the root resolves to $wine10_root"
remove_root "$wine10_root" 2>"$scratch/remove.err" || fail "the old root was not removed: $(cat "$scratch/remove.err")"
[ "$(cat "$scratch/bound/file" 2>/dev/null)" = keep ] || fail "a folder bound beneath the root was emptied"
[ ! -e "$scratch/real/root" ] || fail "the old root reached through a link is still there"

# A prefix whose Desktop leads to the host: the link becomes a folder of
# the prefix's own and the host's folder is untouched; a link that cannot
# be replaced (a read-only folder) stops the run.
VISTREL_BUILD=$scratch source "$project/scripts/wine-session.sh"
prefix="$scratch/prefix"
host="$scratch/host-Desktop"
mkdir -p "$prefix/drive_c/users/me" "$host"
echo mine >"$host/picture.bmp"
ln -s "$host" "$prefix/drive_c/users/me/Desktop"
detach_shell_folders "$prefix" || fail "a shell folder link was not replaced"
[ -d "$prefix/drive_c/users/me/Desktop" ] && [ ! -L "$prefix/drive_c/users/me/Desktop" ] ||
  fail "the Desktop still leads out of the prefix"
[ "$(ls "$host")" = picture.bmp ] || fail "the host's folder changed"
ln -s "$host" "$prefix/drive_c/users/me/Pictures"
mount --bind "$prefix/drive_c/users/me" "$prefix/drive_c/users/me"
mount -o remount,bind,ro "$prefix/drive_c/users/me"
if detach_shell_folders "$prefix" 2>"$scratch/detach.err"; then
  fail "a link that could not be replaced did not stop the run"
fi
grep -q "cannot be replaced" "$scratch/detach.err" || fail "no word of the link: $(cat "$scratch/detach.err")"

# While one set-up holds the machine's lock, another waits (here until it
# is stopped); the holder is the sleep itself, so that stopping it frees
# the lock.
lock=/run/lock/vistrel-setup.lock
[ -d /run/lock ] || lock=/tmp/vistrel-setup.lock
[ -e "$lock" ] || (umask 000 && : >>"$lock")
(exec 9<"$lock" && flock 9 && exec sleep 60) &
holder=$!
while flock -n "$lock" true; do sleep 0.05; done
status=0
timeout 5 "$project/scripts/setup" >/dev/null 2>&1 || status=$?
kill "$holder"
wait "$holder" 2>/dev/null || true
[ "$status" = 124 ] || fail "a second set-up did not wait for the lock (it ended with $status)"

# A source package that cannot be unpacked: dpkg-source's own words.
mkdir "$scratch/no-sources"
if "$project/scripts/build-libjpeg" "$scratch/no-sources" "$scratch/libjpeg" 2>"$scratch/jpeg.err"; then
  fail "build-libjpeg built from nothing"
fi
grep -q "dpkg-source" "$scratch/jpeg.err" || fail "the unpacking failed without its reason: $(cat "$scratch/jpeg.err")"

[ "$failures" = 0 ] || exit 1
echo "setup guards: ok"
