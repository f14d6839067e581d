"""Running the program as a process. Every Python caller runs it through run()."""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from radecp.loader import REGION_NAMES_FILE, Run, load

INPUT_FILES = (
    "TITLE-INPUT.txt", "RT-INPUT.txt", "NodeConnect-k2.txt", "REACTIONk-A.txt", "GVALUE.txt", "ECP-INPUT.txt"
)


class RunError(RuntimeError):
    """The program stopped (exit status 2: bad input or an output file it cannot write) or
    failed otherwise. The message is what the program wrote on standard error."""

    def __init__(self, message: str, status: int):
        super().__init__(message)
        self.status = status


def program_path(program=None) -> str:
    """The program to run: the argument, else $RADECP_PROGRAM, else radecp on the PATH."""
    found = program or os.environ.get("RADECP_PROGRAM") or shutil.which("radecp")
    if not found:
        raise RunError(
            "radecp: the program was not found (give program=, set RADECP_PROGRAM or put radecp on the PATH)", 127
        )
    return str(found)


def command(program: str, deck: Path, out: Path, integrator: str | None) -> list:
    """The command line that runs the deck with its output in out. The program writes into
    the folder of its input files, so the input files (and the region names) are copied
    into out first."""
    for name in (*INPUT_FILES, REGION_NAMES_FILE):
        if (deck / name).is_file() and deck.resolve() != out.resolve():
            shutil.copyfile(deck / name, out / name)
    options = ["--integrator", integrator] if integrator else []
    return [program, *options, str(out)]


def run(deck, out=None, integrator: str | None = None, program=None, timeout: float | None = None) -> Run:
    """Runs the deck folder and returns its results (radecp.load of the output folder).

    out        -- folder of the output files (created when missing); a new temporary
                  folder when None. The console lines go to console.txt there.
    integrator -- passed on as --integrator; the program's default when None.
    program    -- the program; else $RADECP_PROGRAM, else radecp on the PATH.

    Raises RunError carrying the program's message when it ends with a non-zero status."""
    deck = Path(deck)
    if not deck.is_dir():
        raise FileNotFoundError(f"{deck}: no such deck folder")
    out = Path(out) if out is not None else Path(tempfile.mkdtemp(prefix="radecp-run-"))
    out.mkdir(parents=True, exist_ok=True)
    args = command(program_path(program), deck, out, integrator)
    with open(out / "console.txt", "wb") as console:
        finished = subprocess.run(args, stdout=console, stderr=subprocess.PIPE, timeout=timeout, check=False)
    messages = finished.stderr.decode("utf-8", errors="replace")
    if finished.returncode != 0:
        raise RunError(messages.strip() or f"radecp: ended with status {finished.returncode}", finished.returncode)
    result = load(out)
    result.messages = messages
    return result
