"""The study folder and its manifest.

    STUDY/study.toml         the study file, as run
    STUDY/manifest.json      the points: settings, values, status, standard error
    STUDY/points/0001/       one point: the program's output (--out), console.txt,
                             messages.txt (its standard error) and point.json (how it ended)

Whoever runs a point (the local pool, a Slurm array task) writes only that point's folder;
point.json is written last and replaced whole, so a point is finished exactly when its
point.json says so. The manifest gathers the points' status from there.
"""

from __future__ import annotations

import json
import os
import secrets
from pathlib import Path

from radecp.study.deck import DeckValues
from radecp.study.points import Plan
from radecp.study.studyfile import Study, StudyError

FORMAT = ("radecp-study", 1)
MANIFEST = "manifest.json"
STUDY_FILE = "study.toml"
POINT_FILE = "point.json"
MESSAGE_LIMIT = 4000  # characters of standard error kept in the manifest per point

PENDING, DONE, FAILED = "pending", "done", "failed"


def write_json(path: Path, document) -> None:
    """Replaces the file as a whole, so a reader never sees half of it. The file is made as
    any other (the umask applies), so others may read a study folder they are allowed to."""
    temporary = path.with_name(f".{path.name}.{os.getpid()}.{secrets.token_hex(4)}")
    try:
        with open(temporary, "x", encoding="utf-8") as out:
            json.dump(document, out, indent=1)
            out.write("\n")
        os.replace(temporary, path)
    except BaseException:
        temporary.unlink(missing_ok=True)
        raise


def point_folder(folder: Path, manifest: dict, number: int) -> Path:
    return Path(folder) / manifest["points"][number - 1]["folder"]


def _identity(manifest: dict) -> tuple:
    """What makes two manifests the same study: the deck, the run options and the points."""
    return (manifest["deck"], manifest["integrator"], manifest["program_options"],
            [(p["settings"], p["values"]) for p in manifest["points"]])


def new_manifest(study: Study, plan: Plan, deck: DeckValues) -> dict:
    width = max(4, len(str(len(plan.points))))
    return {
        "format": FORMAT[0],
        "format_version": FORMAT[1],
        "kind": study.kind,
        "study_file": str(study.path.absolute()),
        "deck": str(study.deck),
        "integrator": study.integrator,
        "program_options": study.program_options(),
        "timeout_s": study.timeout,
        "settings": study.settings,
        "columns": plan.columns,
        "left_out": plan.left_out,
        "reactions": {str(k): v for k, v in deck.reactions.items()},
        "points": [
            {"point": p.number, "folder": f"points/{p.number:0{width}d}", "settings": p.settings, "values": p.values,
             "status": PENDING, "returncode": None, "wall_time_s": None, "message": ""}
            for p in plan.points
        ],
    }


def read_manifest(folder) -> dict:
    """The manifest of the study folder, with the status of every point as its folder says."""
    path = Path(folder) / MANIFEST
    try:
        manifest = json.loads(path.read_text(encoding="utf-8"))
    except FileNotFoundError:
        raise StudyError(f"{folder}: not a study folder (no {MANIFEST}; radecp-study run or slurm makes one)") from None
    except (OSError, json.JSONDecodeError) as error:
        raise StudyError(f"{path}: cannot be read: {error}") from None
    if (manifest.get("format"), manifest.get("format_version")) != FORMAT:
        raise StudyError(f"{path}: not a manifest this version of radecp-study reads")
    refresh(folder, manifest)
    return manifest


def refresh_point(folder, manifest: dict, number: int) -> None:
    """Takes the status of point number from its point.json."""
    entry = manifest["points"][number - 1]
    try:
        ended = json.loads((Path(folder) / entry["folder"] / POINT_FILE).read_text(encoding="utf-8"))
    except (OSError, json.JSONDecodeError):
        ended = {"status": PENDING, "returncode": None, "wall_time_s": None, "stderr": ""}
    entry["status"] = ended["status"]
    entry["returncode"] = ended["returncode"]
    entry["wall_time_s"] = ended["wall_time_s"]
    entry["message"] = ended["stderr"][-MESSAGE_LIMIT:]


def refresh(folder, manifest: dict) -> None:
    """Takes the status of every point from its point.json."""
    for entry in manifest["points"]:
        refresh_point(folder, manifest, entry["point"])


def prepare(study: Study, plan: Plan, deck: DeckValues) -> dict:
    """Makes the study folder, or finds the one of an earlier run of the same study (whose
    finished points are kept); returns the manifest with the status of every point."""
    folder = study.folder
    manifest = new_manifest(study, plan, deck)
    if (folder / MANIFEST).exists():
        earlier = read_manifest(folder)
        if _identity(earlier) != _identity(manifest):
            raise StudyError(f"{folder}: holds a study of other points or options (was the study file changed?); "
                             "remove the folder or name another with folder = ... under [study]")
        manifest = earlier
    else:
        folder.mkdir(parents=True, exist_ok=True)
    (folder / STUDY_FILE).write_text(study.text, encoding="utf-8")
    write_json(folder / MANIFEST, manifest)
    return manifest


def counts(manifest: dict) -> dict:
    """Points per status."""
    found = {PENDING: 0, DONE: 0, FAILED: 0}
    for entry in manifest["points"]:
        found[entry["status"]] += 1
    return found


def describe(entry: dict, shown: int = 3) -> str:
    """'point 7 (case.2.injected_h2_ppb=300)': the point and what sets it apart (the first
    values only, when there are more than shown)."""
    items = list(entry["values"].items())
    values = ", ".join(f"{k}={v:g}" if isinstance(v, float) else f"{k}={v}" for k, v in items[:shown])
    if len(items) > shown:
        values += f", ... ({len(items)} values)"
    return f"point {entry['point']} ({values})"
