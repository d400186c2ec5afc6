Assignments that append to the variable they assign (s = s x ...): the text grows where it lies
when nothing else holds it, and every other holder keeps the old text. The results must be those
of a plain concatenation and assignment.

### other holders keep the old text: a variable, an element, a function argument
=== args
'function f(x) { s = s "!"; return x "|" s }
BEGIN {
    s = "ab"; t = s; s = s "c"; a["k"] = s; s = s "d"
    print t, a["k"], s
    print f(s), s
    u = s; s = s "e" "f"; print u, s
}'
=== stdout
ab abc abcd
abcd|abcd! abcd!
abcd! abcd!ef

### appends to locals, local and global elements and fields
=== args
'function j(n,   r, i, L) { for (i = 0; i < n; i++) { r = r i; L[1] = L[1] i "," }; return r " " L[1] }
BEGIN { print j(5); print j(0) "." }
{ $2 = $2 "x"; a[$1] = a[$1] $2 ","; k = k $1; print; print NF }
END { for (x in a) n++; print n, a["a"], a["c"], k }'
=== stdin
a 1
b 2
c 3
=== stdout
01234 0,1,2,3,4,
 .
a 1x
2
b 2x
2
c 3x
2
3 1x, 3x, abc

### a subscript with a side effect names two elements; two elements may share one text
=== args
'BEGIN { a[1] = "q"; a[0] = a[1]; i = 0; a[i++] = a[i++] "x"; print a[0], a[1], i }'
=== stdout
qx q 2

### the right side reads or assigns the variable again
The old value is read first: what the pieces do to the variable afterwards does not change it.
=== args
'function g() { s = s "?"; return "!" }
BEGIN {
    s = "ab"; s = s s; print s
    s = s length(s); print s
    s = s (s = "z") "y"; print s
    s = "a"; s = s g(); print s
    s = "m"; s = s (s = s "n") s; print s
}'
=== stdout
abab
abab4
abab4zy
a!
mmnmn

### a concatenation that is only part of the value, or has the old value nested in it
=== args
'BEGIN {
    s = "ab"; s = s "x" == "abx"; print s
    s = "3"; s = (s "1") + 1 "y"; print s
    s = "a"; c = 1; s = c ? s "x" : s "y"; print s
    s = s (s "q") s; print s
    s = "p"; s = (s "x") "y"; print s
    s = "1"; s = s (s + 1) "z" (s 2); print s
}'
=== stdout
1
32y
ax
axaxqax
pxy
12z12

### getline var between appends, and inside one
=== args
'{ s = s $0 ","; getline s; s = s "|"; print s } END { t = "x"; t = t ((getline t < "lines") > 0) t; print t }' lines
=== file lines
one
two
three
=== stdout
two|
two|three,|
x1one

### numbers become text when and as a concatenation makes them
Each piece is converted with the CONVFMT in force when the concatenation reaches it.
=== args
'BEGIN {
    x = 5; x = x "a"; print x
    y = 0.1 + 0.2; CONVFMT = "%.2g"; y = y ""; print y
    z = 0.123456789; CONVFMT = "%.2g"; w = ""; w = w z (CONVFMT = "%.3g") z; print w
    CONVFMT = "%.2g"; t = 0.5555; t = t (CONVFMT = "%.3f"); print t
    CONVFMT = "%.2g"; t = 0.5555; t = t (CONVFMT = "%.3f") "!"; print t
    u = 3; u = u u u; print u, u + 1
}'
=== stdout
5a
0.3
0.12%.3g0.123
0.555%.3f
0.555%.3f!
333 334

### a value from input appended to is text, and its source keeps its numeric look
=== args
'{ v = $1; v = v ""; w = $1; w = w "z"; print (v == $1), (v < 9), w, ($1 < 9), length(v) }'
=== stdin
10 abc
 7 x
=== stdout
1 0 10z 0 2
1 1 7z 1 1

### appends to $0 and the special variables keep their effects
=== args
'BEGIN { OFS = "-"; OFS = OFS "-"; ORS = "."; ORS = ORS "\n"; SUBSEP = ":"; SUBSEP = SUBSEP ":" }
{ $0 = $0 " x"; print NF, $3; $1 = $1; print; b[$1, NF] = 1 }
END { for (k in b) if (k == "c::3") print "key", k; NR = NR "z"; print NR }'
=== stdin
a 1
b 2
c 3
=== stdout
3--x.
a--1--x.
3--x.
b--2--x.
3--x.
c--3--x.
key--c::3.
3z.

### a long run of appends, with a copy taken part way
=== args
'BEGIN {
    for (i = 0; i < 30000; i++) { s = s (i % 10); if (i == 4999) t = s }
    print length(s), substr(s, 29991), length(t), substr(t, 4991)
    for (i = 0; i < 1000; i++) p[i % 3] = p[i % 3] "ab"
    print length(p[0]), length(p[1]), length(p[2])
}'
=== stdout
30000 0123456789 5000 0123456789
668 666 666

### the listing shows the append: pieces kept apart, then added to the old text
=== only full
=== args
-W dump 'BEGIN { s = s "x"; a[k] = a[k] $1 "=" $2; s = t "x" }'
=== stderr
BEGIN
000 pusha	s
002 pushi	s
004 pushs	"x"
006 app_asg	3
008 pop
009 pushi	k
011 ae_pusha	a
013 pushi	k
015 ae_pushi	a
017 f_pushi	$1
020 app_text
021 pushs	"="
023 app_text
024 f_pushi	$2
027 app_asg	5
029 pop
030 pusha	s
032 pushi	t
034 pushs	"x"
036 cat
037 assign
038 pop
039 exit0

### a text longer than the largest string is an error, not a wrapped length
The record joined with an 8 MiB OFS between 1023 fields would pass 4 GiB: the run stops before
the memory is taken.
=== args
-f prog.awk
=== file prog.awk
BEGIN {
    s = "x"; for (i = 0; i < 23; i++) s = s s
    OFS = s
    $1023 = "y"
    print length($0)
}
=== stderr
vole: program limit exceeded: string length size=4294967295
	FILENAME=""
=== status
1

### gsub builds no result longer than the largest string
One & standing for a 32 MiB match 128 times would pass 4 GiB; the reduced build allows fewer
pieces in a replacement.
=== only full
=== args
'BEGIN { s = "x"; for (i = 0; i < 25; i++) s = s s; r = "&"; for (i = 0; i < 7; i++) r = r r
         print "before"; n = gsub(/x+/, r, s); print n, length(s) }'
=== stdout
before
=== stderr
vole: program limit exceeded: string length size=4294967295
	FILENAME=""
=== status
1
