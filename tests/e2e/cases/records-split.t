Field splitting: blanks, single characters, regular expressions, the empty separator, more
fields than the piece table holds, and newlines inside records.

### default separator: runs of blanks and tabs, leading and trailing ones ignored
=== args
'{ printf "%d:", NF; for (i = 1; i <= NF; i++) printf " [%s]", $i; print "" }' data
=== file data
  a b	 c  
one

 	 
x		y
=== stdout
3: [a] [b] [c]
1: [one]
0:
0:
2: [x] [y]

### single characters: bar and tab split literally, empty fields kept
=== args
-F '|' '{ print NF ": " $2 "," $3 }' bars
=== file bars
a|b|c
|x||
=== stdout
3: b,c
4: x,

### -F with an escape sequence: backslash t is a tab
=== args
-F '\t' '{ print NF, $3 }' tabs
=== file tabs
a	b		d
=== stdout
4 

### FS set in BEGIN: regular expressions and lone metacharacters
=== args
'BEGIN { FS = "[:;]+" } { print NF, $2 } END { FS = "."; $0 = "1.2.3"; print NF, $3; FS = "a|b"; $0 = "xaybz"; print NF, $2 }' data
=== file data
k1::v1;;;x
=== stdout
3 v1
3 3
3 y

### an empty separator makes the whole record field 1
=== args
-F '' '{ print NF, $1 }' data
=== file data
a b c

=== stdout
1 a b c
0 

### more fields than the piece table: every field in order
=== args
'{ s = $1; for (i = 2; i <= NF; i++) s = s "," $i; print NF, $1, $255, $256, $300, (s == $0) }' FS=, data
=== file data
1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,86,87,88,89,90,91,92,93,94,95,96,97,98,99,100,101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118,119,120,121,122,123,124,125,126,127,128,129,130,131,132,133,134,135,136,137,138,139,140,141,142,143,144,145,146,147,148,149,150,151,152,153,154,155,156,157,158,159,160,161,162,163,164,165,166,167,168,169,170,171,172,173,174,175,176,177,178,179,180,181,182,183,184,185,186,187,188,189,190,191,192,193,194,195,196,197,198,199,200,201,202,203,204,205,206,207,208,209,210,211,212,213,214,215,216,217,218,219,220,221,222,223,224,225,226,227,228,229,230,231,232,233,234,235,236,237,238,239,240,241,242,243,244,245,246,247,248,249,250,251,252,253,254,255,256,257,258,259,260,261,262,263,264,265,266,267,268,269,270,271,272,273,274,275,276,277,278,279,280,281,282,283,284,285,286,287,288,289,290,291,292,293,294,295,296,297,298,299,300
=== stdout
300 1 255 256 300 1

### a newline inside a record separates fields under the default FS
=== args
'BEGIN { RS = ";" } { print NF ":" $2 }' data
=== file data -n
a
b;c d
=== stdout
2:b
2:d

### with -W posix a newline stops being a blank, except in paragraph mode
=== args
-W posix 'BEGIN { RS = ";" } { print NF } END { RS = ""; $0 = "p\nq"; print NF }' data
=== file data -n
a
b;c d
=== stdout
1
2
2

### a start anchor in a separator holds only at the start of the text: split, FS and a regex RS
=== args
'BEGIN { n = split("aab", A, "^a"); print n, "[" A[1] "][" A[2] "]"; FS = "^a"; RS = "^a" } { print NR, NF, "[" $0 "]" }'
=== stdin
aab
=== stdout
2 [][ab]
1 0 []
2 2 [ab
]
