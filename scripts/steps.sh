# The step runner of scripts/test; sourced.
#   step WHAT COMMAND...
# runs COMMAND (a program, or a function of the files named in
# STEP_DEFINITIONS) in a bash of its own with errexit, nounset and pipefail,
# so that the first command that fails ends the step and the step counts as
# failed. A new process, because bash ignores errexit in a subshell whenever
# the caller stands in an `if`, `&&` or `||`.
passed=()
failed=()
export STEP_DEFINITIONS=${STEP_DEFINITIONS:-}
step() {
  local what=$1
  shift
  echo "== $what"
  local start=$SECONDS status=0
  # A line at least once a minute, however quiet the step's own tools are.
  # Its sleep holds no pipe open (`scripts/test | tee log` ends with the
  # summary), and is ended with the ticker.
  ( trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    while :; do
      sleep 60 </dev/null >/dev/null 2>&1 &
      nap=$!
      wait "$nap"
      echo "   … still at it after $((SECONDS - start)) s: $what"
    done ) &
  local ticker=$!
  bash -c 'set -euo pipefail
           for definitions in $STEP_DEFINITIONS; do source "$definitions"; done
           "$@"' step "$@" || status=$?
  kill "$ticker" 2>/dev/null
  wait "$ticker" 2>/dev/null
  if [ "$status" -eq 0 ]; then
    passed+=("$what")
    echo "   done in $((SECONDS - start)) s"
  else
    failed+=("$what")
    echo "!! failed after $((SECONDS - start)) s (exit $status): $what" >&2
  fi
}

# Prints the count of passed and failed steps; fails when any step failed.
steps_summary() {
  echo
  echo "steps: ${#passed[@]} passed, ${#failed[@]} failed"
  if [ ${#failed[@]} -gt 0 ]; then
    printf '!! failed: %s\n' "${failed[@]}" >&2
    return 1
  fi
}
