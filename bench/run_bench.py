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

With --oracle it copies Oracle tables into others on the client-library double with its
databases in files, by the program itself (quillmere from the command line) and by
oci-floor, the least any OCI copy needs on the same double, in interleaved rounds: a
100,000-row, 10-column table (numbers, texts, a decimal, a date, timestamps, NULLs) at 0 ms
per round trip, the same table with 20,000 rows and with 1 row at 1 ms, and 2,000 rows of a
100-byte CLOB, a 40 KB CLOB and an 8 KB BLOB at 1 ms. Wall, CPU, peak memory and the round
trips of every session (QUILLMERE_OCI_DOUBLE_STATS) are reported, with the program's figures
as ratios of the floor's; every copied row is compared with its source row.

Build first:  cmake --build build --target quillmere oracle-bench oci-floor qm_ocidouble
Run:          python3 bench/run_bench.py --oracle [--rows 100000] [--rounds 3] [--scenario lobs] [--callgrind]
With --callgrind the wide copy also runs once more each way under valgrind's callgrind, whose
instruction counts stay the same however loaded the machine is.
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


def oracle_env(programs, folder):
    return dict(os.environ, QUILLMERE_OCI_LIBRARY=programs["double"],
                QUILLMERE_OCI_DOUBLE_DIR=os.path.join(folder, "databases"))


def instructions(command, env, folder):
    """The instructions a copy executes, counted by valgrind's callgrind: the same count
    whatever else the machine does, unlike CPU seconds on a shared machine."""
    out = os.path.join(folder, "callgrind.out")
    if os.path.exists(out):
        os.remove(out)
    run_copy(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + command, env)
    with open(out) as file:
        for line in file:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    sys.exit("callgrind wrote no totals")


def oracle_copy(programs, folder, rows, latency, floor=False, block_rows=None, counted=False, floor_shape=None):
    """One Oracle-to-Oracle copy on the client-library double whose databases lie in files,
    with latency milliseconds per round trip, by the program itself or (floor) by oci-floor:
    the process's figures and the round trips of all its sessions. Every copied row is then
    compared with its source row."""
    env = oracle_env(programs, folder)
    subprocess.run([programs["helper"], "empty"], env=env, check=True)
    stats = os.path.join(folder, "stats.txt")
    if os.path.exists(stats):
        os.remove(stats)
    copy_env = dict(env, QUILLMERE_OCI_DOUBLE_LATENCY_MS=str(latency), QUILLMERE_OCI_DOUBLE_STATS=stats)
    if block_rows is not None:
        copy_env["QUILLMERE_WRITE_BLOCK_ROWS"] = str(block_rows)
    if floor:
        block, lob_bytes = floor_shape or (1000, FLOOR_LOB_BYTES)
        command = [programs["floor"], "BENCHSOURCE", "BENCHTARGET", "T", str(block), str(lob_bytes)]
    else:
        command = [programs["quillmere"], f"session={os.path.join(folder, 'oracle.uld')}",
                   f"logfile={os.path.join(folder, 'oracle.log')}"]
    figures = instructions(command, copy_env, folder) if counted else run_copy(command, copy_env)
    with open(stats) as file:
        trips = sum(int(line.split("=")[1]) for line in file if line.startswith("round_trips="))
    compared = subprocess.run([programs["helper"], "compare", str(rows)], env=env, capture_output=True, text=True)
    if compared.returncode != 0:
        sys.exit(f"oracle copy ({'floor' if floor else 'program'}): {compared.stdout}{compared.stderr}")
    return figures, trips


# Room of one LOB value in the floor's buffers: the largest value of the LOB table, 40 KB,
# with some to spare.
FLOOR_LOB_BYTES = 65536
# The LOB table's data in one block of 1,000 rows: the id, a 100-byte and a 40 KB CLOB and
# an 8 KB BLOB.
LOB_BLOCK_BYTES = 1000 * (9 + 100 + 40 * 1024 + 8 * 1024)

# name, rows, kind of table, milliseconds per round trip, what the goals look at
SCENARIOS = [
    ("wide", None, "wide", 0, "CPU per row"),
    ("20,000 rows", 20000, "wide", 1, "round trips, rows/s"),
    ("1 row", 1, "wide", 1, "round trips"),
    ("lobs", 2000, "lobs", 1, "round trips, wall, memory"),
    ("one 50 MB cell", 1, "blob50", 0, "memory"),
    ("ten 10 MB cells", 10, "blob10", 0, "memory"),
]


def cell_bytes(kind):
    """The largest cell of a table of large BLOBs ("blob50": 50 MB), else None."""
    return int(kind[4:]) * 1024 * 1024 if kind.startswith("blob") else None


def floor_shape(kind):
    """The floor's rows per block and room per LOB value: for large cells one row at a time in
    room of the cell's size, the least any copy of such a row needs."""
    cell = cell_bytes(kind)
    return (1, cell) if cell else None


def spread(values):
    ordered = sorted(values)
    return f"{ordered[0]:.2f} / {ordered[len(ordered) // 2]:.2f} / {ordered[-1]:.2f}"


def oracle_main(args):
    programs = {"quillmere": os.path.join(args.build, "app", "quillmere"),
                "helper": os.path.join(args.build, "bench", "oracle-bench"),
                "floor": os.path.join(args.build, "bench", "oci-floor"),
                "double": os.path.join(args.build, "tests", "doubles", "oci", "libqm_ocidouble.so")}
    for program in programs.values():
        if not os.path.exists(program):
            sys.exit(f"{program} not found: cmake --build {args.build} --target quillmere oracle-bench oci-floor "
                     "qm_ocidouble")
    chosen = [s for s in SCENARIOS if not args.scenario or s[0] in args.scenario]
    report = []
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "databases"))
        env = oracle_env(programs, folder)
        for name, rows, kind, latency, goals in chosen:
            rows = rows or args.rows
            print(f"{name}: building the source table ({rows} rows) ...", flush=True)
            subprocess.run([programs["helper"], "prepare", str(rows), os.path.join(folder, "oracle.uld")]
                           + ([kind] if kind != "wide" else []), env=env, check=True)
            shape = floor_shape(kind)
            load = os.getloadavg()[0]
            rounds = []
            # One copy each way first, untimed: the first copy after the table was built finds
            # the files and the double's pages cold, and would charge that to whichever side
            # ran first.
            oracle_copy(programs, folder, rows, latency)
            oracle_copy(programs, folder, rows, latency, floor=True, floor_shape=shape)
            # Interleaved, so that what else the machine does falls on both alike.
            for _ in range(args.rounds):
                program = oracle_copy(programs, folder, rows, latency)
                floor = oracle_copy(programs, folder, rows, latency, floor=True, floor_shape=shape)
                rounds.append((program, floor))
            if args.callgrind and name == "wide":
                counts = (oracle_copy(programs, folder, rows, latency, counted=True)[0],
                          oracle_copy(programs, folder, rows, latency, floor=True, counted=True)[0])
            else:
                counts = None
            if args.row_by_row and kind == "wide" and name == "wide":
                rounds_by_row = oracle_copy(programs, folder, rows, latency, block_rows=1)
            else:
                rounds_by_row = None
            report.append((name, rows, latency, goals, load, os.getloadavg()[0], rounds, rounds_by_row, counts,
                           cell_bytes(kind)))

    print(f"Oracle on the double, {os.cpu_count()} cores; every copied row compared with its source; "
          f"{args.rounds} rounds, program and floor interleaved; ratios program / floor as min / median / max")
    for name, rows, latency, goals, load_before, load_after, rounds, by_row, counts, cell in report:
        print(f"\n{name}: {rows} rows at {latency} ms per round trip (goals: {goals}); "
              f"load average {load_before:.1f} before, {load_after:.1f} after")
        for label, index in (("program", 0), ("floor", 1)):
            for (seconds, user, system, peak), trips in (r[index] for r in rounds):
                print(f"  {label:8} {seconds:8.2f} s  {rows / seconds:9.0f} rows/s  CPU {user + system:6.2f} s "
                      f"(user {user:5.2f}, system {system:5.2f})  peak {peak / 1024:7.1f} MB  "
                      f"round trips {trips} ({trips * 1000 / rows:.2f} per 1,000 rows)")
        wall = [p[0][0] / f[0][0] for p, f in rounds]
        cpu = [(p[0][1] + p[0][2]) / (f[0][1] + f[0][2]) for p, f in rounds]
        print(f"  wall ratio {spread(wall)}   CPU ratio {spread(cpu)}")
        trips = rounds[0][0][1]
        print(f"  program round trips {trips}, {trips * 1000 / rows:.2f} per 1,000 rows; "
              f"floor {rounds[0][1][1]}")
        if name == "lobs":
            peaks = [p[0][3] * 1024 / LOB_BLOCK_BYTES for p, _ in rounds]
            print(f"  program peak memory / one block's data ({LOB_BLOCK_BYTES / 1e6:.1f} MB) {spread(peaks)}")
        if cell is not None:
            # Peaks are in KB; the goal: at most the floor's peak and two of the largest cell.
            over = [(p[0][3] - f[0][3]) * 1024 / cell for p, f in rounds]
            print(f"  program peak - floor peak, in cells of {cell / 2**20:.0f} MB: {spread(over)} (goal at most 2)")
        if counts is not None:
            print(f"  instructions (callgrind): program {counts[0]:,}, floor {counts[1]:,}, "
                  f"ratio {counts[0] / counts[1]:.3f}")
        if by_row is not None:
            (seconds, user, system, peak), trips = by_row
            print(f"  row by row {seconds:8.2f} s, CPU {user + system:6.2f} s, round trips {trips}; "
                  f"row by row wall / blocks wall {seconds / sorted(r[0][0][0] for r in rounds)[len(rounds) // 2]:.1f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--rows", type=int, default=None)
    parser.add_argument("--oracle", action="store_true",
                        help="the Oracle comparison on the client-library double (default 100,000 rows)")
    parser.add_argument("--rounds", type=int, default=3, help="interleaved rounds of program and floor (--oracle)")
    parser.add_argument("--scenario", action="append",
                        help="only these Oracle scenarios: wide, '20,000 rows', '1 row', lobs, 'one 50 MB cell', "
                             "'ten 10 MB cells' (--oracle)")
    parser.add_argument("--row-by-row", action="store_true", help="also copy the wide table row by row (--oracle)")
    parser.add_argument("--callgrind", action="store_true",
                        help="also count the wide copy's instructions under valgrind, program and floor (--oracle)")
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
