Translation of built-in calls, getline forms and output statements.

### a count is pushed only for built-ins whose argument counts vary
=== only full
=== args
-W dump 'BEGIN { print length(), length("ab"), index("ab", "b"), substr("abc", 2), substr("abc", 2, 1), int(2.5) }'
=== stdout
0 2 2 bc b 2
=== stderr
BEGIN
000 pushint	0
002 length
004 pushs	"ab"
006 pushint	1
008 length
010 pushs	"ab"
012 pushs	"b"
014 index
016 pushs	"abc"
018 pushd	2
020 pushint	2
022 substr
024 pushs	"abc"
026 pushd	2
028 pushd	1
030 pushint	3
032 substr
034 pushd	2.5
036 int
038 pushint	6
040 print
042 exit0

### split: the current separator by default, blank and empty constants converted at translation
=== only full
=== args
-W dump 'BEGIN { s = "a  b,c"; print split(s, A), split(s, B, " "), split(s, C, ""), split(s, E, t), A[2], C[3] }'
=== stdout
2 2 1 1 b,c 
=== stderr
BEGIN
000 pusha	s
002 pushs	"a  b,c"
004 assign
005 pop
006 pushi	s
008 a_pusha	A
010 pushi	@fs_shadow
012 split
014 pushi	s
016 a_pusha	B
018 pushc	space split
020 split
022 pushi	s
024 a_pusha	C
026 pushc	null split
028 split
030 pushi	s
032 a_pusha	E
034 pushi	t
036 split
038 pushd	2
040 ae_pushi	A
042 pushd	3
044 ae_pushi	C
046 pushint	6
048 print
050 exit0

### split with other constant separators pushes them as compiled expressions
=== only full
=== args
-W dump 'BEGIN { n = split("a1b22c", A, /[0-9]+/); m = split("x,y", B, ","); print n, A[3], m, B[2] }'
=== stdout
3 c 2 y
=== stderr-has
006 pushc	0x
	/[0-9]+/
008 split
018 pushc	0x
	/,/
020 split

### sub, gsub and match with constants and variables
=== args
'{ sub(/b/, "[&]"); gsub("c", "C", x); r = "a"; s = "A"; sub(r, s, $2); print $0, x, match($0, "c") }'
=== stdin
abc ac
=== stdout
a[b]c Ac  5

### the code of sub, gsub and match: constants compiled at translation, $0 by default
=== only full
=== args
-W dump 'BEGIN { sub(/b/, "[&]"); gsub("c", "C", x); sub(r, s, $2); m = match(s, "C") }'
=== stderr-has
000 pushc	0x
	/b/
002 pushc	replv	[&]
004 f_pusha	$0
006 sub
009 pushc	0x
	/c/
011 pushc	repl	C
013 pusha	x
015 gsub
018 pushi	r
020 pushi	s
022 f_pusha	$2
024 sub
029 pushi	s
031 pushc	0x
	/C/
033 match

### getline in its six forms
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function forms() {
    getline; getline x; getline < "f"; getline y < "f" ".txt"
    "c" | getline; "c" | getline z
}
=== stderr
function forms
000 f_pusha	$0
002 pushint	0
004 getline
006 pop
007 pusha	x
009 pushint	0
011 getline
013 pop
014 f_pusha	$0
016 pushs	"f"
018 pushint	-5
020 getline
022 pop
023 pusha	y
025 pushs	"f"
027 pushint	-5
029 getline
031 pushs	".txt"
033 cat
034 pop
035 pushs	"c"
037 f_pusha	$0
039 pushint	-4
041 getline
043 pop
044 pushs	"c"
046 pusha	z
048 pushint	-4
050 getline
052 pop
053 ret0

### a "<" after getline or getline with a target reads a file; the file is an operand
=== args
-f prog.awk
=== file prog.awk
BEGIN {
    while ((getline line < "data") > 0) n++
    close("data")
    getline < "data"; first = $0
    r = getline x < "da" "ta"
    print n, first, r, x
}
=== file data
one
two
=== file da
DA
=== stdout
2 one 1ta DA

### print and printf: the count, then the target and its kind
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function forms() {
    print; print 1, 2; print (1, 2); print (1) (2); print ()
    print 1 > "out"; print 1, 2 >> "out"; printf "%s\n", "x" | "cat"
    printf("%d\n", 3) > "out" "2"; print (1 > 2); printf("%d", 1, 2)
}
=== stderr
function forms
000 pushint	0
002 print
004 pushd	1
006 pushd	2
008 pushint	2
010 print
012 pushd	1
014 pushd	2
016 pushint	2
018 print
020 pushd	1
022 pushd	2
024 cat
025 pushint	1
027 print
029 pushint	0
031 print
033 pushd	1
035 pushint	1
037 pushs	"out"
039 pushint	-1
041 print
043 pushd	1
045 pushd	2
047 pushint	2
049 pushs	"out"
051 pushint	-2
053 print
055 pushs	"%s
"
057 pushs	"x"
059 pushint	2
061 pushs	"cat"
063 pushint	-3
065 printf
067 pushs	"%d
"
069 pushd	3
071 pushint	2
073 pushs	"out"
075 pushs	"2"
077 cat
078 pushint	-1
080 printf
082 pushd	1
084 pushd	2
086 gt
087 pushint	1
089 print
091 pushs	"%d"
093 pushd	1
095 pushd	2
097 pushint	3
099 printf
101 ret0

### inside print a ">" outside parentheses redirects to the concatenated file name
=== args
-f prog.awk
=== file prog.awk
BEGIN { b = "o"; c = "ut"; print "to file" > b c; close("out"); print (2 > 1), (1 > 2); getline l < "out"; print l }
=== stdout
1 0
to file

### delete, exit and return
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function f(L, k) { delete L[k]; return }
function g() { return 1 }
BEGIN { A[1]; A[1, 2]; delete A[1]; delete A[1, 2]; exit }
END { exit 2 + 1 }
=== stderr
function g
000 pushd	1
002 ret
003 ret0
function f
000 l_pushi	1
002 la_pusha	0
004 a_del
005 ret0
006 ret0
BEGIN
000 pushd	1
002 ae_pushi	A
004 pop
005 pushd	1
007 pushd	2
009 a_cat
011 ae_pushi	A
013 pop
014 pushd	1
016 a_pusha	A
018 a_del
019 pushd	1
021 pushd	2
023 a_cat
025 a_pusha	A
027 a_del
028 exit0
029 jmain
END
000 pushd	2
002 pushd	1
004 add
005 exit
006 exit0
MAIN
000 omain
001 ol_gl
=== status
3

### after getline and getline with a target, a later "<" compares
=== args
'BEGIN { getline; if (1 < 2) print "a:" $0; getline x; if (x < "z") print "b:" x; if ((getline y) < 2) print "c:" y }'
=== stdin
one
two
three
=== stdout
a:one
b:two
c:three
