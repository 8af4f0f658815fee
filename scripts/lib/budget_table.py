"""The game's budgets, judged: reads the figures scripts/budgets took, prints
one Markdown table (figure, value, target, verdict, ratio) and exits with the
status the run earns.

Input, one figure a line: KEY VALUE [REFERENCE_MS], VALUE in the budget's own
unit, REFERENCE_MS the time of the fixed reference workload taken just
before the figure on the same cores. The ratio is the figure's time over the
reference's: a time as it is, a rate as the time of one of its units (one
frame of an fps figure, one game second of play speed).

Exit status: 1 when a gated budget fails (one that reads the same on any
machine), when a figure is missing, or, with --strict, when any budget
fails; 2 for input that names no budget; 0 otherwise.
"""

import argparse
import sys
from typing import NamedTuple, Optional


class Budget(NamedTuple):
    key: str
    figure: str
    unit: str
    # ("<=", limit) or (">=", limit); None for a figure shown beside its budget.
    target: Optional[tuple]
    # Gated budgets fail the run: their figure does not depend on the machine.
    gated: bool
    # How the value becomes milliseconds for the ratio: "ms", "us", "rate"
    # (1000 / value); None where no reference applies.
    ratio: Optional[str]


BUDGETS = (
    Budget("frame_p50", "frame CPU, 15x25 lot, every car driving, p50", "ms", None, False, "ms"),
    Budget("frame_p99", "frame CPU, 15x25 lot, every car driving, p99", "ms", ("<=", 0.5), False, "ms"),
    Budget("fps_540", "render fps, 540x960, 15x25 lot", "fps", (">=", 60), False, "rate"),
    Budget("fps_1080", "render fps, 1080x1920, 15x25 lot", "fps", (">=", 30), False, "rate"),
    Budget("start_cold", "process start to first frame, cold shader cache", "ms", ("<=", 300), False, "ms"),
    Budget("start_warm", "process start to first frame, warm shader cache", "ms", ("<=", 300), False, "ms"),
    Budget("rss_window", "resident memory, window 540x960, loading screen", "MB", ("<=", 120), False, None),
    Budget("rss_play", "resident memory, window 540x960, 15x25 lot in play, peak", "MB", ("<=", 120), False, None),
    Budget("rss_headless", "resident memory, headless peak", "MB", ("<=", 30), True, None),
    Budget("shipped", "shipped size: stripped binary, assets, fonts", "MiB", ("<=", 5), True, None),
    Budget("pref_write", "durable preference write, p50", "us", ("<=", 50), False, "us"),
    Budget("solve", "solve time, every level and challenge", "ms", ("<=", 1000), False, "ms"),
    Budget("play_speed", "headless play speed, 15x25 lot", "x real time", (">=", 200), False, "rate"),
)


class Row(NamedTuple):
    budget: Budget
    value: Optional[float]
    verdict: str
    ratio: Optional[float]


def parse_figures(lines):
    """{key: (value, reference_ms or None)}; ValueError on a line that names
    no budget or does not hold numbers."""
    keys = {budget.key for budget in BUDGETS}
    figures = {}
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] not in keys or len(words) not in (2, 3):
            raise ValueError(f"not a figure line: {line.strip()!r}")
        numbers = [float(word) for word in words[1:]]
        figures[words[0]] = (numbers[0], numbers[1] if len(numbers) == 2 else None)
    return figures


def verdict(budget, value):
    if value is None:
        return "missing"
    if budget.target is None:
        return "-"
    sign, limit = budget.target
    met = value <= limit if sign == "<=" else value >= limit
    return "pass" if met else "fail"


def ratio(budget, value, reference_ms):
    if budget.ratio is None or value is None or not reference_ms:
        return None
    if budget.ratio == "rate":
        milliseconds = 1000.0 / value if value else float("inf")
    elif budget.ratio == "us":
        milliseconds = value / 1000.0
    else:
        milliseconds = value
    return milliseconds / reference_ms


def judge(figures):
    rows = []
    for budget in BUDGETS:
        value, reference_ms = figures.get(budget.key, (None, None))
        rows.append(Row(budget, value, verdict(budget, value), ratio(budget, value, reference_ms)))
    return rows


def exit_status(rows, strict):
    for row in rows:
        if row.verdict == "missing" or (row.verdict == "fail" and (row.budget.gated or strict)):
            return 1
    return 0


def number(value):
    if value is None:
        return ""
    for bound, digits in ((100, 0), (10, 1), (1, 2)):
        if abs(value) >= bound:
            return f"{value:.{digits}f}"
    return f"{value:.3f}"


def target_text(budget):
    if budget.target is None:
        return ""
    sign, limit = budget.target
    return f"{'≤' if sign == '<=' else '≥'} {number(limit)}{' (gated)' if budget.gated else ''}"


def table(rows):
    lines = ["| figure | value | target | verdict | ratio |", "|---|---|---|---|---|"]
    for row in rows:
        value = "" if row.value is None else f"{number(row.value)} {row.budget.unit}"
        cells = (row.budget.figure, value, target_text(row.budget), row.verdict, number(row.ratio))
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("figures", help="the figures file, one KEY VALUE [REFERENCE_MS] a line")
    parser.add_argument("--strict", action="store_true", help="every failed budget fails the run")
    args = parser.parse_args(argv)
    try:
        with open(args.figures, encoding="utf-8") as file:
            figures = parse_figures(file)
    except ValueError as error:
        print(f"budgets: {error}", file=sys.stderr)
        return 2
    rows = judge(figures)
    print(table(rows))
    return exit_status(rows, args.strict)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
