Command-line options, usage errors and the version report.

### version banner and compiled limits
=== args
-W version
=== stdout
vole 1.1.1LMDOS Feb 1992, a pattern-scanning language interpreter

=== stdout.small
vole 1.1.1SMDOS Feb 1992, a pattern-scanning language interpreter

=== status
0
=== stderr
compiled limits:
largest field      32767
sprintf buffer      1020
=== stderr.small
compiled limits:
largest field       1023
sprintf buffer       400

### version attached and lower case, later arguments not examined
=== args
-Wv -q
=== stderr-has
compiled limits:
=== stdout
vole 1.1.1LMDOS Feb 1992, a pattern-scanning language interpreter

=== stdout.small
vole 1.1.1SMDOS Feb 1992, a pattern-scanning language interpreter

=== status
0

### -f without a value
=== args
-f
=== stderr
vole: option -f lacks argument
=== status
1

### -W, -F and -v without a value
=== args
-v
=== stderr
vole: option -v lacks argument
=== status
1

### unknown letter alone
=== args
-q
=== stderr
vole: not an option: -q
=== status
1

### unknown letter with a value
=== args
-q 'BEGIN { }'
=== stderr
vole: not an option: -q
=== status
1

### a long option other than --help and --version
=== args
--posix 'BEGIN { }'
=== stderr
vole: not an option: --posix
=== status
1

### no program at all
=== args
=== stderr
vole: no program
usage: vole [-F fs] [-v var=value] [-W option] {'program' | -f progfile ...} [file | var=value] ...
=== status
1

### lone dash before any -f
=== args
- data
=== stderr
vole: no program
usage: vole [-F fs] [-v var=value] [-W option] {'program' | -f progfile ...} [file | var=value] ...
=== status
1

### only -- and nothing after
=== args
--
=== stderr
vole: no program
usage: vole [-F fs] [-v var=value] [-W option] {'program' | -f progfile ...} [file | var=value] ...
=== status
1

### -- ends the options; ARGV holds the operands, ARGV[0] is the program name
=== args
-- 'BEGIN { print ARGC, ARGV[1], ARGV[2], ARGV[0] }' a b
=== stdout
3 a b vole

### a program file, then - and data as operands
=== args
-f p.awk - data
=== file p.awk
BEGIN { print ARGV[1], ARGV[2] }
=== stdout
- data

### a command-line program is the text as typed: apostrophes in strings and regexes stay
=== args
"BEGIN { print \"it's\"; if (\"don't\" ~ /n't/) print \"match\" }"
=== stdout
it's
match

### an apostrophe outside a string is an unexpected character
Each one is an error of its own, also the one that error recovery throws away (issue 21).
=== args
"BEGIN { print 'x' }"
=== status
1
=== stderr
vole: 1: unexpected character '''
vole: 1: unexpected character '''

### -v assigns before BEGIN
=== args
-v x=1 -vy=two 'BEGIN { print x, y }'
=== stdout
1 two

### -v ARGV=1 is refused as the operand ARGV=1 is: ARGV is an array from the start
Before, the -v assignment made a variable that the ARGV array hid (issue 21).
=== args
-v ARGV=1 'BEGIN { print "ran" }'
=== stderr
vole: run time error: cannot command line assign to ARGV
	type clash or keyword
	FILENAME=""
=== status
1

### the operand ARGV=1 is refused
=== args
'END { print NR }' ARGV=1
=== stderr
vole: run time error: cannot command line assign to ARGV
	type clash or keyword
	FILENAME="" FNR=0 NR=0
=== status
1

### -v with a value that is no assignment
=== args
-v 1x=2 'BEGIN { print x }'
=== stderr
vole: improper assignment: -v 1x=2
=== status
1

### -F processes escapes: backslash t is a tab
=== args
-F '\t' '{ print $2 }'
=== stdin
a	b c	d
=== stdout
b c

### an unknown -W word is a warning with its first letter made upper case
=== args
-Wxyz 'BEGIN { print "ran" }'
=== stderr
vole: vacuous option: -W Xyz
=== stdout
ran

### a program of function definitions only reads no input and succeeds
=== args
'function f(a) { return a }'
=== stdin
never read
=== stdout

### two program files: line numbers restart and messages name the file
=== args
-f a.awk -f b.awk
=== file a.awk
BEGIN {
  x = 1
}
=== file b.awk

BEGIN { x = = 2 }
=== stderr
vole: b.awk: line 2: syntax error at or near =
=== status
1

### VOLEBINMODE sets RS, ORS and BINMODE; -W binmode overrides it
=== env
VOLEBINMODE=3
=== args
'BEGIN { printf "%s|%s|", RS, ORS; print BINMODE }'
=== stdout

|
|3

### a binary-mode option of 0 brings RS and ORS back
=== env
VOLEBINMODE=3
=== args
-W binmode=0 'BEGIN { printf "[%s][%s]", RS, ORS; print BINMODE }'
=== stdout
[
][
]0

### a larger sprintf buffer takes effect only above the compiled size
=== args
-W sprintf=500 'BEGIN { x = sprintf("%450s", "a"); print length(x) }'
=== stdout
450

### the dump option lists the code in the full build and is refused in the small one
=== args
-W dump 'BEGIN { print 1 }'
=== stdout
1
=== stderr
BEGIN
000 pushd	1
002 pushint	1
004 print
006 exit0
=== stderr.small
vole: -W dump option unavailable in small model

### --help and -h print the usage on standard output and end with status 0, before any program
=== args
-v x=1 --help 'BEGIN { print "not run" }'
=== stdout-has
usage: vole [-F fs] [-v var=value] [-W option] {'program' | -f progfile ...} [file | var=value] ...
  -h, --help     this text
The manual: man vole.
=== status
0

### -h is --help
=== args
-h
=== stdout-has
usage: vole
=== status
0

### --version is -W version
=== args
--version
=== stdout-has
 Feb 1992, a pattern-scanning language interpreter
=== stderr-has
compiled limits:

### no program: the message, then the one-line usage on standard error
=== args
-v x=1
=== status
1
=== stderr
vole: no program
usage: vole [-F fs] [-v var=value] [-W option] {'program' | -f progfile ...} [file | var=value] ...

### any other --word is still not an option
=== args
--helpme 'BEGIN { }'
=== status
1
=== stderr
vole: not an option: --helpme
