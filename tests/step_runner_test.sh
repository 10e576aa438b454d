#!/usr/bin/env bash
# scripts/test's step runner: a step fails when any of its commands fails,
# not only its last, whatever context the runner is called from; the
# summary fails when any step did.
set -uo pipefail
cd "$(dirname "$0")/.."
fail() { echo "FAIL: $*" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cat >"$out/steps.sh" <<STEPS
first_fails() { false; echo "went on" >"$out/went-on"; true; }
middle_fails() { true; ls /nonexistent-kestavo-path >/dev/null 2>&1; true; }
fails_in_function() { inner() { false; echo never; }; inner; true; }
fails_in_pipe() { false | cat; true; }
unset_variable() { echo "\$kestavo_never_set" >/dev/null; true; }
all_pass() { true; echo ok >/dev/null; }
last_fails() { true; false; }
STEPS

# Each case: a step's body and whether the step should pass.
cases=(first_fails:fail middle_fails:fail fails_in_function:fail fails_in_pipe:fail
       unset_variable:fail all_pass:pass last_fails:fail)
for c in "${cases[@]}"; do
  name=${c%%:*} expected=${c##*:}
  # Called inside `||`, where bash would ignore errexit in a subshell.
  (
    source scripts/steps.sh
    STEP_DEFINITIONS=$out/steps.sh
    export STEP_DEFINITIONS
    step "$name" "$name" >/dev/null 2>&1
    if [ "$expected" = pass ]; then
      [ ${#passed[@]} -eq 1 ] && [ ${#failed[@]} -eq 0 ] || exit 1
      steps_summary >/dev/null 2>&1 || exit 1
    else
      [ ${#failed[@]} -eq 1 ] && [ ${#passed[@]} -eq 0 ] || exit 1
      steps_summary >/dev/null 2>&1 && exit 1
    fi
    exit 0
  ) || fail "$name: the step was not reported as it should ($expected)"
done
[ ! -e "$out/went-on" ] || fail "a step went on after its first command failed"

# The runner leaves nothing behind that holds its output open: a pipe read
# to its end closes as soon as the summary is written, not a minute later.
start=$SECONDS
(
  source scripts/steps.sh
  STEP_DEFINITIONS=$out/steps.sh
  export STEP_DEFINITIONS
  step all_pass all_pass
  steps_summary
) 2>&1 | cat >/dev/null
[ $((SECONDS - start)) -lt 30 ] || fail "the step runner's output stayed open after its summary"
echo "step runner: all cases passed"
