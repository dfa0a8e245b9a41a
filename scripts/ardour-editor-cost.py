"""Helpers of scripts/ardour-editor-cost.
  png <xwd> <png>     a screenshot: the virtual X server's screen file (XWD, 32 bits a pixel) as a PNG
  summary <results>   the editors' cost, net of the same session without them, from the lines
                      "<set> <state> <run> <phase> <process %> <GUI thread %> <X server %> <load> <cores busy %>"
"""
import statistics
import struct
import sys
import zlib


def png(source, target):
    data = open(source, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, width, height, byte_order, bits, stride, colours = (header[0], header[4], header[5], header[7],
                                                              header[11], header[12], header[19])
    if bits != 32 or byte_order != 0:
        sys.exit(f"png: {source}: {bits} bits a pixel, byte order {byte_order}: not the virtual X server's screen")
    pixels = data[size + 12 * colours:]
    raw = bytearray()
    for y in range(height):
        row = pixels[y * stride: y * stride + 4 * width]
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
        raw += b"\0" + rgb

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(target, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


def summary(results):
    rows = {}
    loads, busy = [], []
    for line in open(results):
        kit, state, run, phase, process, gui, xserver, load, cores = line.split()
        rows[kit, state, run, phase] = (float(process), float(gui), float(xserver))
        loads.append(float(load))
        busy.append(float(cores) - float(process))

    def spread(values):
        return f"{statistics.median(values):5.2f} ({min(values):5.2f} .. {max(values):5.2f})"

    print("% of one core, net of the same session without the editors: median (range) over the runs")
    print(f"{'set':<12} {'phase':<7} {'Ardour process':<24} {'its GUI thread':<24} {'X server':<24}")
    for kit in dict.fromkeys(k for k, _, _, _ in rows):
        for phase in ("open", "hidden"):
            runs = [r for k, s, r, p in rows if (k, s, p) == (kit, "editors", phase) and (k, "none", r, p) in rows]
            if not runs:
                continue
            net = [[rows[kit, "editors", r, phase][i] - rows[kit, "none", r, phase][i] for r in runs] for i in range(3)]
            print(f"{kit:<12} {phase:<7} " + " ".join(f"{spread(n):<24}" for n in net) + f" {len(runs)} runs")
    print(f"Load (1 min) {min(loads):.1f} .. {max(loads):.1f}; Ardour's cores busy with other work "
          f"{min(busy):.0f} .. {max(busy):.0f} % (of one core)")


if __name__ == "__main__":
    {"png": png, "summary": summary}[sys.argv[1]](*sys.argv[2:])
