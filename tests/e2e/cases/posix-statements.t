The later statements and built-ins (issue 20): bare length, length of an array, delete of a whole
array.

### bare length is length($0); length with "(" after it on its line, blanks aside, is a call
=== args
-f prog.awk data
=== file prog.awk
length > 4 { print "long:", $0 }
{ print length, length + 1, length / 2, length ($1), length	("ab") }
{ n = length
  (m = 7) }
END { x = length; print x, n, m }
=== file data
a bc
abcdef
=== stdout
4 5 2 1 2
long: abcdef
6 7 3 6 2
6 6 7

### length of an array: a global one, one passed to a parameter, one filled by split
=== args
-f prog.awk
=== file prog.awk
function count(a) { return length(a) }
function text(s) { return length(s) }
function fill(a, n) { for (n = 1; n <= 3; n++) a[n] }
BEGIN {
  A["x"]; A["y"]
  print length(A), count(A), (count(ENVIRON) > 0)
  print text("hello"), text(12.5), text()
  fill(L); print length(L)
  print split("a:b:c:d", S, ":"), length(S)
}
=== stdout
2 2 1
5 4 0
3
4 4

### length of a name whose kind the program settles only later, or never
=== args
-f prog.awk data v=abc
=== file prog.awk
function later(p) { n = length(p); p[1]; p[2]; return n "/" length(p) }
END { print length(seen), length(never), length(v), later() }
{ seen[$0] }
=== file data
a
b
a
=== stdout
2 0 3 0/2

### a name given to length can no longer become a function
=== args
-f prog.awk
=== file prog.awk
BEGIN { print length(f) }
function f() { }
=== stderr
vole: prog.awk: line 2: illegal reference to variable f
=== status
1

### delete of a whole array: for-in, length and in see it empty; the array can be filled again
=== args
-f prog.awk
=== file prog.awk
function clear(a) { delete a }
BEGIN {
  A[1]; A["k"]; A[2, 3]
  delete A
  for (k in A) print "left", k
  print length(A), ("k" in A)
  A["new"] = 1; for (k in A) print k, A[k]
  B[1]; B[2]; for (k in B) delete B; print length(B)
  C[1]; clear(C); print length(C)
}
=== stdout
0 0
new 1
0
0

### delete of a whole array needs an array
=== args
'BEGIN { x = 1; delete x }'
=== stderr
vole: line 1: illegal reference to variable x
=== status
1
