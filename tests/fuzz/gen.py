#!/usr/bin/env python3
"""Random AWK programs, inputs and command lines for robustness runs of vole.

    gen.py SEED [DIR]

writes one case into DIR (default: the current directory): prog.awk, input files in1 and in2,
stdin, and case.json with the argument list (the program path in it is "prog.awk") and the exit
statuses an `exit` statement of the program may produce. The same seed gives the same case.

Programs are built from a grammar that mixes every construct of the language; loops and
recursion run under global step budgets (g_s, g_c), so a valid program always ends quickly and a
timeout points at vole. Most regular expressions and calls are well formed, so most programs
run; a program may also stress a few focus areas (FOCUS). One case in five is a mutation of a
generated program (token soup, truncation, deleted or duplicated pieces), which mostly exercises
the error paths.
"""
import json
import os
import random
import sys

SCALARS = ["x", "y", "z", "s", "t", "n", "i", "j", "k"]
ARRAYS = ["A", "B", "M"]
BUILTIN_VARS = ["NF", "NR", "FNR", "FS", "OFS", "ORS", "RS", "SUBSEP", "CONVFMT", "OFMT",
                "RSTART", "RLENGTH", "FILENAME", "ARGC", "BINMODE"]
NUMBERS = ["0", "1", "2", "3", "-1", "10", "255", "256", "1023", "1024", "32767", "32768",
           "-32768", "-32769", "65535", "65536", "65537", "1e6", "1e300", "-1e300", "1e308",
           "0.1", ".5", "1.9", "-0.5", "2147483647", "2147483648", "4294967296",
           "9007199254740993", "9223372036854775807", "-9223372036854775808", "1e19",
           "18446744073709551616", "510499", "0x1A", "077", "3.", "100000", "1e-300"]
STRINGS = ["", " ", "a", "abc", "0x1A", "inf", "nan", " 12 ", "1e5x", "-0", "+3", ".", "\\n",
           "\\t", "a\\tb", "\\\\", "\\/", "\\\"", "&", "\\\\&", "\\\\\\\\&", "%", "%d", "%s%s%s",
           "a b  c", ":x:", "\\034", "\\377", "\\0", "\\101", "x y", "10", "1e3", "é"]
FS_VALUES = [" ", "", ":", "\\t", "[,:]", "a*", "|", ".", "\\\\|", "x+", "^a", "$",
             "[^a-z]+", "\\\\", "  ", "b*|c"]
BAD_FS = ["[", "(", "()", "a|", "*", "+"]
RS_VALUES = ["\\n", "", ";", "ab", "[0-9]+", "x*", "^a", "$", "\\n\\n+", ".", "a|b",
             "\\r\\n", " "]
FMT_VALUES = ["%.6g", "%.2f", "%d", "%x", "%s", "%c", "%5.3e", "", "%", "%*d", "%n", "%.30g",
              "%.400f", "%1000d", "%ld", "%g%g", "abc", "%-+ #08.3g", "%q", "%.1000g"]
COMMANDS = ["echo a b c", "printf 'x\\ny\\n'", "echo 12; echo 34", "printf ''", "cat in1",
            "echo", "exit 3"]
OUT_COMMANDS = ["cat", "sort", "cat > o3", "wc -l", "exit 4"]
OUT_FILES = ["o1", "o2", "o3"]
IN_FILES = ["in1", "in2", "o1", "/nonexistent", "-", "/dev/null", "."]
EXIT_VALUES = ["0", "1", "2", "3", "7", "42", "255", "256", "-1", "65539", "1e10", "\"4\""]

# Areas that a program may stress (Gen.focus): getline mixed with close and reused names,
# printf flags and "*" values, array elements passed to functions, $0 / NF / fields assigned in
# loops and functions, RS / FS changed while a file is read, split with separators that match
# empty, and very long programs.
FOCUS = ["getline", "printf", "arrays", "fields", "separators", "split", "long"]
ODD_VALUES = ["-5", "-0", "0.5", "-0.5", "1e10", "-1e10", "2147483647", "2147483648",
              "-2147483649", "4294967297", "65536", "32768", "-32769", "1e300", "-1e300",
              "\"abc\"", "\"\"", "\"12abc\"", "\" 7 \"", "\"-3\"", "\"nan\"", "\"inf\"",
              "\"-inf\"", "\"0x10\"", "\"1e3\"", "u_never", "$9", "$0", "NF", "A[\"no\"]",
              "(2^53)", "(-2^31)", "(1/3)", "1e-300"]
# Names of files, and commands (which complain on no stream of their own); some texts are used
# both ways, and a file named like a command is harmless.
CMD_NAMES = ['"cat"', '"cat in1"', '"cat o1 2>/dev/null"', '"sort o2 2>/dev/null"',
             '"echo a b c"', '"echo 12; echo 34"', 'cmd']
FILE_NAMES = ['"o1"', '"o2"', '"in1"', '"in2"', '"-"', '"/dev/null"', 'fn'] + CMD_NAMES[:5]
EMPTY_SEPS = ["/x*/", "/ */", "/b*|c/", "/^/", "/$/", "/a?/", "\"x*\"", "/(a|b*)/", "/[:,]*/",
              "\"\"", "\" \"", "/^a*/", "/a*$/", "/.?/", "/(ab)*/", "\"[^a-z]*\"", "//"]


class Gen:
    def __init__(self, rng):
        self.r = rng
        self.functions = []     # (name, number of value params before the array param)
        self.in_function = False
        self.in_loop = 0
        self.in_main = False
        self.depth = 0
        self.wild = rng.choice([0.0, 0.0, 0.0, 0.005, 0.02, 0.05])
        self.wild_re = 0.002 if self.wild >= 0.05 else 0.0   # most regular expressions compile
        # Constructs that this program uses much more often (see FOCUS).
        self.focus = set(rng.sample(FOCUS, rng.randint(0, 3))) if rng.random() < 0.7 else set()
        self.fresh = 0

    def pick(self, seq):
        return self.r.choice(seq)

    def chance(self, p):
        return self.r.random() < p

    # ----- leaves -----
    def number(self):
        if self.chance(0.7):
            return self.pick(NUMBERS[:12])
        if self.chance(self.wild):
            return self.pick(["1e", "1e+", "1e-320", "1e400", "1.2.3", "0x"])
        if self.chance(0.1):
            return str(self.r.randint(-10 ** 6, 10 ** 6))
        return self.pick(NUMBERS)

    def string(self):
        if self.chance(0.01):
            return '"' + self.pick("abc:x ") * self.r.choice([100, 1000, 5000]) + '"'
        return '"' + self.pick(STRINGS) + '"'

    def regex_body(self, depth=0):
        """A random regular expression, as it would be written between slashes; malformed
        pieces come only with the probability self.wild_re, so most expressions compile."""
        r = self.r
        parts = []
        for _ in range(r.randint(1, 4 if depth == 0 else 2)):
            c = r.random()
            if c < self.wild_re:
                parts.append(self.pick(["()", "(", ")", "[", "[a", "[^", "*", "+", "?", "a**",
                                        "(|a)", "(a|)", "a||b", "^*", "x?*", "[]", "[^]",
                                        "|", "[z-a]", "\\", "[]a]", "[^]a]"]))
            elif c < 0.4:
                parts.append(self.pick(["a", "b", "c", "x", "0", "9", " ", ":", "é"]))
            elif c < 0.5:
                parts.append(self.pick([".", "^", "$", "\\.", "\\/", "\\\\", "\\t",
                                        "\\n", "\\$", "\\^", "\\(", "\\)", "\\[",
                                        "\\*", "\\+", "$$", ".+", ".*.*.*"]))
            elif c < 0.65:
                parts.append(self.pick(["[abc]", "[^a-c]", "[a-]", "[-a]",
                                        "[a-z0-9]", "[^\\n]", "[\\]]", "[[]", "[\\t ]",
                                        "[.]", "[\\\\]", "[^ ]", "[:]"]))
            elif c < 0.8 and depth < 6:
                parts.append("(" + self.regex_body(depth + 1) + ")")
            elif c < 0.9 and depth < 6:
                parts.append(self.regex_body(depth + 1) + "|" + self.regex_body(depth + 1))
            else:
                parts.append(self.pick(["abcdefgh" * r.choice([1, 2, 5, 40]), "(((a)))",
                                        "((a|b)*)*", "(a*)*b", "(.*)*x", "(a|b|c|d)+$"]))
            if r.random() < 0.25 and not parts[-1].endswith(("*", "+", "?", "|", "^", "$")):
                parts.append(self.pick(["*", "+", "?"]))
        return "".join(parts)

    def regex_literal(self):
        return "/" + self.regex_body() + "/"

    def regex_operand(self):
        return "(" + self.regex_literal() + ")"

    def dyn_regex(self):
        body = self.regex_body().replace("\\", "\\\\").replace('"', '\\"')
        return '"' + body + '"'

    def regex_arg(self):
        c = self.r.random()
        if c < 0.5:
            return self.regex_operand()
        if c < 0.8:
            return self.dyn_regex()
        return self.expr(1)

    # ----- lvalues -----
    def scalar(self):
        if self.in_function and self.chance(0.4):
            return self.pick(["p", "q", "l1", "l2"])
        return self.pick(SCALARS)

    def array_name(self):
        if self.in_function and self.chance(0.4):
            return self.pick(["arr", "la"])
        return self.pick(ARRAYS)

    def subscript(self, multi=True):
        if multi and self.chance(0.2):
            return self.expr(1) + ", " + self.expr(1)
        if self.chance(0.5):
            return self.pick(["0", "1", "2", "-1", "32767", "32768", "1e6", "\"01\"", "\"\"",
                              "1.0", "0.1", "i", "k", "NR", "$1"])
        return self.expr(1)

    def field(self):
        c = self.r.random()
        if c < 0.5:
            return "$" + self.pick(["0", "1", "2", "3", "NF", "i"])
        if c < 0.8:
            return "$(" + self.expr(1) + ")"
        # A constant field number above the reduced build's limit is a compile error there,
        # so the bare forms are rare; the parenthesised ones fail at run time, if reached.
        return "$" + self.pick(["(NF+1)", "(NF-1)", "(32767)", "(32768)", "(-1)",
                                "(1e10)", "(65537)", "(-65535)", "(1024)", "(0.9)", "255",
                                "(\"3x\")", "$1", "(2^15)", "(NF*100)"] +
                                (["32767", "1023", "32768", "99999"] if self.chance(self.wild)
                                 else []))

    def lvalue(self):
        c = self.r.random()
        if c < 0.45:
            return self.scalar()
        if c < 0.65:
            return self.array_name() + "[" + self.subscript() + "]"
        if c < 0.85:
            return self.field()
        return self.pick(BUILTIN_VARS)

    def simple_lvalue(self):
        """A target for getline: after "getline" the first "<" is the redirection, so the
        target holds no comparison."""
        c = self.r.random()
        if c < 0.4:
            return self.scalar()
        if c < 0.6:
            return self.array_name() + "[" + self.pick(["0", "1", "k", "NR", "\"01\"", "$1",
                                                        "32768", "1e6", "\"\""]) + "]"
        if c < 0.9:
            return "$" + self.pick(["0", "1", "2", "NF", "(NF+1)", "i", "(NF-1)", "(32767)"])
        return self.pick(BUILTIN_VARS)

    # ----- expressions -----
    def call(self):
        if self.functions and self.chance(0.7):
            name, nvals = self.pick(self.functions)
            args = [self.expr(1) for _ in range(nvals)]
            # A wrong argument list is a compile error for the whole program: keep it rare.
            if not self.chance(self.wild_re):
                args.append(self.array_name())
            if self.chance(self.wild_re):
                args.append(self.expr(1))
            if self.chance(self.wild_re) and args:
                args.pop()
            return "(g_c++ < 400 ? " + name + "(" + ", ".join(args) + ") : 0)"
        return self.builtin()

    def builtin(self):
        e = lambda: self.expr(1)
        c = self.r.randint(0, 20)
        if c == 0:
            return "length(" + e() + ")" if self.chance(0.7) else "length"
        if c == 1:
            return "substr(" + e() + ", " + self.pick(["0", "-1", "1", "1.9", "2", "1e10", "-1e10",
                                                      "32768", "65537", e()]) + \
                (", " + self.pick(["0", "-1", "1", "2.5", "1e10", "32767", "65536", e()])
                 if self.chance(0.6) else "") + ")"
        if c == 2:
            return "index(" + e() + ", " + e() + ")"
        if c == 3:
            return "split(" + e() + ", " + self.array_name() + \
                (", " + self.pick([self.regex_operand(), self.dyn_regex(), '" "', '""', e()])
                 if self.chance(0.7) else "") + ")"
        if c == 4:
            return "match(" + e() + ", " + self.regex_arg() + ")"
        if c in (5, 6):
            lv = self.lvalue() if self.chance(0.6) else ""
            target = ", " + lv if lv else ""
            repl = self.pick(['"&"', '"\\\\&"', '"\\\\\\\\&"', '"x"', '""', '"[&&]"', e()])
            call = self.pick(["sub", "gsub"]) + "(" + self.regex_arg() + ", " + repl + target + ")"
            # "[&&]" doubles the text: repeated in a loop, the program itself would explode.
            return "(length(" + (lv or "$0") + ") < 5000 ? " + call + " : 0)"
        if c == 7:
            return "sprintf(" + self.format() + self.args(self.r.randint(0, 4)) + ")"
        if c == 8:
            return self.pick(["toupper", "tolower"]) + "(" + e() + ")"
        if c == 9:
            return self.pick(["sin", "cos", "exp", "log", "int", "sqrt"]) + "(" + e() + ")"
        if c == 10:
            return "atan2(" + e() + ", " + e() + ")"
        if c == 11:
            return self.pick(["rand()", "srand()", "srand(" + e() + ")"])
        if c == 12:
            return "(g_x++ < 20 ? close(" + self.pick(['"o1"', '"o2"', '"cat"', '"sort"', '"in1"',
                                         '"echo a b c"', e()]) + ") : 0)"
        if c == 13 and self.chance(0.3):
            return "(g_x++ < 20 ? system(" + self.pick(['"true"', '"exit 3"', '"echo sys"', '""']) + \
                ") : 0)"
        if c == 14:
            return self.getline_expr()
        if c == 15:
            return "length(" + self.array_name() + ")"
        if c == 16 and self.chance(0.3):
            return self.pick(["fflush()", "fflush(\"o1\")", "fflush(\"/dev/stdout\")",
                              "fflush(" + e() + ")"])
        return "length(" + e() + ")"

    def getline_expr(self):
        c = self.r.randint(0, 5)
        tgt = " " + self.simple_lvalue() if self.chance(0.5) else ""
        if c == 0 and self.in_main:
            return "getline" + tgt
        if c <= 2:
            return "(getline" + tgt + " < " + self.pick(['"in1"', '"in2"', '"/nonexistent"',
                                                       '"o1"', '"-"', '"."', 's']) + ")"
        return '(g_x++ < 20 ? ("' + self.pick(COMMANDS) + '" | getline' + tgt + ") : 0)"

    def format(self):
        if self.chance(0.25):
            return self.expr(1)
        out = []
        for _ in range(self.r.randint(1, 4)):
            if self.chance(0.3):
                out.append(self.pick(["x", " ", "\\n", "%%", "abc", "\\t"]))
                continue
            conv = "%"
            conv += "".join(self.r.sample("-+ #0", self.r.randint(0, 2)))
            w = self.r.random()
            if w < 0.2:
                conv += self.pick(["5", "20", "*", "300", "1000", "2000", "-3", "99999"])
            if self.chance(0.3):
                conv += "." + self.pick(["0", "3", "*", "", "50", "500", "1020"])
            if self.chance(0.15):
                conv += self.pick(["h", "l", "ll", "hh", "L"])
            conv += self.pick(list("diouxXcseEfgG") + ["%", "q", "n", "", "p", "*"])
            out.append(conv)
        return '"' + "".join(out) + '"'

    def args(self, count):
        return "".join(", " + self.expr(1) for _ in range(count))

    def expr(self, depth=0):
        self.depth += 1
        try:
            if self.depth > 4 or depth > 3:
                return self.leaf()
            r = self.r.random()
            d = depth + 1
            if r < 0.25:
                return self.leaf()
            if r < 0.45:
                op = self.pick(["+", "-", "*", "/", "%", "^", "<", "<=", ">", ">=", "==", "!=",
                                "&&", "||", " ", "~", "!~"])
                rhs = self.expr(d)
                if op in ("~", "!~") and self.chance(0.6):
                    rhs = self.regex_operand()
                return "(" + self.expr(d) + " " + op + " " + rhs + ")"
            if r < 0.52:
                return "(" + self.expr(d) + " ? " + self.expr(d) + " : " + self.expr(d) + ")"
            if r < 0.6:
                return "(" + self.lvalue() + " " + self.pick(["=", "+=", "-=", "*=", "/=", "%=",
                                                               "^="]) + " " + self.expr(d) + ")"
            if r < 0.66:
                lv = self.lvalue()
                return self.pick(["(" + lv + "++)", "(" + lv + "--)", "(++" + lv + ")",
                                  "(--" + lv + ")"])
            if r < 0.72:
                return "(" + self.pick(["-", "!", "+", "- -"]) + " " + self.expr(d) + ")"
            if r < 0.77:
                if self.chance(0.3):
                    return "((" + self.expr(d) + ", " + self.expr(d) + ") in " + \
                        self.array_name() + ")"
                return "(" + self.subscript(False) + " in " + self.array_name() + ")"
            if r < 0.9:
                return self.call()
            if r < 0.95:
                return self.regex_operand()
            return self.expr(d) + " " + self.expr(d)
        finally:
            self.depth -= 1

    def leaf(self):
        c = self.r.random()
        if c < 0.2:
            return self.number()
        if c < 0.35:
            return self.string()
        if c < 0.6:
            return self.scalar()
        if c < 0.75:
            return self.field()
        if c < 0.85:
            return self.array_name() + "[" + self.subscript() + "]"
        return self.pick(BUILTIN_VARS)

    # ----- focus areas -----
    def focused(self):
        """A statement from one of this program's focus areas."""
        area = self.pick(sorted(self.focus - {"long"}) or ["printf"])
        return getattr(self, "focus_" + area)()

    def io_name(self, command=False):
        return self.pick(CMD_NAMES if command else FILE_NAMES)

    def getline_target(self):
        return self.pick(["", " line", " $0", " NF", " $2", " $(NF+1)", " A[k]", " A[line]",
                          " " + self.simple_lvalue()])

    def focus_getline(self):
        c = self.r.randint(0, 11)
        f = self.io_name()
        p = self.io_name(True)
        t = self.getline_target()
        guard = "g_s++ < 3000 && "
        if c == 0:
            return "while (" + guard + "(getline" + t + " < " + f + ") > 0) " + self.block(2)
        if c == 1:
            return "while (" + guard + "(" + p + " | getline" + t + ") > 0) " + self.block(2)
        if c == 2:
            return "close(" + self.pick([f, p]) + ")"
        if c == 3:
            return "print " + self.expr(1) + self.pick([" > " + f, " >> " + f, " | " + p])
        if c == 4:
            return "rc = close(" + self.pick([f, p]) + "); print \"close\", rc"
        if c == 5:
            return self.pick(["fn = " + f, "cmd = " + p])
        if c == 6:
            return "print " + self.expr(1) + " > " + f + "; close(" + f + "); while (" + guard + \
                "(getline" + t + " < " + f + ") > 0) n++; close(" + f + ")"
        if c == 7:
            return "(" + p + " | getline" + t + "); print " + self.expr(1) + " | " + p
        if c == 8:
            return "print (getline" + t + " < " + f + "), (getline" + t + " < " + f + \
                "), close(" + f + "), (getline" + t + " < " + f + ")"
        if c == 9 and self.in_main:
            return "while (" + guard + "(getline" + t + ") > 0) { " + self.focus_getline() + " }"
        if c == 10:
            return "printf \"%s\\n\", " + self.expr(1) + " | " + p + "; close(" + p + \
                "); (" + p + " | getline" + t + ")"
        return "(g_x++ < 20 ? system(\"\") : 0); print close(" + f + "), close(" + p + ")"

    def flags(self):
        return "".join(self.pick("-+ #0") for _ in range(self.r.choice([0, 1, 2, 3, 5, 8])))

    def focus_printf(self):
        out = []
        args = []
        for _ in range(self.r.randint(1, 3)):
            conv = "%" + self.flags()
            w = self.r.random()
            if w < 0.4:
                conv += "*"
                args.append(self.pick(ODD_VALUES))
            elif w < 0.6:
                conv += self.pick(["0", "1", "7", "30", "300", "1019", "1020", "5000"])
            if self.chance(0.5):
                conv += "."
                p = self.r.random()
                if p < 0.5:
                    conv += "*"
                    args.append(self.pick(ODD_VALUES))
                elif p < 0.8:
                    conv += self.pick(["", "0", "1", "6", "17", "40", "400", "1100"])
            conv += self.pick(list("diouxXcseEfgG%"))
            out.append(conv)
            if not conv.endswith("%%") or len(conv) > 2:
                args.append(self.pick(ODD_VALUES + [self.expr(1)]))
        if self.chance(0.1):
            args = args[:-1] if self.chance(0.5) else args + [self.expr(1)]
        fmt = '"' + self.pick(["", "[", "x"]) + "".join(out) + self.pick(["\\n", "]\\n"]) + '"'
        a = "".join(", " + x for x in args)
        if self.chance(0.5):
            return "printf " + fmt + a + self.output_redirection()
        return "t = sprintf(" + fmt + a + "); print length(t), t"

    def focus_arrays(self):
        a = self.array_name()
        k = self.subscript(False)
        self.fresh += 1
        u = "u%d" % self.fresh          # a name no other statement uses
        c = self.r.randint(0, 10)
        if c == 10:
            # An element assigned while its value deletes it, empties its array or splits into
            # it: the target element is taken before the value runs.
            e = a + "[" + k + "]"
            value = self.pick(["h_kill(" + a + ", " + k + ")", "h_wipe(" + a + ")",
                               "h_del(" + self.expr(1) + ", " + a + ")",
                               "split(" + self.pick(['"p q"', '""', "$0"]) + ", " + a + ")"])
            form = self.r.randint(0, 3)
            if form == 0:
                stmt = e + " = " + value
            elif form == 1:
                stmt = e + " = " + e + " " + value
            elif form == 2:
                stmt = e + " " + self.pick(["+=", "*=", "^=", "%="]) + " " + value
            else:
                stmt = "getline " + e + " < h_name(" + a + ", " + k + ", " + \
                    self.io_name() + ")"
            return stmt + "; print " + e + ", (" + k + " in " + a + "), h_len(" + a + ")"
        if c == 0:
            return "delete " + a + "[" + k + "]; print h_val(" + a + "[" + k + "])"
        if c == 1:
            return "print h_del(" + a + "[" + k + "], " + a + ")"
        if c == 2:
            return "print h_set(" + u + ", " + k + ", " + self.expr(1) + "), h_len(" + u + ")"
        if c == 3:
            return "split(\"\", " + a + "); print h_val(" + a + "[" + k + "]), h_len(" + a + ")"
        if c == 4:
            return "for (kk in " + a + ") { if (g_s++ > 3000) break; delete " + a + \
                "[kk]; print h_val(" + a + "[kk]), h_del(" + a + "[kk], " + a + ") }"
        if c == 5:
            return "print h_uninit(" + u + "), h_len(" + u + ")"
        if c == 6:
            return "print h_rec(" + self.pick(["3", "0", "-1", "10"]) + ", " + a + "), h_len(" + \
                a + ")"
        if c == 7:
            return "print h_val(" + u + "), h_val(" + a + "[" + k + "] " + a + "[" + k + "])"
        if c == 8:
            return "print h_two(" + a + "[" + k + "], " + a + "[" + k + "], " + a + ")"
        return "print h_len(" + a + "), (" + k + " in " + a + ")"

    def focus_fields(self):
        a = self.array_name()
        v = self.pick(['"a b c"', '""', '"x:y:z"', "$0", "$2", a + "[kk]", "kk", self.expr(1)])
        n = self.pick(["kk", "0", "1", "3", "NF+1", "NF-1", "NF*2", '"2x"', "-1", "300",
                       "1e10", "k"])
        body = self.pick(["$0 = " + v, "NF = " + n, "$(" + n + ") = " + v, "$kk = kk",
                          "sub(/a/, \"b\", $(" + n + "))", "sub(/x*/, \"-\")",
                          "$0 = $0 \" \" kk", "NF++", "$NF = \"\"", "h_fld(" + v + ", " + n +
                          ")", "split($0, " + a + ")", a + "[kk] = $(" + n + ")",
                          "getline $(" + n + ") < \"in1\""])
        c = self.r.randint(0, 5)
        guard = "if (g_s++ > 3000) break; "
        if c == 0:
            return "for (kk in " + a + ") { " + guard + body + "; " + self.pick(
                ["print", "print NF, $1", "print $kk", "delete " + a + "[kk]"]) + " }"
        if c == 1:
            return "split($0, " + a + "); for (kk in " + a + ") { " + guard + body + " }"
        if c == 2:
            return "print h_fld(" + v + ", " + n + "), NF, $0"
        if c == 3:
            return "for (k = 1; k <= NF && g_s++ < 3000; k++) { " + body + " }"
        if c == 4:
            return "print h_fldarr(" + a + ", " + n + "), NF, $0"
        return body

    def focus_separators(self):
        c = self.r.randint(0, 4)
        rs = '"' + self.pick(RS_VALUES + ["x*", "[0-9]*", "\\n*", "a?", "(\\n|;)"]) + '"'
        fs = '"' + self.pick(FS_VALUES + ["x*", ",*", "[ :]*", "(a|b*)"]) + '"'
        if c == 0:
            return "RS = " + rs
        if c == 1:
            return "FS = " + fs
        if c == 2:
            return "FS = " + fs + "; $0 = $0; print NF, $1"
        if c == 3:
            return "RS = " + rs + "; getline; print NR, $0"
        return "RS = " + rs + "; FS = " + fs + "; print NF"

    def focus_split(self):
        a = self.array_name()
        sep = self.pick(EMPTY_SEPS + [self.dyn_regex(), self.regex_operand()])
        s = self.pick(['"abc"', '""', '"a:b,c"', '"xxaxx"', '" a  b "', "$0", "$1", '"aaa"',
                       '"\\n"', self.expr(1)])
        return "n = split(" + s + ", " + a + ", " + sep + "); for (i = 1; i <= n && " \
            "g_s++ < 3000; i++) printf \"[%s]\", " + a + "[i]; print \"\", n"

    def helpers(self):
        """Functions the focus statements call."""
        return """function h_val(v) { v = v "x"; return v }
function h_del(v, arr) { split("", arr); arr["n"] = v; return v "" }
function h_set(arr, k, v) { arr[k] = v; return length(v) }
function h_len(arr,   k, c) { for (k in arr) c++; return c }
function h_uninit(arr) { return arr[1] "" }
function h_rec(d, arr) { if (d > 0 && g_c++ < 200) { arr[d] = d; h_rec(d - 1, arr) }
  delete arr[d + 1]; return d }
function h_two(v, w, arr) { split("", arr); return v w }
function h_kill(arr, k) { delete arr[k]; arr["x4"] = k; arr[k "y"] = 1; return k "!" }
function h_wipe(arr) { delete arr; arr["x4"] = 1; return 2 }
function h_name(arr, k, f) { delete arr[k]; arr["x4"] = f; return f }
function h_fld(v, n) { $0 = v; NF = n; $(n + 1) = "z"; return $1 }
function h_fldarr(arr, n,   k) { for (k in arr) { if (g_s++ > 3000) break; $k = arr[k];
  delete arr[k]; NF = n } return NF }
"""

    def long_program(self):
        """A very long program: many functions, rules, statements or a long expression."""
        r = self.r
        c = r.randint(0, 5)
        if c == 0:
            body = "; ".join("v%d = %d; A[v%d] = v%d \"s\"" % (i, i, i, i)
                             for i in range(r.choice([100, 250, 1000])))
            return "BEGIN { " + body + "; print v1, A[1] }\n"
        if c == 1:
            n = r.choice([50, 300, 1000])
            fs = "".join("function g%d(a, b) { return a + b + %d }\n" % (i, i) for i in range(n))
            return fs + "BEGIN { print " + " + ".join("g%d(%d, 1)" % (i, i)
                                                      for i in range(0, n, 7)) + " }\n"
        if c == 2:
            return "BEGIN { x = 0 " + "+ 1 " * r.choice([100, 1000, 5000]) + "; print x }\n"
        if c == 3:
            d = r.choice([20, 60, 400])
            return "BEGIN { x = " + "(" * d + "1" + ")" * d + "; print x }\n"
        if c == 4:
            return "".join("/%s%d/ { n%d++ }\n" % (r.choice("abx"), i, i % 50)
                           for i in range(r.choice([100, 600]))) + "END { print n1 }\n"
        return "BEGIN { " + "if (x) " * r.choice([30, 60, 200]) + "print 1; s = \"" + \
            "ab" * r.choice([5000, 40000]) + "\"; print length(s) }\n"

    # ----- statements -----
    def output_redirection(self):
        c = self.r.random()
        if c < 0.75:
            return ""
        if c < 0.85:
            return " > " + self.pick(['"o1"', '"o2"', '"o3"'])
        if c < 0.92:
            return " >> " + self.pick(['"o1"', '"o2"'])
        return " | " + '"' + self.pick(OUT_COMMANDS) + '"'

    def simple_statement(self):
        if self.focus - {"long"} and self.chance(0.3):
            return self.focused()
        c = self.r.randint(0, 22)
        if c <= 3:
            items = [self.expr(1) for _ in range(self.r.randint(0, 3))]
            if items and self.chance(0.3):
                return "print(" + ", ".join(items) + ")" + self.output_redirection()
            return "print " + ", ".join(items) + self.output_redirection()
        if c <= 5:
            return "printf " + self.format() + self.args(self.r.randint(0, 4)) + \
                self.output_redirection()
        if c <= 10:
            return self.lvalue() + " " + self.pick(["=", "=", "+=", "-=", "*=", "/=", "%=", "^="]) \
                + " " + self.expr()
        if c == 11:
            if self.chance(0.15):
                return "delete " + self.array_name()
            return "delete " + self.array_name() + "[" + self.subscript() + "]"
        if c == 12:
            return self.pick(["NF", "NF", "$0", "$3"]) + " = " + \
                self.pick(["0", "1", "2", "5", "NF+1", "NF-1", "300", "1023", "1024", "32767",
                           "32768", "-1", "0.5", "\"3\"", "\"\"", "1e10", "100000"])
        if c == 13:
            v = self.pick(["FS", "RS", "OFS", "ORS", "SUBSEP"])
            vals = RS_VALUES if v == "RS" else FS_VALUES
            if self.chance(self.wild):
                vals = BAD_FS
            return v + ' = "' + self.pick(vals) + '"'
        if c == 14:
            return self.pick(["CONVFMT", "OFMT"]) + ' = "' + self.pick(FMT_VALUES) + '"'
        if c == 15 and self.chance(0.3):
            return "exit " + self.pick(EXIT_VALUES) if self.chance(0.8) else "exit"
        if c == 16 and self.in_main and self.chance(0.4):
            return self.pick(["next", "next", "nextfile"])
        if c == 16 and self.in_function and self.chance(0.1):
            # Called from a rule it ends the file; from BEGIN or END it is an error.
            return "nextfile"
        if c == 17 and self.in_function:
            return "return " + self.expr(1) if self.chance(0.8) else "return"
        if c == 18 and self.in_loop:
            return self.pick(["break", "continue"])
        if c == 19:
            return self.getline_expr()
        if c == 20:
            return self.call()
        return self.expr(1)

    def block(self, depth):
        n = self.r.randint(0, 4)
        return "{ " + "; ".join(self.statement(depth + 1) for _ in range(n)) + " }"

    def statement(self, depth=0):
        if depth > 3:
            return self.simple_statement()
        c = self.r.random()
        if c < 0.55:
            return self.simple_statement()
        if c < 0.67:
            s = "if (" + self.expr() + ") " + self.block(depth)
            if self.chance(0.4):
                s += " else " + self.block(depth)
            return s
        self.in_loop += 1
        try:
            if c < 0.75:
                return "while (g_s++ < 3000 && " + self.expr() + ") " + self.block(depth)
            if c < 0.8:
                return "do " + self.block(depth) + " while (g_s++ < 3000 && " + self.expr() + ")"
            if c < 0.9:
                v = self.scalar()
                return "for (" + v + " = " + self.pick(["0", "1", "-3", "NF"]) + "; " + v + \
                    " < " + self.pick(["3", "10", "NF", "n"]) + " && g_s++ < 3000; " + v + \
                    "++) " + self.block(depth)
            a = self.array_name()
            body = self.block(depth)
            if self.chance(0.5):
                body = "{ if (g_s++ > 3000) break; delete " + a + "[kk]; " + body[1:]
            else:
                body = "{ if (g_s++ > 3000) break; " + body[1:]
            return "for (kk in " + a + ") " + body
        finally:
            self.in_loop -= 1

    def function(self, index):
        nvals = self.r.randint(0, 2)
        name = "f%d" % index
        params = ["d"] + ["p", "q"][:nvals] + ["arr", "la", "l1", "l2"]
        self.functions.append((name, nvals + 1))
        self.in_function = True
        body = [self.statement(1) for _ in range(self.r.randint(1, 4))]
        rec = name + "(d - 1" + "".join(", " + self.expr(1) for _ in range(nvals)) + ", arr)"
        text = "function " + name + "(" + ", ".join(params) + ") {\n  if (d > 0 && g_c++ < 200) " \
            + rec + "\n  la[d] = d; split(\"a b c\", arr)\n  " + ";\n  ".join(body) + \
            "\n  return " + self.expr(1) + "\n}\n"
        self.in_function = False
        return text

    def pattern(self):
        c = self.r.random()
        if c < 0.3:
            return self.regex_literal()
        if c < 0.45:
            return self.regex_literal() + ", " + self.regex_literal()
        if c < 0.55:
            return self.expr(1) + ", " + self.expr(1)
        if c < 0.65:
            return "!" + self.regex_literal()
        if c < 0.8:
            return self.pick(["NR == 2", "NF > 2", "$1 ~ /a/", "NR % 2", "FNR == 1", "$0"])
        return self.expr(1)

    def program(self):
        items = []
        nfunc = self.r.randint(0, 3)
        for i in range(nfunc):
            items.append(self.function(i))
        if self.chance(0.8):
            items.append("BEGIN " + self.block(0))
        for _ in range(self.r.randint(0, 4)):
            self.in_main = True
            if self.chance(0.2):
                items.append(self.pattern())
            else:
                items.append(self.pattern() + " " + self.block(0) if self.chance(0.7)
                             else self.block(0))
            self.in_main = False
        if self.chance(0.6):
            items.append("END " + self.block(0))
        if self.focus - {"long"}:
            items.append(self.helpers())
            if "separators" in self.focus:
                self.in_main = True
                items.append(self.pick(["NR == 2", "FNR % 3 == 0", "/;/", "NF > 3", "1"]) +
                             " { " + self.focus_separators() + " }")
                self.in_main = False
        if "long" in self.focus:
            items.append(self.long_program())
        self.r.shuffle(items)
        return "\n".join(items) + "\n"


TOKENS = ["{", "}", "(", ")", "[", "]", ";", "\n", ",", "$", "+", "-", "*", "/", "%", "^", "!",
          "=", "==", "<", ">", "|", "?", ":", "~", "!~", "&&", "||", "++", "--", "+=", "in",
          "BEGIN", "END", "function", "f0", "print", "printf", "getline", "if", "else", "while",
          "for", "do", "break", "continue", "next", "nextfile", "exit", "return", "delete",
          "split", "sub", "gsub", "match", "length", "substr", "sprintf", "fflush", "x", "A",
          "NF", "$0", "1", "1e400",
          "\"s\"", "\"unterminated", "/re/", "/unterminated", "\\", "#c\n", "@", "`", "\x01",
          "'", "1.2.3", "0x", "$$$$$", "((((((((((", "))))))))))", "{{{{{{{{", "}}}}}}}}"]


def mutate(rng, text):
    kind = rng.randint(0, 5)
    if kind == 0:                       # truncation
        return text[:rng.randint(0, len(text))]
    if kind == 1:                       # token soup
        return " ".join(rng.choice(TOKENS) for _ in range(rng.randint(1, 60)))
    out = text
    for _ in range(rng.randint(1, 6)):
        if not out:
            break
        a = rng.randint(0, len(out))
        b = min(len(out), a + rng.randint(1, 20))
        if kind == 2:                   # delete a piece
            out = out[:a] + out[b:]
        elif kind == 3:                 # duplicate a piece
            out = out[:b] + out[a:b] + out[b:]
        elif kind == 4:                 # insert tokens
            out = out[:a] + " " + rng.choice(TOKENS) + " " + out[a:]
        else:                           # swap two pieces
            c = rng.randint(0, len(out))
            out = out[:a] + out[c:c + 5] + out[a + 5:]
    return out


def input_text(rng):
    lines = []
    for _ in range(rng.randint(0, 12)):
        c = rng.random()
        if c < 0.1:
            lines.append("")
        elif c < 0.15:
            lines.append(" ".join(str(rng.randint(0, 99)) for _ in range(rng.choice([300, 1100,
                                                                                     2000]))))
        elif c < 0.2:
            lines.append("x" * rng.choice([5000, 70000]))
        elif c < 0.25:
            lines.append(rng.choice(["a\x00b c", "\xff\xfe z", "a\rb", "\t\t", "a;b;c",
                                     "1e309 -1e309 0x10", "abab ab", "   lead  trail   "]))
        else:
            words = []
            for _ in range(rng.randint(1, 7)):
                words.append(rng.choice(["a", "abc", "b:c", "12", "-3", "1e3", "3.5", "x,y",
                                         "32768", "0", "foo", "a|b", "é"]))
            lines.append(rng.choice([" ", "  ", "\t", ":", ","]).join(words))
    text = "\n".join(lines)
    if lines and rng.random() < 0.85:
        text += "\n"
    return text


def command_line(rng, gen):
    args = []
    if rng.random() < 0.2:
        args += ["-F", rng.choice(FS_VALUES)]
    for _ in range(rng.choice([0, 0, 1, 2])):
        args += ["-v", rng.choice(["x=1", "n=3", "s=abc", "FS=:", "OFS=-", "NF=5",
                                   "x=\\n", "RS=", "CONVFMT=%d"] +
                                  (["1x=2", "A=1", "x", "RS=a|", "FS=()", "RS=(", "RS=[^",
                                   "CONVFMT=%1100f", "OFMT=%n"] if rng.random() < 0.2 else []))]
    if rng.random() < 0.05:
        args += [rng.choice(["-W", "-Wsprintf=5000", "-Wsprintf=10", "-Wposix_space",
                             "-Wdump", "-Wxyz", "-q", "--x", "-"])]
    args += ["-f", "prog.awk"]
    for _ in range(rng.choice([0, 1, 1, 2, 3])):
        if rng.random() < 0.2:
            args.append(rng.choice(["x=5", "FS=:", "RS=;", "NR=10", "n=", "A=1", "ENVIRON=1"]))
        else:
            args.append(rng.choice(IN_FILES[:2] * 4 + IN_FILES))
    return args


def make_case(seed, outdir="."):
    rng = random.Random(seed)
    gen = Gen(rng)
    text = gen.program()
    mutated = rng.random() < 0.2
    if mutated:
        text = mutate(rng, text)
    statuses = set()
    for v in EXIT_VALUES:
        try:
            n = int(float(v.strip('"')))
        except ValueError:
            continue
        n = ((n % 65536) + 65536) % 65536
        statuses.add(n % 256)
    with open(os.path.join(outdir, "prog.awk"), "w", encoding="utf-8",
              errors="surrogateescape") as f:
        f.write(text)
    for name in ("in1", "in2"):
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(input_text(rng).encode("utf-8", "surrogateescape"))
    with open(os.path.join(outdir, "stdin"), "wb") as f:
        f.write(input_text(rng).encode("utf-8", "surrogateescape"))
    case = {"seed": seed, "mutated": mutated, "args": command_line(rng, gen),
            "exit_statuses": sorted(statuses) if ("exit" in text) else []}
    with open(os.path.join(outdir, "case.json"), "w") as f:
        json.dump(case, f)
    return case


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    make_case(int(sys.argv[1]), sys.argv[2] if len(sys.argv) > 2 else ".")
