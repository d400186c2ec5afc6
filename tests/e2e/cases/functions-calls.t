User functions at run time: value and array parameters, missing arguments as locals,
results, recursion across stack segments, the nesting bound, exit inside a call.

### value parameters are copies; array parameters are the caller's array
=== args
'function f(x, arr) { x = x + 1; arr["k"] = x; return x } BEGIN { v = 1; r = f(v, A); print v, r, A["k"] }'
=== stdout
1 2 2

### missing arguments are fresh locals, scalar and array, for every call
=== args
'function g(x, loc, arr,   k, n) { loc = loc + 5; arr["a" x] = 1; for (k in arr) n++; return loc "/" n "/" length(x) "/" (loc2 == "") } BEGIN { print g("hi"); print g("hi"); print g() }'
=== stdout
5/1/2/1
5/1/2/1
5/1/0/1

### the value of a local's or a parameter's x++ is the old value as a number
=== args
'function f(p,   l) { print l++, l; print p++, p; l = "x"; print l--, l } BEGIN { f("abc"); f(" 4 ") }'
=== stdout
0 1
0 1
0 -1
0 1
4 5
0 -1

### a function without return gives an uninitialised value
=== args
'function h() { } function h2(a) { if (a) return; return 3 } BEGIN { x = h(); print "[" x "]", x + 0, length(x); print "[" h2(1) "]", h2(0) }'
=== stdout
[] 0 0
[] 3

### a string result survives the release of the parameters and locals
=== args
'function cat(a, b,   t) { t = a b; return t } function pick(s) { return s } BEGIN { s = cat("foo", "bar"); print s; print cat(cat("a", "b"), cat("c", "d")); x = "kept"; print pick(x), x }'
=== stdout
foobar
abcd
kept kept

### changes through an array parameter stay; a local array is gone after the call
=== args
'function fill(arr, n,   i) { for (i = 1; i <= n; i++) arr[i] = i * i } function count(arr,   k, c) { for (k in arr) c++; return c } function local(n,   L) { fill(L, n); return count(L) } BEGIN { fill(sq, 4); print sq[3], count(sq); print local(7), local(2), count(sq) }'
=== stdout
9 4
7 2 4

### a call before the definition: the bare name becomes an array inside the function
=== args
'BEGIN { set(A); for (k in A) print k, A[k]; set2(B, 1); print B["y"] } function set(arr) { arr["z"] = 26 } function set2(a, v) { a["y"] = v }'
=== stdout
z 26
1

### recursion passing a parameter on before using it as an array
=== args
'function f(a, n) { if (n > 0) f(a, n - 1); a[n] = n * 2 } BEGIN { f(X, 3); for (i = 0; i <= 3; i++) printf "%s ", X[i]; print "" }'
=== stdout
0 2 4 6 

### a recursive function walking its own local array keeps each loop apart
=== args
'function walk(d,   L, k, out) { if (d == 0) return ""; L["x" d]; L["y" d]; for (k in L) out = out k walk(d - 1) ";"; return out } BEGIN { print walk(2) }'
=== stdout
x2x1;y1;;y2x1;y1;;

### deep recursion passes the stack's danger mark many times
=== args
'function depth(n) { return n == 0 ? 0 : 1 + depth(n - 1) } function sum(n, A,   a, b, c, d, e, f) { A[n] = n; a = n; return n == 0 ? 0 : a + sum(n - 1, A) } BEGIN { print depth(20000); printf "%.0f\n", sum(5000, arr); for (k in arr) n++; print n, arr[4321] }'
=== stdout
20000
12502500
5001 4321

### deep recursion with a string built on the way back
=== args
'function s(n) { return n == 0 ? "" : s(n - 1) (n % 10) } BEGIN { x = s(3000); print length(x), substr(x, 1, 12), substr(x, 2991) }'
=== stdout
3000 123456789012 1234567890

### recursion has a bound
=== args
'function r(n) { return r(n + 1) } BEGIN { print "start"; r(0) }'
=== stdout
start
=== stderr-has
vole: program limit exceeded: function call nesting size=50000
=== status
1

### exit inside a deeply nested call runs END, which can call functions again
=== args
'function d(n) { if (n == 0) exit 7; d(n - 1); print "never" } function depth(n) { return n == 0 ? 0 : 1 + depth(n - 1) } BEGIN { d(3000) } END { print "end", depth(2000) }'
=== stdout
end 2000
=== status
7

### exit from a function called by a rule
=== args
'function stop(v) { exit v } { print; if (NR == 2) stop(3) } END { print "end", NR }'
=== stdin
a
b
c
=== stdout
a
b
end 2
=== status
3

### a function called in a pattern and in a range
=== args
'function big(x) { return x > 5 } big($1) { print "big " $1 } big($1), !big($1) { print "range " $1 }'
=== stdin
3
7
9
2
=== stdout
big 7
range 7
big 9
range 9
range 2

### an expression list longer than the evaluation stack's base size, at top level and deep in calls
=== args
=== repeat 1500 i joined ", " as I1500
'function f(n) { if (n > 0) return f(n - 1); print I1500 } BEGIN { i = 7; print I1500; f(100); f(1000) }'
=== stdout
=== repeat 3
=== repeat 1500 7 joined " " as SEVENS
SEVENS

### frames with many missing parameters, larger than a segment's room for frames
=== args
'function g(n,   a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34, a35, a36, a37, a38, a39, a40, a41, a42, a43, a44, a45, a46, a47, a48, a49, a50, a51, a52, a53, a54, a55, a56, a57, a58, a59, a60, a61, a62, a63, a64, a65, a66, a67, a68, a69, a70, a71, a72, a73, a74, a75, a76, a77, a78, a79, a80, a81, a82, a83, a84, a85, a86, a87, a88, a89, a90, a91, a92, a93, a94, a95, a96, a97, a98, a99, L) { a1 = n; a99 = n; L["x"] = n; r = n > 0 ? g(n - 1) : 0; return r + (a1 == n && a99 == n && L["x"] == n && a50 == "") } BEGIN { print g(300), g(0) }'
=== stdout
301 1

### a bare name passed before the definition stays a scalar when the function uses a value
=== args
'BEGIN { setv(V); print "[" V "]"; V = 3; setv(V); print V } function setv(x) { x = 5 }'
=== stdout
[]
3

### a kind settled at the end of a chain of calls reaches the first caller
=== args
'function a(x) { b(x) } function b(y) { c(y) } function c(z) { z["k"] = 1 } BEGIN { a(Q); for (k in Q) print k, Q[k] }'
=== stdout
k 1

### exit inside calls from BEGIN, then END calling the same functions again: local arrays of abandoned calls are not lost
=== args
-f prog.awk /dev/null
=== file prog.awk
function f0(d,l2){la[d]split("a b c",arr)
  for(kk in A){if(3000)for(kk in B){}}}
BEGIN{(0);while(3000&&((((400?f1(1,"",B):0))?OFMT:"a"))){for(kk in B){(3000)A[1];{(((y)?(g_c?((0)):0):((M[32767])))("0x1A"))(s?(((32768))):t)}for(kk in B){B[kk](M[0]((z)))}}}}
function f1(d,p,arr,la,l2){(d)
  for(;;){((((x))));for(;;j++){exit;while(3000&&(((s--)))){(g_c?f1((32769),((x)),la):0)}}}(g_c?(n):0)}
END{for(kk in B){if(i++){for(;;){(((i++)))(((t?"%d":"10")(256))?(((n))(inB)):(400))}for(kk in M){(3000)M[kk]index((((g_c?(A[k]):0))(((32767)inB)(0))),(((65537))))(("a\tb"))(M[((B[1]))])}}}(400?f1((400?f0(A[1e6],A):0),(B[k](B[0]("\034")((B[1e6])inB))),A):0);while((M[(M[($2--)])]++)){if(1024){B[((((M[k]))))];for(;;z++){}((1023?(A[0]):400?f0(" 12 ",B):0));for(;;t++){print((1),/(a)/)>(B[32768])}}{($0--)}while(3000&&//){(65537)((g_c?f0(//,B):0)(((256)?(32768):index((1e10),(g_c?f1(":x:",1,B):0)))))}for(kk in A){(3000)((((((OFMT))&&" "))))B[(g_c?((z)):0)](((M[(t)]))?((A[(k)]?1024:n))(((0)A[k])(2147483648&&FILENAME)):(M[k](400?f1(B[1],3,M):0)(M[1])));for(;;){}}((((400?f1("é",(A[FS]),M):0))))}}
=== stdout -n
=== stderr -n

### parameters from input keep their kinds over repeated use; a number too large is reported only where it is used as one
=== args
'function f(x) { return (x == 12) " " (x < 9) " " x " " (x == 12) } function g(y) { return y } function h(z) { return z + 1 } { print f($1), g($2), f($3); print h($2) }'
=== stdin
012 1e999 abc
=== stdout
1 0 012 1 1e999 0 0 abc 0
=== stderr-has
vole: run time error: overflow converting 1e999 to double
=== status
1
