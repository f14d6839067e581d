"""radecp-study: parameter studies of a deck, on this machine or on a Slurm cluster.

    radecp-study run STUDY.toml [--jobs N]          run the points (resumes an earlier run)
    radecp-study collect STUDY_FOLDER               the table and the report of the study
    radecp-study slurm STUDY.toml [--dry-run] ...   the points as a Slurm job array
    radecp-study status STUDY_FOLDER                how many points are done, and which failed
    radecp-study run-points STUDY_FOLDER ...        some points (what each Slurm task runs)

Exit status: 0 success; 1 some points failed; 2 a study, deck or command-line error;
130 or 143 interrupted (SIGINT, SIGTERM), finished points kept.
"""

from __future__ import annotations

import argparse
import os
import sys
from pathlib import Path

from radecp.numbers import number_list
from radecp.runner import RunError, program_path
from radecp.study import slurm
from radecp.study.deck import DeckValues, read_deck_values
from radecp.study.execute import run_points
from radecp.study.manifest import DONE, FAILED, MANIFEST, STUDY_FILE, counts, describe, prepare, read_manifest, \
    refresh_point, write_json
from radecp.study.points import plan
from radecp.study.progress import Progress
from radecp.study.studyfile import StudyError, read_report, read_study

PROGRAM = "radecp-study"


class _Stop(Exception):
    """Ends the command with a message and a status."""

    def __init__(self, message: str, status: int = 2):
        super().__init__(message)
        self.status = status


def _open_study(path) -> tuple:
    """Reads the study file, asks the program for the deck's values and prepares the study
    folder; returns the study, its manifest and the program."""
    study = read_study(path)
    program = program_path()
    try:
        deck = read_deck_values(program, study.deck, study.settings)
    except RunError as error:
        raise _Stop(f"{study.path}: the program refuses the deck or the [settings] of the study:\n{error}") from None
    return study, prepare(study, plan(study, deck), deck), program


def _report_end(manifest: dict, numbers: list, outcome, folder: Path) -> int:
    """Writes what became of the points; returns the exit status."""
    ran = [manifest["points"][n - 1] for n in numbers]
    done = sum(e["status"] == DONE for e in ran)
    failed = [e for e in ran if e["status"] == FAILED]
    err = sys.stderr
    if outcome.interrupted:
        name = "SIGINT" if outcome.interrupted == 2 else "SIGTERM" if outcome.interrupted == 15 else "a signal"
        err.write(f"{PROGRAM}: interrupted by {name}: {done} of {len(ran)} points done; the same command goes on "
                  "where it stopped\n")
    else:
        err.write(f"{PROGRAM}: {len(ran)} points: {done} done, {len(failed)} failed\n")
    for entry in failed:
        last = entry["message"].strip().splitlines()[-1:] or [f"status {entry['returncode']}"]
        err.write(f"  failed: {describe(entry)}: {last[0]}\n")
    if failed:
        err.write(f"  (the standard error of every point is in {folder / MANIFEST} and in its folder, messages.txt)\n")
    if outcome.interrupted:
        return 128 + outcome.interrupted
    return 1 if failed else 0


def _jobs(value) -> int:
    return value if value else len(os.sched_getaffinity(0))


def command_run(args) -> int:
    study, manifest, program = _open_study(args.study)
    folder = study.folder
    numbers = [e["point"] for e in manifest["points"] if e["status"] != DONE]
    total = len(manifest["points"])
    jobs = _jobs(args.jobs)
    sys.stderr.write(f"{PROGRAM}: {total} points in {folder}: {total - len(numbers)} done before, "
                     f"{len(numbers)} to run, {jobs} at a time\n")
    progress = Progress(total, total - len(numbers))

    def ended(number: int) -> None:
        refresh_point(folder, manifest, number)
        write_json(folder / MANIFEST, manifest)

    outcome = run_points(manifest, folder, numbers, jobs, program, progress, ended)
    progress.close()
    status = _report_end(manifest, numbers, outcome, folder)
    if counts(manifest)[DONE] == total:
        sys.stderr.write(f"{PROGRAM}: every point is done; next: {PROGRAM} collect {folder}\n")
    return status


def _selection(args, manifest: dict) -> list:
    total = len(manifest["points"])
    if args.chunk is not None:
        first = args.chunk * args.chunk_size + 1
        wanted = range(first, min(first + args.chunk_size, total + 1))
    else:
        wanted = args.points
    outside = [n for n in wanted if not 1 <= n <= total]
    if outside:
        raise _Stop(f"the study has points 1 to {total}; no {', '.join(map(str, outside))}")
    return list(wanted)


def command_run_points(args) -> int:
    folder = Path(args.folder)
    manifest = read_manifest(folder)
    chosen = _selection(args, manifest)
    numbers = [n for n in chosen if manifest["points"][n - 1]["status"] != DONE]
    progress = Progress(len(chosen), len(chosen) - len(numbers))
    outcome = run_points(manifest, folder, numbers, _jobs(args.jobs), program_path(), progress,
                         lambda number: refresh_point(folder, manifest, number))
    progress.close()
    return _report_end(manifest, numbers, outcome, folder)


def command_status(args) -> int:
    folder = Path(args.folder)
    manifest = read_manifest(folder)
    write_json(folder / MANIFEST, manifest)
    found = counts(manifest)
    print(f"{folder}: {len(manifest['points'])} points: {found['done']} done, {found['failed']} failed, "
          f"{found['pending']} not run or running")
    for entry in manifest["points"]:
        if entry["status"] == FAILED:
            last = entry["message"].strip().splitlines()[-1:] or [f"status {entry['returncode']}"]
            print(f"  failed: {describe(entry)}: {last[0]}")
    return 0


def command_collect(args) -> int:
    from radecp.study.collect import collect_table
    from radecp.study.report import choose, write_report

    folder = Path(args.folder)
    manifest = read_manifest(folder)
    write_json(folder / MANIFEST, manifest)
    try:
        report = read_report((folder / STUDY_FILE).read_text(encoding="utf-8"), folder / STUDY_FILE)
    except OSError as error:
        raise _Stop(f"{folder / STUDY_FILE}: cannot be read: {error.strerror}") from None
    for key in ("cases", "regions", "criterion", "top"):
        if getattr(args, key) is not None:
            report[key] = getattr(args, key)
    deck = DeckValues({}, {int(k): v for k, v in manifest["reactions"].items()})
    try:
        collected = collect_table(folder, manifest)
        written = write_report(folder, manifest, collected, choose(report, manifest, collected), deck)
    except ValueError as error:
        raise _Stop(str(error)) from None
    found = counts(manifest)
    if found["done"] < len(manifest["points"]):
        sys.stderr.write(f"{PROGRAM}: {found['done']} of {len(manifest['points'])} points are done; the others are "
                         "left out\n")
    for name, path in written.items():
        print(f"{name}: {path}")
    return 0


def command_slurm(args) -> int:
    study, manifest, program = _open_study(args.study)
    options = slurm.JobOptions(args.chunk_size, args.partition, args.time, args.mem, args.cpus_per_task)
    try:
        script, chunks = slurm.write_script(study.folder, manifest, options, str(Path(program).resolve()))
    except slurm.SlurmError as error:
        raise _Stop(str(error)) from None
    if not chunks:
        print(f"{study.folder}: every point is done; nothing to submit")
        return 0
    todo = sum(e["status"] != DONE for e in manifest["points"])
    print(f"{script}: {len(chunks)} array tasks for {todo} points, {args.chunk_size} points per task")
    if args.dry_run:
        print(f"submit it with: cd {slurm.shlex.quote(str(script.parent))} && sbatch {script.name}")
        return 0
    try:
        job = slurm.submit(script)
    except slurm.SlurmError as error:
        raise _Stop(str(error)) from None
    print(f"submitted job {job}; progress: {PROGRAM} status {study.folder}; afterwards: {PROGRAM} collect "
          f"{study.folder}")
    return 0


def _positive(text: str) -> int:
    if not text.isdigit() or int(text) < 1:
        raise argparse.ArgumentTypeError(f"not a whole number of at least 1: {text!r}")
    return int(text)


def parser() -> argparse.ArgumentParser:
    main = argparse.ArgumentParser(prog=PROGRAM, description="Parameter studies of a radecp deck.",
                                   epilog="Exit status: 0 success; 1 some points failed; 2 a study, deck or command-"
                                          "line error; 130 or 143 interrupted (finished points are kept). The study "
                                          "file: docs/guide/studies.md of the user guide.")
    commands = main.add_subparsers(dest="command", required=True, metavar="COMMAND")
    run = commands.add_parser("run", help="run the points of a study here (resumes an earlier run)")
    run.add_argument("study", help="the study file (TOML)")
    run.add_argument("--jobs", type=_positive, metavar="N",
                     help="points run at once (default: the cores of this machine)")
    run.set_defaults(handler=command_run)

    points = commands.add_parser("run-points", help="run some points of a prepared study (a Slurm task runs this)")
    points.add_argument("folder", help="the study folder")
    which = points.add_mutually_exclusive_group(required=True)
    which.add_argument("--chunk", type=int, metavar="K", help="chunk number, from 0 (with --chunk-size)")
    which.add_argument("--points", type=number_list, metavar="LIST", help="point numbers: 3, 1-10, 1-4,9")
    points.add_argument("--chunk-size", type=_positive, default=1, metavar="N", help="points per chunk (default 1)")
    points.add_argument("--jobs", type=_positive, default=1, metavar="N", help="points run at once (default 1)")
    points.set_defaults(handler=command_run_points)

    collect = commands.add_parser("collect", help="the table of the results and the report of a study")
    collect.add_argument("folder", help="the study folder")
    collect.add_argument("--cases", type=number_list, metavar="LIST", help="the cases of the figures, e.g. 2 or 1-3")
    collect.add_argument("--regions", type=number_list, metavar="LIST", help="the regions of the figures, e.g. 4,9")
    collect.add_argument("--criterion", type=float, metavar="V",
                         help="the corrosion-potential criterion, V(SHE) (-0.230)")
    collect.add_argument("--top", type=_positive, metavar="N", help="parameters shown in a tornado chart (15)")
    collect.set_defaults(handler=command_collect)

    job = commands.add_parser("slurm", help="run the points as a Slurm job array")
    job.add_argument("study", help="the study file (TOML)")
    job.add_argument("--chunk-size", type=_positive, default=1, metavar="N", help="points per array task (default 1)")
    job.add_argument("--partition", metavar="P", help="the Slurm partition (default: the cluster's)")
    job.add_argument("--time", metavar="T", help="time limit per array task, e.g. 30:00 (default: the partition's)")
    job.add_argument("--mem", metavar="M", help="memory per array task, e.g. 1G (default: the partition's)")
    job.add_argument("--cpus-per-task", type=_positive, default=1, metavar="C",
                     help="points run at once in a task (default 1)")
    job.add_argument("--dry-run", action="store_true", help="write the job script without submitting it")
    job.set_defaults(handler=command_slurm)

    status = commands.add_parser("status", help="how many points are done, and which failed")
    status.add_argument("folder", help="the study folder")
    status.set_defaults(handler=command_status)
    return main


def main(argv=None) -> int:
    args = parser().parse_args(argv)
    try:
        return args.handler(args)
    except (StudyError, _Stop) as error:
        sys.stderr.write(f"{PROGRAM}: {error}\n")
        return getattr(error, "status", 2)
    except RunError as error:
        sys.stderr.write(f"{PROGRAM}: {error}\n")
        return 2


if __name__ == "__main__":
    sys.exit(main())
