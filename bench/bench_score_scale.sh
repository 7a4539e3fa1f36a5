#!/usr/bin/env bash
# bench_score_scale.sh BUILD_DIR: how fast the world and a country's top 30 answer from a
# table of a million records, on SQLite and on PostgreSQL, with the list cache off so that
# every request reads the database. One request at a time (wrk, one connection), so the
# latency is the service's own.
# Prints its figures last, one per line, as name=value unit (the p99 of each list).
set -euo pipefail
BUILD_DIR=${1:?usage: bench_score_scale.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
cmake --build "$BUILD_DIR" --target zelvaro-score -j "$(nproc)" >/dev/null
SCORE_BIN=$(cd "$BUILD_DIR" && pwd)/services/score/zelvaro-score
RECORDS=${SCORE_BENCH_RECORDS:-1000000}
RUN_SECONDS=${SCORE_BENCH_SECONDS:-5}
export WRK_THREADS=1 WRK_CONNECTIONS=1
export SCORE_BENCH_DIR=$HERE

source "$HERE/score_bench_lib.sh"
WORK=$(mktemp -d /tmp/zv-score-scale-XXXXXX)
chmod 755 "$WORK"
trap score_cleanup EXIT

# Scores spread over 0..499999 with ties, 100 countries of 10,000 records each.
SELECT_ROWS="'useZelvaro', 'u' || i, 'p' || i, 'Null', 'C' || (i % 100),
  (i * 7919) % 1000003 % 500000, i, (i * 31) % 997 % 50, i % 13, 0, i, '', '', i, i"
INSERT_INTO="INSERT INTO records (tbl, id_user, name, avatar, country, score, reached_at,
  wins, losses, fails, wins_at, secret_salt, secret_hash, created_at, updated_at)"

headline=()
extra=()
failed=0

# time_lists LABEL SUFFIX DB: SUFFIX goes after the figure names ("" for SQLite).
time_lists() {
  local label=$1 suffix=$2 db=$3 rps p99 errors mean
  "$SCORE_BIN" --db "$db" --explain-lists 2>/dev/null | grep -v '^--$' | sed "s/^/$label plan: /"
  score_start "$label" --db "$db" --cache-ms 0 --threads 4
  local base="http://127.0.0.1:$SCORE_PORT"
  read -r rps p99 errors mean <<<"$(SCORE_FORM='table=useZelvaro&limit=30' \
    wrk_run "$base/GetScoreZV.php" "$HERE/score_list.lua" "$RUN_SECONDS")"
  echo "$label world top 30: mean $mean ms, p99 $p99 ms, $errors failed"
  [ "$errors" = 0 ] || failed=1
  headline+=("score_top30_world_ms$suffix=$p99 ms")
  extra+=("score_top30_world_mean_ms$suffix=$mean ms")
  read -r rps p99 errors mean <<<"$(SCORE_FORM='table=useZelvaro&limit=30&country=C7' \
    wrk_run "$base/GetScoreCountryZV.php" "$HERE/score_list.lua" "$RUN_SECONDS")"
  echo "$label country top 30: mean $mean ms, p99 $p99 ms, $errors failed"
  [ "$errors" = 0 ] || failed=1
  headline+=("score_top30_country_ms$suffix=$p99 ms")
  extra+=("score_top30_country_mean_ms$suffix=$mean ms")
  score_stop "$SCORE_PID"
}

# SQLite: the service makes the schema, one statement fills it.
"$SCORE_BIN" --db "$WORK/scale.sqlite" --explain-lists >/dev/null
started=$SECONDS
sqlite3 "$WORK/scale.sqlite" "PRAGMA cache_size = -400000; BEGIN;
  WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < $RECORDS)
  $INSERT_INTO SELECT $SELECT_ROWS FROM seq; COMMIT; ANALYZE;"
echo "sqlite: seeded $RECORDS records in $((SECONDS - started)) s"
time_lists sqlite "" "$WORK/scale.sqlite"

if pg_start; then
  pg_sql postgres "CREATE DATABASE scale" >/dev/null
  "$SCORE_BIN" --db "$PG_URI_BASE/scale" --explain-lists >/dev/null
  started=$SECONDS
  pg_sql scale "$INSERT_INTO SELECT ${SELECT_ROWS/(i \* 7919)/(i::bigint * 7919)}
    FROM generate_series(1, $RECORDS) AS i"
  pg_sql scale "ANALYZE records"
  echo "postgres: seeded $RECORDS records in $((SECONDS - started)) s"
  time_lists postgres _postgres "$PG_URI_BASE/scale"
else
  echo "bench_score_scale: PostgreSQL server programs not installed; postgres figures skipped" >&2
fi

echo
for line in "${extra[@]}" "${headline[@]}"; do echo "$line"; done
exit "$failed"
