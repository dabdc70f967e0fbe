#!/usr/bin/env bash
# Plays one automation script headless in a fresh data folder; exits as the game does
# (0 passed, 1 failed, 2 a bad command line).
#
#   run-script.sh <spannerfield binary> <script>
#
# A script whose first line is "# flags: ..." gets those flags too (a scene file, --mobile,
# --seed...). They are read from the script's own folder, so a fixture is named as
# ../fixtures/automation/<file>.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <spannerfield binary> <script>" >&2
  exit 2
fi
binary=$(realpath "$1")
script=$(realpath "$2")

flags=()
first=$(head -n 1 "$script")
if [[ "$first" == "# flags:"* ]]; then
  read -r -a flags <<<"${first#"# flags:"}"
fi

data=$(mktemp -d "${TMPDIR:-/tmp}/spn-script-XXXXXX")
trap 'rm -rf "$data"' EXIT

cd "$(dirname "$script")"
set +e
"$binary" --headless --data-dir "$data/data" --script "$script" "${flags[@]}"
code=$?
set -e
exit $code
