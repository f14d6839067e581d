"""The input of `radecp-study fit`: the electrode tables to start from, the parameters to fit
with their bounds, and the measured potentials."""

from __future__ import annotations

import csv
import difflib
import math
import tomllib
from dataclasses import dataclass, field
from pathlib import Path

# The two columns of a measurement; those of its chemistry are the program's (`radecp facts --json`).
MEASURED, SIGMA = "measured_V", "sigma_V"

# What may be fitted: the key of an [[electrode]] entry or of [steel], with its default bounds as
# factors of the start value (currents) or as values (transfer coefficients, which lie in (0, 1)).
FITTABLE = {"exchange-current": ("factor", 1e-4, 1e4), "transfer-coefficient": ("value", 0.05, 0.95),
            "passive-current": ("factor", 1e-4, 1e4)}


class FitError(Exception):
    """Bad input of the fit, or a fit that cannot go on; exit status 2."""


def _nearest(name: str, known) -> str:
    close = difflib.get_close_matches(name, list(known), n=1)
    return f" (did you mean {close[0]}?)" if close else ""


@dataclass
class Parameter:
    """A fitted parameter: NAME as the command line gives it (O2.exchange-current,
    steel.passive-current), the table it lives in and its key, its start value and bounds."""
    name: str
    table: dict
    key: str
    start: float
    low: float
    high: float


@dataclass
class Electrodes:
    """The [[electrode]] entries and the [steel] table of an electrodes file."""
    path: Path
    entries: list
    steel: dict
    couples: dict = field(default_factory=dict)  # couple name (H2, O2, H2O2, O2/H2O2) -> entry


def _couple(entry: dict, where: str) -> str:
    """The name of a half-reaction's couple: H2, O2, H2O2 (its reduction to water) or O2/H2O2 (its
    oxidation to O2); the program checks the rest of the equation."""
    text = str(entry.get("equation", ""))
    species = set(text.split())
    if "H2O2" in species:
        return "O2/H2O2" if "O2" in species else "H2O2"
    for gas in ("O2", "H2"):
        if gas in species:
            return gas
    raise FitError(f"{where}: the half-reaction {text!r} is no couple of H2, O2 or H2O2")


def read_electrodes(path) -> Electrodes:
    path = Path(path)
    try:
        tables = tomllib.loads(path.read_text(encoding="utf-8"))
    except tomllib.TOMLDecodeError as error:
        raise FitError(f"{path}: {error}") from None
    if "set" in tables.get("electrodes", {}):
        name = tables["electrodes"]["set"]
        raise FitError(f"{path}: a shipped set cannot be fitted by name; start from its [[electrode]] and [steel] "
                       f"tables: the file electrodes/{name}.toml of the program's data (data/ of the source tree, "
                       f"share/radecp/data/ of an installation)")
    entries, steel = tables.get("electrode", []), tables.get("steel")
    if not entries or not isinstance(entries, list) or not all(isinstance(e, dict) for e in entries) \
            or not isinstance(steel, dict):
        raise FitError(f"{path}: [[electrode]] entries and a [steel] table are needed")
    electrodes = Electrodes(path, entries, steel)
    for k, entry in enumerate(entries, 1):
        gas = _couple(entry, f"{path}, [[electrode]] {k}")
        if gas in electrodes.couples:
            raise FitError(f"{path}: the {gas} couple is given twice")
        electrodes.couples[gas] = entry
    return electrodes


def parameter(electrodes: Electrodes, text: str) -> Parameter:
    """NAME or NAME=LOW:HIGH of --fit."""
    name, _, bounds = text.partition("=")
    owner, _, key = name.partition(".")
    tables = {**electrodes.couples, "steel": electrodes.steel}
    names = [f"{gas}.{k}" for gas in electrodes.couples for k in ("exchange-current", "transfer-coefficient")]
    names.append("steel.passive-current")
    if name not in names:
        raise FitError(f"--fit {text!r}: {name!r} is no parameter of {electrodes.path}; it has "
                       f"{', '.join(names)}{_nearest(name, names)}")
    table = tables[owner]
    start = table.get(key)
    if not isinstance(start, (int, float)) or not start > 0:
        raise FitError(f"{electrodes.path}: {name} needs a start value above zero")
    kind, low, high = FITTABLE[key]
    if kind == "factor":
        low, high = start * low, start * high
    if bounds:
        try:
            low, high = (float(x) for x in bounds.split(":"))
        except ValueError:
            raise FitError(f"--fit {text!r}: bounds LOW:HIGH expected, two numbers") from None
    if not (0 < low < high and math.isfinite(high)) or (key == "transfer-coefficient" and high >= 1):
        raise FitError(f"--fit {text!r}: the bounds must satisfy 0 < LOW < HIGH"
                       f"{' < 1' if key == 'transfer-coefficient' else ''}")
    if not low <= start <= high:
        raise FitError(f"--fit {text!r}: the start value {start:g} of {electrodes.path} lies outside "
                       f"[{low:g}, {high:g}]")
    return Parameter(name, table, key, float(start), low, high)


@dataclass
class Measurements:
    """The rows of a measurements file: each chemistry (its fields as written, for `radecp
    potential`), the measured potential and its uncertainty, with the line they stand on."""
    path: Path
    header_line: int
    columns: list  # the chemistry columns, in the file's order
    column_numbers: list  # each one's column in the file, from 1
    rows: list  # per row: the chemistry fields as text
    lines: list
    measured: list
    sigma: list


def _number(text: str, where: str, positive: bool = False) -> float:
    try:
        value = float(text)
    except ValueError:
        raise FitError(f"{where}: {text!r} is not a number") from None
    if not math.isfinite(value) or (positive and value <= 0):
        raise FitError(f"{where}: {text!r} is not {'a number above zero' if positive else 'a finite number'}")
    return value


@dataclass
class ChemistryColumns:
    """The columns of a chemistry as `radecp potential` reads them: every name, and the required ones."""
    names: list
    required: list


def read_measurements(path, chemistry: ChemistryColumns) -> Measurements:
    path = Path(path)
    found = Measurements(path, 0, [], [], [], [], [], [])
    try:
        with open(path, newline="", encoding="utf-8") as stream:
            _read_rows(csv.reader(stream), path, found, chemistry)
    except (UnicodeDecodeError, csv.Error) as error:
        raise FitError(f"{path}: not a CSV text file ({error})") from None
    if not found.rows:
        raise FitError(f"{path}: no measurements")
    return found


def _header(fields: list, where: str, found: Measurements, chemistry: ChemistryColumns) -> None:
    known = (*chemistry.names, MEASURED, SIGMA)
    for k, name in enumerate(fields, 1):
        if name not in known:
            raise FitError(f"{where}, column {k}: unknown column {name!r}{_nearest(name, known)}")
        if fields.index(name) != k - 1:
            raise FitError(f"{where}, column {k}: column {name} given twice")
    for name in (*chemistry.required, MEASURED, SIGMA):
        if name not in fields:
            raise FitError(f"{where}: the header lacks the column {name}")
    taken = [k for k, name in enumerate(fields) if name in chemistry.names]
    found.columns = [fields[k] for k in taken]
    found.column_numbers = [k + 1 for k in taken]


def _read_rows(reader, path: Path, found: Measurements, chemistry: ChemistryColumns) -> None:
    header = None
    for number, fields in enumerate(reader, 1):
        fields = [f.strip() for f in fields]
        if not any(fields) or fields[0].startswith("#"):
            continue
        where = f"{path}, line {number}"
        if header is None:
            _header(fields, where, found, chemistry)
            header, found.header_line = fields, number
            continue
        if len(fields) != len(header):
            raise FitError(f"{where}: {len(fields)} values where the header names {len(header)} columns")
        measured, sigma = header.index(MEASURED), header.index(SIGMA)
        found.measured.append(_number(fields[measured], f"{where}, column {measured + 1} ({MEASURED})"))
        found.sigma.append(_number(fields[sigma], f"{where}, column {sigma + 1} ({SIGMA})", True))
        found.rows.append([fields[k - 1] for k in found.column_numbers])
        found.lines.append(number)
