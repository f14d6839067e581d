"""Running the points of a study: up to N programs at once, each point into its own folder.

The same code runs the local pool (radecp-study run) and each Slurm array task
(radecp-study run-points), so a point gives the same files wherever it ran.

The programs run in sessions of their own, so a Ctrl-C at the terminal reaches this process
only: it stops starting points, asks the running programs to stop (SIGTERM: each finishes
the region it is in and exits) and waits for them. Their points stay unfinished and run
again on the next run; a second Ctrl-C ends them at once.
"""

from __future__ import annotations

import contextlib
import datetime
import signal
import socket
import subprocess
import time
from collections import deque
from dataclasses import dataclass, field
from pathlib import Path

from radecp.runner import command
from radecp.study.manifest import DONE, FAILED, POINT_FILE, describe, point_folder, write_json
from radecp.study.progress import Progress

POLL_S = 0.02          # how often the pool looks at its programs
STOP_WAIT_S = 60.0     # how long a stopped program may take to finish its region
STDERR_LIMIT = 65536   # characters of standard error kept in point.json


class Interrupted(Exception):
    """SIGINT or SIGTERM reached the pool."""

    def __init__(self, signal_number: int):
        super().__init__(signal.Signals(signal_number).name)
        self.signal_number = signal_number


@dataclass
class Outcome:
    done: list = field(default_factory=list)     # point numbers finished now
    failed: list = field(default_factory=list)   # point numbers that failed now
    interrupted: int = 0                         # the signal that stopped the pool, 0 when none


@dataclass
class _Running:
    number: int
    process: subprocess.Popen
    started: float
    folder: Path
    args: list


def point_command(manifest: dict, folder: Path, number: int, program: str) -> list:
    """The argument list of the program for point number."""
    entry = manifest["points"][number - 1]
    return command(program, manifest["deck"], point_folder(folder, manifest, number), manifest["integrator"],
                   entry["settings"], manifest["program_options"])


def _start(manifest: dict, folder: Path, number: int, program: str) -> _Running:
    out = point_folder(folder, manifest, number)
    out.mkdir(parents=True, exist_ok=True)
    (out / POINT_FILE).unlink(missing_ok=True)  # unfinished until the new one is written
    args = point_command(manifest, folder, number, program)
    with open(out / "console.txt", "wb") as console, open(out / "messages.txt", "wb") as messages:
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=console, stderr=messages,
                                   start_new_session=True)
    return _Running(number, process, time.monotonic(), out, args)


def _finish(run: _Running, status: str, returncode, note: str = "") -> None:
    stderr = (run.folder / "messages.txt").read_text(encoding="utf-8", errors="replace")
    write_json(run.folder / POINT_FILE, {
        "point": run.number,
        "status": status,
        "returncode": returncode,
        "wall_time_s": round(time.monotonic() - run.started, 3),
        "stderr": (stderr + note)[-STDERR_LIMIT:],
        "finished": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
        "host": socket.gethostname(),
        "command": run.args,
    })


def _stop_all(running: list, how: int) -> None:
    for run in running:
        with contextlib.suppress(ProcessLookupError):
            run.process.send_signal(how)


def _wait_all(running: list) -> None:
    """Waits for the stopped programs; a second interruption (or a program that takes too
    long) ends them at once."""
    deadline = time.monotonic() + STOP_WAIT_S
    try:
        for run in running:
            run.process.wait(timeout=max(0.0, deadline - time.monotonic()))
    except (KeyboardInterrupt, Interrupted, subprocess.TimeoutExpired):
        _stop_all(running, signal.SIGKILL)
        for run in running:
            run.process.wait()


@contextlib.contextmanager
def _signals():
    """SIGTERM (scancel, a time limit, kill) interrupts the pool as Ctrl-C does."""
    def stop(number, _frame):
        raise Interrupted(number)

    previous = signal.signal(signal.SIGTERM, stop)
    try:
        yield
    finally:
        signal.signal(signal.SIGTERM, previous)


def _ended(run: _Running, manifest: dict, progress: Progress, outcome: Outcome) -> None:
    code = run.process.returncode
    ok = code == 0 and (run.folder / "summary.json").is_file()
    _finish(run, DONE if ok else FAILED, code)
    (outcome.done if ok else outcome.failed).append(run.number)
    entry = manifest["points"][run.number - 1]
    progress.finished(f"{describe(entry)} {'done' if ok else f'failed (status {code})'}", ok)


def _timed_out(run: _Running, timeout: float, manifest: dict, progress: Progress, outcome: Outcome) -> None:
    run.process.kill()
    run.process.wait()
    _finish(run, FAILED, None, f"radecp-study: stopped after the time limit of {timeout:g} s per point\n")
    outcome.failed.append(run.number)
    progress.finished(f"{describe(manifest['points'][run.number - 1])} failed (time limit)", False)


def run_points(manifest: dict, folder, numbers, jobs: int, program: str, progress: Progress,
               on_end=None) -> Outcome:
    """Runs the points numbered numbers, up to jobs at once. on_end(number) is called after
    each point has ended (its point.json written)."""
    folder = Path(folder)
    timeout = manifest.get("timeout_s")
    todo, running, outcome = deque(numbers), [], Outcome()
    with _signals():
        try:
            while todo or running:
                while todo and len(running) < jobs:
                    running.append(_start(manifest, folder, todo.popleft(), program))
                time.sleep(POLL_S)
                for run in list(running):
                    if run.process.poll() is not None:
                        _ended(run, manifest, progress, outcome)
                    elif timeout and time.monotonic() - run.started > timeout:
                        _timed_out(run, timeout, manifest, progress, outcome)
                    else:
                        continue
                    running.remove(run)
                    if on_end:
                        on_end(run.number)
        except (KeyboardInterrupt, Interrupted) as stop:
            outcome.interrupted = stop.signal_number if isinstance(stop, Interrupted) else signal.SIGINT
            _stop_all(running, signal.SIGTERM)
            _wait_all(running)
    return outcome
