#!/usr/bin/env python3
"""Times a table-to-table copy of a 1,000,000-row, 10-column SQLite table five ways: the
engine, run as a user runs it (quillmere-testkind with a session file, committing every
1,000 rows); SQLite's own ATTACH + INSERT ... SELECT; a plain Python sqlite3
fetchmany/executemany copy committed once; the same script committing every 1,000 rows as
the engine does; and SQLite's C API alone committing every 1,000 rows (sqlite-copy), the
least any copy with those commits can cost. Each copy runs in a process of its own, whose
wall time, user and system CPU time and peak memory are taken as it ends; the ratios follow,
with the engine's peak memory at 100k and 1M rows. Every copied row is compared with its
source row.

Build first:  cmake --build build --target quillmere-testkind sqlite-copy
Run:          python3 bench/run_bench.py [--build build] [--rows 1000000]

With --oracle it copies a 100,000-row, 10-column Oracle table (numbers, texts, a decimal, a
date, timestamps, NULLs) into another by the program itself (quillmere from the command
line), on the client-library double with its databases in files and 1 ms per round trip
(--latency): in blocks, then row by row. Wall, CPU, peak memory and the round trips per
1,000 rows of every session (QUILLMERE_OCI_DOUBLE_STATS) are reported; every copied row is
compared with its source row. --memory copies ten times the rows in blocks as well.

Build first:  cmake --build build --target quillmere oracle-bench qm_ocidouble
Run:          python3 bench/run_bench.py --oracle [--rows 100000] [--memory]
"""

import argparse
import os
import random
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


def run_copy(command, env=None):
    """Runs one copy in a process of its own: wall, user and system CPU seconds, peak kB."""
    with tempfile.TemporaryFile() as out:
        started = time.perf_counter()
        child = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=env)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - started
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            out.seek(0)
            sys.exit(f"{command[0]} failed ({child.returncode}):\n{out.read().decode(errors='replace')}")
    return seconds, usage.ru_utime, usage.ru_stime, usage.ru_maxrss


SESSION = """[Load]
ConvertType=TableToTable
SourceType=Table
DestType=Table
SourceSchema=main
SourceTable=T
DestSchema=main
DestTable=T
LoadType=Append
[SourceDB]
Database={source}
[TargetDB]
Database={target}
"""


def engine_copy(program, folder, source, target, rows):
    make_target(target)
    session = os.path.join(folder, "copy.uld")
    with open(session, "w") as file:
        file.write(SESSION.format(source=source, target=target))
    figures = run_copy([program, f"session={session}", f"logfile={os.path.join(folder, 'copy.log')}"])
    compare(source, target, rows, "engine")
    return figures


def script_copy(kind, source, target, rows):
    make_target(target)
    figures = run_copy([sys.executable, __file__, "--copy", kind, source, target])
    compare(source, target, rows, kind)
    return figures


def api_copy(program, source, target, rows):
    make_target(target)
    figures = run_copy([program, source, target, "T", NAMES, "1000"])
    compare(source, target, rows, "sqlite-copy")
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
    """The child side of script_copy: the copy alone."""
    COPIES[kind](source, target)


def oracle_copy(programs, folder, rows, latency, block_rows=None):
    """One Oracle-to-Oracle copy by the program itself, on the client-library double whose
    databases lie in files, with latency milliseconds per round trip: the program's figures
    and the round trips of all its sessions."""
    env = dict(os.environ, QUILLMERE_OCI_LIBRARY=programs["double"],
               QUILLMERE_OCI_DOUBLE_DIR=os.path.join(folder, "databases"))
    subprocess.run([programs["helper"], "empty"], env=env, check=True)
    stats = os.path.join(folder, "stats.txt")
    if os.path.exists(stats):
        os.remove(stats)
    copy_env = dict(env, QUILLMERE_OCI_DOUBLE_LATENCY_MS=str(latency), QUILLMERE_OCI_DOUBLE_STATS=stats)
    if block_rows is not None:
        copy_env["QUILLMERE_WRITE_BLOCK_ROWS"] = str(block_rows)
    figures = run_copy([programs["quillmere"], f"session={os.path.join(folder, 'oracle.uld')}",
                        f"logfile={os.path.join(folder, 'oracle.log')}"], copy_env)
    with open(stats) as file:
        trips = [int(line.split("=")[1]) for line in file if line.startswith("round_trips=")]
    compared = subprocess.run([programs["helper"], "compare", str(rows)], env=env, capture_output=True, text=True)
    if compared.returncode != 0:
        sys.exit(f"oracle copy: {compared.stdout}{compared.stderr}")
    return figures, trips


def oracle_main(args):
    programs = {"quillmere": os.path.join(args.build, "app", "quillmere"),
                "helper": os.path.join(args.build, "bench", "oracle-bench"),
                "double": os.path.join(args.build, "tests", "platform", "oci", "ocidouble", "libqm_ocidouble.so")}
    for program in programs.values():
        if not os.path.exists(program):
            sys.exit(f"{program} not found: cmake --build {args.build} --target quillmere oracle-bench qm_ocidouble")
    results = []
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "databases"))
        env = dict(os.environ, QUILLMERE_OCI_LIBRARY=programs["double"],
                   QUILLMERE_OCI_DOUBLE_DIR=os.path.join(folder, "databases"))
        sizes = [args.rows] + ([args.rows * 10] if args.memory else [])
        for rows in sizes:
            print(f"building the source table ({rows} rows) ...", flush=True)
            subprocess.run([programs["helper"], "prepare", str(rows), os.path.join(folder, "oracle.uld")],
                           env=env, check=True)
            results.append((f"blocks, {rows} rows", rows, *oracle_copy(programs, folder, rows, args.latency)))
            if rows == args.rows:
                results.append((f"row by row, {rows} rows", rows,
                                *oracle_copy(programs, folder, rows, args.latency, block_rows=1)))
    load = os.getloadavg()
    print(f"Oracle on the double, {args.latency} ms per round trip, {os.cpu_count()} cores, load average "
          f"{load[0]:.1f} {load[1]:.1f} {load[2]:.1f}; every copied row compared with its source")
    for name, rows, (seconds, user, system, peak), trips in results:
        print(f"{name:28} {seconds:8.2f} s  {rows / seconds:9.0f} rows/s  CPU {user + system:6.2f} s "
              f"(user {user:5.2f}, system {system:5.2f})  peak {peak / 1024:6.1f} MB  "
              f"round trips {sum(trips)} ({sum(trips) * 1000 / rows:.2f} per 1,000 rows; sessions {trips})")
    blocks, by_row = results[0], results[1]
    print(f"row by row wall / blocks wall {by_row[2][0] / blocks[2][0]:10.1f}   (goal >= 50)")
    if args.memory:
        print(f"peak memory growth, {args.rows * 10} against {args.rows} rows "
              f"{(results[2][2][3] / blocks[2][3] - 1) * 100:6.1f} %   (goal <= 10 %)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--rows", type=int, default=None)
    parser.add_argument("--oracle", action="store_true",
                        help="the Oracle comparison on the client-library double (default 100,000 rows)")
    parser.add_argument("--latency", type=int, default=1, help="milliseconds per round trip (--oracle)")
    parser.add_argument("--memory", action="store_true", help="also copy ten times the rows in blocks (--oracle)")
    parser.add_argument("--copy", nargs=3, metavar=("KIND", "SOURCE", "TARGET"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.copy:
        copy_in_this_process(*args.copy)
        return
    if args.oracle:
        args.rows = args.rows or 100000
        oracle_main(args)
        return
    args.rows = args.rows or 1000000
    programs = {"engine": os.path.join(args.build, "tests", "app", "quillmere-testkind"),
                "api": os.path.join(args.build, "bench", "sqlite-copy")}
    for program in programs.values():
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} not found: cmake --build {args.build} --target quillmere-testkind sqlite-copy")

    with tempfile.TemporaryDirectory() as folder:
        small = max(args.rows // 10, 1)
        source = os.path.join(folder, "source.db")
        source_small = os.path.join(folder, "source_small.db")
        target = os.path.join(folder, "target.db")
        print(f"building the source tables ({args.rows} and {small} rows) ...", flush=True)
        make_source(source, args.rows)
        make_source(source_small, small)

        peak_small = engine_copy(programs["engine"], folder, source_small, target, small)[3]
        engine = engine_copy(programs["engine"], folder, source, target, args.rows)
        attach_figures = script_copy("attach", source, target, args.rows)
        python = script_copy("python", source, target, args.rows)
        python_1000 = script_copy("python-1000", source, target, args.rows)
        api_1000 = api_copy(programs["api"], source, target, args.rows)

    def cpu(figures):
        return figures[1] + figures[2]

    def line(name, figures):
        seconds, user, system, peak = figures
        print(f"{name:40} {seconds:7.2f} s  CPU {user + system:6.2f} s (user {user:5.2f}, system {system:5.2f})"
              f"  peak {peak / 1024:6.1f} MB")

    def ratio(name, value, goal=""):
        print(f"{name:48} {value:6.2f}{goal}")

    load = os.getloadavg()
    print(f"rows {args.rows}, {os.cpu_count()} cores, load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f};"
          " every copied row compared with its source")
    line("engine (quillmere-testkind, commit/1,000)", engine)
    line("ATTACH + INSERT ... SELECT (1 commit)", attach_figures)
    line("Python fetchmany/executemany, 1 commit", python)
    line("Python, commit every 1,000 rows", python_1000)
    line("SQLite C API, commit every 1,000 rows", api_1000)
    ratio("engine wall / Python commit every 1,000", engine[0] / python_1000[0], "   (goal <= 0.7)")
    ratio("engine CPU / ATTACH CPU", cpu(engine) / cpu(attach_figures), "   (goal <= 3)")
    ratio("C API commit every 1,000 CPU / ATTACH CPU", cpu(api_1000) / cpu(attach_figures))
    ratio("engine CPU / C API commit every 1,000 CPU", cpu(engine) / cpu(api_1000))
    ratio("engine user CPU / ATTACH user CPU", engine[1] / attach_figures[1])
    ratio("engine CPU / Python commit every 1,000 CPU", cpu(engine) / cpu(python_1000))
    ratio("engine wall / ATTACH wall", engine[0] / attach_figures[0])
    ratio("engine wall / Python 1 commit", engine[0] / python[0])
    print(f"engine peak memory, {small} rows  {peak_small / 1024:8.1f} MB")
    print(f"engine peak memory, {args.rows} rows {engine[3] / 1024:8.1f} MB")
    print(f"memory growth                    {(engine[3] / peak_small - 1) * 100:8.1f} %   (goal <= 10 %)")


if __name__ == "__main__":
    main()
