Translation of control flow: &&, ||, ?:, if, the loops, break and continue.

### && and || keep the left value for the test; ?: jumps around its branches
=== only full
=== args
-W dump 'BEGIN { x = a && b; y = a || b; z = a ? "t" : "f"; print x, y, z }'
=== stdout
0 0 f
=== stderr
BEGIN
000 pusha	x
002 pushi	a
004 dup
005 jz		010
007 pop
008 pushi	b
010 test
011 assign
012 pop
013 pusha	y
015 pushi	a
017 dup
018 jnz		023
020 pop
021 pushi	b
023 test
024 assign
025 pop
026 pusha	z
028 pushi	a
030 jz		036
032 pushs	"t"
034 jmp		038
036 pushs	"f"
038 assign
039 pop
040 pushi	x
042 pushi	y
044 pushi	z
046 pushint	3
048 print
050 exit0

### a ? b : c ? d : e groups from the right; the conditions run only as needed
=== args
'BEGIN { for (i = 1; i <= 3; i++) print (i == 1 ? "one" : i == 2 ? "two" : "many"); print 0 && x++, x + 0, 1 || y++, y + 0 }'
=== stdout
one
two
many
0 0 1 0

### if with and without else; an else belongs to the nearest if
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN {
    if (a)
        if (b) x = 1
        else x = 2
    if (c) y = 1; else y = 2
}
=== stderr
BEGIN
000 pushi	a
002 jz		022
004 pushi	b
006 jz		016
008 pusha	x
010 pushd	1
012 assign
013 pop
014 jmp		022
016 pusha	x
018 pushd	2
020 assign
021 pop
022 pushi	c
024 jz		034
026 pusha	y
028 pushd	1
030 assign
031 pop
032 jmp		040
034 pusha	y
036 pushd	2
038 assign
039 pop
040 exit0

### while moves its condition behind the body; break leaves, continue retests
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN {
    while (i < 5) {
        i++
        if (i == 2) continue
        if (i == 4) break
        print i
    }
}
=== stdout
1
3
=== stderr
BEGIN
000 jmp		030
002 pusha	i
004 post_inc
005 pop
006 pushi	i
008 pushd	2
010 eq
011 jz		015
013 jmp		030
015 pushi	i
017 pushd	4
019 eq
020 jz		024
022 jmp		037
024 pushi	i
026 pushint	1
028 print
030 pushi	i
032 pushd	5
034 lt
035 jnz		002
037 exit0

### while with a non-zero number constant has no test; 0 and the string "1" keep theirs
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN {
    while (1) { if (++n == 3) break }
    while (0) a++
    while ("1") break
    print n, a + 0
}
=== stdout
3 0
=== stderr
BEGIN
000 pusha	n
002 pre_inc
003 pushd	3
005 eq
006 jz		010
008 jmp		012
010 jmp		000
012 jmp		018
014 pusha	a
016 post_inc
017 pop
018 pushd	0
020 jnz		014
022 jmp		026
024 jmp		030
026 pushs	"1"
028 jnz		024
030 pushi	n
032 pushi	a
034 pushd	0
036 add
037 pushint	2
039 print
041 exit0

### do runs the body before the test; continue goes to the test
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN {
    do {
        n++
        if (n == 1) continue
        print n
    } while (n < 3)
}
=== stdout
2
3
=== stderr
BEGIN
000 pusha	n
002 post_inc
003 pop
004 pushi	n
006 pushd	1
008 eq
009 jz		013
011 jmp		019
013 pushi	n
015 pushint	1
017 print
019 pushi	n
021 pushd	3
023 lt
024 jnz		000
026 exit0

### for: the step runs after continue, before the condition
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN {
    for (i = 0; i < 4; i++) {
        if (i == 1) continue
        if (i == 3) break
        print i
    }
}
=== stdout
0
2
=== stderr
BEGIN
000 pusha	i
002 pushd	0
004 assign
005 pop
006 jmp		036
008 pushi	i
010 pushd	1
012 eq
013 jz		017
015 jmp		032
017 pushi	i
019 pushd	3
021 eq
022 jz		026
024 jmp		043
026 pushi	i
028 pushint	1
030 print
032 pusha	i
034 post_inc
035 pop
036 pushi	i
038 pushd	4
040 lt
041 jnz		008
043 exit0

### for without init, condition or step: nothing emitted for them, no test for a constant
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN {
    for (;;) if (++a == 2) break
    for (; 1; b++) if (b == 3) break
    for (c = 5; ; ) break
    for (; d < 2; ) d++
    print a, b, c, d
}
=== stdout
2 3 5 2
=== stderr
BEGIN
000 pusha	a
002 pre_inc
003 pushd	2
005 eq
006 jz		010
008 jmp		012
010 jmp		000
012 pushi	b
014 pushd	3
016 eq
017 jz		021
019 jmp		027
021 pusha	b
023 post_inc
024 pop
025 jmp		012
027 pusha	c
029 pushd	5
031 assign
032 pop
033 jmp		037
035 jmp		033
037 jmp		043
039 pusha	d
041 post_inc
042 pop
043 pushi	d
045 pushd	2
047 lt
048 jnz		039
050 pushi	a
052 pushi	b
054 pushi	c
056 pushi	d
058 pushint	4
060 print
062 exit0

### for (k in A): s_aloop leads to aloop, which leads back to the body with its state
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN {
    A["x"] = 1
    for (k in A) {
        if (k == "y") continue
        if (k == "z") break
        print k, A[k]
    }
}
=== stdout
x 1
=== stderr
BEGIN
000 pushs	"x"
002 ae_pusha	A
004 pushd	1
006 assign
007 pop
008 pusha	k
010 a_pusha	A
012 s_aloop	042
014 pushi	k
016 pushs	"y"
018 eq
019 jz		023
021 jmp		042
023 pushi	k
025 pushs	"z"
027 eq
028 jz		032
030 jmp		045
032 pushi	k
034 pushi	k
036 ae_pushi	A
038 pushint	2
040 print
042 aloop	014
045 exit0

### nested loops: each break and continue is resolved by its own loop
=== args
-f prog.awk
=== file prog.awk
BEGIN {
    for (i = 1; i <= 3; i++) {
        j = 0
        while (1) {
            if (++j > i) break
            if (j == 2) continue
            out = out i ":" j " "
        }
        if (i == 2) continue
        out = out "| "
    }
    print out
}
=== stdout
1:1 | 2:1 3:1 3:3 | 

### a line break may follow the ")" of if, while and for, and else and do
=== args
-f prog.awk
=== file prog.awk
BEGIN {
    if (1)

        print "if"
    else
        print "else"
    while (n < 1)
        n++
    for (i = 0; i < 1; i++)
        print "for"
    do
        m++
    while (m < 2)
    print n, m
}
=== stdout
if
for
1 2
