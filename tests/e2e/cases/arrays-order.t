The order in which for (k in A) visits the keys: by bucket, newest first within a bucket,
holes reused in place; deleting and creating while a loop runs.

### keys are visited by bucket, whatever the order of creation
=== args
'BEGIN { a["ab"]; a["b"]; a["a"]; for (k in a) print k }'
=== stdout
a
b
ab

### the elements 1 to 11 made by split come out as 1 to 9, then 10 and 11
=== args
'BEGIN { n = split("a b c d e f g h i j k", p); for (k in p) printf "%s ", k; print n }'
=== stdout
1 2 3 4 5 6 7 8 9 10 11 11

### a split into an array that held elements reuses their places, as deleting them all would
"12" and "20" share bucket 0. Into a new array, split stores from the last piece down, so "12",
made after "20", comes first; the next split deletes every element first (issue 12), and
storing from the last piece down gives "20" the hole nearest the head, as the design's holes
do; from then on the order stays.
=== args
'BEGIN { s = "a b c d e f g h i j k l m n o p q r s t"; for (r = 1; r <= 3; r++) { split(s, A); for (k in A) printf "%s ", k; print "" } }'
=== stdout
12 20 13 14 15 16 17 18 19 1 2 3 4 5 6 7 8 9 10 11 
20 12 13 14 15 16 17 18 19 1 2 3 4 5 6 7 8 9 10 11 
20 12 13 14 15 16 17 18 19 1 2 3 4 5 6 7 8 9 10 11 
=== status
0

### within a bucket (a, <, 0K, 0&, 0p and 1I share one) the newest comes first and a new element takes the hole nearest the head
=== args
'BEGIN { A["a"]; A["b"]; A["<"]; A["0K"]; for (k in A) printf "%s ", k; print ""; delete A["<"]; A["0&"]; for (k in A) printf "%s ", k; print ""; delete A["0K"]; delete A["a"]; A["0p"]; A["1I"]; for (k in A) printf "%s ", k; print "" }'
=== stdout
0K < a b 
0K 0& a b 
0p 0& 1I b 
=== status
0

### integer keys past 32767 take their place in the buckets as any key does
10, 288, 296, 40000 and 40389 share bucket 35: 40389 takes the hole 40000 left, 296 the one
"288" left at the head.
=== args
'BEGIN { a[10]; a[40000]; a[288]; for (k in a) printf "%s ", k; print ""; delete a[40000]; a[40389]; for (k in a) printf "%s ", k; print ""; delete a["288"]; a[296]; for (k in a) printf "%s ", k; print "" }'
=== stdout
288 40000 10 
288 40389 10 
296 40389 10 

### number keys are visited as text
=== args
'BEGIN { a[3] = 1; a[0.5] = 1; for (k in a) { k2 = k; print k2 "|" length(k) } }'
=== stdout
0.5|3
3|1

### deleting every element inside the loop ends it normally
=== args
'BEGIN { for (i = 0; i < 50; i++) a[i] = i; for (k in a) { delete a[k]; n++ }; for (k in a) m++; print n, m + 0 }'
=== stdout
50 0

### an element deleted ahead of the walk is not visited
=== args
'BEGIN { a["a"]; a["b"]; a["c"]; for (k in a) { print k; if (k == "a") delete a["c"] } }'
=== stdout
a
b

### an element created ahead of the walk is visited, one behind it is not
=== args
'BEGIN { a["b"]; for (k in a) { print k; if (k == "b") { a["a"]; a["c"] } } }'
=== stdout
b
c

### nested loops over one array, and break
=== args
'BEGIN { a["a"]; a["b"]; for (x in a) for (y in a) printf "%s%s ", x, y; print ""; for (x in a) { print "first " x; break } }'
=== stdout
aa ab ba bb 
first a

### many keys: every one is visited once
=== args
'BEGIN { for (i = 0; i < 30000; i++) a["k" i] = i; for (i = 0; i < 30000; i += 2) delete a["k" i]; for (k in a) { n++; s += a[k] }; printf "%d %.0f\n", n, s }'
=== stdout
15000 225000000
