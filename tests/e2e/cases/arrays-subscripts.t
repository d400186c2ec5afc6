Array subscripts and membership: which subscripts name the same element, creation by
reading, deletion, SUBSEP, and split into an existing array.

### 1, "1" and 1.0 are one element; "01" another; other numbers by their CONVFMT text
=== args
'BEGIN { a[1] = "one"; print a["1"], a[1.0]; a["01"] = "zero-one"; print a[1], a["01"]; a[1000000] = "m"; print a["1e+06"]; a[-1] = "neg"; print a["-1"]; x = 0.1 + 0.2; a[x] = "p"; print a["0.3"]; CONVFMT = "%.2f"; a[x] = "q"; print a["0.30"], a["0.3"]; a[40000] = "big"; print a["40000.00"]; n = 0; for (k in a) n++; print n }'
=== stdout
one one
one zero-one
m
neg
p
q p
big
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

### split into an array keeps the elements it does not replace
=== args
'BEGIN { for (i = 1; i <= 5; i++) a[i] = i * 10; a["x"] = "X"; n = split("p q", a); print n, a[1], a[2], a[3], a[4], a[5], a["x"]; print split("", a), a[1] }'
=== stdout
2 p q 30 40 50 X
0 p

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
