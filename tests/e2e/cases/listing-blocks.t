The code listing of -W dump: the order of the blocks and how each ends.

### functions last defined first, then BEGIN, END and MAIN; no halt is listed
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function first(a) { return a }
function second() { first(1) }
BEGIN { x = 1 }
END { y = 2 }
BEGIN { x = 3 }
{ z = 4 }
=== stderr
function second
000 pushd	1
002 call	first	1
005 pop
006 ret0
function first
000 l_pushi	0
002 ret
003 ret0
BEGIN
000 pusha	x
002 pushd	1
004 assign
005 pop
006 pusha	x
008 pushd	3
010 assign
011 pop
012 jmain
END
000 pusha	y
002 pushd	2
004 assign
005 pop
006 exit0
MAIN
000 omain
001 pusha	z
003 pushd	4
005 assign
006 pop
007 ol_gl


### BEGIN alone ends in exit0
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN { x = 1 }
=== stderr
BEGIN
000 pusha	x
002 pushd	1
004 assign
005 pop
006 exit0


### END alone keeps the main loop, which counts records for NR
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
END { print NR }
=== stdout
0
=== stderr
END
000 pushi	NR
002 pushint	1
004 print
006 exit0
MAIN
000 omain
001 ol_gl_nr


### a range pattern lists its three targets; without an action it prints
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
$1 == "a", $2 == "b"
=== stderr
MAIN
000 omain
001 range	013 020 024
006 f_pushi	$1
009 pushs	"a"
011 eq
012 stop
013 f_pushi	$2
016 pushs	"b"
018 eq
019 stop
020 pushint	0
022 print
024 ol_gl


### a program of functions only is listed and ends
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function f(x) { return x }
=== stderr
function f
000 l_pushi	0
002 ret
003 ret0

