Arithmetic, comparisons by kind, increments, unary operators, concatenation and the
arithmetic faults.

### arithmetic and the number printing rule
=== args
'BEGIN { print 1 + 2 * 3, 7 / 2, -7 % 3, 5.5 % 2, 2 ^ 10, 2 ^ 15, 2 ^ 31, -4 % 2, 100000 * 100000, 2 ^ 31 + 0.5 }'
=== stdout
7 3.5 -1 1.5 1024 32768 2147483648 0 10000000000 2.14748e+09
=== status
0

### comparisons: strings, numbers, numeric-looking strings and uninitialised values
=== args
'BEGIN { x = "10"; y = 9; a = "10" < "9"; b = 10 < 9; c = x < y; d = "abc" < 1; e = u == 0; f = u == ""; g = u == "0"; h = "a" > u; i = " 12 " == 12; print a, b, c, d, e, f, g, h, i }'
=== stdout
1 0 0 0 1 1 1 1 1

### comparisons of input fields: numeric when both look numeric, otherwise as text
=== args
'{ r1 = $1 > $2; r2 = $3 > 1; r3 = $4 == 10; r4 = $5 == 10; r5 = $4 == "010"; r6 = $4 < $3; r7 = $2 > $1; r8 = $1 == "10.0"; print r1, r2, r3, r4, r5, r6, r7, r8 }'
=== stdin
10 9 abc 010 1e1
=== stdout
1 1 1 1 1 1 0 1

### x++ on "abc" yields 0 and leaves 1; increments of strings and uninitialised values
The design made x++ yield the old value unconverted ("abc"); issue 12 makes it the old value
as a number, as every AWK gives it.
=== args
'BEGIN { x = "abc"; y = x++; print y, x; z = "5"; print z++ + 0, z; print ++w, w--, w, --w; x++; ++x; print x }'
=== stdout
0 1
5 6
1 1 0 -1
3

### the value of x++ and x-- is the old value as a number: unset, text, blanks around digits
=== args
'BEGIN { print u++, u; print v--, v; s = "abc"; print s--, s; t = " 3 "; print t++, t; w = "2.5x"; print w++ ""; print length(q++), q }'
=== stdout
0 1
0 -1
0 -1
3 4
2.5
1 1

### x++ as a condition and inside larger expressions
=== args
'BEGIN { x = "abc"; if (x++ == 0) print "zero"; y = "5"; print (y++) (y++), y; z = "abc"; print z++ + z++ }'
=== stdout
zero
56 7
1

### the value of $i++ is the old field as a number
=== args
'{ print $1++, $2++, $5++; print; print $3--, NF }'
=== stdin
01 abc  7 
=== stdout
1 0 0
2 1 7  1
7 5

### the value of A[k]++ is the old element as a number; a[i++] with i unset stores under 0
=== args
'BEGIN { A["s"] = "abc"; print A["s"]++, A["s"]; print A["new"]++, A["new"]; B[i++] = "first"; B[i++] = "second"; for (k in B) print k, B[k]; print i, ("" in B) }'
=== stdout
0 1
0 1
0 first
1 second
2 0

### increments and compound assignments of fields and NF rebuild the record
=== args
'{ $2++; print; print $1++ + 0, $1; $3 += 2; print; NF++; print $0 "|"; $1 *= 3; $1 -= 2; $1 /= 5; $1 ^= 2; $1 %= 3; print $1; x = $2--; print x, $0 }'
=== stdin
3 4
=== stdout
3 5
3 4
4 5 2
4 5 2 |
1
5 1 4 2 
=== status
0

### compound assignments of variables and array elements, as values and as statements
=== args
'BEGIN { x = 7; print (x += 3), x; x -= 1; x *= 2; x /= 4; x %= 3; x ^= 3; print x; A["k"] += 5; A["k"] *= 2; print A["k"]; s = "4 apples"; s += 1; print s }'
=== stdout
10 10
3.375
10
5

### unary operators and truth values
=== args
'BEGIN { s = "3x"; print -s, +s, !s, !"", !0, !"0", -"", !u, !!"a" }'
=== stdout
-3 3 0 1 1 0 0 1 1

### truth of input fields: numeric-looking text counts by its value
=== args
'{ if ($1) print "t1"; else print "f1"; if ($2) print "t2"; else print "f2"; if ($3) print "t3"; else print "f3"; if (!$4) print "f4" }'
=== stdin
0 0.0 abc  
=== stdout
f1
f2
t3
f4

### concatenation formats numbers with the integer rule and CONVFMT
=== args
'BEGIN { x = 0.1 + 0.2; y = x ""; print y; CONVFMT = "%.2f"; z = x ""; print z; print 3.0 ""; print 100000 ""; print -7 "" 2^53; print 1e6 + 0.5 "", 2^64 ""; s = "a"; s = s s s; print s, length(s "" 12) }'
=== stdout
0.3
0.30
3
100000
-79007199254740992
1000000.50 18446744073709551616.00
aaa 5

### division by zero
=== args
'BEGIN { print "before"; x = 0; print 1 / x; print "after" }'
=== stdout
before
=== stderr-has
vole: run time error: division by zero
=== status
1

### remainder and compound division by zero
=== args
'BEGIN { x = 5; x %= 0 }'
=== stderr-has
vole: run time error: division by zero
=== status
1

### computed field numbers are truncated, never narrowed; a negative one ends the run
65537 is no alias of 1, nor 2^32 + 2 of 2: every field number past NF reads as empty.
=== args
'{ i = 65537; print "[" $i "]", $(1.9), $"2", "[" $(2^32 + 2) "]", "[" $(2^70) "]", "[" $(-0.5) "]"; print $(-70000) }'
=== stdin
a b
=== stdout
[] a b [] [] [a b]
=== stderr-has
vole: run time error: negative field index $-70000
=== status
1

### assigning a field number past the largest field is the limit error, whatever its size
=== args
'{ x = 40000; print "[" $x "]"; $(x * 2^40) = "no" }'
=== stdin
a
=== stdout
[]
=== stderr-has
vole: program limit exceeded: maximum number of fields size=32767
=== stderr-has.small
vole: program limit exceeded: maximum number of fields size=1023
=== status
1

### an FS assignment waits for the next record when the fields were not split yet
=== args
'{ FS = ":"; print $1 }'
=== stdin
a:b c
d:e f
=== stdout
a:b
d
