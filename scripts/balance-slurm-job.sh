#!/usr/bin/env bash
# One job of scripts/balance-slurm.sh, as Slurm runs it on a node:
#   balance-slurm-job.sh shard OUT SHARDS SUNDAE CPUS BALANCE_ARGS...   (a task of the array job)
#   balance-slurm-job.sh merge OUT SHARDS SUNDAE CPUS BALANCE_ARGS...   (after every shard)
# A shard writes OUT/shards/K and OUT/logs/shard-K.status ("status start end", in seconds of
# the epoch); the merge writes OUT/report, OUT/logs/merge.status and OUT/SUMMARY.md.
set -uo pipefail
mode="$1" out="$2" shards="$3" sundae="$4" cpus="$5"
shift 5
balance=("$@")

if [ "$mode" = shard ]; then
  k="${SLURM_ARRAY_TASK_ID:?a shard runs as a task of an array job}"
  start=$(date +%s)
  status=0
  "$sundae" balance "${balance[@]}" --jobs "$cpus" --shard "$k/$shards" --out "$out/shards/$k" || status=$?
  echo "$status $start $(date +%s)" > "$out/logs/shard-$k.status"
  exit "$status"
fi

[ "$mode" = merge ] || { echo "error: the mode is shard or merge, not $mode" >&2; exit 2; }
dirs=()
for ((k = 0; k < shards; k++)); do dirs+=("$out/shards/$k"); done
start=$(date +%s)
status=0
"$sundae" balance merge "${dirs[@]}" --out "$out/report" 2> "$out/logs/merge.err" || status=$?
end=$(date +%s)
echo "$status $start $end" > "$out/logs/merge.status"
cat "$out/logs/merge.err" >&2
[ "$status" -le 1 ] || exit "$status"  # 1: written, with players that failed

# A summary to paste into a README or a note.
took() { if [ "$1" -lt 120 ]; then echo "$1 s"; else awk -v s="$1" 'BEGIN { printf "%.1f minutes", s / 60 }'; fi; }
shown() {  # the arguments as one would type them
  local a line=""
  for a in "$@"; do
    if [[ "$a" =~ ^[A-Za-z0-9_./,=:+-]+$ ]]; then line+=" $a"; else line+=" '${a//\'/\'\\\'\'}'"; fi
  done
  echo "${line# }"
}
shortest="" longest=""
for f in "$out"/logs/shard-*.status; do
  read -r _ s e < "$f"
  d=$((e - s))
  if [ -z "$shortest" ] || [ "$d" -lt "$shortest" ]; then shortest=$d; fi
  if [ -z "$longest" ] || [ "$d" -gt "$longest" ]; then longest=$d; fi
done
submitted=$(cat "$out/jobs/submitted" 2>/dev/null || echo "$start")
fence='```'
{
  echo "### Balance run: $shards shards on Slurm"
  echo
  echo "\`sundae balance $(shown "${balance[@]}")\` as $shards shards of $cpus core(s) each, merged on"
  echo "$(date -u +%Y-%m-%d): $(took $((end - submitted))) from submission to the merged report; each shard took"
  echo "$(took "$shortest") to $(took "$longest"), the merge $(took $((end - start)))."
  echo "Files: \`$out/report/\` (report.html, summary.csv, levels.csv)."
  echo
  echo "$fence"
  sed -n '/key figures against their targets/,$p' "$out/logs/merge.err" | grep -v '^sundae balance merge: wrote'
  echo "$fence"
} > "$out/SUMMARY.md"
exit "$status"
