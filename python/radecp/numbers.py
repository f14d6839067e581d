"""Number lists on the command lines of the package's commands."""

import argparse


def number_list(text: str) -> list:
    """'7', '1-4', '1-4,9': the numbers, in the order given (an argparse type)."""
    found = []
    for piece in text.split(","):
        first, _, last = piece.strip().partition("-")
        if not first.isdigit() or (last and not last.isdigit()):
            raise argparse.ArgumentTypeError(f"not a number or a range: {piece!r}")
        found.extend(range(int(first), int(last or first) + 1))
    return found
