Shapes of real AWK programs, the kind found in one-liner collections, textbooks and report
scripts: each failed in a way issue 12 mends (x++ giving its old cell, split keeping old
elements, large integer subscripts collapsing, an empty record in paragraph mode).

### reverse a file with a[i++]
=== args
'{ line[n++] = $0 } END { for (i = n - 1; i >= 0;) print line[i--] }'
=== stdin
first
second
third
=== stdout
third
second
first

### reverse the fields of every line
=== args
'{ for (i = NF; i > 0; i--) printf "%s%s", $i, (i > 1 ? " " : "\n") }'
=== stdin
a b c
one two
=== stdout
c b a
two one

### count words with split into one array reused for every line
=== args
'{ n = split($0, w); for (i = 1; i <= n; i++) if (count[w[i]]++ == 0) order[++m] = w[i]; seen = 0; for (k in w) seen++; if (seen != n) print "line " NR ": " seen " elements for " n " words" } END { for (j = 1; j <= m; j++) print order[j], count[order[j]] }'
=== stdin
the cat and the hat
a dog
the end
=== stdout
the 3
cat 1
and 1
hat 1
a 1
dog 1
end 1

### print the duplicate lines once, in order of first appearance
=== args
'seen[$0]++ == 1'
=== stdin
x
y
x
x
y
z
=== stdout
x
y

### drop repeated lines, keeping the first of each
=== args
'!seen[$0]++'
=== stdin
b
a
b
c
a
=== stdout
b
a
c

### join two files on their first field with NR == FNR
=== args
'NR == FNR { price[$1] = $2; next } $1 in price { printf "%s %d x %.2f = %.2f\n", $1, $2, price[$1], $2 * price[$1]; next } { print $1, "no price" }' prices orders
=== file prices
apple 0.50
pear 0.75
plum 1.20
=== file orders
pear 4
fig 2
apple 10
=== stdout
pear 4 x 0.75 = 3.00
fig no price
apple 10 x 0.50 = 5.00

### a[NR] over more than a million generated lines keeps every line
The lines are written by the program itself, then read as its input.
=== args
'BEGIN { for (i = 1; i <= 1100000; i++) printf "r%ld\n", i > "big"; close("big"); ARGV[1] = "big"; ARGC = 2 } { a[NR] = $0 } END { n = 0; for (k in a) n++; printf "%ld %s %s %s %s\n", n, a[1000000], a[1000001], a[1100000], a[32768] }'
=== stdout
1100000 r1000000 r1000001 r1100000 r32768

### membership tests after a split: which lines have a fourth column
=== args
'{ n = split($0, col, ","); if (4 in col) print NR ": " col[4]; else print NR ": only " n }'
=== stdin
a,b,c,d,e
a,b
w,x,y,z
,
=== stdout
1: d
2: only 2
3: z
4: only 2

### number the lines of each paragraph, RS set to "" after a header line
=== args
'NR == 1 { print "header: " $0; RS = ""; next } { print "paragraph " ++p ": " NF " lines" }' FS='\n'
=== stdin
TITLE

one
two

three



=== stdout
header: TITLE
paragraph 1: 2 lines
paragraph 2: 1 lines
