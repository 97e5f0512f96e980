#!/usr/bin/env python3
"""Runs clang-tidy with the project's .clang-tidy over every tracked source of a compile database.

    scripts/tidy.py [--build DIR] [--jobs N] [--except FOLDER ...] [FILE ...]

The sources run in parallel; each finding is printed once (a header's finding shows up in every
source that includes it), with the line it points at. Exits 1 when there is a finding or clang-tidy
could not read a source. A source whose preprocessed text, flags, tidy configuration and tool
version are unchanged since a clean run is not checked again, also in another clone of the tree:
that it was clean is kept in $SUNDAE_TIDY_CACHE (default: $XDG_CACHE_HOME/sundae-tidy or
~/.cache/sundae-tidy; "off" checks every source).
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIAGNOSTIC = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*)$")


def tracked_sources():
    out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--", "*.cpp", "*.h", ".clang-tidy", "*/.clang-tidy"],
                         check=True, capture_output=True).stdout.decode()
    return [os.path.join(ROOT, p) for p in out.split("\0") if p]


def posix_regex_escape(text):
    return "".join("\\" + c if c in ".^$|()[]{}*+?\\" else c for c in text)


def command_args(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_args(args):
    """The compile command turned into one that prints the preprocessed source, comments kept
    (NOLINT markers are comments)."""
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a.startswith("-o"):
            continue
        out.append(a)
    if os.path.basename(out[0]) == "ccache":
        out = out[1:]
    return out + ["-E", "-C", "-o", "-"]


def cache_key(entry, salt, source_dir):
    """A hash of everything clang-tidy reads, with the tree's own folder left out, so that the
    same source in another clone has the same key."""
    args = command_args(entry)
    pre = subprocess.run(preprocess_args(args), cwd=entry["directory"], capture_output=True)
    if pre.returncode != 0:
        return None  # let clang-tidy say what is wrong with the source
    here = source_dir.encode()
    h = hashlib.sha256()
    h.update(salt)
    h.update("\0".join(args).encode().replace(here, b"@"))
    h.update(pre.stdout.replace(here, b"@"))
    return h.hexdigest()


def run_one(entry, build, header_filter, salt, cache_dir, source_dir):
    path = os.path.join(entry["directory"], entry["file"])
    key = cache_key(entry, salt, source_dir) if cache_dir else None
    cached = os.path.join(cache_dir, key) if key else None
    if cached and os.path.exists(cached):
        return path, 0, "", True
    proc = subprocess.run(["clang-tidy", "-p", build, "--quiet", "--header-filter=" + header_filter, path],
                          capture_output=True, text=True)
    output = proc.stdout + proc.stderr
    if cached and proc.returncode == 0 and not DIAGNOSTIC.search(output):
        os.makedirs(cache_dir, exist_ok=True)
        with open(cached + ".tmp", "w") as f:
            f.write(path + "\n")
        os.replace(cached + ".tmp", cached)
    return path, proc.returncode, output, False


def findings_of(output, base):
    """(location, message, quoted lines) for each diagnostic in clang-tidy's output."""
    found = []
    lines = output.splitlines()
    for i, line in enumerate(lines):
        m = DIAGNOSTIC.match(line)
        if not m:
            continue
        quote = []
        for follow in lines[i + 1:i + 3]:
            if DIAGNOSTIC.match(follow) or follow.endswith("generated."):
                break
            quote.append(follow)
        where = "%s:%s:%s" % (os.path.relpath(os.path.normpath(m.group(1)), base), m.group(2), m.group(3))
        found.append((where, m.group(4) + ": " + m.group(5), quote))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-clang"),
                        help="a clang build's folder, with compile_commands.json")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--except", dest="skipped", action="append", default=[], metavar="FOLDER",
                        help="leave out the sources under this folder of the tree (may be repeated)")
    parser.add_argument("files", nargs="*", help="only these sources (default: every tracked one)")
    opts = parser.parse_args()

    db_path = os.path.join(opts.build, "compile_commands.json")
    if not os.path.exists(db_path):
        sys.exit("tidy: no %s; configure the build first (scripts/build.sh clang configure)" % db_path)
    with open(db_path) as f:
        database = json.load(f)

    # The tree's folder as the build spells it: the compiler names the headers it reports that way.
    source_dir, compiler = ROOT, ""
    with open(os.path.join(opts.build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                source_dir = line.split("=", 1)[1].strip()
            if line.startswith("CMAKE_CXX_COMPILER:"):
                compiler = line.split("=", 1)[1].strip()
    if "clang" not in os.path.basename(compiler):
        sys.exit("tidy: %s is built with %s; clang-tidy reads a clang build's flags" % (opts.build, compiler or "?"))
    if os.path.realpath(source_dir) != os.path.realpath(ROOT):
        sys.exit("tidy: %s was configured for another tree (%s)" % (opts.build, source_dir))

    tracked = tracked_sources()
    skipped = [os.path.realpath(os.path.join(ROOT, d)) + os.sep for d in opts.skipped]
    wanted = set(p for p in (os.path.realpath(p) for p in (opts.files or tracked))
                 if not any(p.startswith(d) for d in skipped))
    entries, seen = [], set()
    for e in database:
        path = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if path in wanted and path not in seen:  # a source built twice is checked once
            seen.add(path)
            entries.append(e)
    if opts.files and len(entries) < len(wanted):
        missing = sorted(os.path.relpath(p, os.path.realpath(ROOT)) for p in wanted - seen)
        sys.exit("tidy: not in the compile database: " + ", ".join(missing))

    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True, check=True).stdout
    config = b"".join(line for p in tracked if os.path.basename(p) == ".clang-tidy"
                      for line in open(p, "rb") if not line.lstrip().startswith(b"#"))  # comments change nothing
    header_filter = "^" + posix_regex_escape(source_dir) + "/"
    salt = version.encode() + b"\0" + config
    default_cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "sundae-tidy")
    cache_dir = os.environ.get("SUNDAE_TIDY_CACHE", default_cache)
    if cache_dir in ("", "off"):
        cache_dir = None

    start = time.monotonic()
    findings, broken, from_cache = {}, [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        jobs = [pool.submit(run_one, e, opts.build, header_filter, salt, cache_dir, source_dir) for e in entries]
        for job in concurrent.futures.as_completed(jobs):
            path, code, output, cached = job.result()
            from_cache += cached
            found = findings_of(output, source_dir)
            for where, message, quote in found:
                findings.setdefault((where, message), quote)
            if code != 0 and not found:
                broken.append((os.path.relpath(os.path.normpath(path), source_dir), output.strip()))

    def order(item):
        (where, _), _ = item
        file, line, col = where.rsplit(":", 2)
        return file, int(line), int(col)

    for (where, message), quote in sorted(findings.items(), key=order):
        print("%s: %s" % (where, message))
        for q in quote:
            print("    " + q)
    for path, output in sorted(broken):
        print("%s: clang-tidy failed:\n%s" % (path, output))
    took = time.monotonic() - start
    if findings or broken:
        files = len(set(w.rsplit(":", 2)[0] for w, _ in findings))
        print("tidy: %d finding(s) in %d file(s), %d source(s) not read; %d sources in %.0f s" %
              (len(findings), files, len(broken), len(entries), took))
        print("tidy: fix the code, or where a finding is deliberate add // NOLINT(check) with the reason")
        return 1
    print("tidy: %d sources clean (%d unchanged since a clean run) in %.0f s" % (len(entries), from_cache, took))
    return 0


if __name__ == "__main__":
    sys.exit(main())
