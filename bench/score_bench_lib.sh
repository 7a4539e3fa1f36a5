# Helpers shared by the score service benchmarks (sourced, not run).
# Starts and stops what the benchmark needs: zelvaro-score processes and a throwaway
# PostgreSQL cluster. Everything lives under $WORK and is stopped by score_cleanup.

SCORE_PIDS=()
PG_DATA=""
PG_AS=()

score_cleanup() {
  local pid
  for pid in "${SCORE_PIDS[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  SCORE_PIDS=()
  if [ -n "$PG_DATA" ]; then
    "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_DATA" -m fast -w stop >/dev/null 2>&1 || true
    PG_DATA=""
  fi
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
}

# score_start NAME ARGS...: starts zelvaro-score, sets SCORE_PORT and SCORE_PID.
score_start() {
  local name=$1; shift
  local out="$WORK/$name.out"
  "$SCORE_BIN" "$@" --listen 127.0.0.1:0 --access-log "$WORK/$name.access.log" \
    >"$out" 2>"$WORK/$name.log" &
  SCORE_PID=$!
  SCORE_PIDS+=("$SCORE_PID")
  local tries=0
  until grep -q '^listening on ' "$out" 2>/dev/null; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ] || ! kill -0 "$SCORE_PID" 2>/dev/null; then
      echo "zelvaro-score ($name) did not start:" >&2
      cat "$WORK/$name.log" >&2
      return 1
    fi
    sleep 0.1
  done
  SCORE_PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
}

# score_stop PID: SIGTERM and wait.
score_stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  local keep=() pid
  for pid in "${SCORE_PIDS[@]}"; do [ "$pid" != "$1" ] && keep+=("$pid"); done
  SCORE_PIDS=("${keep[@]}")
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# pg_start: a throwaway cluster with PostgreSQL's default durability; sets PG_URI_BASE.
# Returns 1 when PostgreSQL's server programs are not installed.
pg_start() {
  PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [ -n "$PG_BIN" ] && [ -x "$PG_BIN/initdb" ] || return 1
  local dir="$WORK/pg"
  mkdir -p "$dir"
  PG_AS=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$WORK" "$dir"
    PG_AS=(runuser -u postgres --)
  fi
  "${PG_AS[@]}" "$PG_BIN/initdb" -A trust -U postgres -E UTF8 --locale=C -D "$dir/data" >/dev/null
  PG_PORT=$(free_port)
  "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-p $PG_PORT -k $dir -c listen_addresses=127.0.0.1 -c max_connections=200 -c shared_buffers=256MB" \
    start >/dev/null
  PG_DATA="$dir/data"
  PG_URI_BASE="postgresql://postgres@127.0.0.1:$PG_PORT"
}

pg_sql() {  # pg_sql DATABASE SQL
  psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PORT" -U postgres -d "$1" -c "$2"
}

# wrk_run URL SCRIPT SECONDS: prints "rps p99_ms failed mean_ms" from the Lua report line.
wrk_run() {
  local url=$1 script=$2 seconds=$3
  local report
  report=$(wrk -t "${WRK_THREADS:-4}" -c "${WRK_CONNECTIONS:-32}" -d "${seconds}s" \
    -s "$script" "$url" | sed -n 's/^score-bench: //p')
  echo "$report"
}
