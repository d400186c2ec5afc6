The later statements and built-ins (issue 20): bare length, length of an array, delete of a
whole array, nextfile, fflush; nextfile and fflush are reserved words.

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

### nextfile goes on with the next operand: FNR and FILENAME change, assignments between happen
=== args
'FNR == 2 { nextfile } { print FILENAME, FNR, NR, $0 v }' one v=x two three
=== file one
1a
1b
1c
=== file two
2a
2b
=== file three
3a
=== stdout
one 1 1 1a
two 1 3 2ax
three 1 5 3ax

### nextfile in the last file ends the input and runs END
=== args
'{ print; nextfile } END { print "end", NR, FILENAME "|" FNR }' one
=== file one
a
b
=== stdout
a
end 1 |0

### nextfile in a function leaves the rules from within expressions, loops and recursion
=== args
-f prog.awk one two
=== file prog.awk
function deep(n) { if (n == 0) nextfile; return "<" deep(n - 1) ">" }
function walk(a, k) { for (k in a) if (a[k] == "stop") deep(3); return "walked" }
{ R[FNR] = $0; print FILENAME ": " $0 " " walk(R) " " substr($0, 1, 1) }
END { print NR }
=== file one
go
stop
never
=== file two
stop
=== stdout
one: go walked g
3

### nextfile from a range pattern: the range keeps its state across files
=== args
'function skip() { nextfile } /b/, skip() { print "in", FILENAME, $0 } { print FILENAME, $0 }' one two
=== file one
a
b
c
=== file two
d
=== stdout
one a

### nextfile in BEGIN or END is a compile error
=== args
-f prog.awk
=== file prog.awk
BEGIN { nextfile }
END { if (1) nextfile }
=== stderr
vole: prog.awk: line 1: improper use of nextfile
vole: prog.awk: line 2: improper use of nextfile
=== status
1

### nextfile in a function called from BEGIN is a run-time error
=== args
'function f() { nextfile } BEGIN { print "b"; f(); print "not reached" }'
=== stdout
b
=== stderr
vole: run time error: improper use of nextfile
	FILENAME=""
=== status
1

### nextfile in a function called from END is a run-time error
=== args
'function f() { nextfile } { f() } END { print "e"; f() }' one
=== file one
a
=== stdout
e
=== stderr
vole: run time error: improper use of nextfile
	FILENAME=""
=== status
1

### fflush of a file writes out its buffer; fflush() flushes every output
=== args
'BEGIN { printf "a" > "out"; system("cat out"); print "|"; print fflush("out"); system("cat out"); print "|"; printf "b\n" > "out"; print fflush(); system("cat out") }'
=== env
VOLESHELL=/bin/sh -c
=== stdout
|
0
a|
0
ab

### fflush gives -1 when no output of that name is open; the standard streams by name are
=== args
'BEGIN { getline x < "in"; printf "x" | "cat"; print fflush("nope"), fflush("in"), fflush(""), fflush("/dev/stdout"), fflush("/dev/stderr"), fflush("/dev/fd/1"), fflush("cat"); close("cat"); print fflush("cat") }'
=== env
VOLESHELL=/bin/sh -c
=== file in
line
=== stdout
-1 -1 -1 0 0 0 0
x-1

### a write that fails at fflush is reported and ends the run
=== args
'BEGIN { print "x" > "/dev/full"; fflush("/dev/full"); print "not reached" }'
=== stderr
vole: write error on "/dev/full" (No space left on device)
=== status
1

### a failed write to standard output found by fflush()
=== args
'BEGIN { print "x"; fflush(); print "not reached" > "/dev/stderr" }'
=== fd 1
full
=== stderr
vole: write error on standard output (No space left on device)
=== status
1

### nextfile and fflush are reserved: no variable, function or assignment operand takes them
=== args
-f prog.awk
=== file prog.awk
BEGIN { nextfile = 1 }
BEGIN { x = fflush }
function fflush(a) { }
function nextfile() { }
=== stderr
vole: prog.awk: line 1: syntax error at or near =
vole: prog.awk: line 2: syntax error at or near }
vole: prog.awk: line 3: syntax error at or near fflush
vole: prog.awk: line 4: syntax error at or near nextfile
=== status
1

### an operand cannot assign to nextfile or fflush
=== args
'{ print }' nextfile=1
=== stderr
vole: run time error: cannot command line assign to nextfile
	type clash or keyword
	FILENAME=""
=== status
1
