"""Cross-sections drawn by roadui, read back with ezdxf, an independent DXF library.

    cross_sections_test.py ROADUI

Runs ROADTRANSECT on the default drawing, draws every numbered road's section and saves the drawing;
then checks with ezdxf that there is one labelled section per numbered road, stacked upwards with the
widest road at the bottom, and that each strip's width as labelled is the distance between its ticks
and the red-line width that between the section's red lines. Exit status 0 when the check holds.
"""

import os
import re
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed for", sys.executable, "(Debian package python3-ezdxf, see scripts/deps.sh)")
    sys.exit(1)

LAYER = "道路横断面"
TOLERANCE = 1e-6


def draw_all(roadui, folder):
    path = os.path.join(folder, "sections.dxf")
    script = os.path.join(folder, "sections.roadui")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f'user-folder new\nopen default\ncommand ROADTRANSECT\nanswer point 0 -1000\n'
                f'click "绘制所有断面"\nexpect dialog none\nsave "{path}"\n')
    done = subprocess.run([roadui, "run", script], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"roadui failed ({done.returncode}): {done.stdout[-2000:]} {done.stderr.strip()}")
    return path


def sections(doc):
    """Per section label: its y, the red-line width it states, the red-line distance, strip checks."""
    msp = doc.modelspace()
    texts = [t for t in msp.query("TEXT") if t.dxf.layer == LAYER]
    lines = [l for l in msp.query("LINE") if l.dxf.layer == LAYER]
    labels = sorted((t for t in texts if re.fullmatch(r"([A-Z])-\1", t.dxf.text)), key=lambda t: t.dxf.align_point.y)
    found = {}
    for i, label in enumerate(labels):
        low = label.dxf.align_point.y - 1000 if i == 0 else labels[i - 1].dxf.align_point.y
        high = label.dxf.align_point.y
        inside = lambda y: low < y < high
        red = sorted({round(l.dxf.start.x, 6) for l in lines
                      if l.dxf.color == 1 and inside(l.dxf.start.y) and abs(l.dxf.start.x - l.dxf.end.x) < TOLERANCE})
        stated = [t for t in texts if inside(t.dxf.align_point.y) and t.dxf.text.startswith("红线宽度")]
        assert len(red) == 2 and len(stated) == 1, f"{label.dxf.text}: red lines {red}, width texts {len(stated)}"
        width = float(re.search(r"红线宽度([\d.]+)米", stated[0].dxf.text).group(1))
        assert abs((red[1] - red[0]) - width) < 0.01, f"{label.dxf.text}: red lines {red[1] - red[0]} apart, stated {width}"

        # The strip row: vertical ticks (by layer; the red and centre lines have colours), one width text centred in each gap.
        ticks = sorted({round(l.dxf.start.x, 6) for l in lines if inside(l.dxf.start.y) and l.dxf.color == 256
                        and abs(l.dxf.start.x - l.dxf.end.x) < TOLERANCE})
        numbers = [t for t in texts if inside(t.dxf.align_point.y) and re.fullmatch(r"[\d.]+", t.dxf.text)]
        strips = 0
        for a, b in zip(ticks, ticks[1:]):
            centred = [t for t in numbers if abs(t.dxf.align_point.x - (a + b) / 2) < TOLERANCE]
            assert centred, f"{label.dxf.text}: no width between the ticks at {a} and {b}"
            assert abs(float(centred[0].dxf.text) - (b - a)) < 0.01, f"{label.dxf.text}: {centred[0].dxf.text} over {b - a}"
            strips += 1
        assert strips >= 3, f"{label.dxf.text}: only {strips} strips measured"
        found[label.dxf.text] = (label.dxf.align_point.y, width)
    return found


def main():
    roadui = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        doc = ezdxf.readfile(draw_all(roadui, folder))
        found = sections(doc)
    assert sorted(found) == ["A-A", "B-B", "C-C"], f"sections {sorted(found)}"
    by_height = [w for _, w in sorted(found.values())]
    assert by_height == sorted(by_height, reverse=True), f"widths from the bottom up: {by_height}"
    print("sections, bottom up:", ", ".join(f"{name} {w} m" for name, (_, w) in sorted(found.items(), key=lambda kv: kv[1][0])))


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        print("FAILED:", e)
        sys.exit(1)
