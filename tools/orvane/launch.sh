#!/usr/bin/env bash
# The console on the board stand-ins, off the board (tools/orvane/README.md).
#
#   launch.sh [--build DIR] [--root DIR] [--pictures DIR] [--display D] [--fresh]
#             [--path FILE] [--speed KMH] [COMMAND] [orvane options]
#
#   run      (default) up, then the console; when it ends, or on Ctrl-C (which
#            sends it SIGHUP), down. Without a display (--display or $DISPLAY)
#            the console gets a private 800x600 Xvfb whose screen is written
#            to PICTURES/screen.png every 5 s.
#   up       seed a new board root, copy the tones into its data directory,
#            start boardsim, canmuxd, modulesim, fieldsim and fixrelay, and
#            return once each serves
#   console  the console alone, in the foreground: it takes this process's id
#   down     stop what up started, each by its process id
#   board    the technician's board instead of up: boardsim, canmuxd,
#            modulesim, panelhost at --screen, fieldsim as a --family
#            receiver, and rxsetup on its port; returns once each serves
#   daemons  after board (and the technician's settings): fixrelay -n,
#            steerpost -n, speedcast -n and keywatch
#   field    board and daemons, then the console on panelhost's display;
#            when it ends (Ctrl-C, or a power-down through the switch),
#            down
#
# --build: the build tree (build/release); --root: the board root
# (build/console/board), seeded when new and emptied first with --fresh;
# --pictures: build/console/pictures; --path and --speed go to fieldsim
# (the legs of FILE instead of the passes; the driving speed). For board
# and field: --screen WxH (640x480), --family V1|JSeries|Novatel (V1; a
# JSeries or Novatel receiver is set to 5 Hz, the fastest rxsetup gives
# them), --speedup K (1) and --log FILE go to panelhost and fieldsim.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$source_dir/build/release
root=$source_dir/build/console/board
pictures=$source_dir/build/console/pictures
display=${DISPLAY:-}
fresh=0
drive=() # fieldsim's options
screen=640x480
family=V1
receiver=() # fieldsim's receiver options for board and field
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --root) root=$(realpath -m "$2"); shift 2 ;;
    --pictures) pictures=$(realpath -m "$2"); shift 2 ;;
    --display) display=$2; shift 2 ;;
    --fresh) fresh=1; shift ;;
    --path) drive+=(--path "$(realpath -m "$2")"); shift 2 ;;
    --speed) drive+=(--speed "$2"); shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --family) family=$2; shift 2 ;;
    --speedup) receiver+=(--speedup "$2"); shift 2 ;;
    --log) receiver+=(--log "$(realpath -m "$2")"); shift 2 ;;
    *) break ;;
  esac
done
command=run
case ${1:-} in
  run | up | console | down | board | daemons | field) command=$1; shift ;;
esac

export ORVANE_BOARD_ROOT=$root
state=$root/sim/launcher # the stand-ins' output and process ids
marker=$root/.console-board-root
# The console's data directory, as the device library finds it.
if [ "$(id -u)" -eq 0 ] || [[ ${HOME:-} != /* ]]; then
  data=$root/usr/local/orvane
else
  data=$root$HOME/.orvane
fi

fail() {
  echo "launch: $*" >&2
  exit 1
}

# Waits up to 10 s for the text in the file, while the process lives.
wait_for() { # file, text, pid
  local i
  for ((i = 0; i < 200; i++)); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# The process still runs the program of that name (not a reused id).
is_ours() { # pid, name
  { tr '\0' ' ' <"/proc/$1/cmdline"; } 2>/dev/null | grep -q -- "$2"
}

# A fresh root: the field's boundary and A-B line, the straight A-B pattern,
# screenshots on, and the stick plugged in.
seed() {
  if [ "$fresh" = 1 ] && [ -e "$root" ]; then
    [ -e "$marker" ] || fail "$root is no board root of this launcher: not emptied"
    rm -rf "$root"
  fi
  [ -d "$data/share/config" ] && return 0
  mkdir -p "$data/share/data" "$root/media/sda1" "$state"
  touch "$marker"
  "$build/platform/fieldsim/fieldsim" --write-job "$data/share/data" >"$state/seed.log"
  # A new root has no settings yet: the warning about it goes to the log.
  "$build/tools/settingctl/settingctl" ID_PATTERN=ID_PATTERN_STRAIGHT 2>>"$state/seed.log"
  "$build/tools/settingctl/settingctl" ID_SCREENSHOT_EN=ID_SCREENSHOT_ENABLED 2>>"$state/seed.log"
}

# A stand-in in a session of its own (Ctrl-C reaches only this script),
# recorded by name and id, then waited for.
start() { # name, ready text, program, arguments...
  local name=$1 ready=$2
  shift 2
  setsid "$@" </dev/null >"$state/$name.log" 2>&1 &
  echo "$name $!" >>"$state/pids"
  wait_for "$state/$name.log" "$ready" $! || {
    down
    fail "$name did not start; see $state/$name.log"
  }
}

# The tones the build generates, into the data directory's "share/sounds"
# (at every start: a root seeded by an older build gets them too).
sounds() {
  local wave
  mkdir -p "$data/share/sounds"
  for wave in "$build"/share/sounds/*.wav; do
    [ -f "$wave" ] || fail "no tones in $build/share/sounds (build the target orvane_sounds)"
    cp "$wave" "$data/share/sounds/"
  done
}

# A new list of started programs; refused while those of an earlier up run.
new_pids() {
  mkdir -p "$state"
  if [ -s "$state/pids" ]; then
    while read -r name pid; do
      ! is_ours "$pid" "$name" || fail "the stand-ins of $root are up already (down first)"
    done <"$state/pids"
  fi
  : >"$state/pids"
}

# A seeded root with its tones, and the bus: boardsim, canmuxd and modulesim.
bus() {
  seed
  sounds
  new_pids
  start boardsim "boardsim: ready" "$build/platform/boardsim/boardsim"
  start canmuxd "canmuxd: ready" "$build/platform/canmuxd/canmuxd" -r "$root/sim/can.log"
  start modulesim "modulesim: ready" "$build/platform/modulesim/modulesim" -c 6 -s steering -v
}

up() {
  bus
  start fieldsim "fieldsim: ready" "$build/platform/fieldsim/fieldsim" ${drive[@]+"${drive[@]}"}
  local port
  port=$(sed -n 's/^fieldsim: port //p' "$state/fieldsim.log")
  start fixrelay "Connected to port" "$build/tools/fixrelay/fixrelay" -n "$port"
  echo "launch: stand-ins up under $root (GPS on $port)"
}

# SIGTERM to each, the last started first; SIGKILL to one still there after 5 s.
down() {
  [ -f "$state/pids" ] || return 0
  local name pid i
  tac "$state/pids" | while read -r name pid; do
    is_ours "$pid" "$name" || continue
    kill -TERM "$pid" 2>/dev/null || continue
    for ((i = 0; i < 100; i++)); do
      is_ours "$pid" "$name" || break
      sleep 0.05
    done
    ! is_ours "$pid" "$name" || kill -KILL "$pid" 2>/dev/null || true
  done
  rm -f "$state/pids"
}

# The technician's board: the stand-ins, panelhost's display at the screen
# size, the receiver on a pty, set up by rxsetup (GGA and VTG at 10 Hz on a
# V1, at 5 Hz on the others, whose rates rxsetup rounds to 5 Hz at most).
board() {
  bus
  start panelhost "panelhost: display " env -u DISPLAY -u QT_QPA_PLATFORM ORVANE_SCREEN="$screen" \
    "$build/tools/panelhost/panelhost"
  start fieldsim "fieldsim: ready" "$build/platform/fieldsim/fieldsim" --family "$family" \
    ${drive[@]+"${drive[@]}"} ${receiver[@]+"${receiver[@]}"}
  local port rate=5
  port=$(sed -n 's/^fieldsim: port //p' "$state/fieldsim.log")
  echo "$port" >"$state/port"
  [ "$family" = V1 ] && rate=10
  LIBKESTRANE_COM0=$port "$build/tools/rxsetup/rxsetup" -F "$rate" -v -V "$rate" /dev/ttymxc0 \
    >"$state/rxsetup.log" 2>&1 || {
    down
    fail "rxsetup did not set up the receiver; see $state/rxsetup.log"
  }
  echo "launch: board up under $root (display $(head -n 1 "$root/sim/panelhost.display"), GPS on $port)"
}

# A daemon that says nothing when it serves: recorded, and alive after its start.
start_quiet() { # name, program, arguments...
  local name=$1
  shift
  setsid "$@" </dev/null >"$state/$name.log" 2>&1 &
  echo "$name $!" >>"$state/pids"
}

# The board's daemons on the receiver's port; keywatch once it watches the switch.
daemons() {
  [ -s "$state/port" ] || fail "no receiver port in $state (board first)"
  start fixrelay "Connected to port" "$build/tools/fixrelay/fixrelay" -n "$(cat "$state/port")"
  start steerpost "Starting steerpost" "$build/tools/steerpost/steerpost" -n
  start_quiet speedcast "$build/tools/speedcast/speedcast" -n
  start_quiet keywatch "$build/tools/keywatch/keywatch"
  wait_for "$root/sim/board.log" "/dev/ovpwrsw open" "$(tail -n 1 "$state/pids" | cut -d' ' -f2)" || {
    down
    fail "keywatch did not start; see $state/keywatch.log"
  }
  echo "launch: daemons up"
}

# board, daemons and the console on panelhost's display until it ends.
field() {
  board
  daemons
  console_session env -u DISPLAY -u QT_QPA_PLATFORM "$build/tools/orvane/orvane" "$@"
}

console() {
  [ -n "$display" ] && export DISPLAY=$display
  exec "$build/tools/orvane/orvane" "$@"
}

# An 800x600 X server of our own; its screen to a PNG every 5 s.
private_display() {
  mkdir -p "$state/xvfb" "$pictures"
  rm -f "$state/xvfb.display"
  setsid Xvfb -displayfd 3 -screen 0 800x600x24 -fbdir "$state/xvfb" -nolisten tcp -noreset \
    3>"$state/xvfb.display" </dev/null >"$state/xvfb.log" 2>&1 &
  echo "Xvfb $!" >>"$state/pids"
  wait_for "$state/xvfb.display" "[0-9]" $! || {
    down
    fail "Xvfb did not start; see $state/xvfb.log"
  }
  display=:$(head -n 1 "$state/xvfb.display")
  (
    while sleep 5; do
      "$build/platform/xwdpng/xwdpng" "$state/xvfb/Xvfb_screen0" "$pictures/screen.png" || true
    done
  ) &
  echo "launch.sh $!" >>"$state/pids"
  echo "launch: the console on Xvfb $display, pictures in $pictures/screen.png"
}

run() {
  up
  [ -n "$display" ] || private_display
  console_session env DISPLAY="$display" "$build/tools/orvane/orvane" "$@"
}

# The console (the command runs it in place) in a session of its own until
# it ends; Ctrl-C or SIGTERM sends it SIGHUP first. Then down, with its status.
console_session() { # command, arguments...
  local pid status interrupted=0
  setsid "$@" &
  pid=$!
  trap 'interrupted=1; kill -HUP "$pid" 2>/dev/null || true' INT TERM
  while :; do
    interrupted=0
    status=0
    wait "$pid" || status=$?
    [ "$interrupted" = 1 ] || break
  done
  trap - INT TERM
  down
  exit "$status"
}

case $command in
  run) run "$@" ;;
  up) up ;;
  console) console "$@" ;;
  down) down ;;
  board) board ;;
  daemons) daemons ;;
  field) field "$@" ;;
esac
