#!/usr/bin/env bash
# scripts/balance-slurm.sh on a one-node Slurm cluster started here, in a temporary folder:
# munged with a key and a socket of its own, slurmctld and slurmd in the foreground with a
# generated slurm.conf on free ports. The script runs a small balance run as 3 shards and a
# merge; the merged files must be byte for byte those of the same run on one machine. Every
# daemon started here is stopped by its process number, however the test ends.
#   slurm-cluster-test.sh SUNDAE SOURCE_DIR
# Exits 77 (skipped) when Slurm or munge is not installed (scripts/install-deps.sh installs them).
set -euo pipefail
sundae="$1" source="$2"
for tool in munged slurmctld slurmd sbatch squeue sinfo python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

S="$(mktemp -d "${TMPDIR:-/tmp}/sundae-slurm-XXXXXX")"
export XDG_CACHE_HOME="$S/cache"  # the run on one machine keeps its results here, not in the user's cache
daemons=()
finish() {
  local status=$? pid
  for pid in "${daemons[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${daemons[@]}"; do
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "--- the cluster's logs ---"
    tail -n 30 "$S"/*.out "$S"/*.log "$S"/cluster/logs/* 2>/dev/null || true
  fi
  rm -rf "$S"
  exit "$status"
}
trap finish EXIT

# Two ports nothing listens on.
read -r ctld_port slurmd_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

dd if=/dev/urandom of="$S/munge.key" bs=1k count=1 status=none
chmod 600 "$S/munge.key"
munged --foreground --force --key-file="$S/munge.key" --socket="$S/munge.sock" --pid-file="$S/munge.pid" \
  --log-file="$S/munge.log" --seed-file="$S/munge.seed" > "$S/munged.out" 2>&1 &
daemons+=($!)

host="$(hostname -s)"
user="$(id -un)"
mkdir -p "$S/state" "$S/spool"
cat > "$S/slurm.conf" <<CONF
ClusterName=sundae-test
SlurmctldHost=$host(127.0.0.1)
AuthType=auth/munge
AuthInfo=socket=$S/munge.sock
SlurmUser=$user
SlurmdUser=$user
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
StateSaveLocation=$S/state
SlurmdSpoolDir=$S/spool
SlurmctldPidFile=$S/slurmctld.pid
SlurmdPidFile=$S/slurmd.pid
SlurmctldLogFile=$S/slurmctld.log
SlurmdLogFile=$S/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=debug Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$S/slurm.conf"
for _ in $(seq 100); do [ -S "$S/munge.sock" ] && break; sleep 0.1; done
slurmctld -D -i -f "$SLURM_CONF" > "$S/slurmctld.out" 2>&1 &
daemons+=($!)
slurmd -D -f "$SLURM_CONF" > "$S/slurmd.out" 2>&1 &
daemons+=($!)
# The node takes a few seconds to report itself; the bound is a safety net only.
for _ in $(seq 1200); do
  [ "$(sinfo -h -o %T 2>/dev/null)" = idle ] && break
  sleep 0.1
done
[ "$(sinfo -h -o %T 2>/dev/null)" = idle ] || { echo "error: the node never became idle"; exit 1; }

run=(--players 3 --levels 2 --bot novice,skilled --shop-every 2 --seed 11)
"$sundae" balance "${run[@]}" --jobs 2 --out "$S/single" 2> "$S/single.log"
"$source/scripts/balance-slurm.sh" --sundae "$sundae" "${run[@]}" --shards 3 --out "$S/cluster" --wait | tee "$S/script.log"

grep -q "array job [0-9]* (tasks 0-2) and the merge as job [0-9]*" "$S/script.log" || { echo "error: no job ids printed"; exit 1; }
grep -q "squeue -j " "$S/script.log" || { echo "error: no word on how to follow the jobs"; exit 1; }
for file in levels.csv summary.csv report.html; do
  cmp "$S/single/$file" "$S/cluster/report/$file" || { echo "error: the merged $file differs from one machine's"; exit 1; }
done
grep -q "3 shards" "$S/cluster/SUMMARY.md" || { echo "error: no summary"; cat "$S/cluster/SUMMARY.md"; exit 1; }
grep -q "Wins without the revive" "$S/cluster/SUMMARY.md" || { echo "error: the summary lacks the key figures"; exit 1; }
echo "the merged files are one machine's, byte for byte; the summary:"
cat "$S/cluster/SUMMARY.md"
