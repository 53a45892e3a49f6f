#!/usr/bin/env python3
"""Times a table-to-table copy of a 1,000,000-row, 10-column SQLite table three ways:
the engine's record loop through the SQLite test kind (the quillmere-bench program),
SQLite's own ATTACH + INSERT ... SELECT, and a plain Python sqlite3 fetchmany/executemany
copy; prints the ratios and the engine's peak memory at 100k and 1M rows.

Build the program first:  cmake --build build --target quillmere-bench
Run:                      python3 bench/run_bench.py [--build build] [--rows 1000000]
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


def engine_copy(program, source, target, rows):
    make_target(target)
    out = subprocess.run([program, source, target, "T", str(rows)], check=True, capture_output=True, text=True)
    figures = dict(line.split("=", 1) for line in out.stdout.split() if "=" in line)
    if count(target) != rows:
        sys.exit(f"engine copied {count(target)} rows, expected {rows}:\n{out.stdout}{out.stderr}")
    return float(figures["seconds"]), int(figures["peak_kb"])


def attach_copy(source, target):
    make_target(target)
    started = time.perf_counter()
    db = sqlite3.connect(target)
    db.execute("attach database ? as src", (source,))
    with db:
        db.execute(f"insert into T ({NAMES}) select {NAMES} from src.T")
    db.close()
    return time.perf_counter() - started


def python_copy(source, target):
    make_target(target)
    started = time.perf_counter()
    src = sqlite3.connect(source)
    dst = sqlite3.connect(target)
    cursor = src.execute(f"select {NAMES} from T")
    with dst:
        while True:
            block = cursor.fetchmany(1000)
            if not block:
                break
            dst.executemany(f"insert into T ({NAMES}) values ({','.join('?' * 10)})", block)
    src.close()
    dst.close()
    return time.perf_counter() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--rows", type=int, default=1000000)
    args = parser.parse_args()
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

        _, peak_small = engine_copy(program, source_small, target, small)
        engine_seconds, peak_large = engine_copy(program, source, target, args.rows)
        attach_seconds = attach_copy(source, target)
        python_seconds = python_copy(source, target)

    print(f"rows                          {args.rows}")
    print(f"engine copy                   {engine_seconds:8.2f} s")
    print(f"ATTACH + INSERT ... SELECT    {attach_seconds:8.2f} s")
    print(f"Python fetchmany/executemany  {python_seconds:8.2f} s")
    print(f"engine / in-engine copy       {engine_seconds / attach_seconds:8.2f}   (goal <= 4)")
    print(f"engine / Python copy          {engine_seconds / python_seconds:8.2f}   (goal <= 0.7)")
    print(f"engine peak memory, {small} rows   {peak_small / 1024:8.1f} MB")
    print(f"engine peak memory, {args.rows} rows  {peak_large / 1024:8.1f} MB")
    print(f"memory growth                 {(peak_large / peak_small - 1) * 100:8.1f} %   (goal <= 10 %)")


if __name__ == "__main__":
    main()
