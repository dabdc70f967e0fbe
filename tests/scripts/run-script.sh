#!/usr/bin/env bash
# Plays one automation script headless in a fresh data folder; exits as the game does
# (0 passed, 1 failed, 2 a bad command line).
#
#   run-script.sh <spannerfield binary> <script>
#
# A script whose first line is "# flags: ..." gets those flags too (a scene file, --mobile,
# --seed...; quote a word with spaces: --scene "Character Selection"). They are read from the
# script's own folder, so a fixture is named as ../fixtures/automation/<file>.
#
# A line "# restart" ends one run of the game and starts another on the same data folder, as a
# player quitting and coming back would; the part after it may have a "# flags: ..." line of its
# own first (without one it starts as the game does, in the first scene).
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <spannerfield binary> <script>" >&2
  exit 2
fi
binary=$(realpath "$1")
script=$(realpath "$2")

data=$(mktemp -d "${TMPDIR:-/tmp}/spn-script-XXXXXX")
trap 'rm -rf "$data"' EXIT

# The parts, each as a file of the script's length in which only its own lines are kept (the
# others blank), so that messages name the script's own line numbers.
mapfile -t lines <"$script"
parts=()
start=0
for ((i = 0; i <= ${#lines[@]}; i++)); do
  if [ "$i" -eq "${#lines[@]}" ] || [ "${lines[i]}" = "# restart" ]; then
    part="$data/$(basename "$script" .script).part${#parts[@]}.script"
    for ((j = 0; j < ${#lines[@]}; j++)); do
      if [ "$j" -ge "$start" ] && [ "$j" -lt "$i" ]; then printf '%s\n' "${lines[j]}"; else echo; fi
    done >"$part"
    parts+=("$part:$start")
    start=$((i + 1))
  fi
done

cd "$(dirname "$script")"
for entry in "${parts[@]}"; do
  part=${entry%:*}
  first=${lines[${entry##*:}]:-}
  flags=()
  if [[ "$first" == "# flags:"* ]]; then
    # xargs splits on spaces and honours quotes without running anything.
    mapfile -t flags < <(xargs -r -n 1 printf '%s\n' <<<"${first#"# flags:"}")
  fi
  set +e
  "$binary" --headless --data-dir "$data/data" --script "$part" "${flags[@]}"
  code=$?
  set -e
  if [ $code -ne 0 ]; then exit $code; fi
done
exit 0
