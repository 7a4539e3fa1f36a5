#!/usr/bin/env bash
# bench_score_load.sh BUILD_DIR: ranked-list reads and record posts of zelvaro-score on
# SQLite and on PostgreSQL, driven by wrk over loopback.
#
# Throughput (*_rps_*) is measured with wrk sending as fast as answers come back.
# Latency (*_p99_*) is measured at the goals' offered rates (5,000 posts/s, 20,000 list
# reads/s), paced by the wrk scripts: at saturation every request mostly waits in the queue
# of wrk's own connections, which says more about wrk than about the service (those
# figures are printed too, as *_p99_saturated_*).
# Prints its figures last, one per line, as name=value unit.
set -euo pipefail
BUILD_DIR=${1:?usage: bench_score_load.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
cmake --build "$BUILD_DIR" --target zelvaro-score -j "$(nproc)" >/dev/null
SCORE_BIN=$(cd "$BUILD_DIR" && pwd)/services/score/zelvaro-score
RUN_SECONDS=${SCORE_BENCH_SECONDS:-10}
POST_RATE=${SCORE_BENCH_POST_RATE:-5000}
LIST_RATE=${SCORE_BENCH_LIST_RATE:-20000}
# Every keep-alive connection holds a worker thread: keep threads above the connections.
SERVICE_THREADS=${SCORE_BENCH_THREADS:-64}
export WRK_THREADS=${WRK_THREADS:-4} WRK_CONNECTIONS=${WRK_CONNECTIONS:-32}
export SCORE_BENCH_DIR=$HERE

source "$HERE/score_bench_lib.sh"
WORK=$(mktemp -d /tmp/zv-score-bench-XXXXXX)
chmod 755 "$WORK"
trap score_cleanup EXIT

headline=()
extra=()
failed=0

# measure NAME URL SCRIPT RATE [FORM]: runs wrk, sets RPS P99, counts failures.
measure() {
  local name=$1 url=$2 script=$3 rate=$4 form=${5:-} errors
  read -r RPS P99 errors _ <<<"$(SCORE_RATE=$rate SCORE_FORM=$form SCORE_RUN="$name-$RANDOM" \
    wrk_run "$url" "$script" "$RUN_SECONDS")"
  echo "$name: $RPS req/s, p99 $P99 ms, $errors failed requests"
  if [ "${errors:-1}" != 0 ]; then failed=1; fi
}

bench_backend() {
  local suffix=$1 db=$2
  score_start "$suffix" --db "$db" --threads "$SERVICE_THREADS"
  local base="http://127.0.0.1:$SCORE_PORT"

  # Posts first: they also fill the lists the reads below fetch. The paced run comes
  # first so that it does not inherit the checkpoint backlog of the saturated one.
  measure "$suffix posts at $POST_RATE/s" "$base/PostScoreZV.php" "$HERE/score_post.lua" "$POST_RATE"
  headline+=("score_post_p99_$suffix=$P99 ms")
  extra+=("score_post_paced_rps_$suffix=$RPS req/s")
  measure "$suffix posts, saturated" "$base/PostScoreZV.php" "$HERE/score_post.lua" 0
  headline+=("score_post_rps_$suffix=$RPS req/s")
  extra+=("score_post_p99_saturated_$suffix=$P99 ms")

  local world='table=useZelvaro&limit=30'
  measure "$suffix world list, saturated" "$base/GetScoreZV.php" "$HERE/score_list.lua" 0 "$world"
  headline+=("score_list_rps_$suffix=$RPS req/s")
  extra+=("score_list_p99_saturated_$suffix=$P99 ms")
  measure "$suffix world list at $LIST_RATE/s" "$base/GetScoreZV.php" "$HERE/score_list.lua" \
    "$LIST_RATE" "$world"
  headline+=("score_list_p99_$suffix=$P99 ms")
  extra+=("score_list_paced_rps_$suffix=$RPS req/s")
  score_stop "$SCORE_PID"

  # The same reads with the list cache off: every request queries the database.
  score_start "$suffix-nocache" --db "$db" --threads "$SERVICE_THREADS" --cache-ms 0
  base="http://127.0.0.1:$SCORE_PORT"
  measure "$suffix country list, no cache, saturated" "$base/GetScoreCountryZV.php" \
    "$HERE/score_list.lua" 0 'table=useZelvaro&limit=30&country=C7'
  extra+=("score_list_nocache_rps_$suffix=$RPS req/s" "score_list_nocache_p99_saturated_$suffix=$P99 ms")
  score_stop "$SCORE_PID"
}

BACKENDS=${SCORE_BENCH_BACKENDS:-sqlite postgres}
if [[ " $BACKENDS " == *" sqlite "* ]]; then
  bench_backend sqlite "$WORK/score.sqlite"
  echo "sqlite: $(sqlite3 "$WORK/score.sqlite" 'SELECT count(*) FROM records') records after the run"
fi
if [[ " $BACKENDS " == *" postgres "* ]]; then
  if pg_start; then
    pg_sql postgres "CREATE DATABASE bench" >/dev/null
    bench_backend postgres "$PG_URI_BASE/bench"
    echo "postgres: $(psql -X -At -h 127.0.0.1 -p "$PG_PORT" -U postgres -d bench \
      -c 'SELECT count(*) FROM records') records after the run"
  else
    echo "bench_score_load: PostgreSQL server programs not installed; postgres figures skipped" >&2
  fi
fi

[ "$failed" = 0 ] || echo "bench_score_load: some requests failed (logs in $WORK are removed on exit)" >&2
echo
for line in "${extra[@]}" "${headline[@]}"; do echo "$line"; done
exit "$failed"
