Bracket expressions with named classes, "[=c=]", "[.c.]" and a leading "]", and intervals
"{n}", "{n,}", "{n,m}", in every place a regular expression is used; braces that begin no
interval are literal text.

### as dynamic expressions: ~ and !~, match, gsub, sub and split
=== args
-f table.awk cases
=== file table.awk
BEGIN { FS = "\t" }
{
    re = $1; s = $2
    t = s; n = gsub(re, "<&>", t)
    u = s; m = sub(re, "#", u)
    k = split(s, parts, re)
    printf "%s|%s: %d %d %s %s %d %s %d %s %d\n", re, s, match(s, re), RLENGTH, (s ~ re) ? "yes" : "no", (s !~ re) ? "not" : "is", n, t, m, u, k
}
=== file cases
[[:digit:]]+	ab12c345
[^[:alnum:]_-]	a_-!b
[[:upper:][:space:]]+	abC D
[[:punct:]]	a,b.c
[]x]+	a]x]b
[^]x]+	]]ab]
[[=a=][.-.]]	b-a
^a{3}$	aaa
^a{3}$	aaaa
a{2,3}	aaaaaaa
(ab){2,}	xabababy
x{0}y	xy
[[:xdigit:]]{2}	x1fzab
a{	a{b
{x}	a{x}
\{2\}	a{2}
=== stdout
[[:digit:]]+|ab12c345: 3 2 yes is 2 ab<12>c<345> 1 ab#c345 3
[^[:alnum:]_-]|a_-!b: 4 1 yes is 1 a_-<!>b 1 a_-#b 2
[[:upper:][:space:]]+|abC D: 3 3 yes is 1 ab<C D> 1 ab# 2
[[:punct:]]|a,b.c: 2 1 yes is 2 a<,>b<.>c 1 a#b.c 3
[]x]+|a]x]b: 2 3 yes is 1 a<]x]>b 1 a#b 2
[^]x]+|]]ab]: 3 2 yes is 1 ]]<ab>] 1 ]]#] 2
[[=a=][.-.]]|b-a: 2 1 yes is 2 b<-><a> 1 b#a 3
^a{3}$|aaa: 1 3 yes is 1 <aaa> 1 # 2
^a{3}$|aaaa: 0 -1 no not 0 aaaa 0 aaaa 1
a{2,3}|aaaaaaa: 1 3 yes is 2 <aaa><aaa>a 1 #aaaa 3
(ab){2,}|xabababy: 2 6 yes is 1 x<ababab>y 1 x#y 2
x{0}y|xy: 2 1 yes is 1 x<y> 1 x# 2
[[:xdigit:]]{2}|x1fzab: 2 2 yes is 2 x<1f>z<ab> 1 x#zab 3
a{|a{b: 1 2 yes is 1 <a{>b 1 #b 2
{x}|a{x}: 2 3 yes is 1 a<{x}> 1 a# 2
\{2\}|a{2}: 2 3 yes is 1 a<{2}> 1 a# 2

### as regular expression constants: rule patterns, ~, !~, match, sub, gsub and split
=== args
-f rules.awk data
=== file rules.awk
/^[[:digit:]]{3}-[[:digit:]]{4}$/ { print "phone:", $0; next }
$0 ~ /^[[:alpha:]]+$/ { print "word:", $0; next }
$0 !~ /[[:print:]]/ { print "no printable character"; next }
{
    s = $0; n = gsub(/[[:digit:]]{2,}/, "N", s); t = $0; sub(/[^[:alnum:]]+/, "_", t)
    printf "other: %s %d %s %s %d %d", $0, n, s, t, match($0, /[]-]{2}/), RLENGTH
    printf " %d\n", split($0, p, /[[:punct:]]{1,2}/)
}
=== file data
555-1234
hello
55--1234x

HeLLo
=== stdout
phone: 555-1234
word: hello
other: 55--1234x 2 N--Nx 55_1234x 3 2 2
no printable character
word: HeLLo

### as field and record separators, and from -F
=== args
-f seps.awk data
=== file seps.awk
BEGIN { FS = "[[:space:]]{2,}|[,;]" }
{ printf "%d: %s|%s|%s|%s\n", NF, $1, $2, $3, $4 }
END {
    RS = "[[:punct:]]{3}"
    while ((getline line < "records") > 0) print "record: " line
}
=== file data
a  b,c d   e
x;y
=== file records -n
one---two!!!three
=== stdout
4: a|b|c d|e
2: x|y||
record: one
record: two
record: three

### -F with an interval
=== args
-F '[[:digit:]]{2}' '{ print NF, $1, $2, $3 }'
=== stdin
a12b3c45d
=== stdout
3 a b3c d
