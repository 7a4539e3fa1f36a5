#!/usr/bin/env bash
# scripts/bench render_run: a real run (the demo run in every normal scene) at 480 x 800 under
# Xvfb with Mesa's software GL.
# $1 is the (Release) build directory; further arguments go to the benchmark program.
set -euo pipefail
BUILD_DIR=${1:?build directory}
shift
cmake --build "$BUILD_DIR" -j "$(nproc)" --target bench_render_run >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/bench/bench_render_run" "$@"
