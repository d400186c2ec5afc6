Record separators: one character, a string, a regular expression, a blank, paragraph mode,
long records and separators that straddle the 4096-byte page.

### newline records, with and without a final newline
=== args
'{ print NR ": " $0 }' a b
=== file a
x
y
=== file b -n
z
=== stdout
1: x
2: y
3: z

### one character, a string and a regular expression
=== args
'{ print "[" $0 "]" }' RS=';' semi RS=ab str RS='[0-9]+|-' re
=== file semi -n
1;2;;3
=== file str -n
xaaby
=== file re -n
a12b-c3
=== stdout
[1]
[2]
[]
[3]
[xa]
[y]
[a]
[b]
[c]

### one blank separates records; runs are not merged
=== args
-v 'RS= ' '{ print "[" $0 "]" }' data
=== file data -n
a b  c
=== stdout
[a]
[b]
[]
[c]

### paragraph mode: leading empty lines skipped, runs of them separate, last newline dropped
=== args
'BEGIN { RS = "" } { print NR ": " $0 "|" NF }' data
=== file data



one
two


three

=== stdout
1: one
two|2
2: three|1

### paragraph mode splits fields at newlines even with -W posix
=== args
-W posix -v RS= '{ print NF, $2 }' data
=== file data
a b
c
=== stdout
3 b

### a record longer than a page comes whole, and the page after it is cut right
=== args
'BEGIN { while (n++ < 5000) s = s "x"; print s > "long"; print "tail" > "long"; close("long") } { print length($0) }' long
=== stdout
5000
4

### a regular-expression separator whose match straddles the page boundary
=== args
'BEGIN { while (n++ < 4093) printf "a" > "data"; printf "-----b--c" > "data"; close("data") } { print length($0) ": " substr($0, 1, 3) }' 'RS=-+' data
=== stdout
4093: aaa
1: b
1: c

### paragraph separator straddling the page boundary
=== args
'BEGIN { while (n++ < 4094) printf "p" > "data"; printf "\n\n\n\nq\n" > "data"; close("data") } { print length($0), NF }' RS= data
=== stdout
4094 1
1 1

### a string separator across the boundary
=== args
'BEGIN { while (n++ < 4095) printf "s" > "data"; printf "<>t<>" > "data"; close("data") } { print length($0) }' 'RS=<>' data
=== stdout
4095
1
