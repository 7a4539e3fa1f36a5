-- Shared by the score benchmarks' wrk scripts (loaded with dofile).
-- SCORE_RATE (requests/s over all wrk threads) paces the requests to that offered rate;
-- unset or 0 sends as fast as answers come back. done() prints one line:
--   score-bench: <requests/s> <p99 ms> <errors> <mean ms>
local ffi = require("ffi")
ffi.cdef[[
typedef struct { long tv_sec; long tv_nsec; } score_bench_timespec;
int clock_gettime(int clock_id, score_bench_timespec *tp);
]]
local clock_now = ffi.new("score_bench_timespec")
local function now_ms()
  ffi.C.clock_gettime(1, clock_now)  -- CLOCK_MONOTONIC
  return tonumber(clock_now.tv_sec) * 1000 + tonumber(clock_now.tv_nsec) / 1e6
end

local threads = tonumber(os.getenv("WRK_THREADS") or "4")
local rate = tonumber(os.getenv("SCORE_RATE") or "0")
local interval_ms = rate > 0 and (1000 * threads / rate) or 0
local next_at = nil

-- Each wrk thread keeps its own schedule of one request per interval.
delay = function()
  if interval_ms == 0 then return 0 end
  local now = now_ms()
  if next_at == nil or next_at < now - 100 then next_at = now end
  next_at = next_at + interval_ms
  local wait = next_at - now
  if wait <= 0 then return 0 end
  return math.floor(wait)
end

done = function(summary, latency, requests)
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write +
                 summary.errors.timeout + summary.errors.status
  io.write(string.format("score-bench: %.0f %.3f %d %.3f\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(99) / 1000, errors,
    latency.mean / 1000))
end
