After a field or NF assignment $0 is joined from the fields again when something reads it, not
at each assignment. Every reader must see the text the join would have made at the assignment:
with the OFS and CONVFMT of that moment, whatever they became since.

### OFS and CONVFMT changed after the assignment do not reach the record
=== args
'{ $2 = 3.14159; OFS = "-"; CONVFMT = "%.2f"; print; x = $0; print x; $1 = $1; print }' data
=== file data
a b c
=== stdout
a 3.14159 c
a 3.14159 c
a-3.14-c

### a number OFS is made a text by the CONVFMT of the assignment
=== args
'{ OFS = 0.5; CONVFMT = "%.1f"; $1 = $1; CONVFMT = "%.3f"; print; OFS = 0.25; print }' data
=== file data
a b
=== stdout
a0.5b
a0.5b

### an OFS assigned on the command line between the files comes after the join
=== args
'{ $1 = $1 } END { print; $1 = $1; print }' data OFS=-
=== file data
a b
=== stdout
a b
a-b

### $0 read inside the loop that assigns the fields, also as $i with i = 0
=== args
'{ for (i = 1; i <= NF; i++) { $i = $i * 10; s = s "|" $0 } j = 0; print s; print $j }' data
=== file data
1 2 3
=== stdout
|10 2 3|10 20 3|10 20 30
10 20 30

### patterns, ~, length() and a function's argument see the joined record
=== args
'function f(r) { return "<" r ">" } { $2 = "YY" } /Y/ { print "pattern" } $0 ~ "a Y" { print "match" } { print length(), f($0); printf "%s\n", $0 }' data
=== file data
a b c
=== stdout
pattern
match
6 <a YY c>
a YY c

### NF lowered and raised while a join is pending
=== args
'{ $2 = "X"; NF = 2; print; $3 = "Z"; NF = 5; print "[" $0 "]"; NF = 1; print; print NF }' data
=== file data
a b c d
=== stdout
a X
[a X Z  ]
a
1

### getline var keeps the pending join; plain getline replaces $0
=== args
'NR == 1 { $1 = "X"; getline line; print; print line; getline; print; $2 = "Y"; print; print NR }' data
=== file data
a b
c d
e f
=== stdout
X b
c d
e f
e Y
3

### getline from a file into $0, and at its end the pending join stays
=== args
'{ $1 = "X"; getline < "other"; print; $2 = "Y"; getline < "other"; print }' data
=== file data
a b
=== file other
p q
=== stdout
p q
p Y

### split of $0 with a join pending
=== args
'{ $2 = "X Y"; n = split($0, A); print n, A[2], A[3], A[4] }' data
=== file data
a b c
=== stdout
4 X Y c

### print with no arguments, to a file and to standard output
=== args
'{ $1 = "Q"; print > "out"; close("out"); while ((getline l < "out") > 0) print "file:", l; print }' data
=== file data
a b
=== stdout
file: Q b
Q b

### sub on a field, then gsub on $0; assigning $0 drops the pending join
=== args
'{ sub(/b/, "B", $2); gsub(/ /, "_"); print; print NF; $1 = "X"; $0 = "p q"; print; print $1 }' data
=== file data
a b c
=== stdout
a_B_c
1
p q
p

### compound assignment and increment of $0 read the joined record
=== args
'{ $1 = 7; print $0++; print; $0 = ""; $0 += ($1 = 5); print }' data
=== file data
3
=== stdout
7
8
10

### the join pending at the end of the input is what END and exit see
=== args
'{ $2 = "E" } NR == 2 { exit } END { print; OFS = "-"; print; $1 = $1; print }' data
=== file data
a b c
d e f
=== stdout
d E f
d E f
d-E-f

### every field of a wide record assigned in turn
=== args
'BEGIN { for (i = 1; i <= 1000; i++) $i = i; for (i = 1; i <= NF; i++) $i = $i + 1; print NF, length($0), substr($0, 1, 8), substr($0, length($0) - 8) }'
=== stdout
1000 3895 2 3 4 5  1000 1001
