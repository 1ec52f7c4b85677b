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
    pack_ratio            the native packer (the build host's payload) packing the client over
                          native xz compressing the same record area at the package's settings
                          (lc=3, lp=0, pb=2, dict=16MiB); the median of 3, alternating
    pack_size_ratio       the package's stream over xz's output for that area

Through the real installer and its window (a fresh prefix each run, the real click on "安 装",
timed until the finish page is on screen; benchmark/gui_install.py):

    gui_install_ratio     the full-size client installed through the window over the same floor
                          as install_ratio; the median of 3
    many_files_seconds    a client of 20,000 small files in 100 folders (benchmark/generate_client.py
                          --shape many-files, packed into an installer of its own), installed
                          through the window; the median of 3
    many_files_floor_seconds
                          native xz decoding its stream, plus a plain Windows program in the same
                          prefix writing its files and copying them with CopyFileW (benchmark/
                          bench_floor.cpp)
    many_files_ratio      many_files_seconds over that floor (the median of the runs' ratios)
    many_files_extract_ratio
                          ExtractPayload of the many-file package (as decode_ratio's runs) over
                          native decoding plus the plain program's writes

It also writes, beside the figures (bench/figures.txt in the build tree), bench/progress.png:
the first install run's progress value against time, and bench/progress-many-files.png: the bar
of the first many-file run through the window, as read from the screen.

The window runs cost about a minute and a half per run on an idle machine (the many-file
client's packing, a few minutes more, only when it changed).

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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gui_install  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("ZEPHYN_BUILD") or os.path.join(ROOT, "build-bench")
RUNS = int(os.environ.get("BENCH_RUNS", "3"))
XZ_DECODE = ["xz", "--format=raw", "--lzma1=lc=3,lp=0,pb=2,dict=16MiB", "-d", "-c"]
XZ_ENCODE = ["xz", "--format=raw", "--lzma1=lc=3,lp=0,pb=2,dict=16MiB", "-c"]


def log(message):
    print("# " + message, file=sys.stderr, flush=True)


def run_logged(args, env=None, log_name="build.log"):
    path = os.path.join(BUILD, "bench", log_name)
    with open(path, "a") as out:
        result = subprocess.run(args, env=env, stdout=out, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        sys.stderr.write(open(path).read()[-6000:])
        raise SystemExit("bench: %s failed (log: %s)" % (" ".join(args[:2]), path))


def build(client, tree=BUILD, targets=("bench_install", "bench_floor", "ZephynSetup")):
    env = dict(os.environ, ZEPHYN_BUILD=tree, ZEPHYN_CMAKE_ARGS="-DZEPHYN_CLIENT_DIR=" + client)
    if os.path.isfile(os.path.join(tree, "CMakeCache.txt")):
        # A tree configured before keeps its cache: point it at the client.
        run_logged(["cmake", "-DZEPHYN_CLIENT_DIR=" + client, tree], env)
    run_logged([os.path.join(ROOT, "scripts", "build")] + list(targets), env)


def generate(client, shape):
    subprocess.run([sys.executable, os.path.join(ROOT, "benchmark", "generate_client.py"), client,
                    "--templates", os.path.join(ROOT, "sample", "files", "appdata"), "--shape", shape],
                   check=True, stdout=subprocess.DEVNULL)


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
    timeline = re.search(r"^progress_timeline:(.*)$", result.stdout, re.M)
    if timeline:
        figures["progress_timeline"] = timeline.group(1)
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


def pack_seconds(packer, client, package):
    settle()
    start = time.perf_counter()
    subprocess.run([packer, "pack", client, package], check=True)
    return time.perf_counter() - start


def xz_seconds(area, output):
    settle()
    with open(output, "wb") as out:
        start = time.perf_counter()
        subprocess.run(XZ_ENCODE + [area], stdout=out, check=True)
        return time.perf_counter() - start


def progress_picture(timeline, end_seconds, path, what="Install progress", since="the worker started"):
    """The bar's course in one install run, as a PNG: each value from the moment it first
    arrived, as a step line, with the longest wait between two values shaded."""
    from PIL import Image, ImageDraw

    points = sorted((float(t), int(v)) for v, t in (pair.split("@") for pair in timeline.split()))
    if not points:
        return
    end = max(end_seconds, points[-1][0]) or 1.0
    width, height, left, right, top, bottom = 800, 400, 50, 20, 36, 40
    plot_w, plot_h = width - left - right, height - top - bottom

    def x(t):
        return left + plot_w * t / end

    def y(v):
        return top + plot_h * (1 - v / 100.0)

    gap, gap_at, last = 0.0, (0.0, 0.0), 0.0
    for t, _ in points:
        if t - last > gap:
            gap, gap_at = t - last, (last, t)
        last = t
    image = Image.new("RGB", (width, height), "white")
    draw = ImageDraw.Draw(image)
    draw.rectangle([x(gap_at[0]), top, max(x(gap_at[1]), x(gap_at[0]) + 1), top + plot_h], fill=(250, 215, 215))
    for v in range(0, 101, 10):
        draw.line([left, y(v), left + plot_w, y(v)], fill=(225, 225, 225))
        draw.text((left - 8, y(v)), str(v), fill="black", anchor="rm")
    tick = max(1, int(end / 10))
    for second in range(0, int(end) + 1, tick):
        draw.line([x(second), top, x(second), top + plot_h], fill=(238, 238, 238))
        draw.text((x(second), top + plot_h + 6), str(second), fill="black", anchor="mt")
    line, value = [(x(0), y(0))], 0
    for t, v in points:
        line += [(x(t), y(value)), (x(t), y(v))]
        value = v
    line.append((x(end), y(value)))
    draw.line(line, fill=(31, 111, 208), width=2)
    draw.line([left, top, left, top + plot_h, left + plot_w, top + plot_h], fill="black")
    draw.text((left, 10), "%s against time: %d values, longest wait %.0f ms (shaded), end %.1f s"
              % (what, len(points), gap * 1000, end), fill="black")
    draw.text((left + plot_w // 2, height - 14), "seconds after " + since, fill="black", anchor="mt")
    image.save(path)


def extract_stream(package, stream, area=None):
    """Writes the LZMA stream of the package (after its 9-byte header) and checks that native
    xz decodes at least the size the header announces; area, when given, receives the decoded
    record area (the announced size of it)."""
    with open(package, "rb") as f:
        header = f.read(9)
        decoded_size = struct.unpack("<I", header[:4])[0]
        if header[4:9] != bytes([0x5D, 0, 0, 0, 1]):
            raise SystemExit("bench: the package is not lc=3 lp=0 pb=2 dict=16MiB: %s" % header[4:9].hex())
        with open(stream, "wb") as out:
            shutil.copyfileobj(f, out)
    produced = 0
    out = open(area, "wb") if area else None
    with subprocess.Popen(XZ_DECODE + [stream], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as xz:
        while True:
            chunk = xz.stdout.read(1 << 20)
            if not chunk:
                break
            if out and produced < decoded_size:
                out.write(chunk[:decoded_size - produced])
            produced += len(chunk)
    if out:
        out.close()
    # Without an end marker xz decodes until the input ends, and the coder's final flush may
    # decode into a few bytes past the announced size; fewer would mean a broken stream.
    if produced < decoded_size:
        raise SystemExit("bench: xz decoded %d bytes, the package announces %d" % (produced, decoded_size))
    return decoded_size


def floor_program_seconds(area, prefix):
    """The plain program's writes and copies of the area's files, in prefix."""
    bench_floor = "Z:" + os.path.join(BUILD, "bench_floor.exe").replace("/", "\\")
    figures = wine_run([bench_floor, "Z:" + area.replace("/", "\\"), "C:\\bench-floor"], prefix=prefix)
    return float(figures["write_seconds"]), float(figures["copy_seconds"])


def gui_seconds(installer, name):
    """One install through the real window in a fresh prefix, which goes again afterwards."""
    prefix = fresh_prefix(name)
    settle()
    result = gui_install.install_through_window(installer, prefix, os.path.join(BUILD, "bench", name + ".log"))
    remove_prefix(prefix)
    return result


def main():
    os.makedirs(os.path.join(BUILD, "bench"), exist_ok=True)
    open(os.path.join(BUILD, "bench", "build.log"), "w").close()
    client = os.path.join(BUILD, "bench", "client")
    log("generating the full-size client")
    generate(client, "full-size")
    log("building the installer around it (packing takes a few minutes the first time)")
    build(client)
    # The many-file installer needs a package of its own, so a tree of its own beside this one.
    many_client = os.path.join(BUILD, "bench", "client-many")
    many_tree = os.path.join(BUILD, "many")
    log("generating the many-file client and building an installer around it")
    generate(many_client, "many-files")
    build(many_client, many_tree, ("bench_install", "ZephynSetup"))

    package = os.path.join(BUILD, "generated", "app.7z")
    stream = os.path.join(BUILD, "bench", "stream.lzma")
    area = os.path.join(BUILD, "bench", "area.bin")
    decoded = extract_stream(package, stream, area)
    log("package %d bytes, decoded area %d bytes" % (os.path.getsize(package), decoded))

    packer = os.path.join(BUILD, "host", "payload")
    repacked = os.path.join(BUILD, "bench", "repacked.7z")
    area_xz = os.path.join(BUILD, "bench", "area.xz")
    packs, xzs = [], []
    for i in range(RUNS):
        log("pack run %d of %d" % (i + 1, RUNS))
        xzs.append(xz_seconds(area, area_xz))
        packs.append(pack_seconds(packer, client, repacked))
    if open(repacked, "rb").read() != open(package, "rb").read():
        raise SystemExit("bench: packing again gave other bytes than the build's package")
    pack_size_ratio = (os.path.getsize(package) - 9) / os.path.getsize(area_xz)
    os.remove(area)
    os.remove(repacked)

    bench = "Z:" + os.path.join(BUILD, "bench_install.exe").replace("/", "\\")
    native, extract = [], []
    for i in range(RUNS):
        log("decode run %d of %d" % (i + 1, RUNS))
        native.append(native_decode_seconds(stream))
        extract.append(float(wine_run([bench, "extract"])["extract_seconds"]))

    ratios, peaks, values, gaps, installs, floors, timelines = [], [], [], [], [], [], []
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
        timelines.append((figures.get("progress_timeline", ""), float(figures.get("progress_end_seconds", 0))))

    remove_prefix(os.path.join(BUILD, "wine", "fresh-bench-install"))

    installer = os.path.join(BUILD, "ZephynSetup.exe")
    gui_ratios, gui_installs = [], []
    for i in range(RUNS):
        log("install through the window, run %d of %d" % (i + 1, RUNS))
        floor = native_decode_seconds(stream) + copy_seconds(client, copy_target)
        seconds = gui_seconds(installer, "fresh-bench-gui")["seconds"]
        log("full-size: %.1f s through the window; floor %.1f s" % (seconds, floor))
        gui_installs.append(seconds)
        gui_ratios.append(seconds / floor)

    many_package = os.path.join(many_tree, "generated", "app.7z")
    many_stream = os.path.join(BUILD, "bench", "stream-many.lzma")
    many_area = os.path.join(BUILD, "bench", "area-many.bin")
    extract_stream(many_package, many_stream, many_area)
    many_bench = "Z:" + os.path.join(many_tree, "bench_install.exe").replace("/", "\\")
    many_installer = os.path.join(many_tree, "ZephynSetup.exe")
    many_runs, many_floors, many_ratios, many_extract_ratios, many_timeline = [], [], [], [], None
    for i in range(RUNS):
        log("many-file run %d of %d: the floor, the extraction, the install through the window" % (i + 1, RUNS))
        decode = native_decode_seconds(many_stream)
        prefix = fresh_prefix("fresh-bench-floor")
        writes, copies = floor_program_seconds(many_area, prefix)
        remove_prefix(prefix)
        many_extract = float(wine_run([many_bench, "extract"])["extract_seconds"])
        result = gui_seconds(many_installer, "fresh-bench-many")
        floor = decode + writes + copies
        log("many-file: %.1f s through the window; floor %.1f s (decode %.2f, writes %.1f, copies %.1f); "
            "extraction %.1f s" % (result["seconds"], floor, decode, writes, copies, many_extract))
        many_runs.append(result["seconds"])
        many_floors.append(floor)
        many_ratios.append(result["seconds"] / floor)
        many_extract_ratios.append(many_extract / (decode + writes))
        if many_timeline is None:
            many_timeline = result
    os.remove(many_area)

    native_median = statistics.median(native)
    extract_median = statistics.median(extract)
    lines = [
        "native_decode_seconds: %.3f" % native_median,
        "extract_seconds: %.3f" % extract_median,
        "decode_ratio: %.3f" % (extract_median / native_median),
        "install_seconds: %.3f" % statistics.median(installs),
        "floor_seconds: %.3f" % statistics.median(floors),
        "install_ratio: %.3f" % statistics.median(ratios),
        "peak_memory_mb: %.1f" % max(peaks),
        "progress_values: %d" % min(values),
        "progress_max_gap_ms: %.0f" % max(gaps),
        "xz_compress_seconds: %.3f" % statistics.median(xzs),
        "pack_seconds: %.3f" % statistics.median(packs),
        "pack_ratio: %.3f" % statistics.median([p / x for p, x in zip(packs, xzs)]),
        "pack_size_ratio: %.4f" % pack_size_ratio,
        "gui_install_seconds: %.3f" % statistics.median(gui_installs),
        "gui_install_ratio: %.3f" % statistics.median(gui_ratios),
        "many_files_seconds: %.3f" % statistics.median(many_runs),
        "many_files_floor_seconds: %.3f" % statistics.median(many_floors),
        "many_files_ratio: %.3f" % statistics.median(many_ratios),
        "many_files_extract_ratio: %.3f" % statistics.median(many_extract_ratios),
    ]
    print("\n".join(lines))
    with open(os.path.join(BUILD, "bench", "figures.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    picture = os.path.join(BUILD, "bench", "progress.png")
    progress_picture(timelines[0][0], timelines[0][1], picture)
    many_picture = os.path.join(BUILD, "bench", "progress-many-files.png")
    progress_picture(" ".join("%d@%.3f" % (v, t) for t, v in many_timeline["timeline"]), many_timeline["seconds"],
                     many_picture, "Many-file install (bar read from the screen)",
                     "the click on the install button")
    log("figures in %s, the first install run's progress in %s, the many-file run's in %s"
        % (os.path.join(BUILD, "bench", "figures.txt"), picture, many_picture))
    return 0


if __name__ == "__main__":
    sys.exit(main())
