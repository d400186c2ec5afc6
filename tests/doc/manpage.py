#!/usr/bin/env python3
"""Checks that the manual page says what the programs do.

    manpage.py lint PAGE
        groff and mandoc render the page without a single warning.
    manpage.py options PAGE VOLE
        every option letter and -W word that VOLE accepts is on the page, and every one the
        page names is accepted; the page's header carries the version VOLE prints.
    manpage.py environment PAGE SRCDIR
        every environment variable the sources read by name is on the page, and no other.
    manpage.py limits PAGE README LIMITS_H --build full|small VOLE
        the limits tables of the page and of the README agree with "VOLE -W version" and with
        the compiled limits in LIMITS_H for that build.
    manpage.py examples PAGE VOLE
        every command of the EXAMPLES section runs with empty input files, without a message.
    manpage.py diagnostics PAGE VOLE VOLE_SMALL
        every message line that DIAGNOSTICS quotes is one that the programs write, word for word,
        for one of the commands below, and every one of those commands has its message quoted.

The accepted options are found by asking the program, one character at a time, and the
variables by reading every getenv call of the sources, so neither list is kept by hand.
"""
import os
import re
import shlex
import string
import subprocess
import sys
import tempfile

TIMEOUT = 20


def fail(msg):
    print(f"FAIL: {msg}", file=sys.stderr)
    sys.exit(1)


def run(args, **kw):
    return subprocess.run([os.path.abspath(args[0]) if os.sep in args[0] else args[0]] + args[1:],
                          capture_output=True, timeout=TIMEOUT, **kw)


def render(page):
    """The page as plain text, wide enough that no line is broken or hyphenated."""
    r = run(["groff", "-t", "-man", "-Tascii", "-P-cbou", "-rLL=200n", "-rHY=0", page])
    if r.returncode != 0:
        fail(f"groff could not render {page}: {r.stderr.decode()}")
    return r.stdout.decode("ascii", "replace")


def sections(text):
    """Section name -> its lines, from rendered text (headings start in column 0)."""
    result = {}
    current = None
    for line in text.expandtabs().split("\n"):
        if line and not line[0].isspace() and line.upper() == line and not line.startswith("VOLE("):
            current = line.strip()
            result[current] = []
        elif current is not None:
            result[current].append(line)
    return result


def section(text, name):
    secs = sections(text)
    if name not in secs:
        fail(f"the page has no {name} section (it has: {', '.join(secs)})")
    return secs[name]


# ---- lint ----------------------------------------------------------------------------------

def check_lint(page):
    checks = [
        ["groff", "-man", "-ww", "-z", page],
        # The first line asks man(1) for tbl, so the page is also checked the way man renders it.
        ["groff", "-t", "-man", "-ww", "-z", page],
        ["mandoc", "-Tlint", page],
    ]
    problems = []
    for args in checks:
        r = run(args)
        said = (r.stdout + r.stderr).decode(errors="replace").strip()
        if r.returncode != 0 or said:
            problems.append(f"{' '.join(args)} (status {r.returncode}):\n{said}")
    if problems:
        fail("\n".join(problems))
    print(f"{len(checks)} renderers: no warnings")


# ---- options -------------------------------------------------------------------------------

PROBES = [c for c in string.ascii_letters + string.digits + string.punctuation if c != "-"]


def accepted_options(vole, workdir):
    """The option letters that VOLE does not reject as "not an option"."""
    found = set()
    for c in PROBES:
        r = run([vole, "-" + c, "x", "BEGIN { }"], cwd=workdir, stdin=subprocess.DEVNULL)
        if b"not an option" not in r.stderr:
            found.add(c)
    r = run([vole, "--", "BEGIN { print 1 }"], cwd=workdir, stdin=subprocess.DEVNULL)
    if r.returncode == 0 and r.stdout == b"1\n":
        found.add("-")
    return found


def accepted_w_letters(vole, workdir):
    """The first characters of -W words that VOLE acts on (upper case), "vacuous" ones aside."""
    found = set()
    for c in PROBES:
        r = run([vole, "-W", c, "BEGIN { }"], cwd=workdir, stdin=subprocess.DEVNULL)
        if b"vacuous option" not in r.stderr:
            found.add(c.upper())
    return found


def documented_options(lines):
    """Option letters tagged in the OPTIONS section, and the -W words tagged under -W."""
    letters, words = set(), set()
    for line in lines:
        m = re.match(r"^ {7}-(\S)(\S*)", line)
        if m and m.group(2) == "":
            letters.add(m.group(1))
        m = re.match(r"^ {8,}-W ([A-Za-z_]+)", line)
        if m:
            words.add(m.group(1))
    return letters, words


def check_options(page, vole):
    text = render(page)
    letters, words = documented_options(section(text, "OPTIONS"))
    if not letters or not words:
        fail("found no option tags in OPTIONS (expected lines such as '-f progfile', '-W dump')")
    with tempfile.TemporaryDirectory() as work:
        options = accepted_options(vole, work)
        w_letters = accepted_w_letters(vole, work)
        problems = []
        for c in sorted(options - letters):
            problems.append(f"{vole} accepts -{c}, which the page does not document")
        for c in sorted(letters - options):
            problems.append(f"the page documents -{c}, which {vole} rejects")
        documented_w = {w[0].upper() for w in words}
        for c in sorted(w_letters - documented_w):
            problems.append(f"{vole} acts on -W words beginning with {c}; the page has none")
        for w in sorted(words):
            r = run([vole, "-W", w, "BEGIN { }"], cwd=work, stdin=subprocess.DEVNULL)
            if b"vacuous option" in r.stderr:
                problems.append(f"the page documents -W {w}, which {vole} calls vacuous")
    version = run([vole, "-W", "version"]).stdout.decode()
    m = re.match(r"vole (\d+(?:\.\d+)*)", version)
    if not m:
        fail(f"cannot read the version from: {version!r}")
    header = re.search(r'^\.TH \S+ \S+ \S+ "vole ([^"]*)"', open(page).read(), re.M)
    if not header or header.group(1) != m.group(1):
        problems.append(f"the page's .TH line should name vole {m.group(1)}")
    if problems:
        fail("\n".join(problems))
    print(f"options {''.join(sorted(options))} and -W {', '.join(sorted(words))}: documented")


# ---- environment ---------------------------------------------------------------------------

def variables_read(srcdir):
    names = set()
    for root, _, files in os.walk(srcdir):
        for f in files:
            if not f.endswith((".cpp", ".h", ".y")):
                continue
            path = os.path.join(root, f)
            for n, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                for call in re.finditer(r"\bgetenv\s*\(([^)]*)\)", line):
                    m = re.fullmatch(r'\s*"([A-Za-z_][A-Za-z0-9_]*)"\s*', call.group(1))
                    if not m:
                        fail(f"{path}:{n}: getenv of a computed name; this test cannot see it")
                    names.add(m.group(1))
    return names


def check_environment(page, srcdir):
    read = variables_read(srcdir)
    if not read:
        fail(f"found no getenv call under {srcdir}")
    lines = section(render(page), "ENVIRONMENT")
    documented = {m.group(1) for line in lines for m in [re.match(r"^ {7}([A-Z_][A-Z0-9_]*)\s*$", line)] if m}
    problems = [f"vole reads {v}, which ENVIRONMENT does not document" for v in sorted(read - documented)]
    problems += [f"ENVIRONMENT documents {v}, which vole never reads" for v in sorted(documented - read)]
    if problems:
        fail("\n".join(problems))
    print(f"environment {', '.join(sorted(read))}: documented")


# ---- limits --------------------------------------------------------------------------------

# Each row of the limits tables and the constant of src/values/limits.h that holds it.
ROW_CONSTANTS = {
    "largest field": "largest_field",
    "sprintf buffer": "sprintf_buffer",
    "evaluation stack": "eval_stack_cells",
    "evaluation stack danger mark": "eval_stack_danger",
    "split pieces in the fixed table": "split_pieces",
    "code listing": "has_code_listing",
    "code block words": "code_block_words",
    "function parameters": "function_parameters",
    "compile errors before translation stops": "compile_error_limit",
}


def header_constants(path, small):
    """The constants of limits.h as the given build sees them, as table texts."""
    values = {}
    branch = None  # None: shared; True: the VOLE_SMALL part; False: the other part
    for line in open(path):
        s = line.strip()
        if s.startswith("#ifdef VOLE_SMALL"):
            branch = True
        elif s.startswith("#else") and branch is not None:
            branch = False
        elif s.startswith("#endif") and branch is not None:
            branch = None
        m = re.match(r"inline constexpr .*?\b(\w+) = ([^;]+);", s)
        if m and (branch is None or branch == small):
            v = m.group(2).strip()
            values[m.group(1)] = {"true": "yes", "false": "no"}.get(v, v)
    return values


def version_limits(vole):
    r = run([vole, "-W", "version"])
    lines = r.stderr.decode().split("\n")
    if r.returncode != 0 or "compiled limits:" not in lines:
        fail(f"{vole} -W version gave no limits: {r.stderr!r}")
    limits = {}
    for line in lines[lines.index("compiled limits:") + 1:]:
        m = re.match(r"^(\S.*?)\s+(\d+)$", line)
        if m:
            limits[m.group(1)] = m.group(2)
    if not limits:
        fail(f"{vole} -W version listed no limits")
    return limits


def unroff(cell):
    cell = re.sub(r"\\f[BIRP]|\\f\(..|\\&", "", cell)
    return cell.replace("\\-", "-").strip()


def page_table(page):
    """Rows (name, vole, vole-small) of the tbl table in the LIMITS section of the source."""
    src = open(page).read()
    m = re.search(r"^\.SH LIMITS\n(.*?)^\.SH ", src, re.M | re.S)
    if not m:
        fail("the page has no LIMITS section")
    t = re.search(r"^\.TS\n(.*?)^\.TE", m.group(1), re.M | re.S)
    if not t:
        fail("the LIMITS section has no table")
    body = t.group(1).split("\n")
    options = body[0].rstrip(";")
    sep = re.search(r"tab\((.)\)", options).group(1)
    start = 1 if body[0].endswith(";") else 0
    while not body[start].rstrip().endswith("."):  # the format lines end with "."
        start += 1
    rows = [[unroff(c) for c in line.split(sep)] for line in body[start + 1:] if line and line != "_"]
    return rows[1:]  # the first row is the heading


def readme_table(readme):
    text = open(readme).read()
    m = re.search(r"^## The two builds\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not m:
        fail("README has no section '## The two builds'")
    rows = []
    for line in m.group(1).split("\n"):
        if line.startswith("|") and not re.match(r"^\|[-| ]+\|$", line):
            rows.append([c.strip().strip("`").strip() for c in line.strip("|").split("|")])
    if len(rows) < 2:
        fail("README's '## The two builds' has no limits table")
    return rows[1:]


def check_table(where, rows, column, printed, compiled):
    problems = []
    names = [r[0] for r in rows]
    for name, value in printed.items():
        if name not in names:
            problems.append(f"{where}: no row for '{name}', which -W version prints")
    for row in rows:
        if len(row) != 3:
            problems.append(f"{where}: row {row} does not have three columns")
            continue
        name, value = row[0], row[column]
        if name not in ROW_CONSTANTS:
            problems.append(f"{where}: row '{name}' is not known to this test (add it to ROW_CONSTANTS)")
            continue
        if name in printed and printed[name] != value:
            problems.append(f"{where}: '{name}' is {value}, -W version prints {printed[name]}")
        constant = ROW_CONSTANTS[name]
        if compiled.get(constant) != value:
            problems.append(f"{where}: '{name}' is {value}, limits.h has {constant} = {compiled.get(constant)}")
    return problems


def check_limits(page, readme, limits_h, build, vole):
    column = 1 if build == "full" else 2
    printed = version_limits(vole)
    compiled = header_constants(limits_h, build == "small")
    problems = check_table("manual page", page_table(page), column, printed, compiled)
    problems += check_table("README", readme_table(readme), column, printed, compiled)
    if problems:
        fail("\n".join(problems))
    print(f"{build}: the limits tables agree with -W version ({len(printed)} limits) and limits.h")


# ---- examples ------------------------------------------------------------------------------

def example_commands(page):
    """The commands of EXAMPLES before its first subsection: runs of lines indented deeper than
    the descriptions. Subsections (indented less than descriptions) show recipes with other
    commands, which their own tests run."""
    commands, current = [], []
    for line in section(render(page), "EXAMPLES") + [""]:
        indent = len(line) - len(line.lstrip())
        if line.strip() and indent > 7:
            current.append(line.strip())
            continue
        if current:
            commands.append("\n".join(current))
            current = []
        if line.strip() and indent < 7:
            break
    return commands


def check_examples(page, vole):
    commands = example_commands(page)
    if not commands:
        fail("found no commands in EXAMPLES")
    problems = []
    with tempfile.TemporaryDirectory() as work:
        bindir = os.path.join(work, "bin")
        os.mkdir(bindir)
        os.symlink(os.path.abspath(vole), os.path.join(bindir, "vole"))
        env = {k: v for k, v in os.environ.items() if not k.startswith("VOLE")}
        env["PATH"] = bindir + os.pathsep + env.get("PATH", "")
        for cmd in commands:
            words = shlex.split(cmd)
            while words and re.match(r"^[A-Za-z_]\w*=", words[0]):
                words.pop(0)  # environment assignments before the command
            if not words or words[0] != "vole":
                problems.append(f"example does not run vole: {cmd}")
                continue
            run_dir = tempfile.mkdtemp(dir=work)
            # Every plain word may be an input file: give each an empty one.
            for word in words:
                if re.fullmatch(r"[A-Za-z][\w.]*", word):
                    open(os.path.join(run_dir, word), "w").close()
            r = run(["sh", "-c", cmd], cwd=run_dir, env=env, stdin=subprocess.DEVNULL)
            if r.returncode != 0 or r.stderr:
                problems.append(f"{cmd}\n  status {r.returncode}, stderr {r.stderr.decode(errors='replace')!r}")
    if problems:
        fail("\n".join(problems))
    print(f"{len(commands)} examples ran")


# ---- diagnostics ---------------------------------------------------------------------------

# Commands (sh, with $VOLE and $VOLE_SMALL; run in a directory holding the files below) whose
# messages DIAGNOSTICS quotes. The page shows what users see; these make each quoted line again.
DIAGNOSTIC_FILES = {
    "prog.awk": "BEGIN {\n  y = 3 +* 4\n}\n",
    "tick.awk": "BEGIN {\n  y = 3 ` 4\n}\n",
    "ctrl.awk": "BEGIN { x = 1 \x01 }\n",
    "data": "a\nb\nc\n",
}
DIAGNOSTIC_COMMANDS = [
    "$VOLE 'BEGIN { x = 1 +* 2 }'",
    "$VOLE -f prog.awk",
    "$VOLE 'BEGIN { print substr(\"abc\" }'",
    "$VOLE 'BEGIN { print length(1, 2) }'",
    "$VOLE 'function f(a) { } BEGIN { f(1, 2) }'",
    "$VOLE -f tick.awk",
    "$VOLE -f ctrl.awk",
    "$VOLE '{ if (FNR == 3) print 1/0 }' data",
    "$VOLE 'BEGIN { x = \"a(\"; if (\"b\" ~ x) print }'",
    "$VOLE 'BEGIN { x = sprintf(\"%2000d\", 1) }'",
    "$VOLE -q 'BEGIN { }'",
    "$VOLE -f",
    "$VOLE -v 1x=3 'BEGIN { }'",
    "$VOLE",
    "$VOLE -W quiet 'BEGIN { }'",
    "$VOLE_SMALL -W dump 'BEGIN { }'",
    "mkdir empty && cd empty && $VOLE '{ print }' data",
    "$VOLE 'BEGIN { print > \"out/x\" }'",
    "trap '' PIPE; $VOLE 'BEGIN { while (1) print \"y\" }' | head -1 >/dev/null",
    "$VOLE 'BEGIN { print \"x\" > \"/dev/full\" }'",
    "ulimit -f 1; $VOLE 'BEGIN { while ((\"yes | head -c 100000\" | getline x) > 0) n++ }'",
    "VOLESHELL=/nonexistent $VOLE 'BEGIN { system(\"true\") }'",
]

ROFF_ESCAPES = {"\\-": "-", "\\(aq": "'", "\\(ga": "`", "\\(dq": '"', "\\h'8n'": "\t", "\\e": "\\"}


def quoted_messages(page):
    """The lines of the example blocks of DIAGNOSTICS, as the programs write them."""
    src = open(page).read()
    m = re.search(r"^\.SH DIAGNOSTICS\n(.*?)^\.SH ", src, re.M | re.S)
    if not m:
        fail("the page has no DIAGNOSTICS section")
    lines = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE", m.group(1), re.M | re.S):
        for line in block.rstrip("\n").split("\n"):
            for escape, char in ROFF_ESCAPES.items():
                line = line.replace(escape, char)
            if "\\" in line:
                fail(f"DIAGNOSTICS: an escape this test does not know in: {line}")
            lines.append(line)
    if not lines:
        fail("DIAGNOSTICS quotes no message")
    return lines


def check_diagnostics(page, vole, vole_small):
    quoted = quoted_messages(page)
    env = {k: v for k, v in os.environ.items() if not k.startswith("VOLE")}
    env["VOLE"], env["VOLE_SMALL"] = os.path.abspath(vole), os.path.abspath(vole_small)
    written = set()
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for name, text in DIAGNOSTIC_FILES.items():
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        for cmd in DIAGNOSTIC_COMMANDS:
            r = run(["sh", "-c", cmd], cwd=work, env=env, stdin=subprocess.DEVNULL)
            said = r.stderr.decode(errors="replace").split("\n")
            if not any(line in quoted for line in said):
                problems.append(f"{cmd}\n  wrote {r.stderr!r}, of which DIAGNOSTICS quotes nothing")
            written.update(said)
    problems += [f"DIAGNOSTICS quotes {line!r}, which none of the commands wrote"
                 for line in quoted if line not in written]
    if problems:
        fail("\n".join(problems))
    print(f"{len(quoted)} quoted lines, all written by the {len(DIAGNOSTIC_COMMANDS)} commands")


def main(argv):
    if len(argv) < 2:
        fail(__doc__)
    what, args = argv[1], argv[2:]
    if what == "lint" and len(args) == 1:
        check_lint(*args)
    elif what == "options" and len(args) == 2:
        check_options(*args)
    elif what == "environment" and len(args) == 2:
        check_environment(*args)
    elif what == "limits" and len(args) == 6 and args[3] == "--build":
        check_limits(args[0], args[1], args[2], args[4], args[5])
    elif what == "examples" and len(args) == 2:
        check_examples(*args)
    elif what == "diagnostics" and len(args) == 3:
        check_diagnostics(*args)
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)
