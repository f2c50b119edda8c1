# Sourced by the run and test commands: an Xvfb display and a Wine prefix of
# our own under build/, with a persistent wineserver, started and stopped by
# process id. Only processes started here are ever stopped, and only while
# they are still this shell's children (track_pid).

: "${VISTREL_BUILD:?}"
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono or Gecko installer prompts in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A Japanese system code page, so the program's narrow texts show as written.
export LANG=ja_JP.UTF-8

session_pids=()     # "pid:start time" of each process started, see track_pid
session_servers=()  # "server|prefix" of each Wine started

# The state, parent and start time (in clock ticks since boot) of process $1,
# as "STATE PPID START"; nothing if there is no such process.
proc_stat() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  # The command name, in parentheses, may hold spaces and parentheses.
  set -- ${stat##*) }
  echo "$1 $2 ${20}"
}

# Records a process that this shell has just started in the background, so
# that stop_session ends it. A process id is reused once its process has
# ended, so the start time goes with it.
track_pid() {
  local seen
  seen=$(proc_stat "$1")
  session_pids+=("$1:${seen##* }")
}

# Whether the process recorded as $1 ("pid:start time") still runs as this
# shell's child: its id may since have gone to another program.
own_child() {
  local seen
  seen=$(proc_stat "${1%%:*}")
  [ -n "$seen" ] || return 1
  set -- "$1" $seen
  [ "$2" != Z ] && [ "$3" = "$BASHPID" ] && [ "$4" = "${1#*:}" ]
}

# Which Wine the functions below start: wine8, Debian 12's own, or wine10,
# Debian 13's in the root the set-up makes (see scripts/wine10/enter). Each
# has a prefix of its own.
#
# Each reports its own Windows: Wine 8 keeps its Windows 7, Wine 10 reports
# Windows 11, so that both sides of the program's version checks run.
use_wine() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  case $1 in
    wine8)
      WINE64=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64 WINEPREFIX="$VISTREL_BUILD/wineprefix"
      [ -x "$WINE64" ] || WINE64=$(command -v wine64 || command -v wine)
      [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
      wine_fonts=/usr/share/wine/fonts
      wine_windows= ;;
    wine10)
      WINE64="$here/wine10/wine64" WINESERVER="$here/wine10/wineserver" WINEPREFIX="$VISTREL_BUILD/wineprefix-wine10"
      source "$here/wine10/root.sh"
      wine_fonts="$wine10_root/usr/share/wine/fonts"
      wine_windows=win11 ;;
    *) echo "wine-session: no Wine named $1" >&2; return 1 ;;
  esac
  export WINE64 WINESERVER WINEPREFIX
}
use_wine wine8

# Starts an Xvfb on a display number that the server picks itself (the
# first free one, told through -displayfd), so that two sessions never
# race for one; sets DISPLAY and xvfb_pid. $1: screen geometry and depth,
# e.g. 1280x800x24. An Xvfb that has not told its display within 10 s is
# stopped.
start_xvfb() {
  local screen=${1:-1280x800x24} told log n="" i
  told=$(mktemp "$VISTREL_BUILD/xvfb-display-XXXXXX")
  log=$(mktemp "$VISTREL_BUILD/xvfb-XXXXXX.log")
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset </dev/null 3>"$told" >"$log" 2>&1 &
  xvfb_pid=$!
  track_pid "$xvfb_pid"
  for i in $(seq 1 200); do
    n=$(head -n1 "$told")
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    n=""
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$told"
  if [ -z "$n" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "wine-session: Xvfb did not start (see $log)" >&2
    stop_pid "${session_pids[-1]}"
    forget_pid "$xvfb_pid"
    return 1
  fi
  mv "$log" "$VISTREL_BUILD/xvfb-$n.log"
  export DISPLAY=":$n"
}

# The prefix's one-time settings: unmanaged X11 windows (no window manager,
# exact window rectangles, no waits on hide and destroy) and the dialog
# font mapped to an installed Japanese face.
configure_prefix() {
  local reg="$VISTREL_BUILD/vistrel-prefix.reg"
  {
    printf '\xff\xfe'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf"="IPAPGothic"\r\n"MS PGothic"="IPAPGothic"\r\n"\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf"="IPAGothic"\r\n\r\n' | iconv -f UTF-8 -t UTF-16LE
  } > "$reg"
  "$WINE64" regedit /S "$(winepath_w "$reg")" </dev/null >/dev/null 2>&1
}

winepath_w() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

# Drops process $1 from the session's list, once it has ended.
forget_pid() {
  local kept=() entry
  for entry in "${session_pids[@]}"; do [ "${entry%%:*}" = "$1" ] || kept+=("$entry"); done
  session_pids=("${kept[@]}")
}

# Ends the process recorded as $1 ("pid:start time"), if it still runs as
# this shell's child: asked first, killed after 5 s.
stop_pid() {
  local pid=${1%%:*} i
  own_child "$1" || return 0
  kill "$pid" 2>/dev/null || return 0
  for i in $(seq 1 50); do own_child "$1" || break; sleep 0.1; done
  if own_child "$1"; then kill -9 "$pid" 2>/dev/null || true; fi
  wait "$pid" 2>/dev/null || true
}

start_server() {
  "$WINESERVER" -f -p </dev/null >>"$VISTREL_BUILD/wineserver.log" 2>&1 &
  server_pid=$!
  track_pid "$server_pid"
}

# Starts the persistent wineserver and Wine's helper processes outside any
# test, so tests neither pay for them nor keep them on their pipes.
start_wine() {
  mkdir -p "$WINEPREFIX"
  : >"$VISTREL_BUILD/wineserver.log"
  session_servers+=("$WINESERVER|$WINEPREFIX")
  start_server
  if [ ! -f "$WINEPREFIX/.vistrel-configured" ]; then
    "$WINE64" wineboot -i </dev/null >"$VISTREL_BUILD/wineboot.log" 2>&1
    configure_prefix
    touch "$WINEPREFIX/.vistrel-configured"
    # In the session that made the prefix, Wine keeps restarting its
    # services for a minute or so, and programs then wait up to 10 s to
    # start; a second session does not. So start over.
    "$WINESERVER" -k 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    forget_pid "$server_pid"
    start_server
  fi
  # Wine draws the window controls' glyphs with its own Marlett font and
  # loads TrueType fonts from the Windows folder: without them the close
  # box shows a letter.
  cp -u "$wine_fonts"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  "$WINE64" wineboot </dev/null >>"$VISTREL_BUILD/wineboot.log" 2>&1
  if [ -n "$wine_windows" ]; then
    "$WINE64" winecfg -v "$wine_windows" </dev/null >>"$VISTREL_BUILD/wineboot.log" 2>&1
  fi
  detach_shell_folders "$WINEPREFIX"
}

# Wine links the user's shell folders (the Desktop among them) to the
# host's home when it makes a prefix, and may again when it updates one;
# captures must stay in the prefix. Each link becomes an empty folder of the
# prefix's own; one that cannot be replaced stops the run.
detach_shell_folders() {
  local link
  for link in "$1"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    if ! { rm "$link" && mkdir "$link"; }; then
      echo "wine-session: $link leads out of the prefix and cannot be replaced; stopping" >&2
      return 1
    fi
  done
}

# Shows a calm full-screen picture (shapes on a gradient) for the run
# command's demonstration and the screenshots. $1: WIDTHxHEIGHT.
show_backdrop() {
  local w=${1%x*} h=${1#*x} img="$VISTREL_BUILD/backdrop-$1.png"
  [ -f "$img" ] || convert -size "${w}x${h}" gradient:'#e8f1fa'-'#3d6f9e' -fill none -stroke '#ffffff80' \
    -strokewidth 3 -draw "circle $((w * 3 / 10)),$((h * 4 / 10)) $((w * 3 / 10)),$((h * 6 / 10))" \
    -draw "rectangle $((w * 55 / 100)),$((h * 2 / 10)) $((w * 88 / 100)),$((h * 66 / 100))" \
    -draw "line 0,$((h * 88 / 100)) $w,$((h * 6 / 10))" "$img"
  display -geometry +0+0 -borderwidth 0 -immutable -title vistrel-backdrop "$img" </dev/null >/dev/null 2>&1 &
  track_pid $!
  xdotool search --sync --onlyvisible --name vistrel-backdrop >/dev/null
}

# The demonstration's and the screenshots' hands on the program: the tool
# window's X id once it shows; a window's geometry into X, Y, WIDTH and
# HEIGHT; a press on the tool window's button, which fills the window.
tool_window() { xdotool search --sync --onlyvisible --name '^Capture$' | head -1; }
window_geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
press_tool() {
  window_geometry "$1"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
}

# Puts a program where the system's image editor lives in the prefix.
install_editor() {
  local dest="$WINEPREFIX/drive_c/windows/system32/mspaint.exe"
  cp "$1" "$dest"
}

# Starts a test lane: a display and a prefix of its own for the Wine named,
# whose settings go to $VISTREL_BUILD/lanes/NAME.env for the tests run in it.
start_lane() {
  use_wine "$1"
  start_xvfb 1280x800x24
  start_wine
  mkdir -p "$VISTREL_BUILD/lanes"
  local var
  for var in DISPLAY WINEPREFIX WINE64 WINESERVER; do printf 'export %s=%q\n' "$var" "${!var}"; done \
    > "$VISTREL_BUILD/lanes/$1.env"
}

stop_session() {
  local i entry
  # Wine's helper processes of our prefixes outlive a stopped server; each
  # server itself ends them (and only them) first.
  for entry in "${session_servers[@]}"; do
    WINEPREFIX=${entry#*|} "${entry%%|*}" -k 2>/dev/null || true
  done
  session_servers=()
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    stop_pid "${session_pids[$i]}"
  done
  session_pids=()
}
