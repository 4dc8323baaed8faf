"""Roads drawn by roadui's road drawing command across each other, measured with ezdxf.

    road_crossing_test.py ROADUI

In a user folder whose crossing radius table is the test's own, draws a 30 m two-board road and a
20 m one-board road across it with ROADDRAW and saves the drawing; then checks with ezdxf that the
four kerb corners are arcs of the radius the table gives for the two widths, tangent to both roads'
kerb lines, and that the kerbs stop where the arcs begin. Then ROADDATA widens the first road on the
reopened drawing; the saved drawing holds it drawn again with its new width. Then ROADDATA narrows
it: the second road's kerbs close up to the new corners. Last, ROADDESIGN draws a road with a bend
rounded by the panel's corner treatment: its centre line holds an arc of the turn radius, tangent to
both legs, and its kerbs concentric arcs. Exit status 0 when the checks hold.
"""

import math
import os
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed for", sys.executable, "(Debian package python3-ezdxf, see scripts/deps.sh)")
    sys.exit(1)

KERB, RED, CENTRE = "道路边线", "道路红线", "道路中线"
TOLERANCE = 1e-6
# Red-line width: radius of the kerb corner, by the narrower and the wider road of a crossing.
TABLE = "[交叉口半径]\n20=9\n30=12.5,17\n"


def table_radius(text, w1, w2):
    """The crossing radius table's lookup: the rows of the nearest widths at or above each."""
    rows = []
    for line in text.splitlines():
        if "=" in line and not line.startswith("["):
            key, value = line.split("=", 1)
            rows.append((float(key), [float(v) for v in value.split(",")]))
    rows.sort()
    def row(w):
        return next((i for i, (width, _) in enumerate(rows) if width + TOLERANCE >= w), len(rows) - 1)
    a, b = row(w1), row(w2)
    return rows[max(a, b)][1][min(a, b)]


def run(roadui, folder, name, body):
    script = os.path.join(folder, name)
    with open(script, "w", encoding="utf-8") as f:
        f.write(body)
    done = subprocess.run([roadui, "run", script], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"roadui failed ({done.returncode}): {done.stdout[-2000:]} {done.stderr.strip()}")


def close(a, b):
    return abs(a - b) < 1e-6


def check_crossing(path, radius):
    msp = ezdxf.readfile(path).modelspace()
    arcs = [a for a in msp.query("ARC") if a.dxf.layer == KERB]
    assert len(arcs) == 4, f"{len(arcs)} kerb arcs"
    for arc in arcs:
        c = arc.dxf.center
        assert close(arc.dxf.radius, radius), f"kerb arc of radius {arc.dxf.radius}, the table gives {radius}"
        # Tangent to the first road's kerb (12.5 from y = 0) and the second's (7 from x = 100).
        assert close(abs(c.y), 12.5 + radius) and close(abs(c.x - 100), 7 + radius), f"arc centre {c}"
        ends = [arc.start_point, arc.end_point]
        assert any(close(abs(p.y), 12.5) for p in ends) and any(close(abs(p.x - 100), 7) for p in ends), f"arc ends {ends}"
    # The first road's kerbs stop where the arcs begin: none runs through the crossing.
    for pl in msp.query("LWPOLYLINE"):
        if pl.dxf.layer != KERB:
            continue
        xs = [p[0] for p in pl.get_points()]
        ys = [p[1] for p in pl.get_points()]
        if close(min(ys), max(ys)):  # along the first road
            assert max(xs) <= 100 - 7 - radius + 1e-6 or min(xs) >= 100 + 7 + radius - 1e-6, f"kerb {xs} at y {ys[0]}"
        else:
            assert max(ys) <= -12.5 - radius + 1e-6 or min(ys) >= 12.5 + radius - 1e-6, f"kerb {ys} at x {xs[0]}"


def check_narrowed(path, radius):
    """The first road's kerbs 9 from its centre line: corners and the second road's kerbs follow."""
    msp = ezdxf.readfile(path).modelspace()
    arcs = [a for a in msp.query("ARC") if a.dxf.layer == KERB]
    assert len(arcs) == 4 and all(close(abs(a.dxf.center.y), 9 + radius) for a in arcs), "the corners follow the narrowed kerbs"
    ends = []
    for pl in msp.query("LWPOLYLINE"):
        xs = [p[0] for p in pl.get_points()]
        if pl.dxf.layer == KERB and close(min(xs), max(xs)):  # the second road's kerbs
            ends.append(min(abs(p[1]) for p in pl.get_points()))
    assert len(ends) == 4 and all(close(e, 9 + radius) for e in ends), f"the second road's kerbs end at {ends}"


def bend_arcs(path, layer):
    """(radius, start, end) of every arc segment of the layer's polylines."""
    arcs = []
    for pl in ezdxf.readfile(path).modelspace().query("LWPOLYLINE"):
        if pl.dxf.layer != layer:
            continue
        points = pl.get_points("xyb")
        for (x1, y1, bulge), (x2, y2, _) in zip(points, points[1:]):
            if abs(bulge) > 1e-12:
                turn = 4 * math.atan(bulge)
                arcs.append((math.hypot(x2 - x1, y2 - y1) / (2 * math.sin(abs(turn) / 2)), (x1, y1), (x2, y2)))
    return arcs


def check_arc_road(path):
    """A road turning left at (100, 0) with a centre-line radius of 40; kerbs 7.5 either side."""
    centre = bend_arcs(path, CENTRE)
    assert len(centre) == 1, f"{len(centre)} centre-line arcs"
    radius, start, end = centre[0]
    assert close(radius, 40), f"centre-line arc of radius {radius}"
    # Tangent to both legs: 40 before the bend on the first, 40 after it on the second.
    assert close(start[0], 60) and close(start[1], 0) and close(end[0], 100) and close(end[1], 40), f"arc from {start} to {end}"
    kerbs = sorted(round(r, 6) for r, _, _ in bend_arcs(path, KERB))
    assert kerbs == [32.5, 47.5], f"kerb arcs of radii {kerbs}"


def red_lines_of_first_road(path):
    msp = ezdxf.readfile(path).modelspace()
    ys = set()
    for pl in msp.query("LWPOLYLINE"):
        points = pl.get_points()
        if pl.dxf.layer == RED and close(points[0][1], points[-1][1]):
            ys.add(round(points[0][1], 6))
    return sorted(ys)


def main():
    roadui = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        standard = os.path.join(home, "standards", "国家标准", "参数配置")
        os.makedirs(standard)
        with open(os.path.join(standard, "道路交叉口参数.ini"), "w", encoding="utf-8") as f:
            f.write(TABLE)
        crossing = os.path.join(folder, "crossing.dxf")
        widened = os.path.join(folder, "widened.dxf")
        run(roadui, folder, "draw.roadui",
            f'user-folder "{home}"\nnew\ncommand ROADDRAW\nclick "参数设置"\nuncheck "只绘道路红线"\n'
            f'type "道路名称" "人民路"\nanswer point 0 0\nanswer point 200 0\nanswer none\n'
            f'pick "道路板型" "一块板型"\npick IDC_BK_SECTION "20(0+3+14+3+0)"\ntype "道路名称" "建设路"\n'
            f'answer point 100 -100\nanswer point 100 100\nanswer none\nexpect record 交叉口 "1"\n'
            f'close\nexpect dialog none\nsave "{crossing}"\n')
        radius = table_radius(TABLE, 30, 20)
        check_crossing(crossing, radius)

        run(roadui, folder, "widen.roadui",
            f'user-folder "{home}"\nopen "{crossing}"\ncommand ROADDATA\nanswer entity road "人民路"\n'
            f'expect IDC_BK_REDWIDTH text "30.0"\ntype IDC_BK_FIELD2 "15"\nclick "批量应用"\n'
            f'expect record 重新生成 "1"\nsave "{widened}"\n')
        ys = red_lines_of_first_road(widened)
        assert ys == [-18.5, 18.5], f"the widened road's red lines at {ys}"
        check_crossing_widened = ezdxf.readfile(widened).modelspace()
        arcs = [a for a in check_crossing_widened.query("ARC") if a.dxf.layer == KERB]
        assert len(arcs) == 4 and all(close(abs(a.dxf.center.y), 16 + radius) for a in arcs), "the corners follow the new kerbs, 16 from the centre"

        narrowed = os.path.join(folder, "narrowed.dxf")
        run(roadui, folder, "narrow.roadui",
            f'user-folder "{home}"\nopen "{widened}"\ncommand ROADDATA\nanswer entity road "人民路"\n'
            f'type IDC_BK_FIELD2 "8"\nclick "批量应用"\nexpect record 重新生成 "1"\nsave "{narrowed}"\n')
        assert red_lines_of_first_road(narrowed) == [-11.5, 11.5], "the narrowed road's red lines"
        check_narrowed(narrowed, radius)

        curved = os.path.join(folder, "curved.dxf")
        run(roadui, folder, "curve.roadui",
            f'user-folder "{home}"\nnew\ncommand ROADDESIGN\nclick "圆切角参数"\npick "转角类型" "内中外均圆角"\n'
            f'pick IDC_ROAD_CMB_TURNBASIS "中线半径"\ntype IDC_ROAD_EDIT_TURNRADIUS "40"\n'
            f'answer point 0 0\nanswer point 100 0\nanswer point 100 100\nanswer none\nexpect record nCornerType "5"\n'
            f'answer none\nsave "{curved}"\n')
        check_arc_road(curved)
    print("road crossing: kerb corners of radius", radius, "the road drawn again wider and narrower, a bend of radius 40")


if __name__ == "__main__":
    main()
