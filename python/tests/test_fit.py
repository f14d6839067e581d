"""radecp-study fit: parameters recovered from synthetic measurements, a parameter the data do
not fix, and bad input."""

import csv
import subprocess
import tomllib

import numpy as np
import pytest

from radecp.study import cli

# Illustrative electrodes (not a fitted set): the tests hold what a fit must do for any set.
ENTRY = """
[[electrode]]
equation = "{equation}"
exchange-current = {i0}
temperature = 561.15
molality = 1e-5
order = 1
activation-energy = 30000
transfer-coefficient = {alpha}
source = "test"
"""
ELECTRODES = ENTRY.format(equation="2 H+ + 2 e- <=> H2", i0="{h2}", alpha=0.5) + ENTRY.format(
    equation="O2 + 4 H+ + 4 e- <=> 2 H2O", i0="{o2}", alpha="{alpha}") + """
[steel]
passive-current = 1e-3
temperature = 561.15
activation-energy = 20000
source = "test"
"""
PEROXIDE = ENTRY.format(equation="H2O2 + 2 H+ + 2 e- <=> 2 H2O", i0="{h2o2}", alpha=0.5)
TRUE = {"h2": 1e-2, "o2": 1e-3, "alpha": 0.4}
HEADER = "temperature_C,O2_ppb,H2O2_ppb,H2_ppb,velocity_m_s"


def chemistries(o2_only: bool = False) -> list:
    """30 chemistries at 288 degC: O2 alone at two flows, H2 alone, and both (rows of text)."""
    o2 = [f"288,{ppb},0,0,{v}" for ppb in (10, 20, 50, 100, 200, 300) for v in (0.5, 1, 3)]
    if o2_only:
        return o2
    h2 = [f"288,0,0,{ppb},1" for ppb in (10, 30, 100, 300)]
    both = [f"288,{o},0,{h},1" for o, h in ((20, 50), (50, 50), (100, 100), (200, 100), (50, 150), (20, 200),
                                            (10, 300), (300, 300))]
    return o2 + h2 + both


def write_measurements(program, folder, rows, noise=0.01, seed=7):
    """The potentials of the true electrodes, with Gaussian noise of the uncertainty."""
    (folder / "true.toml").write_text(ELECTRODES.format(**TRUE))
    (folder / "chemistries.csv").write_text("\n".join([HEADER, *rows]) + "\n")
    done = subprocess.run([program, "potential", folder / "true.toml", folder / "chemistries.csv"],
                          capture_output=True, text=True, check=True)
    exact = [float(line.rsplit(",", 1)[1]) for line in done.stdout.splitlines()[1:]]
    measured = np.array(exact) + np.random.default_rng(seed).normal(0, noise, len(exact))
    lines = [f"{HEADER},measured_V,sigma_V", *(f"{r},{m:.5f},{noise}" for r, m in zip(rows, measured))]
    path = folder / "measured.csv"
    path.write_text("\n".join(lines) + "\n")
    return path


def run_fit(folder, measured, *fits, start=None):
    (folder / "start.toml").write_text(ELECTRODES.format(**(start or {"h2": 1e-1, "o2": 3e-2, "alpha": 0.6})))
    args = ["fit", str(folder / "start.toml"), str(measured), "--out", str(folder / "out")]
    return cli.main([*args, *(f"--fit={name}" for name in fits)])


def table(path):
    with open(path, newline="") as stream:
        return list(csv.DictReader(stream))


def test_a_fit_of_synthetic_measurements_recovers_the_parameters(program, tmp_path, monkeypatch, capsys):
    monkeypatch.setenv("RADECP_PROGRAM", program)
    measured = write_measurements(program, tmp_path, chemistries())
    assert run_fit(tmp_path, measured, "H2.exchange-current", "O2.exchange-current",
                   "O2.transfer-coefficient") == 0
    found = {row["parameter"]: row for row in table(tmp_path / "out" / "parameters.csv")}
    truth = {"H2.exchange-current": TRUE["h2"], "O2.exchange-current": TRUE["o2"],
             "O2.transfer-coefficient": TRUE["alpha"]}
    for name, value in truth.items():
        log_error = float(found[name]["log10_standard_error"])
        assert 0 < log_error < 1, name
        assert abs(np.log10(float(found[name]["value"]) / value)) <= 2 * log_error, name
    residuals = table(tmp_path / "out" / "residuals.csv")
    assert len(residuals) == 30 and residuals[0]["line"] == "2"
    # The fitted tables are a valid electrodes file of the program, holding the fitted values.
    fitted = tmp_path / "out" / "fitted-electrodes.toml"
    assert subprocess.run([program, "potential", fitted, tmp_path / "chemistries.csv"],
                          capture_output=True).returncode == 0
    correlation = table(tmp_path / "out" / "correlation.csv")
    assert [float(row[row["parameter"]]) for row in correlation] == [1.0, 1.0, 1.0]
    assert (tmp_path / "out" / "measured-vs-computed.png").stat().st_size > 0
    assert "radecp potential" in capsys.readouterr().out


def test_the_exchange_current_of_the_peroxide_couple_is_fitted_from_peroxide_water(program, tmp_path, monkeypatch):
    monkeypatch.setenv("RADECP_PROGRAM", program)
    rows = [f"288,{o2},{h2o2},0,1" for o2, h2o2 in ((0, 10), (0, 30), (0, 100), (0, 300), (100, 30), (200, 100))]
    (tmp_path / "true.toml").write_text(ELECTRODES.format(**TRUE) + PEROXIDE.format(h2o2=1e-4))
    (tmp_path / "chemistries.csv").write_text("\n".join([HEADER, *rows]) + "\n")
    done = subprocess.run([program, "potential", tmp_path / "true.toml", tmp_path / "chemistries.csv"],
                          capture_output=True, text=True, check=True)
    exact = [line.rsplit(",", 1)[1] for line in done.stdout.splitlines()[1:]]
    measured = tmp_path / "measured.csv"
    measured.write_text("\n".join([f"{HEADER},measured_V,sigma_V", *(f"{r},{e},0.005" for r, e in zip(rows, exact))]))
    (tmp_path / "start.toml").write_text(ELECTRODES.format(**TRUE) + PEROXIDE.format(h2o2=3e-3))
    assert cli.main(["fit", str(tmp_path / "start.toml"), str(measured), "--out", str(tmp_path / "out"),
                     "--fit", "H2O2.exchange-current"]) == 0
    found = table(tmp_path / "out" / "parameters.csv")[0]
    assert found["parameter"] == "H2O2.exchange-current"
    assert float(found["value"]) == pytest.approx(1e-4, rel=1e-3)


@pytest.mark.parametrize("fits, message, unfixed", [
    # Without H2 in any chemistry, the H2 couple carries no current: nothing fixes its exchange current.
    (["O2.exchange-current", "H2.exchange-current"], "H2.exchange-current is not fixed by the data",
     ["H2.exchange-current"]),
    # Far from the transport limit, O2 water fixes only the ratio of the O2 exchange current to the passive current.
    (["O2.exchange-current", "steel.passive-current=1e-5:1e-2", "O2.transfer-coefficient"],
     "O2.exchange-current and steel.passive-current are not fixed by the data apart",
     ["O2.exchange-current", "steel.passive-current"]),
])
def test_parameters_the_data_do_not_fix_are_named_without_an_error_bar(program, tmp_path, monkeypatch, capsys,
                                                                       fits, message, unfixed):
    monkeypatch.setenv("RADECP_PROGRAM", program)
    measured = write_measurements(program, tmp_path, chemistries(o2_only=True))
    assert run_fit(tmp_path, measured, *fits) == 0
    assert message in capsys.readouterr().err
    found = {row["parameter"]: row for row in table(tmp_path / "out" / "parameters.csv")}
    for name, row in found.items():
        assert (row["note"] == "not fixed by the data") == (name in unfixed), name
        assert (row["standard_error"] == "") == (name in unfixed), name


GOOD = f"{HEADER},measured_V,sigma_V\n288,100,0,0,1,-0.1,0.01\n"


@pytest.mark.parametrize("measurements, fits, message", [
    (GOOD.replace("sigma_V", "sigma"), ["O2.exchange-current"], "column 7: unknown column 'sigma' (did you mean "
                                                                "sigma_V?)"),
    (GOOD.replace("-0.1,", "low,"), ["O2.exchange-current"], "line 2, column 6 (measured_V): 'low' is not a number"),
    (GOOD.replace(",0.01", ",0"), ["O2.exchange-current"], "line 2, column 7 (sigma_V): '0' is not a number above "
                                                           "zero"),
    (GOOD.replace("288,100,", "288,-5,"), ["O2.exchange-current"], "measured.csv, line 2, column 2 (O2_ppb)"),
    (GOOD.replace(",1,-0.1", ",-0.1"), ["O2.exchange-current"], "line 2: 6 values where the header names 7"),
    (GOOD.replace("288,100,", "288,0,"), ["O2.exchange-current"], "measured.csv, line 2: neither H2, O2 nor H2O2"),
    (HEADER + ",sigma_V\n", ["O2.exchange-current"], "the header lacks the column measured_V"),
    (GOOD.replace("sigma_V", "measured_V"), ["O2.exchange-current"], "column 7: column measured_V given twice"),
    (b"\xff\xfe", ["O2.exchange-current"], "not a CSV text file"),
    (GOOD, ["O2.exchange-curent"], "is no parameter of"),
    (GOOD, ["O2.exchange-current=1:10"], "lies outside [1, 10]"),
    (GOOD, ["O2.transfer-coefficient=0.1:1.5"], "0 < LOW < HIGH < 1"),
    (GOOD, ["steel.passive-current", "steel.passive-current"], "names steel.passive-current twice"),
    (GOOD, [], "name at least one parameter"),
])
def test_bad_input_is_refused_with_status_2(program, tmp_path, monkeypatch, capsys, measurements, fits, message):
    monkeypatch.setenv("RADECP_PROGRAM", program)
    path = tmp_path / "measured.csv"
    path.write_bytes(measurements) if isinstance(measurements, bytes) else path.write_text(measurements)
    assert run_fit(tmp_path, tmp_path / "measured.csv", *fits) == 2
    assert message in capsys.readouterr().err
    assert not (tmp_path / "out").exists()


def test_a_shipped_set_named_is_refused_with_the_file_of_its_tables(tmp_path, capsys):
    from conftest import ROOT
    (tmp_path / "start.toml").write_text('[electrodes]\nset = "type-304-steel"\n')
    (tmp_path / "measured.csv").write_text(GOOD)
    assert cli.main(["fit", str(tmp_path / "start.toml"), str(tmp_path / "measured.csv"), "--fit",
                     "O2.exchange-current"]) == 2
    assert "start from its [[electrode]] and [steel] tables: the file electrodes/type-304-steel.toml" in \
        capsys.readouterr().err
    assert (ROOT / "data" / "electrodes" / "type-304-steel.toml").is_file()


def test_the_shipped_type_304_steel_set_is_what_its_recorded_fit_command_gives(program, tmp_path, monkeypatch):
    """The shipped set's header records the fit that made it; run again from the source tree, the
    command gives the shipped values and the shipped residuals."""
    from conftest import ROOT
    monkeypatch.setenv("RADECP_PROGRAM", program)
    monkeypatch.chdir(ROOT)
    shipped = ROOT / "data" / "electrodes" / "type-304-steel.toml"
    command = next(line for line in shipped.read_text().splitlines() if line.startswith("# fitted by: "))
    args = command.removeprefix("# fitted by: radecp-study ").split()
    assert cli.main([*args, "--out", str(tmp_path)]) == 0
    refitted, kept = (tomllib.loads(path.read_text()) for path in (tmp_path / "fitted-electrodes.toml", shipped))
    for new, old in zip(refitted["electrode"], kept["electrode"]):
        assert new["exchange-current"] == pytest.approx(old["exchange-current"], rel=1e-6), old["equation"]
    for name in ("parameters.csv", "residuals.csv"):
        assert table(tmp_path / name) == table(shipped.parent / "type-304-steel" / name), name
