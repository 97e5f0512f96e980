#!/usr/bin/env bash
# A balance report on a Slurm cluster: the players cut into N shards that run as one array job
# (`sbatch --array=0-(N-1)`, one `sundae balance --shard K/N` each), and a merge job that starts
# once every shard has succeeded (`--dependency=afterok`) and writes the report, byte for byte
# what one machine would have written. It uses only sbatch and squeue, so it runs on any Slurm
# cluster.
#
#   scripts/balance-slurm.sh --players P --levels L [balance options] --shards N --out OUT
#       [--sundae PROGRAM] [--cpus-per-shard C] [--sbatch-option OPTION]... [--wait]
#
# OUT must be a folder every node sees (a shared file system); it gets
#   shards/K/      each shard's rows and manifest        logs/     the jobs' output and status
#   report/        levels.csv, summary.csv, report.html  jobs/     the job ids; again.sh K runs
#   SUMMARY.md     when the merge is done: what ran,                shard K again, then the merge
#                  how long it took, the key figures
# The jobs themselves are scripts/balance-slurm-job.sh.
# Balance options are those of `sundae balance` (--bot, --seed, --shop-every, --ads-fill,
# --content-dir, --compare); PROGRAM is the sundae to run (every node must reach it; default
# the tree's release build), C the cores each shard asks for and uses (default 1),
# OPTION any sbatch option for both jobs (--partition=..., --time=...). --wait stays until
# the merge is done and exits with its status.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

shards="" out="" sundae="$here/build-release/app/sundae" cpus=1 wait=0 players=""
balance=() sbatch_options=()
need() { [ $# -ge 2 ] || { echo "error: $1 needs a value" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    --shards) need "$@"; shards="$2"; shift 2 ;;
    --out) need "$@"; out="$2"; shift 2 ;;
    --sundae) need "$@"; sundae="$2"; shift 2 ;;
    --cpus-per-shard) need "$@"; cpus="$2"; shift 2 ;;
    --sbatch-option) need "$@"; sbatch_options+=("$2"); shift 2 ;;
    --wait) wait=1; shift ;;
    --shard|--shard=*|--out=*|--jobs|--jobs=*)
      echo "error: $1 is the script's to set (--shards N, --out OUT, --cpus-per-shard C)" >&2; exit 2 ;;
    --players) need "$@"; players="$2"; balance+=("$1" "$2"); shift 2 ;;
    --players=*) players="${1#--players=}"; balance+=("$1"); shift ;;
    *) balance+=("$1"); shift ;;
  esac
done
number() { [[ "$1" =~ ^[1-9][0-9]*$ ]]; }
number "$shards" || { echo "error: --shards N: how many shards, a whole number from 1" >&2; exit 2; }
[ -n "$out" ] || { echo "error: --out OUT: the shared folder for the shards and the report" >&2; exit 2; }
number "$players" || { echo "error: --players P: how many players per bot, a whole number from 1" >&2; exit 2; }
[ "$shards" -le "$players" ] || { echo "error: $shards shards for $players players: at most one shard per player" >&2; exit 2; }
number "$cpus" || { echo "error: --cpus-per-shard C: a whole number from 1" >&2; exit 2; }
[ -x "$sundae" ] || { echo "error: $sundae is not a program (build it: scripts/build.sh release, or name it with --sundae)" >&2; exit 2; }
for tool in sbatch squeue; do
  command -v "$tool" >/dev/null || { echo "error: $tool not found: this needs a Slurm cluster's client tools" >&2; exit 2; }
done

mkdir -p "$out"
out="$(cd "$out" && pwd)"
sundae="$(cd "$(dirname "$sundae")" && pwd)/$(basename "$sundae")"
mkdir -p "$out/shards" "$out/logs" "$out/jobs"
rm -f "$out"/logs/shard-*.status "$out"/logs/merge.status "$out/SUMMARY.md"

job=("$here/scripts/balance-slurm-job.sh")
args=("$out" "$shards" "$sundae" "$cpus" "${balance[@]}")
date +%s > "$out/jobs/submitted"
array=$(sbatch --parsable "${sbatch_options[@]}" --job-name=sundae-balance-shards --array="0-$((shards - 1))" \
  --cpus-per-task="$cpus" --output="$out/logs/shard-%a.out" --error="$out/logs/shard-%a.err" "${job[@]}" shard "${args[@]}")
array="${array%%;*}"
merge=$(sbatch --parsable "${sbatch_options[@]}" --job-name=sundae-balance-merge --dependency="afterok:$array" \
  --kill-on-invalid-dep=yes --output="$out/logs/merge.out" --error="$out/logs/merge.out" "${job[@]}" merge "${args[@]}")
merge="${merge%%;*}"
# The same two jobs again, for a shard that failed: again.sh K
{
  echo '#!/usr/bin/env bash'
  echo "# Runs shard K of this balance run again, then the merge: $out/jobs/again.sh K"
  echo 'set -euo pipefail'
  printf 'array=$(sbatch --parsable %s --job-name=sundae-balance-shards --array="$1" --cpus-per-task=%q --output=%q --error=%q %q shard%s)\n' \
    "$(printf '%q ' "${sbatch_options[@]}")" "$cpus" "$out/logs/shard-%a.out" "$out/logs/shard-%a.err" "${job[0]}" "$(printf ' %q' "${args[@]}")"
  printf 'sbatch %s --job-name=sundae-balance-merge --dependency="afterok:${array%%%%;*}" --kill-on-invalid-dep=yes --output=%q --error=%q %q merge%s\n' \
    "$(printf '%q ' "${sbatch_options[@]}")" "$out/logs/merge.out" "$out/logs/merge.out" "${job[0]}" "$(printf ' %q' "${args[@]}")"
} > "$out/jobs/again.sh"
chmod +x "$out/jobs/again.sh"
cat <<EOF2
Submitted the $shards shards as array job $array (tasks 0-$((shards - 1))) and the merge as job $merge,
which starts once every shard has succeeded.
  Follow them:  squeue -j $array,$merge    (where the cluster keeps accounting: sacct -j $array,$merge)
  Logs:         $out/logs/
  When done:    $out/report/report.html, and $out/SUMMARY.md with the key figures
  A shard K that failed (see its log) runs again, with the merge after it:  $out/jobs/again.sh K
EOF2

[ "$wait" -eq 1 ] || exit 0
while [ -n "$(squeue -h -j "$array,$merge" -o %i 2>/dev/null)" ]; do sleep 1; done
if [ ! -f "$out/logs/merge.status" ]; then
  failed=""
  for ((k = 0; k < shards; k++)); do
    read -r s _ < "$out/logs/shard-$k.status" 2>/dev/null || s="?"
    [ "$s" = 0 ] || failed+=" $k"
  done
  echo "error: the merge did not run: shard(s)$failed did not succeed (see $out/logs/shard-K.err)" >&2
  exit 1
fi
read -r status _ < "$out/logs/merge.status"
[ "$status" -eq 0 ] && echo "Done: $out/report/report.html; $out/SUMMARY.md" || echo "error: the merge ended with exit status $status (see $out/logs/merge.err)" >&2
exit "$status"
