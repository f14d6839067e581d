"""The progress of a study on standard error: one line rewritten in place on a terminal,
one line per finished point otherwise (a log file, a Slurm task's output)."""

from __future__ import annotations

import sys
import time

BAR_WIDTH = 24


def duration(seconds: float) -> str:
    """'42 s', '3 min 05 s', '2 h 07 min'."""
    seconds = max(0, round(seconds))
    if seconds < 60:
        return f"{seconds} s"
    if seconds < 3600:
        return f"{seconds // 60} min {seconds % 60:02d} s"
    return f"{seconds // 3600} h {seconds % 3600 // 60:02d} min"


class Progress:
    def __init__(self, total: int, done_before: int, stream=None, clock=time.monotonic):
        """total points of the study, done_before of them finished in an earlier run."""
        self.stream = stream if stream is not None else sys.stderr
        self.live = self.stream.isatty()
        self.clock = clock
        self.total = total
        self.done = done_before
        self.failed = 0
        self.to_run = total - done_before
        self.ran = 0
        self.started = clock()
        if self.live:
            self._draw()

    def _left(self) -> str:
        if self.ran == 0:
            return "time left unknown yet"
        if self.ran == self.to_run:
            return f"{duration(self.clock() - self.started)} in all"
        per_point = (self.clock() - self.started) / self.ran  # with the pool's parallelism in it
        return f"about {duration(per_point * (self.to_run - self.ran))} left"

    def _draw(self) -> None:
        finished = self.done + self.failed
        filled = BAR_WIDTH * finished // max(self.total, 1)
        failed = f", {self.failed} failed" if self.failed else ""
        line = (f"[{'#' * filled}{'.' * (BAR_WIDTH - filled)}] {finished}/{self.total} points{failed}, "
                f"{self._left()}")
        self.stream.write(f"\r{line}\033[K")
        self.stream.flush()

    def finished(self, text: str, ok: bool) -> None:
        """A point ended: text names it and how."""
        self.ran += 1
        if ok:
            self.done += 1
        else:
            self.failed += 1
        if self.live:
            if not ok:
                self.stream.write(f"\r\033[K{text}\n")
            self._draw()
        else:
            finished = self.done + self.failed
            self.stream.write(f"{finished}/{self.total} {text}; {self._left()}\n")
            self.stream.flush()

    def close(self) -> None:
        if self.live:
            self.stream.write("\n")
            self.stream.flush()
