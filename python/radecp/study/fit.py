"""`radecp-study fit`: electrode parameters fitted to measured corrosion potentials by weighted
least squares, each potential computed by the program's own electrode code (`radecp
potential`), so that a fit and a run cannot differ.

The parameters are fitted as log10 of their values within their bounds. The standard errors come
from the Jacobian of the weighted residuals at the optimum, with the measurement uncertainties
taken as absolute: covariance (J^T J)^-1 in log10, carried to the values by the chain rule. A
direction of the parameters that the data do not fix (a singular value of J below RCOND times
the largest, or a standard error along it above MAX_LOG_ERROR decades) is left out of the
covariance, and the parameters along it are named instead of being given an error bar.
"""

from __future__ import annotations

import math
import time
from dataclasses import dataclass
from pathlib import Path

import numpy as np

from radecp.study.fit_input import FitError, parameter, read_electrodes, read_measurements
from radecp.study.fit_program import Potentials, chemistry_columns, temporary_folder

RCOND = 1e-6  # singular values of J below this fraction of the largest count as zero
MAX_LOG_ERROR = 2.0  # a direction known no better than a factor of 100 is not fixed either
UNFIXED_SHARE = 0.3  # a parameter whose share of an unfixed direction exceeds this is named
DIFF_STEP = 1e-4  # the finite-difference step in log10 of a parameter (0.023 %)


@dataclass
class FitResult:
    parameters: list  # Parameter
    values: list  # fitted values
    log_errors: list  # standard error of log10(value); NaN where the data do not fix it
    correlation: np.ndarray  # NaN rows and columns where the data do not fix it
    unfixed: list  # names of the parameters the data do not fix
    unfixed_groups: list  # per direction the data do not fix, the parameters along it
    at_bounds: list  # names of the parameters that ended on a bound
    computed: list  # V, per measurement
    chi_square: float
    runs: int
    seconds: float


def _analyse(jacobian: np.ndarray, names: list) -> tuple:
    """Covariance of log10 values from J; the groups of parameters along each direction J does not
    fix (a singular value below RCOND of the largest, or a standard error along it above
    MAX_LOG_ERROR decades)."""
    _, singular, vt = np.linalg.svd(jacobian, full_matrices=False)
    largest = singular[0] if singular.size else 0.0
    fixed = (singular > RCOND * largest) & (singular > 1 / MAX_LOG_ERROR)
    groups = [[names[k] for k in np.flatnonzero(abs(vt[d]) >= min(UNFIXED_SHARE, abs(vt[d]).max()))]
              for d in np.flatnonzero(~fixed)]
    covariance = (vt[fixed].T / singular[fixed] ** 2) @ vt[fixed]
    return covariance, groups


def fit(electrodes_path, measurements_path, names: list, program: str) -> tuple:
    """Fits the named parameters (NAME or NAME=LOW:HIGH); returns the electrodes with the fitted
    values, the measurements and the FitResult."""
    from scipy.optimize import least_squares

    electrodes = read_electrodes(electrodes_path)
    measurements = read_measurements(measurements_path, chemistry_columns(program))
    parameters = [parameter(electrodes, text) for text in names]
    if not parameters:
        raise FitError("name at least one parameter to fit with --fit")
    seen = [p.name for p in parameters]
    if len(set(seen)) != len(seen):
        raise FitError(f"--fit names {next(n for n in seen if seen.count(n) > 1)} twice")
    measured, sigma = np.array(measurements.measured), np.array(measurements.sigma)
    started = time.monotonic()
    with temporary_folder() as folder:
        potentials = Potentials(program, electrodes, measurements, Path(folder))

        def residuals(x: np.ndarray) -> np.ndarray:
            for p, log_value in zip(parameters, x):
                p.table[p.key] = float(10.0 ** log_value)
            try:
                return (np.array(potentials()) - measured) / sigma
            except FitError as error:
                tried = ", ".join(f"{p.name}={p.table[p.key]:.4g}" for p in parameters)
                raise FitError(f"{error}\n(with {tried}; bounds that keep the search away from such values may "
                               f"help)" if potentials.runs > 1 else str(error)) from None

        lower = np.log10([p.low for p in parameters])
        upper = np.log10([p.high for p in parameters])
        start = np.clip(np.log10([p.start for p in parameters]), lower, upper)
        solution = least_squares(residuals, start, bounds=(lower, upper), method="trf", x_scale=1.0,
                                 diff_step=DIFF_STEP)
        computed = list(residuals(solution.x) * sigma + measured)  # the tables now hold the optimum
        runs = potentials.runs
    covariance, groups = _analyse(solution.jac, seen)
    unfixed = [name for name in seen if any(name in group for group in groups)]
    log_errors = [math.nan if name in unfixed else math.sqrt(max(covariance[k, k], 0.0))
                  for k, name in enumerate(seen)]
    scale = np.array([e if math.isfinite(e) and e > 0 else math.nan for e in log_errors])
    correlation = covariance / np.outer(scale, scale)
    at_bounds = [p.name for p, active in zip(parameters, solution.active_mask) if active != 0]
    result = FitResult(parameters, [p.table[p.key] for p in parameters], log_errors, correlation, unfixed, groups,
                       at_bounds, computed, float(2 * solution.cost), runs, time.monotonic() - started)
    return electrodes, measurements, result
