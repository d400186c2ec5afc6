Translation of user-defined functions: definitions, calls and the checking of their arguments.

### parameters are slots; array arguments are pushed as arrays, the others as values
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function fill(arr, n, v,    i) { for (i = 1; i <= n; i++) arr[i] = v; return n }
BEGIN { x = 2; print fill(A, x, "a"), A[1], A[2], fill(B, 1 + 1, x "b"), B[2] }
=== stdout
2 a a 2 2b
=== stderr
function fill
000 l_pusha	3
002 pushd	1
004 assign
005 pop
006 jmp		020
008 l_pushi	3
010 lae_pusha	0
012 l_pushi	2
014 assign
015 pop
016 l_pusha	3
018 post_inc
019 pop
020 l_pushi	3
022 l_pushi	1
024 lte
025 jnz		008
027 l_pushi	1
029 ret
030 ret0
BEGIN
000 pusha	x
002 pushd	2
004 assign
005 pop
006 a_pusha	A
008 pushi	x
010 pushs	"a"
012 call	fill	3
015 pushd	1
017 ae_pushi	A
019 pushd	2
021 ae_pushi	A
023 a_pusha	B
025 pushd	1
027 pushd	1
029 add
030 pushi	x
032 pushs	"b"
034 cat
035 call	fill	3
038 pushd	2
040 ae_pushi	B
042 pushint	5
044 print
046 exit0

### a bare name passed before the definition becomes an array or a variable by its use inside
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN { set(arr, val) }
function set(a, s) { a["k"] = "v"; s = 5; print a["k"], s }
=== stdout
v 5
=== stderr
function set
000 pushs	"k"
002 lae_pusha	0
004 pushs	"v"
006 assign
007 pop
008 l_pusha	1
010 pushd	5
012 assign
013 pop
014 pushs	"k"
016 lae_pushi	0
018 l_pushi	1
020 pushint	2
022 print
024 ret0
BEGIN
000 a_pusha	arr
002 pushi	val
004 call	set	2
007 pop
008 exit0

### a bare name that nothing settles stays a push of a placeholder cell
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function ignore(p) { return 1 }
BEGIN { print ignore(nothing) }
=== stdout
1
=== stderr
function ignore
000 pushd	1
002 ret
003 ret0
BEGIN
000 pushi	unknown
002 call	ignore	1
005 pushint	1
007 print
009 exit0

### kinds propagate through a chain of calls settled only by the last function
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN { first(Q); print Q[1] }
function first(a) { second(a) }
function second(b) { third(b) }
function third(c) { c[1] = "deep" }
=== stdout
deep
=== stderr
function third
000 pushd	1
002 lae_pusha	0
004 pushs	"deep"
006 assign
007 pop
008 ret0
function second
000 la_pusha	0
002 call	third	1
005 pop
006 ret0
function first
000 la_pusha	0
002 call	second	1
005 pop
006 ret0
BEGIN
000 a_pusha	Q
002 call	first	1
005 pop
006 pushd	1
008 ae_pushi	Q
010 pushint	1
012 print
014 exit0

### two functions passing a parameter to each other learn its kind from a third
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function ping(p, n) { if (n > 0) pong(p, n - 1) }
function pong(q, n) { if (n > 0) ping(q, n - 1); else mark(q) }
function mark(m) { m["x"]++ }
BEGIN { ping(T, 3); print T["x"] }
=== stdout
1
=== stderr
function mark
000 pushs	"x"
002 lae_pusha	0
004 post_inc
005 pop
006 ret0
function pong
000 l_pushi	1
002 pushd	0
004 gt
005 jz		020
007 la_pusha	0
009 l_pushi	1
011 pushd	1
013 sub
014 call	ping	2
017 pop
018 jmp		026
020 la_pusha	0
022 call	mark	1
025 pop
026 ret0
function ping
000 l_pushi	1
002 pushd	0
004 gt
005 jz		018
007 la_pusha	0
009 l_pushi	1
011 pushd	1
013 sub
014 call	pong	2
017 pop
018 ret0
BEGIN
000 a_pusha	T
002 pushd	3
004 call	ping	2
007 pop
008 pushs	"x"
010 ae_pushi	T
012 pushint	1
014 print
016 exit0

### a recursive function passing a parameter to itself before using it as an array
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function walk(a, n) { if (n > 0) walk(a, n - 1); a[n] = n * n }
BEGIN { walk(S, 3); print S[0], S[1], S[2], S[3] }
=== stdout
0 1 4 9
=== stderr
function walk
000 l_pushi	1
002 pushd	0
004 gt
005 jz		018
007 la_pusha	0
009 l_pushi	1
011 pushd	1
013 sub
014 call	walk	2
017 pop
018 l_pushi	1
020 lae_pusha	0
022 l_pushi	1
024 l_pushi	1
026 mul
027 assign
028 pop
029 ret0
BEGIN
000 a_pusha	S
002 pushd	3
004 call	walk	2
007 pop
008 pushd	0
010 ae_pushi	S
012 pushd	1
014 ae_pushi	S
016 pushd	2
018 ae_pushi	S
020 pushd	3
022 ae_pushi	S
024 pushint	4
026 print
028 exit0

### a call in a loop condition keeps its settled argument when the condition is moved
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN { while (more(L)) n++; for (; more(M); ) m++; print n, m, L["c"], M["c"] }
function more(a) { return ++a["c"] < 3 }
=== stdout
2 2 3 3
=== stderr
function more
000 pushs	"c"
002 lae_pusha	0
004 pre_inc
005 pushd	3
007 lt
008 ret
009 ret0
BEGIN
000 jmp		006
002 pusha	n
004 post_inc
005 pop
006 a_pusha	L
008 call	more	1
011 jnz		002
013 jmp		019
015 pusha	m
017 post_inc
018 pop
019 a_pusha	M
021 call	more	1
024 jnz		015
026 pushi	n
028 pushi	m
030 pushs	"c"
032 ae_pushi	L
034 pushs	"c"
036 ae_pushi	M
038 pushint	4
040 print
042 exit0

### a parameter hides a global of the same name only inside the definition
=== args
-f prog.awk
=== file prog.awk
BEGIN { a = "global" }
function f(a) { a[1] = "local"; return a[1] }
END { print f(), a }
=== stdout
local global

### too many arguments, checked at the call or after the definition
=== args
-f prog.awk
=== file prog.awk
function two(a, b) { }
BEGIN { two(1, 2, 3) }
BEGIN { later(1, 2) }
function later(x) { }
=== stderr
vole: line 2: too many arguments in call to two
vole: line 3: too many arguments in call to later
=== status
1

### a value where an array is used, and an array where a value is used
=== args
-f prog.awk
=== file prog.awk
function arr(a) { a[1] = 1 }
function val(v) { return v + 1 }
BEGIN { s = 1; A[1] = 1; arr(s); val(A); arr(1 + 1); x = val(s) }
=== stderr
vole: line 3: type error in arg(1) in call to arr
vole: line 3: type error in arg(1) in call to val
vole: line 3: type error in arg(1) in call to arr
=== status
1

### a type error found by the fix-up pass names the line of the call
=== args
-f prog.awk
=== file prog.awk
BEGIN {
    s = 1
    use(s)
}
function use(p) { p["k"] }
=== stderr
vole: line 3: type error in arg(1) in call to use
=== status
1

### a function called but never defined, with and without arguments
=== args
-f prog.awk
=== file prog.awk
BEGIN {
    nowhere()
}
END { elsewhere(1, x) }
=== stderr
vole: line 4: function elsewhere never defined
vole: line 2: function nowhere never defined
=== status
1

### redefinition, a function named like a variable, a duplicated parameter
=== args
-f prog.awk
=== file prog.awk
function f(a) { return a }
function f(b) { return b }
BEGIN { v = 1 }
function v(x) { }
function g(p, p) { }
BEGIN { g(1, 2) }
=== stderr
vole: prog.awk: line 2: redefinition of f
vole: prog.awk: line 4: illegal reference to variable v
vole: prog.awk: line 5: p is duplicated in argument list
vole: line 6: too many arguments in call to g
=== status
1

### a name passed bare before its kind is known cannot become a function afterwards
=== args
-f prog.awk -f prog2.awk
=== file prog.awk
BEGIN { fill(g); use(h) }
function fill(a) { a[1] = 1 }
function g() { return 1 }
=== file prog2.awk
BEGIN {
    h(2)
}
function use(b) { print b }
=== stderr
vole: prog.awk: line 3: illegal reference to variable g
vole: prog2.awk: line 2: illegal reference to variable h
vole: line 2: function h never defined
=== status
1

### a kind learned from a recursive call holds for the rest of the body
=== args
-f prog.awk
=== file prog.awk
function r(p) { r(1); p[1] = 2 }
=== stderr
vole: prog.awk: line 1: illegal reference to local variable p
=== status
1

### a line break between the parameter list and the body
=== args
-f prog.awk
=== file prog.awk
function f(a,
           b)

{
    return a + b
}
BEGIN { print f(1, 2) }
=== stdout
3

### pending calls in nested moved conditions and steps keep their places
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
BEGIN { while (f(x)) { for (; g(y); h(z)) break; break }; print x[1], y[1], z[1] }
function f(a) { return a[1] = 1 }
function g(b) { return b[1] = 2 }
function h(c) { c[1] = 3 }
=== stdout
1 2 
=== stderr
function h
000 pushd	1
002 lae_pusha	0
004 pushd	3
006 assign
007 pop
008 ret0
function g
000 pushd	1
002 lae_pusha	0
004 pushd	2
006 assign
007 ret
008 ret0
function f
000 pushd	1
002 lae_pusha	0
004 pushd	1
006 assign
007 ret
008 ret0
BEGIN
000 jmp		021
002 jmp		012
004 jmp		019
006 a_pusha	z
008 call	h	1
011 pop
012 a_pusha	y
014 call	g	1
017 jnz		004
019 jmp		028
021 a_pusha	x
023 call	f	1
026 jnz		002
028 pushd	1
030 ae_pushi	x
032 pushd	1
034 ae_pushi	y
036 pushd	1
038 ae_pushi	z
040 pushint	3
042 print
044 exit0
