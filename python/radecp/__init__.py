"""The results of radecp runs as pandas tables, plots of them and a report.

    import radecp
    run = radecp.load("path/to/deck")          # the export files of a finished run
    run = radecp.run("examples/bwr")           # runs the program, then loads its results

Importing the package loads neither pandas nor matplotlib: pandas comes in with the first
load, matplotlib with the first plot.
"""

from radecp.loader import FormatError, Run, load
from radecp.runner import RunError, run

__all__ = ["FormatError", "Run", "RunError", "load", "run"]
