#!/usr/bin/env python3
"""Times a table-to-table copy of a 1,000,000-row, 10-column SQLite table four ways:
the engine's record loop through the SQLite test kind (the quillmere-bench program),
SQLite's own ATTACH + INSERT ... SELECT, a plain Python sqlite3 fetchmany/executemany copy
committed once, and the same script committing every 1,000 rows as the engine's executor
does. Each copy runs in its own process; its wall and CPU time and peak memory are printed,
with the ratios and the engine's peak memory at 100k and 1M rows. Every copied row is
compared with its source row.

Build the program first:  cmake --build build --target quillmere-bench
Run:                      python3 bench/run_bench.py [--build build] [--rows 1000000]
"""

import argparse
import os
import random
import resource
import sqlite3
import subprocess
import sys
import tempfile
import time

COLUMNS = """
    ID integer primary key,
    QTY integer,
    BIG integer,
    NAME text,
    NOTE text,
    PRICE real,
    RATE real,
    AMOUNT numeric(12,2),
    CREATED timestamp,
    UPDATED timestamp
"""
NAMES = "ID, QTY, BIG, NAME, NOTE, PRICE, RATE, AMOUNT, CREATED, UPDATED"
TIMESTAMPS = ("CREATED", "UPDATED")


def make_source(path, rows):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute(f"create table T ({COLUMNS})")
    rnd = random.Random(7)
    words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"]

    def generate():
        for i in range(1, rows + 1):
            yield (i, rnd.randint(0, 1000), rnd.randint(0, 10**12),
                   rnd.choice(words) + str(i), " ".join(rnd.choice(words) for _ in range(5)),
                   rnd.random() * 1000, rnd.random(), f"{rnd.randint(0, 10**8) / 100:.2f}",
                   f"2024-{rnd.randint(1, 12):02d}-{rnd.randint(1, 28):02d} "
                   f"{rnd.randint(0, 23):02d}:{rnd.randint(0, 59):02d}:{rnd.randint(0, 59):02d}",
                   f"2023-06-{rnd.randint(1, 28):02d} 12:00:00.5")

    with db:
        db.executemany(f"insert into T values ({','.join('?' * 10)})", generate())
    db.close()


def make_target(path):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute(f"create table T ({COLUMNS})")
    db.commit()
    db.close()


def count(path):
    db = sqlite3.connect(path)
    n = db.execute("select count(*) from T").fetchone()[0]
    db.close()
    return n


def compare(source, target, rows, who):
    """Every row of the copy equals its source row, value and type (a count alone would miss a
    changed value). Timestamps are compared as points in time: the engine writes them in its
    fixed form with nine fraction digits."""
    db = sqlite3.connect(target)
    db.execute("attach database ? as src", (source,))
    typed = ", ".join(f"julianday({name})" if name in TIMESTAMPS else f"{name}, typeof({name})"
                      for name in NAMES.split(", "))
    differing = db.execute(f"select count(*) from (select {typed} from src.T except select {typed} from T)").fetchone()[0]
    db.close()
    copied = count(target)
    if copied != rows or differing:
        sys.exit(f"{who}: {copied} rows copied of {rows}, {differing} differ from the source")


def run_copy(command, target):
    """Runs one copy in a process of its own; its key=value figures."""
    out = subprocess.run(command, check=True, capture_output=True, text=True)
    figures = dict(line.split("=", 1) for line in out.stdout.split() if "=" in line)
    return float(figures["seconds"]), float(figures["cpu_seconds"]), int(figures["peak_kb"])


def engine_copy(program, source, target, rows):
    make_target(target)
    figures = run_copy([program, source, target, "T", str(rows)], target)
    compare(source, target, rows, "engine")
    return figures


def script_copy(kind, source, target, rows):
    make_target(target)
    figures = run_copy([sys.executable, __file__, "--copy", kind, source, target], target)
    compare(source, target, rows, kind)
    return figures


def attach(source, target):
    db = sqlite3.connect(target)
    db.execute("attach database ? as src", (source,))
    with db:
        db.execute(f"insert into T ({NAMES}) select {NAMES} from src.T")
    db.close()


def fetch_and_insert(source, target, commit_every=None):
    """What a user would write: read in blocks with fetchmany, write with executemany; with
    commit_every, commit after every that many rows (the engine's executor commits every
    1,000), else once at the end."""
    src = sqlite3.connect(source)
    dst = sqlite3.connect(target)
    cursor = src.execute(f"select {NAMES} from T")
    insert = f"insert into T ({NAMES}) values ({','.join('?' * 10)})"
    block_size = commit_every or 1000
    while True:
        block = cursor.fetchmany(block_size)
        if not block:
            break
        dst.executemany(insert, block)
        if commit_every:
            dst.commit()
    dst.commit()
    src.close()
    dst.close()


COPIES = {
    "attach": attach,
    "python": fetch_and_insert,
    "python-1000": lambda source, target: fetch_and_insert(source, target, 1000),
}


def copy_in_this_process(kind, source, target):
    """The child side of script_copy: the copy alone, timed, in the engine's output form."""
    started = time.perf_counter()
    cpu = time.process_time()
    COPIES[kind](source, target)
    seconds = time.perf_counter() - started
    cpu_seconds = time.process_time() - cpu
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(f"seconds={seconds:.3f} cpu_seconds={cpu_seconds:.3f} peak_kb={peak}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--copy", nargs=3, metavar=("KIND", "SOURCE", "TARGET"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.copy:
        copy_in_this_process(*args.copy)
        return
    program = os.path.join(args.build, "bench", "quillmere-bench")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} not found: cmake --build {args.build} --target quillmere-bench")

    with tempfile.TemporaryDirectory() as folder:
        small = max(args.rows // 10, 1)
        source = os.path.join(folder, "source.db")
        source_small = os.path.join(folder, "source_small.db")
        target = os.path.join(folder, "target.db")
        print(f"building the source tables ({args.rows} and {small} rows) ...", flush=True)
        make_source(source, args.rows)
        make_source(source_small, small)

        _, _, peak_small = engine_copy(program, source_small, target, small)
        engine = engine_copy(program, source, target, args.rows)
        attach_figures = script_copy("attach", source, target, args.rows)
        python = script_copy("python", source, target, args.rows)
        python_1000 = script_copy("python-1000", source, target, args.rows)

    def line(name, figures):
        seconds, cpu, peak = figures
        print(f"{name:38} {seconds:8.2f} s  CPU {cpu:6.2f} s  peak {peak / 1024:6.1f} MB")

    print(f"rows {args.rows}, {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}; every row compared")
    line("engine copy (commit every 1,000)", engine)
    line("ATTACH + INSERT ... SELECT", attach_figures)
    line("Python fetchmany/executemany, 1 commit", python)
    line("Python, commit every 1,000 rows", python_1000)
    print(f"engine wall / Python commit every 1,000  {engine[0] / python_1000[0]:6.2f}   (goal <= 0.7)")
    print(f"engine CPU / ATTACH CPU                  {engine[1] / attach_figures[1]:6.2f}   (goal <= 3)")
    print(f"engine wall / ATTACH wall                {engine[0] / attach_figures[0]:6.2f}")
    print(f"engine wall / Python 1 commit            {engine[0] / python[0]:6.2f}")
    print(f"engine CPU / Python commit every 1,000   {engine[1] / python_1000[1]:6.2f}")
    print(f"engine peak memory, {small} rows  {peak_small / 1024:8.1f} MB")
    print(f"engine peak memory, {args.rows} rows {engine[2] / 1024:8.1f} MB")
    print(f"memory growth                    {(engine[2] / peak_small - 1) * 100:8.1f} %   (goal <= 10 %)")


if __name__ == "__main__":
    main()
