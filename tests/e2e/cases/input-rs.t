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

### RS becoming "" with only line feeds left of the file gives no empty record
=== args
'FNR == 2 { RS = "" } { print FNR ": [" $0 "]" }' one 'RS=\n' three
=== file one
1111
2222

=== file three
1111
2222



=== stdout
1: [1111]
2: [2222]
1: [1111]
2: [2222]

### RS becoming "" mid-file skips the line feeds before the next paragraph
=== args
'NR == 1 { RS = "" } { print NR ": [" $0 "]" }' data
=== file data
1111



three
four


=== stdout
1: [1111]
2: [three
four]

### RS becoming "" before a run of line feeds longer than a page
=== args
'BEGIN { printf "x\n" > "data"; for (i = 0; i < 5000; i++) printf "\n" > "data"; printf "y\nz\n\n\n" > "data"; close("data") } NR == 1 { RS = "" } { print NR ": [" $0 "]" }' data
=== stdout
1: [x]
2: [y
z]

### paragraph mode across files with line feeds at both ends
=== args
'BEGIN { RS = "" } { print NR ": [" $0 "]" }' a b a
=== file a
a


=== file b


b
=== stdout
1: [a]
2: [b]
3: [a]

### getline from a file switched to paragraph mode with only line feeds left
=== args
'BEGIN { getline line < "data"; print "[" line "]"; RS = ""; while ((getline line < "data") > 0) print "<" line ">"; print "done" }'
=== file data
p1



=== stdout
[p1]
done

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
