#!/bin/sh
# Instruction counts per call of the word-list parse and of generate (every band at steps 0, 50
# and 99), from one callgrind run of lettora_engine_counts. Stable on a loaded machine, unlike
# wall time.
#
#   bench/callgrind_counts.sh [PROGRAM] [--words FILE] [--seeds N]
# PROGRAM defaults to build/release/bench/lettora_engine_counts.
set -eu
program=build/release/bench/lettora_engine_counts
case "${1:-}" in
    --*|"") ;;
    *) program=$1; shift ;;
esac
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" "$program" "$@" >/dev/null 2>"$out/log" ||
    { cat "$out/log" >&2; exit 1; }
# Each dump names its case in a "desc: Trigger: Client Request: NAME" line; its "totals:" or
# "summary:" line holds the instructions. generate cases end with their number of seeds.
for f in $(ls -v "$out"/cg.*); do
    awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); name = $0 }
         /^(totals|summary): / { total = $2 }
         END { if (name != "") print name "\t" total }' "$f"
done | awk -F'\t' '{ n = split($1, w, " "); calls = w[n]; sub(/ [0-9]+$/, "", $1);
                     printf "%-22s %12.0f instructions per call\n", $1, $2 / calls }'
