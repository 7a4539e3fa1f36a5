#!/usr/bin/env bash
# bench_score_load.sh BUILD_DIR: ranked-list reads and record posts of zelvaro-score on
# SQLite and on PostgreSQL, driven by wrk over loopback.
#
# Throughput (*_rps_*) is measured with wrk sending as fast as answers come back.
# Latency (*_p99_*) is measured at the goals' offered rates (5,000 posts/s, 20,000 list
# reads/s), paced by the wrk scripts: at saturation every request mostly waits in the queue
# of wrk's own connections, which says more about wrk than about the service (those
# figures are printed too, as *_p99_saturated_*).
# Also: fresh clients while slow ones hold connections (score_fresh_p99_under_slowloris_ms),
# and posts into a million records while lists are read beside them
# (score_post_under_reads_rps).
# Prints its figures last, one per line, as name=value unit.
set -euo pipefail
BUILD_DIR=${1:?usage: bench_score_load.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
cmake --build "$BUILD_DIR" --target zelvaro-score -j "$(nproc)" >/dev/null
SCORE_BIN=$(cd "$BUILD_DIR" && pwd)/services/score/zelvaro-score
RUN_SECONDS=${SCORE_BENCH_SECONDS:-10}
POST_RATE=${SCORE_BENCH_POST_RATE:-5000}
LIST_RATE=${SCORE_BENCH_LIST_RATE:-20000}
# Database worker threads (connections need none); more posts in flight make bigger
# SQLite commit groups.
SERVICE_THREADS=${SCORE_BENCH_THREADS:-64}
MILLION=${SCORE_BENCH_RECORDS:-1000000}
SLOW_CONNECTIONS=${SCORE_BENCH_SLOW:-500}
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

# Fresh clients (a new connection each, one after another) while slow clients hold
# connections, each sending its request head a byte every half second. The head deadline
# is lifted so that they stay for the whole run.
bench_slowloris() {
  local db=$1 count p50 p99 max errors
  score_start slowloris --db "$db" --threads "$SERVICE_THREADS" --head-timeout-ms 600000
  read -r count p50 p99 max errors <<<"$(python3 "$HERE/bench_score_slowloris.py" "$SCORE_PORT" \
    "$SLOW_CONNECTIONS" 0 "$RUN_SECONDS" | sed -n 's/^slowloris: //p')"
  echo "fresh clients beside $SLOW_CONNECTIONS slow ones: $count requests, p50 $p50 ms, p99 $p99 ms, max $max ms, $errors failed"
  if [ "${errors:-1}" != 0 ]; then failed=1; fi
  headline+=("score_fresh_p99_under_slowloris_ms=$p99 ms")
  extra+=("score_fresh_p50_under_slowloris_ms=$p50 ms")
  score_stop "$SCORE_PID"
}

# Posts from new players into a SQLite table of a million records while world lists are
# read at the offered list rate beside them.
bench_posts_under_reads() {
  local db="$WORK/million.sqlite" reads list_rps list_p99 list_errors
  "$SCORE_BIN" --db "$db" --explain-lists >/dev/null
  sqlite3 "$db" "PRAGMA cache_size = -400000; BEGIN;
    WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < $MILLION)
    INSERT INTO records (tbl, id_user, name, avatar, country, score, reached_at, wins, losses,
      fails, wins_at, secret_salt, secret_hash, created_at, updated_at)
    SELECT 'useZelvaro', 'u' || i, 'p' || i, 'Null', 'C' || (i % 100),
      (i * 7919) % 1000003 % 500000, i, (i * 31) % 997 % 50, i % 13, 0, i, '', '', i, i
    FROM seq; COMMIT; ANALYZE;"
  score_start sqlite-million --db "$db" --threads "$SERVICE_THREADS"
  local base="http://127.0.0.1:$SCORE_PORT"
  reads="$WORK/reads-under-posts.txt"
  (SCORE_RATE=$LIST_RATE SCORE_FORM='table=useZelvaro&limit=30' SCORE_RUN=reads \
    wrk_run "$base/GetScoreZV.php" "$HERE/score_list.lua" "$RUN_SECONDS" >"$reads") &
  local reader=$!
  measure "sqlite posts into $MILLION records, lists read at $LIST_RATE/s beside" \
    "$base/PostScoreZV.php" "$HERE/score_post.lua" 0
  wait "$reader"
  read -r list_rps list_p99 list_errors _ <"$reads"
  echo "  the lists beside them: $list_rps req/s, p99 $list_p99 ms, $list_errors failed"
  if [ "${list_errors:-1}" != 0 ]; then failed=1; fi
  headline+=("score_post_under_reads_rps=$RPS req/s")
  extra+=("score_post_under_reads_p99_saturated_ms=$P99 ms" "score_list_beside_posts_rps=$list_rps req/s")
  score_stop "$SCORE_PID"
}

BACKENDS=${SCORE_BENCH_BACKENDS:-sqlite postgres}
if [[ " $BACKENDS " == *" sqlite "* ]]; then
  bench_backend sqlite "$WORK/score.sqlite"
  echo "sqlite: $(sqlite3 "$WORK/score.sqlite" 'SELECT count(*) FROM records') records after the run"
  bench_slowloris "$WORK/score.sqlite"
  bench_posts_under_reads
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
