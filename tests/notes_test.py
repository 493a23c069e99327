"""Every refusal says why: each mode's refused keys, each value out of range, each
file rule, with the note it gives, through wavedemo-play's event log; a refused
write leaves no file behind.
Argument 1: the build folder."""
import os
import resource
import subprocess
import sys
import tempfile

BUILD = os.path.abspath(sys.argv[1])
PLAY = os.path.join(BUILD, "frontends", "wavedemo-play")

HELP = "WORKS ON THE PARAMETER PAGE: PRESS F1"
TOP = "WORKS WITH THE SIGNAL BAND AT THE TOP: PRESS PGUP"
CLOSED = "WORKS WITH THE TABLE CLOSED: ESC CLOSES IT"
NO_COMMAND = "HAS NO COMMAND: THE HELP PAGES LIST THE KEYS"


def signal(n, value="1"):
    return f"{n}\n" + f"{value}\n" * n


FILES = {
    "EIGHT.TXT": signal(8),
    "EMPTY.TXT": "",
    "WORD.TXT": "ABC\n1\n2\n",
    "LONG.TXT": signal(400),
    "THREE.TXT": signal(3),
    "SEVEN.TXT": "8\n1\n2\n3\n4\n5\nABC\n7\n8\n",
    "HUGE.TXT": "8\n1\n1e999\n",
    "SHORT.TXT": "8\n1\n2\n3\n4\n5\n",
    "NOLEVEL.COF": "8\n",
    "XLEVEL.COF": "8 X\n",
    "SEVENLVL.COF": "8 7\n",
    "DEEP.COF": "40 6\n0 0\n",
    "CUT.COF": "8 1\n0 0\n1 2 3\n",
    # A valid file whose values overflow when they are rebuilt: O then has no
    # finite numbers to write.
    "BIG.COF": "8 1\n0 0\n" + "1e308\n" * 18,
}

# (situation, keys, the notes the run gives, in order)
CASES = [
    # Keys each mode refuses, by the condition that refused them.
    *[(f"{k} on a help page", k, [f"{k} {HELP}"]) for k in "ABCEILOPRVWZ"],
    ("M on the parameter page", "{F1}M", ["M WORKS ON THE HELP PAGES: PRESS F1"]),
    *[(f"{k} on the decomposition side", "{F1}" + k, [f"{k} WORKS ON THE RECONSTRUCTION SIDE: PRESS T"]) for k in "OPR"],
    *[(f"{k} on the reconstruction side", "{F1}T" + k, [f"{k} WORKS ON THE DECOMPOSITION SIDE: PRESS T"]) for k in "IW"],
    *[(f"{n} scrolled", "{F1}{PgDn}" + k, [f"{n} {TOP}"]) for k, n in
      [("A", "A"), ("B", "B"), ("I", "I"), ("L", "L"), ("W", "W"), ("{F1}", "F1")]],
    ("M scrolled on a help page", "{PgDn}M", [f"M {TOP}"]),
    *[(f"{n} with the table open", "{F1}V" + k, [f"{n} {CLOSED}"]) for k, n in
      [("A", "A"), ("E", "E"), ("T", "T"), ("V", "V"), ("Z", "Z"), ("{F1}", "F1"), ("M", "M")]],
    ("Up with the table closed", "{Up}", ["UP MOVES THE TABLE: V OPENS IT"]),
    ("Down with the table closed", "{F1}{Down}", ["DOWN MOVES THE TABLE: V OPENS IT"]),
    *[(f"{n} without a command", k, [f"{n} {NO_COMMAND}"]) for k, n in
      [("D", "D"), ("q", "Q"), ("5", "5"), ("{Space}", "SPACE"), ("{Enter}", "ENTER"), ("{Tab}", "TAB"),
       ("{Left}", "LEFT"), ("{F11}", "F11"), ("{Ctrl+X}", "CTRL+X"), ("{Alt+E}", "ALT+E"), ("{{}", "{")]],
    # Keys whose command refuses at an end.
    ("PgUp at the signal band", "{PgUp}", ["PGUP: THE SIGNAL BAND IS AT THE TOP ALREADY"]),
    ("PgDn at the coarsest level", "{PgDn}{PgDn}{PgDn}{PgDn}", ["PGDN: NO LEVEL LIES BELOW THE COARSEST"]),
    ("PgUp at the table's first row", "{F1}V{PgUp}", ["PGUP: THE TABLE SHOWS ITS FIRST ROW ALREADY"]),
    ("Up at the table's first row", "{F1}V{Up}", ["UP: THE TABLE IS AT ITS FIRST ROW"]),
    # The table of the start signal's 3 levels has 11 pages on VGA.
    ("PgDn at the table's last row", "{F1}V" + "{PgDn}" * 12, ["PGDN: THE TABLE SHOWS ITS LAST ROW ALREADY"]),
    ("Down at the table's last row", "{F1}V" + "{PgDn}" * 11 + "{Down}", ["DOWN: THE TABLE IS AT ITS LAST ROW"]),
    # Typed values.
    ("alpha above pi", "{F1}A4{Enter}", ["ALPHA MUST LIE IN -3.14159 .. 3.14159"]),
    ("beta below -pi", "{F1}B-3.1416{Enter}", ["BETA MUST LIE IN -3.14159 .. 3.14159"]),
    ("alpha with nothing typed", "{F1}A{Enter}", ["ALPHA IS UNCHANGED: NO VALUE WAS ENTERED"]),
    ("beta cancelled", "{F1}B1{Esc}", ["BETA IS UNCHANGED: NO VALUE WAS ENTERED"]),
    ("levels 7", "{F1}L7{Enter}", ["LEVELS MUST LIE IN 1 .. 6"]),
    ("levels 0", "{F1}L0{Enter}", ["LEVELS MUST LIE IN 1 .. 6"]),
    ("levels no digit", "{F1}LX{Enter}", ["LEVELS MUST LIE IN 1 .. 6"]),
    ("levels too many for the signal", "{F1}L1{Enter}IEIGHT.TXT{Enter}L4{Enter}",
     ["LEVELS 4 NEED AT LEAST 16 SAMPLES: THE SIGNAL HAS 8"]),
    ("levels cancelled", "{F1}L{Esc}", ["LEVELS ARE UNCHANGED: NO VALUE WAS ENTERED"]),
    ("prune deeper than the levels", "{F1}TP4{Enter}", ["P MUST LIE IN 1 .. 3, THE NUMBER OF LEVELS"]),
    ("prune 0", "{F1}TP0{Enter}", ["P MUST LIE IN 1 .. 3, THE NUMBER OF LEVELS"]),
    ("prune with nothing typed", "{F1}TP{Enter}", ["NOTHING WAS PRUNED: NO VALUE WAS ENTERED"]),
    # A rebuild whose levels do not reach every sample says which it wrote.
    ("E at 4 levels of 312 samples", "{F1}L4{Enter}ETCE", ["E REBUILT SAMPLES 0 TO 304 OF 312: SEE LEVELS AND LENGTH"]),
    ("E at 3 levels of 312 samples", "{F1}ETCE", []),
    # Keys the entry field refuses.
    ("a sixteenth character for alpha", "{F1}A1234567890123456{Esc}",
     ["THE FIELD IS FULL: IT HOLDS 15 CHARACTERS", "ALPHA IS UNCHANGED: NO VALUE WAS ENTERED"]),
    ("a second digit for levels", "{F1}L12{Esc}", ["THE FIELD IS FULL: IT HOLDS 1 CHARACTER",
                                                 "LEVELS ARE UNCHANGED: NO VALUE WAS ENTERED"]),
    ("Backspace in an empty field", "{F1}A{Backspace}1{Enter}", ["THE FIELD IS EMPTY"]),
    ("an arrow in a field", "{F1}A{Left}1{Enter}", ["LEFT DOES NOT TYPE: ENTER ACCEPTS, ESC CANCELS"]),
    ("Tab in a field", "{F1}A{Tab}1{Enter}", ["TAB DOES NOT TYPE: ENTER ACCEPTS, ESC CANCELS"]),
    ("Alt with a letter in a field", "{F1}A{Alt+E}1{Enter}", ["ALT+E DOES NOT TYPE: ENTER ACCEPTS, ESC CANCELS"]),
    # Files: the name.
    ("I with no name", "{F1}I{Enter}", ["NO FILE WAS READ: NO NAME WAS ENTERED"]),
    ("R cancelled", "{F1}TR{Esc}", ["NO FILE WAS READ: NO NAME WAS ENTERED"]),
    ("O with no name", "{F1}TO{Enter}", ["NO FILE WAS WRITTEN: NO NAME WAS ENTERED"]),
    ("W cancelled", "{F1}WX{Esc}", ["NO FILE WAS WRITTEN: NO NAME WAS ENTERED"]),
    # Files: opening and reading.
    ("I of a missing file", "{F1}INOSUCH.TXT{Enter}", ["CANNOT OPEN NOSUCH.TXT: THERE IS NO SUCH FILE"]),
    ("I of a folder", "{F1}IDIR{Enter}", ["CANNOT OPEN DIR: IT IS A FOLDER"]),
    ("I of a pipe that never ends", "{F1}IPIPE{Enter}", ["CANNOT READ PIPE: IT GAVE NO END WITHIN A SECOND"]),
    ("I of an empty file", "{F1}IEMPTY.TXT{Enter}", ["THE FILE IS EMPTY"]),
    ("I of a file without a count", "{F1}IWORD.TXT{Enter}", ["LINE 1: 'ABC' IS NOT A SAMPLE COUNT"]),
    ("I of too many samples", "{F1}ILONG.TXT{Enter}", ["THE SAMPLE COUNT 400 MUST LIE IN 1 .. 312"]),
    ("I of too few samples for the levels", "{F1}ITHREE.TXT{Enter}",
     ["LEVELS 3 NEED AT LEAST 8 SAMPLES: THE FILE HAS 3"]),
    ("I of a word among the samples", "{F1}ISEVEN.TXT{Enter}", ["LINE 7: 'ABC' IS NOT A NUMBER"]),
    ("I of a sample too large", "{F1}IHUGE.TXT{Enter}", ["LINE 3: '1e999' IS TOO LARGE"]),
    ("I of a file cut short", "{F1}ISHORT.TXT{Enter}", ["THE FILE ENDS AFTER 5 OF 8 SAMPLES"]),
    ("R of a file without a level count", "{F1}TRNOLEVEL.COF{Enter}", ["THE FILE ENDS AFTER THE SAMPLE COUNT"]),
    ("R of a word for the level count", "{F1}TRXLEVEL.COF{Enter}", ["LINE 1: 'X' IS NOT A LEVEL COUNT"]),
    ("R of 7 levels", "{F1}TRSEVENLVL.COF{Enter}", ["THE LEVEL COUNT 7 MUST LIE IN 1 .. 6"]),
    ("R of too few samples for its levels", "{F1}TRDEEP.COF{Enter}",
     ["LEVELS 6 NEED AT LEAST 64 SAMPLES: THE FILE HAS 40"]),
    ("R of a file cut short", "{F1}TRCUT.COF{Enter}", ["THE FILE ENDS AFTER 5 OF 20 VALUES"]),
    # Files: writing.
    ("O into a missing folder", "{F1}TONOSUCH/OUT.TXT{Enter}", ["CANNOT CREATE NOSUCH/OUT.TXT: THERE IS NO FOLDER NOSUCH"]),
    ("O onto a folder", "{F1}TODIR{Enter}", ["CANNOT WRITE DIR: IT IS A FOLDER"]),
    ("W on a full disk", "{F1}W/DEV/FULL{Enter}", ["DISK FULL: THE OLD FILE IS KEPT"]),
    ("O of values that are no finite numbers", "{F1}TRBIG.COF{Enter}EOOUT.TXT{Enter}",
     ["A VALUE IS NO FINITE NUMBER: NO FILE WAS MADE"]),
    # Run with a file-size limit of 100 bytes (see run).
    ("W beyond the file-size limit", "{F1}WLIMITED.COF{Enter}", ["THE FILE-SIZE LIMIT IS REACHED: NO FILE WAS MADE"]),
]


def run(work, keys):
    def limit_file_size():
        if "LIMITED" in keys:
            resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))
    result = subprocess.run([PLAY, "--log", "-", "-"], input=(keys + "{Esc}{Esc}{Esc}").encode(), cwd=work,
                            capture_output=True, timeout=60, preexec_fn=limit_file_size)
    return result.stdout.decode().splitlines()


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, text in FILES.items():
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        os.mkdir(os.path.join(work, "dir"))
        os.mkfifo(os.path.join(work, "pipe"))
        # A writer that keeps the pipe open and never writes.
        writer = os.open(os.path.join(work, "pipe"), os.O_RDWR | os.O_NONBLOCK)
        for situation, keys, expected in CASES:
            log = run(work, keys)
            notes = [line[len('note "'):-1] for line in log if line.startswith("note ")]
            if notes != expected:
                failures.append(f"{situation}: notes {notes}, expected {expected}")
                continue
        os.close(writer)
        for name in os.listdir(work):
            if name not in FILES and name not in ("dir", "pipe"):
                failures.append(f"a refused write left {name} behind")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


sys.exit(main())
