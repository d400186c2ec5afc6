Regular expressions as programs see them: the syntax and the leftmost-longest match of dynamic
expressions read from input, regex patterns, replacement texts and separators.

### dynamic expressions: leftmost-longest matches, anchors, classes, escapes
=== args
'BEGIN { FS = "\t" } { match($2, $1); printf "%s|%s: %d %d %s\n", $1, $2, RSTART, RLENGTH, ($2 ~ $1) ? "yes" : "no" }' cases
=== file cases
a|ab	xabc
a*	baaa
a+	baaa
b.*	abcbd
^$	
^$	a
a$	ab
a$	ba
x|^y	zyx
x|^y	zy
[a-c-e]+	x-e-
[z-a]+	-az
[a\]b]+	x]ab
a{2}	aa a{2}
\.	a.b
\x41+	xAAA
.+	
(a)$	aa
$(a)	a
a\	xa\
x.*[x]$	x
x.*[x]$	axax
(a|ab)(c|bcd)	abcd
colou?r	my colour
[^a]+	aabca
(a*)*b	aaab
ab*	abbb
(ab)*	ababx
=== stdout
a|ab|xabc: 2 2 yes
a*|baaa: 1 0 yes
a+|baaa: 2 3 yes
b.*|abcbd: 2 4 yes
^$|: 1 0 yes
^$|a: 0 -1 no
a$|ab: 0 -1 no
a$|ba: 2 1 yes
x|^y|zyx: 3 1 yes
x|^y|zy: 0 -1 no
[a-c-e]+|x-e-: 2 3 yes
[z-a]+|-az: 1 3 yes
[a\]b]+|x]ab: 2 3 yes
a{2}|aa a{2}: 4 4 yes
\.|a.b: 2 1 yes
\x41+|xAAA: 2 3 yes
.+|: 0 -1 no
(a)$|aa: 2 1 yes
$(a)|a: 0 -1 no
a\|xa\: 2 2 yes
x.*[x]$|x: 0 -1 no
x.*[x]$|axax: 2 3 yes
(a|ab)(c|bcd)|abcd: 1 4 yes
colou?r|my colour: 4 6 yes
[^a]+|aabca: 3 2 yes
(a*)*b|aaab: 1 4 yes
ab*|abbb: 1 4 yes
(ab)*|ababx: 1 4 yes

### regex patterns select records; a string on the right of ~ is an expression too
=== args
'/^[0-9]+$/ { print "number:", $0; next } /^[a-z]+@[a-z]+\.(com|org)$/ { print "mail:", $0; next } $0 ~ "^#" { print "comment"; next } !/./ { print "empty"; next } { print "other:", $0 }' data
=== file data
123
12a
bob@example.org
bob@example.net
# hi

=== stdout
number: 123
other: 12a
mail: bob@example.org
other: bob@example.net
comment
empty

### replacement texts: the matched text, an escaped ampersand, an empty replacement
=== args
'BEGIN { s = "cat"; sub(/a/, "[&]", s); print s; s = "cat"; sub(/a/, "\\&", s); print s; s = "cat"; gsub(/[a-z]/, "&&", s); print s; s = "cat"; sub(/t$/, "", s); print s; s = "a.b"; gsub(".", "-", s); print s }'
=== stdout
c[a]t
c&t
ccaatt
ca
---

### a single metacharacter as a separator stands for itself; longer ones are expressions
=== args
'BEGIN { n = split("a|b|c", p, "|"); print n, p[3]; n = split("a.b", q, "."); print n, q[1]; n = split("a1b22c", r, /[0-9]+/); print n, r[3]; n = split("x, y,z", t, " *, *"); print n, t[2] t[3] }'
=== stdout
3 c
2 a
3 c
3 yz

### expressions that can match empty step along a 1 MB text at once (gsub, split and FS)
=== args
-f big.awk
=== file big.awk
BEGIN {
    s = "ab c"; while (length(s) < 1048576) s = s s
    t = s; n = gsub(/[qz]*/, "-", t); printf "%ld %ld %s\n", n, length(t), substr(t, 1, 9)
    t = s; n = gsub(/x*|c/, "-", t); printf "%ld %ld %s\n", n, length(t), substr(t, 1, 9)
    printf "%ld %ld\n", split(s, A, /(q|z)*/), split(s, A, /q* */)
    FS = "[qz]*"; $0 = s; printf "%ld\n", NF
}
=== stdout
1048577 2097153 -a-b- -c-
786433 1572865 -a-b- -a-
1 262145
1

### a byte every match needs: a 64 000-character line without it fails at once, also inside groups
=== args
-f long.awk
=== file long.awk
BEGIN {
    while (length(s) < 125) s = s "x"; while (length(s) < 64000) s = s s
    printf "%d %d %d\n", s ~ /.(.*x)c/, match(s, /.(.*x)c/), RLENGTH
    t = "c" s; printf "%d %d %d\n", t ~ /.(.*x)c/, match(t, /[cx](x.*|.*x)c/), RLENGTH
    t = "c" s "c"; printf "%d %d %d\n", t ~ /.(.*x)c/, match(t, /[cx](x.*|.*x)c/), RLENGTH - length(s)
    printf "%d %d\n", gsub(/.(.*x)c/, "-", s), length(s) == 64000
}
=== stdout
0 0 -1
0 0 -1
1 1 2
0 1
