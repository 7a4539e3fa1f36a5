-- wrk: the same ranked-list form post on every request; the form comes from SCORE_FORM.
dofile(os.getenv("SCORE_BENCH_DIR") .. "/score_wrk_common.lua")
wrk.method = "POST"
wrk.body = os.getenv("SCORE_FORM") or "table=useZelvaro&limit=30"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
