#!/usr/bin/env python3
"""The benchmark: builds an installer around the full-size synthetic client and prints its
figures as "name: value" lines.

    decode_ratio          ExtractPayload (in-process, status texts to a recording window)
                          over native xz decoding the same LZMA stream to /dev/null; the
                          median of 3 runs of each, alternating
    install_ratio         a whole worker run (all seven steps, start to code 7) over the floor
                          measured next to it: native decode plus one `cp -r` of the unpacked
                          tree; the median of 3
    peak_memory_mb        the most private memory the installer process held during a worker
                          run (the largest of the runs)
    progress_values       distinct progress values posted while unpacking (the fewest of the runs)
    progress_max_gap_ms   the longest wait between two of them (the longest of the runs)

Run through ./bench, which installs what is needed first and names the build tree in
ZEPHYN_BUILD (build-bench by default); BENCH_RUNS changes the number of runs.
"""

import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("ZEPHYN_BUILD") or os.path.join(ROOT, "build-bench")
RUNS = int(os.environ.get("BENCH_RUNS", "3"))
XZ_DECODE = ["xz", "--format=raw", "--lzma1=lc=3,lp=0,pb=2,dict=16MiB", "-d", "-c"]


def log(message):
    print("# " + message, file=sys.stderr, flush=True)


def run_logged(args, env=None, log_name="build.log"):
    path = os.path.join(BUILD, "bench", log_name)
    with open(path, "a") as out:
        result = subprocess.run(args, env=env, stdout=out, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        sys.stderr.write(open(path).read()[-6000:])
        raise SystemExit("bench: %s failed (log: %s)" % (" ".join(args[:2]), path))


def build(client):
    env = dict(os.environ, ZEPHYN_BUILD=BUILD, ZEPHYN_CMAKE_ARGS="-DZEPHYN_CLIENT_DIR=" + client)
    if os.path.isfile(os.path.join(BUILD, "CMakeCache.txt")):
        # A tree configured before keeps its cache: point it at the full-size client.
        run_logged(["cmake", "-DZEPHYN_CLIENT_DIR=" + client, BUILD], env)
    run_logged([os.path.join(ROOT, "scripts", "build"), "bench_install", "ZephynSetup"], env)


def settle():
    """Each timed run starts with nothing waiting to be written back: a run should not pay
    for the writes of the one before it (or of copying a prefix)."""
    subprocess.run(["sync"])


def fresh_prefix(name):
    """A prefix made fresh from the build's template by the script the tests' fresh prefixes
    come from, so that an install meets a machine nothing was installed on."""
    prefix = os.path.join(BUILD, "wine", name)
    subprocess.run([os.path.join(ROOT, "scripts", "fresh-prefix"), os.path.join(BUILD, "wine", "template"),
                    prefix], check=True)
    return prefix


def wine_run(args, prefix=None):
    env = dict(os.environ, ZEPHYN_BUILD=BUILD)
    env.pop("ZEPHYN_FRESH_PREFIX", None)
    if prefix:
        env["WINEPREFIX"] = prefix
    settle()
    result = subprocess.run([os.path.join(ROOT, "scripts", "wine-run")] + args, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    figures = dict(re.findall(r"^(\w+): ([-0-9.]+)\s*$", result.stdout, re.M))
    if result.returncode != 0:
        raise SystemExit("bench: %s failed: %s%s" % (" ".join(args), result.stdout, result.stderr))
    return figures


def remove_prefix(prefix):
    """The installs' prefix is over a gigabyte: it goes once the figures are in."""
    env = dict(os.environ, WINEPREFIX=prefix)
    subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(prefix, ignore_errors=True)


def native_decode_seconds(stream):
    settle()
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        # The stream carries no end marker, so xz ends with "unexpected end of input" once it
        # has produced everything; its exit status says nothing about the time.
        subprocess.run(XZ_DECODE + [stream], stdout=null, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start


def copy_seconds(tree, target):
    shutil.rmtree(target, ignore_errors=True)
    settle()
    start = time.perf_counter()
    subprocess.run(["cp", "-r", tree, target], check=True)
    seconds = time.perf_counter() - start
    shutil.rmtree(target, ignore_errors=True)
    return seconds


def extract_stream(package, stream):
    """Writes the LZMA stream of the package (after its 9-byte header) and checks that native
    xz decodes at least the size the header announces."""
    with open(package, "rb") as f:
        header = f.read(9)
        decoded_size = struct.unpack("<I", header[:4])[0]
        if header[4:9] != bytes([0x5D, 0, 0, 0, 1]):
            raise SystemExit("bench: the package is not lc=3 lp=0 pb=2 dict=16MiB: %s" % header[4:9].hex())
        with open(stream, "wb") as out:
            shutil.copyfileobj(f, out)
    produced = 0
    with subprocess.Popen(XZ_DECODE + [stream], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as xz:
        while True:
            chunk = xz.stdout.read(1 << 20)
            if not chunk:
                break
            produced += len(chunk)
    # Without an end marker xz decodes until the input ends, and the coder's final flush may
    # decode into a few bytes past the announced size; fewer would mean a broken stream.
    if produced < decoded_size:
        raise SystemExit("bench: xz decoded %d bytes, the package announces %d" % (produced, decoded_size))
    return decoded_size


def main():
    os.makedirs(os.path.join(BUILD, "bench"), exist_ok=True)
    open(os.path.join(BUILD, "bench", "build.log"), "w").close()
    client = os.path.join(BUILD, "bench", "client")
    log("generating the full-size client")
    subprocess.run([sys.executable, os.path.join(ROOT, "benchmark", "generate_client.py"), client,
                    "--templates", os.path.join(ROOT, "sample", "files", "appdata")],
                   check=True, stdout=subprocess.DEVNULL)
    log("building the installer around it (packing takes a few minutes the first time)")
    build(client)

    package = os.path.join(BUILD, "generated", "app.7z")
    stream = os.path.join(BUILD, "bench", "stream.lzma")
    decoded = extract_stream(package, stream)
    log("package %d bytes, decoded area %d bytes" % (os.path.getsize(package), decoded))

    bench = "Z:" + os.path.join(BUILD, "bench_install.exe").replace("/", "\\")
    native, extract = [], []
    for i in range(RUNS):
        log("decode run %d of %d" % (i + 1, RUNS))
        native.append(native_decode_seconds(stream))
        extract.append(float(wine_run([bench, "extract"])["extract_seconds"]))

    ratios, peaks, values, gaps, installs, floors = [], [], [], [], [], []
    copy_target = os.path.join(BUILD, "bench", "copy")
    for i in range(RUNS):
        log("install run %d of %d" % (i + 1, RUNS))
        floor = native_decode_seconds(stream) + copy_seconds(client, copy_target)
        figures = wine_run([bench, "install"], prefix=fresh_prefix("fresh-bench-install"))
        seconds = float(figures["install_seconds"])
        installs.append(seconds)
        floors.append(floor)
        ratios.append(seconds / floor)
        peaks.append(float(figures["peak_private_bytes"]) / (1024 * 1024))
        values.append(int(figures["progress_values"]))
        gaps.append(float(figures["progress_max_gap_ms"]))

    remove_prefix(os.path.join(BUILD, "wine", "fresh-bench-install"))

    native_median = statistics.median(native)
    extract_median = statistics.median(extract)
    print("native_decode_seconds: %.3f" % native_median)
    print("extract_seconds: %.3f" % extract_median)
    print("decode_ratio: %.3f" % (extract_median / native_median))
    print("install_seconds: %.3f" % statistics.median(installs))
    print("floor_seconds: %.3f" % statistics.median(floors))
    print("install_ratio: %.3f" % statistics.median(ratios))
    print("peak_memory_mb: %.1f" % max(peaks))
    print("progress_values: %d" % min(values))
    print("progress_max_gap_ms: %.0f" % max(gaps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
