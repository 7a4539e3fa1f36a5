-- wrk: record posts, each from a player of its own (distinct idUser and secret), so every
-- request is a first post that inserts a record.
dofile(os.getenv("SCORE_BENCH_DIR") .. "/score_wrk_common.lua")
local counter = 0
local threads = {}
local run = os.getenv("SCORE_RUN") or tostring(os.time())

setup = function(thread)
  thread:set("tid", #threads + 1)
  table.insert(threads, thread)
end

request = function()
  counter = counter + 1
  local id = run .. "-" .. tid .. "-" .. counter
  local body = "table=useZelvaro&idUser=bench-" .. id .. "&name=P" .. counter ..
               "&avatar=Null&score=" .. ((counter * 7919) % 100003) ..
               "&country=C" .. (counter % 50) .. "&win=" .. (counter % 3) ..
               "&lose=" .. (counter % 2) .. "&fail=0&secret=s-" .. id
  return wrk.format("POST", nil, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
