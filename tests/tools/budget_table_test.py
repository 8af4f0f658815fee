"""The budgets' judge (scripts/lib/budget_table.py) on figures made up for the
purpose: which way each target cuts, what a ratio is, which failures fail the
run, and which input it refuses."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "lib"))

import budget_table  # noqa: E402

# Every figure inside its budget, none with a reference.
PASSING = {
    "frame_p50": 0.05,
    "frame_p99": 0.1,
    "fps_540": 60,
    "fps_1080": 30,
    "start_cold": 250,
    "start_warm": 120,
    "rss_window": 110,
    "rss_play": 115,
    "rss_headless": 25,
    "shipped": 4.5,
    "pref_write": 12,
    "solve": 1.5,
    "play_speed": 400,
}


def figures(changes=(), without=()):
    chosen = {key: (value, None) for key, value in PASSING.items() if key not in without}
    chosen.update({key: (value, None) for key, value in changes})
    return chosen


def rows_by_key(chosen):
    return {row.budget.key: row for row in budget_table.judge(chosen)}


class BudgetTableTest(unittest.TestCase):
    def test_each_target_cuts_its_own_way_and_holds_at_its_limit(self):
        cases = (
            ("frame_p99", 0.5, "pass"),
            ("frame_p99", 0.501, "fail"),
            ("fps_540", 60, "pass"),
            ("fps_540", 59.9, "fail"),
            ("fps_1080", 120, "pass"),
            ("shipped", 5.0, "pass"),
            ("shipped", 5.01, "fail"),
            ("play_speed", 199, "fail"),
            ("frame_p50", 99, "-"),
        )
        for key, value, expected in cases:
            with self.subTest(key=key, value=value):
                self.assertEqual(rows_by_key(figures([(key, value)]))[key].verdict, expected)

    def test_a_figure_not_taken_is_missing(self):
        self.assertEqual(rows_by_key(figures(without=["solve"]))["solve"].verdict, "missing")

    def test_only_gated_failures_and_missing_figures_fail_the_run_unless_strict(self):
        cases = (
            ("every budget met", figures(), False, 0),
            ("window memory over, not gated", figures([("rss_window", 126)]), False, 0),
            ("the same, strict", figures([("rss_window", 126)]), True, 1),
            ("fps under, not gated", figures([("fps_540", 34)]), False, 0),
            ("shipped size over, gated", figures([("shipped", 5.2)]), False, 1),
            ("headless memory over, gated", figures([("rss_headless", 31)]), False, 1),
            ("a figure missing", figures(without=["fps_1080"]), False, 1),
        )
        for name, chosen, strict, expected in cases:
            with self.subTest(name):
                self.assertEqual(budget_table.exit_status(budget_table.judge(chosen), strict), expected)

    def test_the_ratio_is_the_figures_time_over_the_references(self):
        cases = (
            ("frame_p99", 0.1, 2.0, 0.05),  # milliseconds over milliseconds
            ("fps_540", 50, 2.0, 10.0),  # 20 ms a frame
            ("play_speed", 500, 1.0, 2.0),  # 2 ms of processor time a game second
            ("pref_write", 10, 0.005, 2.0),  # microseconds over 5 us
            ("solve", 3, None, None),  # no reference taken
            ("rss_window", 100, 2.0, None),  # memory has no reference
        )
        for key, value, reference, expected in cases:
            with self.subTest(key=key):
                chosen = figures()
                chosen[key] = (value, reference)
                ratio = rows_by_key(chosen)[key].ratio
                if expected is None:
                    self.assertIsNone(ratio)
                else:
                    self.assertAlmostEqual(ratio, expected)

    def test_input_naming_no_budget_or_holding_no_numbers_is_refused(self):
        cases = (
            ("unknown key", "frame_p98 0.1\n"),
            ("no value", "solve\n"),
            ("one number too many", "solve 1 2 3\n"),
            ("not a number", "solve fast\n"),
        )
        for name, text in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    budget_table.parse_figures(io.StringIO(text))

    def test_parsing_reads_values_and_optional_references_and_skips_blank_lines(self):
        parsed = budget_table.parse_figures(io.StringIO("solve 0.25 1.5\n\nshipped 4.8\n"))
        self.assertEqual(parsed, {"solve": (0.25, 1.5), "shipped": (4.8, None)})

    def test_the_command_prints_one_row_per_budget_and_exits_with_the_runs_status(self):
        cases = (
            ("rss_window 126\n", 0, "| resident memory, window 540x960, loading screen | 126 MB | ≤ 120 | fail |"),
            (
                "shipped 5.5\n",
                1,
                "| shipped size: stripped binary, assets, fonts | 5.50 MiB | ≤ 5.00 (gated) | fail |",
            ),
            ("shipped 4.5 x\n", 2, None),
        )
        for changed, expected_status, expected_row in cases:
            with self.subTest(changed.strip()), tempfile.TemporaryDirectory() as folder:
                lines = [f"{key} {value}\n" for key, value in PASSING.items() if key != changed.split()[0]]
                path = os.path.join(folder, "figures")
                with open(path, "w", encoding="utf-8") as file:
                    file.writelines(lines + [changed])
                printed = io.StringIO()
                with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
                    status = budget_table.main([path])
                self.assertEqual(status, expected_status)
                if expected_row is not None:
                    table = printed.getvalue().splitlines()
                    self.assertEqual(len(table), 2 + len(budget_table.BUDGETS))
                    self.assertTrue(any(line.startswith(expected_row) for line in table), table)


if __name__ == "__main__":
    unittest.main()
