# Sourced by the benchmarks that seed a vault with a script of the pages and then drive the real
# program: builds the program, the SQL service and the seed script, runs the calling script again
# inside a private X server, and there hands the arguments to the benchmark's runner with the seed.
# KELPA_BIN names another build of the program to measure (the seed and the SQL service still come
# from this tree).
#   run_seeded_bench <seed module in web/bench, without .ts> <runner folder in bench/> "$0" "$@"
# shellcheck source=x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

run_seeded_bench() {
  local seed=$1 runner=$2 script=$3
  shift 3
  local here build out
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  build="${KELPA_BUILD_DIR:-$here/build}"
  out="node_modules/.kelpa-bench-$seed"
  if [ -z "${KELPA_BENCH_INNER:-}" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --target kelpa kelpa_sqlhost
    # Inside web/ so that the seeding script finds the pages' packages.
    (cd "$here/web" && npx vite build --ssr "bench/$seed.ts" --outDir "$out" --emptyOutDir --logLevel warn)
    run_in_x_session 1600x1000 "$script" "$@"
  fi
  cd "$here"
  KELPA_BIN="${KELPA_BIN:-$build/kelpa}" KELPA_SQLHOST="$build/tests/kelpa_sqlhost" exec node "$here/bench/$runner/run.mjs" \
    --seed "$here/web/$out/$seed.js" "$@"
}
