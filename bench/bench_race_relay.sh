#!/usr/bin/env bash
# scripts/bench race_relay: many rooms of two simulated players, each streaming 20 pictures a
# second of 3 KB and one remote call a second, sender to receiver through
#   - zelvaro-race (the relay),
#   - a bare ENet forwarder (the transport's own limit, bench_race_relay_forwarder.cpp),
#   - a Colyseus 0.18 room driven by @colyseus/sdk (the peer; node --single-threaded-gc).
# Each server is pinned to one core (the last); the load runs on the others. The room count
# steps up until the p99 latency reaches 5 ms or more than 1 % of the messages are lost (in
# the best of three tries) at two counts in a row; the most rooms held below that is the
# "rooms per core" (one core: the server is pinned to it). The relay and the forwarder take
# turns at each count.
# Settings: RACE_BENCH_SECONDS (measured seconds per step, default 5), RACE_BENCH_WARMUP (2),
# RACE_BENCH_ROOMS (the headline room count, default 100), RACE_BENCH_STEPS_RELAY,
# RACE_BENCH_STEPS_PEER (room counts to try, ascending), RACE_BENCH_KINDS (default
# "relay limit peer"), RACE_BENCH_NICE (a niceness for every
# server and load process, for example -10 as root on a machine busy with other work; default 0).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-release}
seconds=${RACE_BENCH_SECONDS:-5}
warmup=${RACE_BENCH_WARMUP:-2}
headline=${RACE_BENCH_ROOMS:-100}
steps_relay=${RACE_BENCH_STEPS_RELAY:-"100 200 300 400 500 600 700 800 900 1000 1200 1400 1600 1800 2000"}
steps_peer=${RACE_BENCH_STEPS_PEER:-"25 50 75 100 125 150 175 200 250 300 400"}
max_p99=5
# Only ever called in a subshell (backgrounded or captured): it becomes the process.
run() { exec nice -n "${RACE_BENCH_NICE:-0}" taskset "$@"; }
max_lost=1

cmake --build "$BUILD_DIR" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target zelvaro-race bench_race_relay_load bench_race_relay_forwarder >/dev/null
relay_bin="$BUILD_DIR/services/race/zelvaro-race"
load_bin="$BUILD_DIR/bench/bench_race_relay_load"
forward_bin="$BUILD_DIR/bench/bench_race_relay_forwarder"

# The peer's packages: exact versions from the committed lock file (integrity checked by
# npm ci), install scripts off.
peer_dir="$BUILD_DIR/bench/race_relay_peer"
mkdir -p "$peer_dir"
cp bench/bench_race_relay_peer/package.json bench/bench_race_relay_peer/package-lock.json \
   bench/bench_race_relay_peer/server.mjs bench/bench_race_relay_peer/load.mjs "$peer_dir/"
if ! cmp -s bench/bench_race_relay_peer/package-lock.json "$peer_dir/node_modules/.zelvaro-lock" 2>/dev/null; then
  (cd "$peer_dir" && npm ci --ignore-scripts --legacy-peer-deps --no-audit --no-fund >/dev/null)
  cp bench/bench_race_relay_peer/package-lock.json "$peer_dir/node_modules/.zelvaro-lock"
fi

cores=$(nproc)
server_core=$((cores - 1))
load_cores="0-$((cores > 1 ? cores - 2 : 0))"
load_threads=$(( cores > 2 ? (cores - 1 < 6 ? cores - 1 : 6) : 1 ))
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# start_server KIND: starts it pinned to the server core; sets server_pid and port.
start_server() {
  local kind=$1
  : >"$work/server.out"
  case $kind in
    relay) run -c "$server_core" "$relay_bin" --listen 127.0.0.1:0 --max-peers 4095 --peers-per-address 4095 \
             --max-rooms 4000 >"$work/server.out" 2>"$work/server.err" & ;;
    limit) run -c "$server_core" "$forward_bin" --port 0 >"$work/server.out" 2>"$work/server.err" & ;;
    peer) port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
          (cd "$peer_dir" && PORT=$port exec nice -n "${RACE_BENCH_NICE:-0}" taskset -c "$server_core" node --single-threaded-gc server.mjs) \
             >"$work/server.out" 2>"$work/server.err" & ;;
  esac
  server_pid=$!
  for _ in $(seq 100); do grep -q "listening on" "$work/server.out" 2>/dev/null && break; sleep 0.1; done
  port=$(sed -n 's/.*listening on \(127.0.0.1:\)\{0,1\}\([0-9]*\).*/\2/p' "$work/server.out" | head -1)
  [ -n "$port" ] || { echo "bench: $kind did not start" >&2; cat "$work/server.err" >&2; exit 1; }
}

stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

# run_step KIND ROOMS: one measurement; sets p50 p99 lost cpu.
run_step() {
  local kind=$1 rooms=$2 before after start end line
  start_server "$kind"
  before=$(cpu_ticks "$server_pid"); start=$(date +%s.%N)
  if [ "$kind" = peer ]; then
    # The peer's own client library is JavaScript: one load process per 50 rooms.
    local procs=$(( (rooms + 49) / 50 )) i per pids=()
    [ $procs -gt 8 ] && procs=8
    for i in $(seq 0 $((procs - 1))); do
      per=$(( rooms / procs + (i < rooms % procs ? 1 : 0) ))
      (cd "$peer_dir" && PORT=$port ROOMS=$per SECONDS=$seconds WARMUP=$warmup OUT="$work/lat.$i" \
         exec nice -n "${RACE_BENCH_NICE:-0}" taskset -c "$load_cores" node load.mjs) >"$work/load.$i" 2>&1 &
      pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || true; done
    line=$(python3 - "$work" "$procs" <<'EOF'
import sys, glob
work, procs = sys.argv[1], int(sys.argv[2])
sent = received = 0
values = []
for i in range(procs):
    for part in open(f"{work}/load.{i}").read().split():
        if part.startswith("sent="): sent += int(part[5:])
        if part.startswith("received="): received += int(part[9:])
    try:
        values += [float(v) for v in open(f"{work}/lat.{i}").read().split()]
    except FileNotFoundError:
        pass
values.sort()
pct = lambda q: values[int(q * (len(values) - 1))] if values else -1
lost = 100.0 * (1 - received / sent) if sent else 100.0
print(f"lost_pct={max(0.0, lost):.2f} p50_ms={pct(0.5):.3f} p90_ms={pct(0.9):.3f} p99_ms={pct(0.99):.3f}")
EOF
)
    rm -f "$work"/lat.* "$work"/load.*
  else
    local target=relay
    [ "$kind" = limit ] && target=forward
    line=$(run -c "$load_cores" "$load_bin" --target "$target" --port "$port" --rooms "$rooms" \
             --seconds "$seconds" --warmup "$warmup" --threads "$load_threads")
  fi
  after=$(cpu_ticks "$server_pid"); end=$(date +%s.%N)
  stop_server
  p50=$(sed -n 's/.*p50_ms=\([-0-9.]*\).*/\1/p' <<<"$line")
  p99=$(sed -n 's/.*p99_ms=\([-0-9.]*\).*/\1/p' <<<"$line")
  lost=$(sed -n 's/.*lost_pct=\([-0-9.]*\).*/\1/p' <<<"$line")
  cpu=$(python3 -c "print(f'{($after - $before) / $ticks / ($end - $start):.2f}')")
  local p90
  p90=$(sed -n 's/.*p90_ms=\([-0-9.]*\).*/\1/p' <<<"$line")
  echo "step $kind rooms=$rooms p50_ms=$p50 p90_ms=${p90:--} p99_ms=$p99 lost_pct=$lost server_cpu=$cpu"
}

passes() { python3 -c "import sys; sys.exit(0 if 0 <= $p99 < $max_p99 and $lost <= $max_lost else 1)"; }

# try_step KIND ROOMS: up to three measurements, ending at the first that passes; keeps the
# passing one or else the one with the lowest p99. A machine shared with other work stalls the
# processes now and then for a few milliseconds, which is noise about the machine rather than
# about the server, so the best of three stands for what the server can do.
try_step() {
  local kind=$1 rooms=$2 attempt best_p50=-1 best_p99=-1 best_lost=100
  for attempt in 1 2 3; do
    run_step "$kind" "$rooms"
    if passes; then return 0; fi
    if [ "$best_p99" = -1 ] || python3 -c "import sys; sys.exit(0 if $p99 < $best_p99 else 1)"; then
      best_p50=$p50; best_p99=$p99; best_lost=$lost
    fi
  done
  p50=$best_p50; p99=$best_p99; lost=$best_lost
  return 1
}

# ramp KINDS STEPS: steps the room count up for each kind in turn at every count (so that the
# kinds see the machine in the same state), until a kind fails two counts in a row; sets
# held_KIND (the most rooms that passed) and head_p50_KIND / head_p99_KIND (at the headline).
ramp() {
  local kinds=$1 rooms kind
  declare -gA held head_p50 head_p99 misses
  for kind in $kinds; do held[$kind]=0; head_p50[$kind]=-1; head_p99[$kind]=-1; misses[$kind]=0; done
  for rooms in $2; do
    for kind in $kinds; do
      [ "${misses[$kind]}" -ge 2 ] && continue
      if try_step "$kind" "$rooms"; then held[$kind]=$rooms; misses[$kind]=0; else misses[$kind]=$((misses[$kind] + 1)); fi
      if [ "$rooms" -eq "$headline" ]; then head_p50[$kind]=$p50; head_p99[$kind]=$p99; fi
    done
  done
  for kind in $kinds; do
    if [ "${head_p99[$kind]}" = -1 ]; then
      try_step "$kind" "$headline" || true
      head_p50[$kind]=$p50; head_p99[$kind]=$p99
    fi
  done
}

echo "bench: servers on core $server_core, load on cores $load_cores ($load_threads threads); $seconds s per step after $warmup s; niceness ${RACE_BENCH_NICE:-0}; load average $(cut -d' ' -f1 /proc/loadavg)" >&2
kinds=${RACE_BENCH_KINDS:-relay limit peer}
pair=$(for k in relay limit; do [[ " $kinds " == *" $k "* ]] && echo -n "$k "; done)
[ -n "$pair" ] && ramp "$pair" "$steps_relay"
[[ " $kinds " == *" peer "* ]] && ramp "peer" "$steps_peer"

echo "race_rooms=$headline rooms"
echo "race_p50_ms=${head_p50[relay]:--} ms"
echo "race_p99_ms=${head_p99[relay]:--} ms"
echo "race_rooms_per_core=${held[relay]:--} rooms"
echo "limit_rooms_per_core=${held[limit]:--} rooms"
echo "limit_p99_ms=${head_p99[limit]:--} ms"
echo "peer_rooms_per_core=${held[peer]:--} rooms"
echo "peer_p99_ms=${head_p99[peer]:--} ms"
