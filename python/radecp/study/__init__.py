"""Parameter studies of a deck: grids, one-at-a-time sensitivities and samples, run on this
machine or as a Slurm job array, collected into one table and a report.

    radecp-study run STUDY.toml --jobs 4
    radecp-study collect STUDY_FOLDER

The user guide's chapter docs/guide/studies.md describes the study file.
"""

from radecp.study.studyfile import Study, StudyError, read_study

__all__ = ["Study", "StudyError", "read_study"]
