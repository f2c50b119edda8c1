# Sourced: where the Debian 13 root that holds Wine 10 lives, made once per
# machine by the set-up, outside the project; how the set-up removes a root
# it made; and as_root, which runs a command as root (through sudo unless
# the caller is root).
wine10_root=${VISTREL_WINE10_ROOT:-/var/cache/vistrel/debian13-wine}
case $wine10_root in
  /?*) ;;
  *) echo "wine10: VISTREL_WINE10_ROOT must be an absolute path, not '$wine10_root'" >&2; return 1 ;;
esac
# Resolved once, before anything compares, removes or moves it: mounts are
# listed under their real paths, and a trailing / would make the work folder
# "<root>/.new", inside the root.
wine10_root=$(realpath -m -- "$wine10_root")
[ "$wine10_root" != / ] || { echo "wine10: VISTREL_WINE10_ROOT cannot be /" >&2; return 1; }
# Every folder the set-up makes for a root carries this file, from before
# anything is put in it: the set-up removes no folder without it.
wine10_stamp_file=.vistrel-stamp

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# The mount points at or below $1, deepest first, each ended by a NUL.
# findmnt writes a name's spaces and other unsafe bytes as \xNN escapes,
# which are decoded before the name is compared whole with $1.
mounts_below() {
  local dir=$1 target
  findmnt -rn -o TARGET | while IFS= read -r target; do
    target=$(printf '%b' "$target")
    case $target in "$dir" | "$dir"/*) printf '%s\0' "$target" ;; esac
  done | sort -rz
}

# Removes the folder $1 if it is one the set-up made, after taking down
# whatever is mounted beneath it (a host's /dev bound inside would be
# emptied with it), without ever leaving its own file system. A folder
# without the stamp is refused, and so is one where a mount stays.
remove_root() {
  local dir=$1 target
  [ -e "$dir" ] || [ -L "$dir" ] || return 0
  if [ -L "$dir" ] || [ ! -d "$dir" ] || [ ! -f "$dir/$wine10_stamp_file" ]; then
    echo "setup: $dir was not made by this set-up (no $wine10_stamp_file in it); not removed." >&2
    echo "setup: remove it yourself, or set VISTREL_WINE10_ROOT to another folder." >&2
    return 1
  fi
  while IFS= read -r -d '' target; do
    as_root umount -R -l "$target"
  done < <(mounts_below "$dir")
  if [ -n "$(mounts_below "$dir" | tr -d '\0')" ]; then
    echo "setup: $dir still has file systems mounted beneath it; not removed" >&2
    return 1
  fi
  as_root rm -rf --one-file-system "$dir"
}
