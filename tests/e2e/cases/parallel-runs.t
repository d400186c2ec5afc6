Parallel runs with workers and pieces of a few bytes, each against what the serial run of the
same program gives: merged globals and their kinds, the order of for (k in A), exit and run-time
errors in a rule, NR, FNR and FILENAME over files, standard error, END's record.

### merged counts and sums, and for (k in A) in the serial order
=== args
-W jobs=3 -W chunk=9 '{ n[$1]++; s[$1] += $2; t += $2 } END { for (k in n) print k, n[k], s[k]; print t, NR }' a b
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== file b
gus 15
eve 7
cy 5
ann 20
gus 4
fay 16
bob 11
eve 5
fay 19
ann 13
bob 15
ann 2
fay 14
dee 1
bob 8
fay 1
bob 2
eve 15
fay 3
cy 1
gus 13
dee 7
ann 3
cy 15
eve 7
=== stdout
dee 4 26
eve 14 143
bob 8 79
ann 11 121
fay 11 112
gus 6 61
cy 11 109
651 65

### assigned values keep their kind, the last assignment in input order wins
=== args
-W jobs=3 -W chunk=9 '{ last = $2; a[$1] = $2 } END { print last, (last < 9); for (k in a) print k, a[k], (a[k] < 9) }' a
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== stdout
10 0
dee 1 1
eve 10 0
bob 19 0
ann 19 0
fay 17 0
gus 16 0
cy 10 0

### accumulated onto what BEGIN left; untouched globals keep their value and kind
=== args
-W jobs=3 -W chunk=9 'BEGIN { s = "5x"; c["k"] = "abc"; u = "text"; v = "10" } { s += $2; c["k"]++ } $2 > 1000 { u++; v = 1 } END { print s, c["k"], u, v, (v < 9) }' a
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== stdout
434 40 text 10 0

### exit in a rule: the output before it, END with that record and the status
=== args
-W jobs=3 -W chunk=9 'FNR == 7 && FILENAME == "b" { exit 3 } { print NR ": " $0; s += $2; c[$1]++ } END { print "end", NR, FNR, FILENAME, $0, s; for (k in c) print k, c[k] }' a b
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== file b
gus 15
eve 7
cy 5
ann 20
gus 4
fay 16
bob 11
eve 5
fay 19
ann 13
bob 15
ann 2
fay 14
dee 1
bob 8
fay 1
bob 2
eve 15
fay 3
cy 1
gus 13
dee 7
ann 3
cy 15
eve 7
=== stdout
1: gus 10
2: gus 3
3: ann 19
4: cy 14
5: dee 17
6: cy 5
7: fay 7
8: cy 15
9: ann 8
10: eve 15
11: ann 4
12: ann 16
13: dee 1
14: eve 14
15: cy 2
16: bob 2
17: eve 12
18: fay 6
19: eve 7
20: fay 12
21: eve 12
22: eve 10
23: fay 11
24: eve 3
25: gus 16
26: bob 16
27: eve 15
28: fay 6
29: bob 6
30: eve 11
31: fay 17
32: bob 19
33: ann 3
34: ann 14
35: ann 19
36: cy 19
37: cy 19
38: cy 4
39: cy 10
40: eve 10
41: gus 15
42: eve 7
43: cy 5
44: ann 20
45: gus 4
46: fay 16
end 47 7 b bob 11 496
dee 2
eve 11
bob 4
ann 8
fay 7
gus 5
cy 9
=== status
3

### a run-time error in a rule: the output before it, the message, its status, no END
=== args
-W jobs=3 -W chunk=9 '{ print } NR == 23 { x = 1 % 0 } END { print "not reached" }' a
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== stdout
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
=== stderr
vole: run time error: division by zero
	FILENAME="a" FNR=23 NR=23
=== status
1

### NR, FNR and FILENAME over files, standard input among them
=== args
-W jobs=3 -W chunk=9 '{ print FILENAME, NR, FNR, $1 } END { print NR, FNR, FILENAME "|" }' a - b
=== file a -n
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 
=== file b -n
gus 15
eve 7
cy 5
ann 20
gus 4
fay 16
bob 11
eve 5
=== stdin
15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
=== stdout
a 1 1 gus
a 2 2 gus
a 3 3 ann
a 4 4 cy
a 5 5 dee
a 6 6 cy
a 7 7 fay
a 8 8 cy
a 9 9 ann
a 10 10 eve
- 11 1 15
- 12 2 ann
- 13 3 ann
- 14 4 dee
- 15 5 eve
- 16 6 cy
- 17 7 bob
- 18 8 eve
- 19 9 fay
- 20 10 eve
- 21 11 fay
- 22 12 eve
- 23 13 eve
b 24 1 gus
b 25 2 eve
b 26 3 cy
b 27 4 ann
b 28 5 gus
b 29 6 fay
b 30 7 bob
b 31 8 eve
31 0 |

### standard output and /dev/stderr, each in input order
=== args
-W jobs=3 -W chunk=9 '{ print "out", NR, $0; print "err", NR > "/dev/stderr" }' a
=== file a -n
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
f
=== stdout
out 1 gus 10
out 2 gus 3
out 3 ann 19
out 4 cy 14
out 5 dee 17
out 6 cy 5
out 7 fay 7
out 8 cy 15
out 9 ann 8
out 10 eve 15
out 11 ann 4
out 12 ann 16
out 13 dee 1
out 14 eve 14
out 15 cy 2
out 16 bob 2
out 17 eve 12
out 18 fay 6
out 19 eve 7
out 20 f
=== stderr
err 1
err 2
err 3
err 4
err 5
err 6
err 7
err 8
err 9
err 10
err 11
err 12
err 13
err 14
err 15
err 16
err 17
err 18
err 19
err 20

### END sees the last record and its fields
=== args
-W jobs=3 -W chunk=9 '{ n++ } END { print n, NF, $2, $0 }' a
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== stdout
40 2 10 eve 10

### an empty file and a last line without a line feed
=== args
-W jobs=3 -W chunk=9 '{ print FNR, NR, $0 }' a e b
=== file a
one
two
=== file e
=== file b -n
three
four
=== stdout
1 1 one
2 2 two
1 3 three
2 4 four

### a record separator of one other character
=== args
-W jobs=3 -W chunk=9 'BEGIN { RS = ";" } { print NR, $0 } END { print NR }' a
=== file a
a;bb;ccc;dddd;eeeee;ffffff;
=== stdout
1 a
2 bb
3 ccc
4 dddd
5 eeeee
6 ffffff
7 

7

### a record longer than a piece
=== args
-W jobs=3 -W chunk=9 '{ print length($0), NR }' a
=== file a
x
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
z
=== stdout
1 1
100 2
1 3

### an assignment operand between files runs serially, as it must
=== args
-W jobs=3 -W chunk=9 '{ print v, $0 }' a v=2 b
=== file a
p
q
=== file b
r
s
=== stdout
 p
 q
2 r
2 s

### elements made in the serial order, into the places that BEGIN deleted
=== args
-W jobs=3 -W chunk=9 'BEGIN { n["gus"] = 1; n["x"]; n["bob"]; delete n["x"]; delete n["bob"] } { n[$1]++; m[$1 "-" $2]++ } END { for (k in n) print k, n[k]; for (k in m) print k, m[k] }' a b
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== file b
gus 15
eve 7
cy 5
ann 20
gus 4
fay 16
bob 11
eve 5
fay 19
ann 13
bob 15
ann 2
fay 14
dee 1
bob 8
fay 1
bob 2
eve 15
fay 3
cy 1
gus 13
dee 7
ann 3
cy 15
eve 7
=== stdout
dee 4
eve 14
bob 8
ann 11
fay 11
gus 7
cy 11
bob-19 1
dee-17 1
cy-19 2
eve-10 2
eve-7 3
eve-11 1
fay-6 2
eve-12 2
fay-7 1
gus-3 1
gus-4 1
ann-20 1
ann-13 1
eve-14 1
ann-14 1
fay-11 1
eve-15 3
fay-12 1
ann-16 1
cy-1 1
fay-14 1
cy-2 1
fay-16 1
ann-19 2
cy-4 1
fay-17 1
cy-5 2
gus-10 1
fay-19 1
ann-2 1
gus-13 1
ann-3 2
ann-4 1
gus-15 1
gus-16 1
ann-8 1
bob-2 2
dee-1 2
bob-11 1
cy-10 1
bob-6 1
bob-15 1
cy-14 1
dee-7 1
fay-1 1
bob-8 1
bob-16 1
eve-3 1
cy-15 2
fay-3 1
eve-5 1

### standard input is left at its end for the commands END runs
=== args
-W jobs=3 -W chunk=9 '{ s += $2 } END { print s; system("cat") }'
=== stdin
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
=== stdout
150

### sums of fractions are the serial sums to the last bit
=== args
-W jobs=3 -W chunk=9 'BEGIN { t = 0.1 } { t += $2 / 7; a[$1] -= $2 * 0.1; a[$1]++ } END { printf "%.17g\n", t; for (k in a) printf "%s %.17g\n", k, a[k] }' a b
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== file b
gus 15
eve 7
cy 5
ann 20
gus 4
fay 16
bob 11
eve 5
fay 19
ann 13
bob 15
ann 2
fay 14
dee 1
bob 8
fay 1
bob 2
eve 15
fay 3
cy 1
gus 13
dee 7
ann 3
cy 15
eve 7
=== stdout
93.099999999999994
dee 1.3999999999999999
eve -0.30000000000000115
bob 0.099999999999999645
ann -1.1000000000000005
fay -0.20000000000000173
gus -0.10000000000000009
cy 0.099999999999999756

### counts onto a fraction and past the last exact integer, as serially
=== args
-W jobs=3 -W chunk=9 'BEGIN { c = 0.1; d["x"] = 2^53 - 3 } { c++; d["x"]++; e-- } END { printf "%.17g %.17g %d\n", c, d["x"], e }' a
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== stdout
40.100000000000001 9007199254740992 -40

### output through a function and a match
=== args
-W jobs=3 -W chunk=9 'function show(s) { printf "%s;", s } match($0, /[0-9]+/) { hits++; show(substr($0, RSTART, RLENGTH)) } END { print ""; print hits, RSTART, RLENGTH }' a
=== file a
gus 10
gus 3
ann 19
cy 14
dee 17
cy 5
fay 7
cy 15
ann 8
eve 15
ann 4
ann 16
dee 1
eve 14
cy 2
bob 2
eve 12
fay 6
eve 7
fay 12
eve 12
eve 10
fay 11
eve 3
gus 16
bob 16
eve 15
fay 6
bob 6
eve 11
fay 17
bob 19
ann 3
ann 14
ann 19
cy 19
cy 19
cy 4
cy 10
eve 10
=== stdout
10;3;19;14;17;5;7;15;8;15;4;16;1;14;2;2;12;6;7;12;12;10;11;3;16;16;15;6;6;11;17;19;3;14;19;19;19;4;10;10;
40 5 2

### an empty string or a missing field assigned in a piece is an assignment like any other
=== args
-W jobs=3 -W chunk=4 'BEGIN { x = "init"; y = "init" } { x = ""; y = $5; z = substr($0, 9) } END { print "[" x "][" y "][" z "]", (y == 0), (y == ""), length(z) }' a
=== file a
a b c
d e f
g h i
j k l
=== stdout
[][][] 0 1 0

### standard input named twice: the second finds it at its end, as serially
=== args
-W jobs=3 -W chunk=4 '{ print FILENAME, $0 } END { print NR, FILENAME }' - a -
=== stdin
x 1
y 2
z 3
=== file a
a 1
b 2
=== stdout
- x 1
- y 2
- z 3
a a 1
a b 2
5 

### standard error that cannot be written ends the run as serially: full
=== args
-W jobs=3 -W chunk=4 '{ print; print "err", $1 > "/dev/stderr" }' a
=== file a
a 1
b 2
c 3
d 4
=== fd 2
full
=== stdout
a 1
=== status
1

### standard error a broken pipe
=== args
-W jobs=3 -W chunk=4 '{ print; print "err", $1 > "/dev/stderr" }' a
=== file a
a 1
b 2
c 3
d 4
=== fd 2
broken pipe
=== stdout
a 1
=== status
-13

### standard output and error one file: their bytes interleave as the serial run buffers them
=== args
-W jobs=3 -W chunk=4 '{ print "out", $1; print "err", $1 > "/dev/stderr" } $2 == "h" { print 1 / 0 }' a
=== file a
a b
c d
e f
g h
i j
=== fd 2
stdout
=== stdout
err a
err c
err e
err g
vole: run time error: division by zero
	FILENAME="a"
out a
out c
out e
out g
=== status
1

### more pieces than a run cuts: the chunk is raised, the pieces still end after a record
=== args
-W jobs=3 -W chunk=1 '{ s += $1; n[$2]++; last = $0 } END { print s, NR, n["x"], n["yy"], last }' a
=== file a
=== repeat 40000
{i} x
=== repeat 30000
{i} yy
=== stdout
1249965000 70000 40000 30000 29999 yy

### elements that reading makes, in the serial order, onto what BEGIN left
=== args
-W jobs=3 -W chunk=4 'BEGIN { z["c"] = 5; w["q"] } { z[$1]; x = w[$1 $1]; print length(v[NR % 3]), z[$1] } END { print length(z), length(w), length(v); for (k in z) print k, z[k]; for (k in w) print k; for (k in v) print k }' a
=== file a
a
b
c
d
b
a
e
=== stdout
0 
0 
0 5
0 
0 
0 
0 
5 6 3
a 
b 
c 5
d 
e 
cc
q
dd
ee
aa
bb
0
1
2

### a sum that would leave the finite numbers: the serial run's error, at its record
=== args
-W jobs=3 -W chunk=4 '{ print NR, $2; s += $1 } END { print "end", s }' a
=== file a
1 a
2 b
3 c
4 d
1e308 a
5 b
1e308 a
6 b
-1e308 a
7 c
8 d
=== stdout
1 a
2 b
3 c
4 d
5 a
6 b
7 a
=== stderr
vole: run time error: floating point overflow
	FILENAME="a" FNR=7 NR=7
=== status
1

### sums of elements near the largest number, as serially
=== args
-W jobs=3 -W chunk=4 'BEGIN { c["b"] = 1e308 } { c[$2] += $1; n[$2]++ } END { for (k in c) print k, c[k], n[k] }' a
=== file a
1 a
2 b
1e308 a
-1e308 a
3 c
1e308 c
4 d
-1e308 b
=== stdout
a 0 3
b 0 2
c 1e+308 2
d 4 1

### a piece whose output grows large goes in parts, each merged as a piece of its own
=== args
-W jobs=2 -W chunk=1500 '{ for (i = 0; i < 2000; i++) print; s += NR; n[$1]++; last = NR; made[NR % 7] } END { print s, n["r"], last, length(made), NR }' a
=== file a
=== repeat 16
r aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
=== stdout
=== repeat 32000
r aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
136 16 16 7 16

### elements that reading makes, into the places that BEGIN deleted (x, w and the new S, R share lists)
=== args
-W jobs=3 -W chunk=2 'BEGIN { z["a"]; z["x"]; z["y"]; z["w"]; delete z["x"]; delete z["w"] } { x = z[$1] } END { for (k in z) print k }' a
=== file a
b
S
d
R
a
.
f
-
=== stdout
-
R
.
S
y
a
b
d
f

### a sum that leaves the finite numbers in the record where a worker then fails: the serial error
=== args
-W jobs=2 -W chunk=1 '{ print NR; s += $1; if ($2 == "z") x = 1 / 0 } END { print s }' a
=== file a
1
5e300
1
1.79769313e308 z
1
=== stdout
1
2
3
4
=== stderr
vole: run time error: floating point overflow
	FILENAME="a" FNR=4 NR=4
=== status
1
