Array subscripts and membership: which subscripts name the same element, creation by
reading, deletion, SUBSEP, and split into an existing array.

### 1, "1" and 1.0 are one element; "01" another; integers by their integer text, other numbers by CONVFMT
The design looked integers outside 0..32767 up by their CONVFMT text (a[1000000] was
a["1e+06"], a[40000] under "%.2f" was a["40000.00"]); issue 12 makes every integral subscript
its integer text, so those two now name a["1000000"] and a["40000"].
=== args
'BEGIN { a[1] = "one"; print a["1"], a[1.0]; a["01"] = "zero-one"; print a[1], a["01"]; a[1000000] = "m"; print a["1000000"], ("1e+06" in a); a[-1] = "neg"; print a["-1"]; x = 0.1 + 0.2; a[x] = "p"; print a["0.3"]; CONVFMT = "%.2f"; a[x] = "q"; print a["0.30"], a["0.3"]; a[40000] = "big"; print a["40000"], ("40000.00" in a); n = 0; for (k in a) n++; print n }'
=== stdout
one one
one zero-one
m 0
neg
p
q p
big 0
7

### an input field "01" and the number 1 are different subscripts
=== args
'{ a[$1] = "field"; if (1 in a) print "1 in"; else print "1 not in"; if ($1 in a) print "01 in"; if ("01" in a) print "text in"; b[$2] = "x"; if (1 in b) print "1 in b" }'
=== stdin
01 1
=== stdout
1 not in
01 in
text in
1 in b

### input fields that are integers' texts name the elements of those integers
=== args
'{ a[$1] = $2 } END { print a[100000], a[7], a[-40000], a["0100000"], (100000.0 in a); delete a[$1 - 0]; print (7 in a), ("7" in a); for (k in a) n++; print n }'
=== stdin
100000 x
7 y
0100000 z
-40000 w
7 again
=== stdout
x again w z 1
0 0
3

### an uninitialised subscript is the empty key
=== args
'BEGIN { a[u] = 5; print a[""]; for (k in a) print "[" k "]" }'
=== stdout
5
[]

### reading an element creates it; in does not
=== args
'BEGIN { if ("x" in a) print "yes"; else print "no"; y = a["x"]; if ("x" in a) print "yes"; else print "no"; if ("z" in a) print "z"; n = 0; for (k in a) n++; print n }'
=== stdout
no
yes
1

### deleting: a missing element is no error; a deleted element can be made again
=== args
'BEGIN { a["x"] = 1; delete a["y"]; delete a["x"]; if ("x" in a) print "still"; a["x"] = 2; print a["x"]; delete a[1]; a[1] = 3; delete a["1"]; if (1 in a) print "1 still"; for (k in a) print k }'
=== stdout
2
x

### multiple subscripts are joined with SUBSEP
=== args
'BEGIN { a[1, 2] = "v"; for (k in a) { n = split(k, p, SUBSEP); print n, p[1], p[2], length(k) }; if ((1, 2) in a) print "in"; print a["1" SUBSEP "2"]; SUBSEP = ":"; a["x", "y"] = 1; if ("x:y" in a) print "colon"; delete a["x", "y"]; if (!("x:y" in a)) print "gone" }'
=== stdout
2 1 2 3
in
v
colon
gone

### split empties the array before storing the pieces
The design kept the elements that split did not replace (a[3] .. a[5] and a["x"] here), which
no AWK program expects; issue 12 makes split empty the array first, also for an empty text.
=== args
'BEGIN { for (i = 1; i <= 5; i++) a[i] = i * 10; a["x"] = "X"; n = split("p q", a); print n, a[1], a[2]; for (k in a) print "key", k; print (3 in a), ("x" in a); print split("", a); for (k in a) print "left", k }'
=== stdout
2 p q
key 1
key 2
0 0
0

### split(A[1], A) takes the text before emptying A
=== args
'BEGIN { A[1] = "x y z"; A[9] = "old"; n = split(A[1], A); print n, A[1], A[2], A[3], (9 in A) }'
=== stdout
3 x y z 0

### a long split then a short one: only the short one's pieces are left, also past the piece table
=== args
'BEGIN { for (i = 1; i <= 300; i++) s = s " w" i; print split(s, A); print split("one two", A); c = 0; for (k in A) c++; print c, (3 in A), (256 in A), (300 in A) }'
=== stdout
300
2
2 0 0 0

### split empties a local array and an array parameter; every separator form empties too
=== args
'function f(s,   L, k, c) { split("a b c d", L); split(s, L); for (k in L) c++; return c + 0 } function g(arr) { split("q", arr) } BEGIN { print f("x y"), f(""); B["z"]; B[1] = 1; B[2] = 2; g(B); for (k in B) print k, B[k]; split("a:b:c", C, ":"); split("x", C, ":"); for (k in C) print k, C[k]; split("p q", C, ""); for (k in C) print k, C[k] }'
=== stdout
2 0
1 q
1 x
1 p q

### split of each record into one array: the count and the membership follow the record
=== args
'{ n = split($0, w); c = 0; for (k in w) c++; print n, c, (2 in w) }'
=== stdin
a b c
d

e f
=== stdout
3 3 1
1 1 0
0 0 0
2 2 1

### integral subscripts beyond 32767 are their integer text, as print and concatenation write them
Looked up by their CONVFMT text, 1000000 and 1000001 would both be "1e+06"; every integer a
double holds exactly stays apart, for element, in and delete alike, and prints as the key
it names (issue 20).
=== args
'BEGIN { a[1000000] = "m"; a[1000001] = "n"; a[2^31] = "big"; a[-1e6] = "neg"; for (k in a) print k, a[k]; print a["1000000"], a["2147483648"], a["-1000000"]; print (1e6 in a), ("1e+06" in a); delete a[1000000]; print (1000000 in a), ("1000000" in a), (1000001 in a); print 1000000, 1000000 "" }'
=== stdout
-1000000 neg
2147483648 big
1000000 m
1000001 n
m big neg
1 0
0 0 1
1000000 1000000

### an integer and its integer text name one element whichever form made, deleted or remade it
Texts that only read as that integer ("0100000", "-0") stay elements of their own; 2^53 + 1
is the double 2^53; 2^54, past the integers a double holds exactly, is still its integer text.
=== args
'BEGIN { a["100000"] = "t"; a[1e5 + 1] = "n"; a[-7] = "neg"; a["-0"] = "mz"; a["0100000"] = "lz"; print a[100000], a["100001"], a["-7"], (0 in a), a["0100000"], (99999 + 1 in a); delete a[100000]; print (100000 in a), ("100000" in a); a[100000] = "again"; print a["100000"]; delete a["100001"]; print (100001 in a); a["100001"] = "txt"; print a[100001]; a[2^53] = "top"; print a["9007199254740992"], ("9007199254740993" in a), (2^53 + 1 in a); a[2^53 * 2] = "past"; for (k in a) if (a[k] == "past") print k; n = 0; for (k in a) n++; print n }'
=== stdout
t n neg 0 lz 1
0 0
again
0
txt
top 0 1
18014398509481984
7

### integer keys of every size among texts: visiting order, SUBSEP parts, a CONVFMT that writes integers
=== args
'BEGIN { a[40000]; a["40001"]; a[-40000]; a["x"]; a[7]; a[2^40]; a["65536"]; a[65536 * 2]; for (k in a) printf "%s ", k; print ""; delete a[40000]; delete a["1099511627776"]; a[40002]; a["y"]; for (k in a) printf "%s ", k; print ""; b[-5, 40000] = 1; print (("-5" SUBSEP "40000") in b), ((-5, "40000") in b), ((-5, 40000.5) in b); CONVFMT = "%d"; c[0.5] = "half"; print c[0], ("0" in c); c[70000.5] = "big"; print c[70000] }'
=== stdout
x 7 131072 1099511627776 65536 -40000 40000 40001 
40002 x y 7 131072 65536 -40000 40001 
1 1 0
half 1
big

### 70000 integer keys read back by number and by text, thinned, refilled by text, emptied by split
=== args
'BEGIN { N = 70000; for (i = 1; i <= N; i++) a[i] = "v" i; for (i = N; i > 0; i--) n += length(a[i]); for (i = 2; i <= N; i += 2) delete a[i]; for (k in a) m++; for (i = 1; i <= N; i++) if ((i in a) != (i % 2) || (i "" in a) != (i % 2)) bad++; for (i = 2; i <= N; i += 4) a[i ""] = "r"; for (i = 2; i <= N; i += 4) if (a[i] != "r") bad++; print n, m, bad + 0, a[69999], a[70000]; split("p q", a); c = 0; for (k in a) c++; print c, (69999 in a), (3 in a), a[2] }'
=== stdout
408894 35000 0 v69999 
2 0 0 q

### non-integral subscripts and integers past 2^63 go through CONVFMT
Integers from 2^53 to 2^63 are their integer text, the same element as that text.
=== args
'BEGIN { CONVFMT = "%.2f"; b[40000]; b[0.5]; b[2^53]; b[2^53 * 4]; b[2^63]; b[2^64]; b[-2^63]; for (k in b) print k; print ("36028797018963968" in b), ("9223372036854775808" in b), ("18446744073709551616.00" in b) }'
=== stdout
36028797018963968
9007199254740992
-9223372036854775808
9223372036854775808
0.50
18446744073709551616.00
40000
1 1 1

### the parts of A[i, j] are joined as subscripts: integers by their integer text
=== args
'BEGIN { a[1000000, 7] = "j"; a[3, 0.5] = "h"; for (k in a) { split(k, p, SUBSEP); print p[1], p[2] }; print ((1e6, 7) in a), a["1000000" SUBSEP "7"]; delete a[1000000, 7]; print ((1000000, 7) in a) }'
=== stdout
3 0.5
1000000 7
1 j
0

### split pieces from 1000000 on are reached by their numbers
=== args
'BEGIN { for (i = 1; i <= 1000002; i++) printf "w%ld ", i > "line"; close("line"); getline s < "line"; printf "%ld\n", split(s, A); print A[1000000], A[1e6 + 2], (1000001 in A), (1000003 in A), A[32768], A[999999] }'
=== stdout
1000002
w1000000 w1000002 1 0 w32768 w999999

### elements made by split hold input text: numeric when they look numeric
=== args
'BEGIN { split("10 9 abc", a); if (a[1] > a[2]) print "numeric"; if (a[3] > a[1]) print "text" }'
=== stdout
numeric
text

### array elements as targets of assignments, increments and sub
=== args
'BEGIN { a["k"] = "ab"; a["k"]++; print a["k"]; c["w"]++; c["w"]++; print c["w"]; s["t"] = "aaa"; n = gsub(/a/, "b", s["t"]); print n, s["t"] }'
=== stdout
1
2
3 bbb

### a field taken as a subscript before it is read: the element of its text, the field unchanged
=== args
'{ n[$2]++; v = n[$3]; print NR ": " $3 "|" $2 "|" $1 "|" v "|" NF } END { print n["b"], n["c"], "[" n[""] "]", ("d" in n), ("" in n), ("a" in n) }'
=== stdin
a b c
x b
  b  c   d 
=== stdout
1: c|b|a||3
2: |b|x||2
3: d|c|b||3
2 1 [] 1 1 0

### fields as subscripts of a local array, after a field assignment, and split by a character or a regex
=== args
-F: 'function tally(a) { a[$1]++; a[$3] = a[$3] "+" } { tally(c); x = c[$2]; $2 = "q"; c[$2]++; print $1, $2, $3, c[$1], c[$3] } END { print c["k"], "[" c["v"] "]", c["q"], c["w"], "[" c[""] "]", ("" in c); FS = "[;,]"; while ((getline < "f") > 0) { d[$2]++; $0 = $3; d[$1]++ } print d["b"], d["c"], d["z"] }'
=== file f
a;b,c
x,b;z
=== stdin
k:v:w
k::w
=== stdout
k q w 1 +
k q w 2 ++
2 [] 2 ++ [] 1
2 1 1

### an element assigned after its value deleted it lands in a live element of its key (issue 21)
Each value deletes A["k"], or empties A, before the assignment stores into it; "x4" shares
the bucket of "k", so it takes the hole the delete left. The element the assignment names
must exist afterwards with the value, and "x4" must keep its own.
=== file prog.awk
function del() { delete A["k"]; A["x4"] = "b4"; return "RR" }
function num() { delete A["k"]; A["x4"] = "b4"; return 5 }
function clr() { delete A; A["x4"] = "b4"; return "RR" }
function spl() { split("p q", A); A["x4"] = "b4"; return "RR" }
function file() { delete A["k"]; A["x4"] = "b4"; return "in" }
function show(what) { print what ":", A["x4"], ("k" in A), A["k"], length(A); delete A }
function ldel(L) { delete L["k"]; L["x4"] = "b4"; return "RR" }
function local(  L) { L["k"] = "a"; L["k"] = ldel(L); print "local:", L["x4"], ("k" in L), L["k"] }
BEGIN {
    A["k"] = "a"; A["k"] = del(); show("assign")
    A["k"] = "a"; A["k"] = A["k"] del(); show("append")
    A["k"] = 1; A["k"] += num(); show("add")
    A["k"] = 2; A["k"] *= num(); show("multiply")
    A["k"] = "a"; getline A["k"] < file(); show("getline")
    A["k"] = "a"; A["k"] = clr(); show("delete all")
    A["k"] = "a"; A["k"] = spl(); show("split inside")
    A["k"] = "a"; A["k"] = split("p q", A); show("split value")
    A["k"] = "a"; x = A["k"] = del(); print "chained:", x, A["k"], A["x4"]
    local()
}
=== file in
line
=== args
-f prog.awk
=== stdout
assign: b4 1 RR 2
append: b4 1 aRR 2
add: b4 1 5 2
multiply: b4 1 0 2
getline: b4 1 line 2
delete all: b4 1 RR 2
split inside: b4 1 RR 4
split value:  1 2 4
chained: RR RR b4
local: b4 1 RR

### an element target taken from an input field is held across a call that deletes it
=== args
'function g(k) { delete A[k]; A["x4"] = "b4"; return "RR" } { A[$1] = g($1) } END { print A["x4"], A["k"], length(A) }'
=== stdin
k
=== stdout
b4 RR 2

### the target element exists while its value runs, and stays the same when nothing is deleted
=== args
'function seen() { n = length(A); return ("k" in A) } function keep() { A["y"] = 1; return "v" } BEGIN { A["k"] = seen(); print A["k"], n; A["k"] = keep(); A["j"] += keep(); print A["k"], A["j"], length(A) }'
=== stdout
1 1
v 0 3
