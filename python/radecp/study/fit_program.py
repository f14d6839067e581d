"""The potentials of the measured chemistries as the program computes them: `radecp potential`
run on the electrode tables of the current parameters, one run for all rows."""

from __future__ import annotations

import json
import re
import subprocess
import tempfile
from pathlib import Path

from radecp.study.fit_input import ChemistryColumns, Electrodes, FitError, Measurements


def chemistry_columns(program: str) -> ChemistryColumns:
    """The columns of a chemistry as the program states them (`radecp facts --json`)."""
    try:
        finished = subprocess.run([program, "facts", "--json"], capture_output=True, text=True, timeout=600,
                                  check=True)
        columns = json.loads(finished.stdout)["chemistry_columns"]
    except (OSError, subprocess.SubprocessError, ValueError, KeyError) as error:
        raise FitError(f"{program} facts --json gave no chemistry columns ({error})") from None
    return ChemistryColumns([c["name"] for c in columns], [c["name"] for c in columns if c["required"]])


def _value(value, where: str) -> str:
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        return repr(value)
    if isinstance(value, str):
        return json.dumps(value)  # a TOML basic string
    raise FitError(f"{where}: only numbers and strings can be written back")


def electrodes_toml(electrodes: Electrodes, header: str = "") -> str:
    """The [[electrode]] entries and the [steel] table as TOML, with their current values."""
    text = header
    for entry in electrodes.entries:
        text += "\n[[electrode]]\n" + "".join(f"{k} = {_value(v, str(electrodes.path))}\n" for k, v in entry.items())
    return text + "\n[steel]\n" + "".join(f"{k} = {_value(v, str(electrodes.path))}\n"
                                          for k, v in electrodes.steel.items())


class Potentials:
    """Runs the program on the measured chemistries: a call gives the computed potentials (V)."""

    def __init__(self, program: str, electrodes: Electrodes, measurements: Measurements, folder: Path):
        self.program, self.electrodes, self.measurements = program, electrodes, measurements
        self.folder = Path(folder)
        self.chemistries = self.folder / "chemistries.csv"
        self.toml = self.folder / "electrodes.toml"
        self.runs = 0
        # Each row on the line it stands on in the measurements file, so that the program's
        # messages name the right line.
        lines = [""] * max(measurements.lines)
        lines[measurements.header_line - 1] = ",".join(measurements.columns)
        for line, row in zip(measurements.lines, measurements.rows):
            lines[line - 1] = ",".join(row)
        self.chemistries.write_text("\n".join(lines) + "\n", encoding="utf-8")

    def _message(self, text: str) -> str:
        """The program's message in the terms of the user's files."""
        text = text.replace(str(self.chemistries), str(self.measurements.path))
        text = text.replace(str(self.toml), f"the electrodes of {self.electrodes.path} with the parameters tried")
        numbers = self.measurements.column_numbers
        return re.sub(r"column (\d+) \(", lambda m: f"column {numbers[int(m.group(1)) - 1]} (", text)

    def __call__(self) -> list:
        self.toml.write_text(electrodes_toml(self.electrodes), encoding="utf-8")
        try:
            finished = subprocess.run([self.program, "potential", str(self.toml), str(self.chemistries)],
                                      capture_output=True, text=True, timeout=600, check=False)
        except subprocess.TimeoutExpired:
            raise FitError(f"radecp potential did not end within 600 s on {len(self.measurements.rows)} rows") \
                from None
        self.runs += 1
        if finished.returncode != 0:
            raise FitError(self._message(finished.stderr.strip() or f"radecp potential ended with status "
                                         f"{finished.returncode}"))
        rows = finished.stdout.strip().splitlines()[1:]
        return [float(row.rsplit(",", 1)[1]) for row in rows]


def temporary_folder():
    return tempfile.TemporaryDirectory(prefix="radecp-fit-")
