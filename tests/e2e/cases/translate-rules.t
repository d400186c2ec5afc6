Translation of rules: patterns, actions, ranges, BEGIN and END sections, and the main loop.

### a pattern jumps over its action; a pattern alone prints the record; an action alone runs always
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
$1 == "a" { print "A" }
NF > 1
{ n++ }
=== stdin
a
b c
=== stdout
A
b c
=== stderr
MAIN
000 omain
001 f_pushi	$1
004 pushs	"a"
006 eq
007 jz		015
009 pushs	"A"
011 pushint	1
013 print
015 nf_pushi
016 pushd	1
018 gt
019 jz		025
021 pushint	0
023 print
025 pusha	n
027 post_inc
028 pop
029 ol_gl

### a range saves the state word 1 and three distances, then each pattern ending in stop
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
$1 == "on", $1 == "off" { print "in", $0 }
=== stdin
x
on
y
off
z
on off
w
=== stdout
in on
in y
in off
in on off
in w
=== stderr
MAIN
000 omain
001 range	013 020 028
006 f_pushi	$1
009 pushs	"on"
011 eq
012 stop
013 f_pushi	$1
016 pushs	"off"
018 eq
019 stop
020 pushs	"in"
022 pushi	$0
024 pushint	2
026 print
028 ol_gl

### a range without an action prints the records of the range
=== args
-f prog.awk
=== file prog.awk
$0 == 2, $0 == 3
=== stdin
1
2
3
4
=== stdout
2
3

### several BEGIN and END sections join, in program order, around the main loop
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
END { print "e1" }
BEGIN { print "b1" }
END { print "e2" }
BEGIN { print "b2" }
=== stdin
r
=== stdout
b1
b2
e1
e2
=== stderr
BEGIN
000 pushs	"b1"
002 pushint	1
004 print
006 pushs	"b2"
008 pushint	1
010 print
012 jmain
END
000 pushs	"e1"
002 pushint	1
004 print
006 pushs	"e2"
008 pushint	1
010 print
012 exit0
MAIN
000 omain
001 ol_gl

### BEGIN alone ends in exit0 and leaves no main block
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN { getline; print "got", $0 }
=== stdin
line
=== stdout
got line
=== stderr
BEGIN
000 f_pusha	$0
002 pushint	0
004 getline
006 pop
007 pushs	"got"
009 pushi	$0
011 pushint	2
013 print
015 exit0

### only functions: nothing runs, no input is read, status 0
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function f(a) { return a }
=== stdin
line
=== stderr
function f
000 l_pushi	0
002 ret
003 ret0

### a program that mentions NR counts records in the main loop (ol_gl_nr)
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
NR == 2
=== stdin
a
b
c
=== stdout
b
=== stderr
MAIN
000 omain
001 pushi	NR
003 pushd	2
005 eq
006 jz		012
008 pushint	0
010 print
012 ol_gl_nr

### a line break between a pattern and its "{" makes two rules
=== args
-f prog.awk
=== file prog.awk
/b/
{ print "all:" $0 }
=== stdin
a
b
=== stdout
all:a
b
all:b

### a ";" after the "}" of an action and blank lines between rules are skipped
=== args
-f prog.awk
=== file prog.awk
BEGIN { print 1 };

# a comment

BEGIN { print 2 } ; END { print 3 }
=== stdout
1
2
3

### next leaves the rule and reads the next record
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
$0 == "skip" { next }
{ print }
=== stdin
a
skip
b
=== stdout
a
b
=== stderr
MAIN
000 omain
001 pushi	$0
003 pushs	"skip"
005 eq
006 jz		009
008 next
009 pushint	0
011 print
013 ol_gl

### the constants of BEGIN and main code are given back when that code is released
=== args
-f prog.awk
=== env
ASAN_OPTIONS=exitcode=86:detect_leaks=1
=== file prog.awk
BEGIN {
    if ("qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq" == $0) x = 1
    s = "a,b"; n = split(s, P, ","); sub(/a/, "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr&", s)
    t = 2.5 + 1.25; u = length(s) + n
}
$0 !~ "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq" {
    if ("qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq" == $0) x = 2
    y = $1; gsub(/b/, "<rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr&>", y); n = split($0, P, ":"); z = 7.5 * n
    print length(y), t, u, z
}
END { print "end" }
=== stdin
abc:b
=== stdout
409 3.75 205 15
end
