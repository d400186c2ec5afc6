The string built-ins as a program sees them: length, index, substr with its 16-bit positions,
match and RSTART / RLENGTH, sub and gsub with their empty-match and anchor rules and the
replacement texts, toupper and tolower.

### length of the record with and without $0, of numbers by their text
=== args
'{ print length(), length($0), length(1/3), length(12), length(-40000), length(x); $2 = "x"; print length() }' data
=== file data
hello   world
=== stdout
13 13 8 2 6 0
7

### index: the empty key, a key longer than the text, numbers as text
=== args
'BEGIN { print index("hello", "ll"), index("hello", ""), index("", ""), index("ab", "abc"), index(12345, 34), index("aab", "ab") }'
=== stdout
3 1 1 0 3 2

### substr: starts below 1 shorten the count, whole positions and counts, past the end
=== args
'BEGIN { s = "hello"; print substr(s, 0, 3) "|" substr(s, -1, 3) "|" substr(s, 1.9) "|" substr(s, 2) "|" substr(s, 2, 0) "|" substr(s, 6) "|" substr(s, 2, 100) "|" substr(s, 1, 65539) "|" substr("", 1, 2) "|" substr(12345, 2, 3) "|" substr(s, 65538) "|" substr(s, -65536, 65539) "|" substr(s, -2^40, 2^40 + 3) }'
=== stdout
he|h|hello|ello|||ello|hello||234||he|he

### substr of a string longer than 32767 bytes keeps all of its rest
=== args
'BEGIN { s = "x"; while (length(s) < 32768) s = s s; s = s s "end"; t = substr(s, 2); print length(s), length(t), index(t, "end") }'
=== stdout
65539 65538 65536

### substr positions and counts past 65535 in a 100000-byte string; index and match results
=== args
'BEGIN { s = "x"; while (length(s) < 65536) s = s s; s = s "ab"; while (length(s) < 100000) s = s "y"; t = substr(s, 65538); print length(s), length(t), substr(t, 1, 2), substr(s, 65537, 3), length(substr(s, 1, 65538)), index(s, "ab"), match(s, /y+$/), RSTART, RLENGTH }'
=== stdout
100000 34463 by aby 65538 65537 65539 65539 34462

### match sets RSTART and RLENGTH; no match gives 0 and -1; an empty match at the start
=== args
'BEGIN { print match("foobar", /o+/), RSTART, RLENGTH; print match("foobar", "z"), RSTART, RLENGTH; print match("abc", /x*/), RSTART, RLENGTH; r = "a|ab"; print match("xabc", r), RSTART, RLENGTH }'
=== stdout
2 2 2
0 0 -1
1 1 0
2 2 2

### sub with no match leaves a field unassigned; a match rebuilds $0
=== args
'{ print sub(/x/, "y", $1); print; print sub(/a/, "z", $1); print }' data
=== file data
a   b  c
=== stdout
0
a   b  c
1
z b c

### sub and gsub default to $0, which is split again
=== args
'{ n = gsub(/,/, " "); print n, NF, $2; sub(/b/, "x y"); print NF, $3 }' data
=== file data
a,b,c
=== stdout
2 3 b
4 y

### replacement texts: & is the match, \& a literal &, other backslashes stay
=== args
'BEGIN { s = "hello"; t = s; sub(/l+/, "[&]", t); print t; t = s; sub(/l/, "\\&", t); print t; t = s; sub(/l/, "\\\\&", t); print t; t = s; gsub(/l/, "a\\\\b", t); print t; t = s; gsub(/l/, "&&", t); print t }'
=== stdout
he[ll]o
he&lo
he\&lo
hea\\ba\\bo
hellllo

### gsub: empty matches insert before every character and at the end, never twice
=== args
'BEGIN { s = "abc"; print gsub(/x*/, "-", s), s; s = "abc"; print gsub(/b*/, "-", s), s; s = "baaac"; print gsub(/a*/, "-", s), s; s = ""; print gsub(/x*/, "-", s), s }'
=== stdout
4 -a-b-c-
3 -a-c-
3 -b-c-
1 -

### gsub: "^" anchors at the start of the whole target only
=== args
'BEGIN { s = "aaa"; print gsub(/^a/, "X", s), s; s = "bab"; print gsub(/a|^b/, "X", s), s; s = "  a b  "; print gsub(/^ +| +$/, "", s), "[" s "]"; s = "abc"; print gsub(/^/, ">", s), s; print gsub(/$/, "<", s), s }'
=== stdout
1 Xaa
2 XXb
2 [a b]
1 >abc
1 >abc<

### gsub counts and the target's kind: a number becomes a string, no match leaves it alone
=== args
'BEGIN { x = 1234; print gsub(/[24]/, "<&>", x), x; y = 10; print gsub(/z/, "", y), y + 1; print gsub(/o/, "0", u), "[" u "]" }'
=== stdout
2 1<2>3<4>
0 11
0 []

### toupper and tolower change ASCII letters only
=== args
'{ print toupper($0); print tolower($0); print toupper(1e6), toupper(1e19) }' data
=== file data
abcXYZ 123 [`{@]
=== stdout
ABCXYZ 123 [`{@]
abcxyz 123 [`{@]
1000000 1E+19
### toupper and tolower leave bytes above 127 alone
=== args
'{ print toupper($0), tolower($0) }' data
=== file data
aÈ…Z
=== stdout
AÈ…Z aÈ…z

### toupper and tolower over a long text: every byte next to the letters stays, many at a time
=== args
'BEGIN { for (i = 0; i < 12; i++) s = s "a@Z[`z{A\351"; print toupper(s); print tolower(s) }'
=== stdout
A@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈA@Z[`Z{AÈ
a@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈa@z[`z{aÈ

### the string functions on a text of 1 MB (counts above 32767 printed with %ld)
=== args
-f big.awk
=== file big.awk
BEGIN {
    s = "ab"; while (length(s) < 1048576) s = s s
    t = s; n = gsub(/a/, "xy", t); printf "%ld %ld %s\n", n, length(t), substr(t, 1, 7)
    t = s; n = gsub(/b/, "", t); printf "%ld %ld\n", n, length(t)
    t = s "!"; n = gsub(/b*/, "-", t); printf "%ld %ld %s\n", n, length(t), substr(t, 1, 6)
    printf "%ld %ld %ld\n", index(s "c", "c"), index(s, "ba"), index(s, "abc")
    printf "%ld %ld %ld\n", match(s "xyz", /y+z/), RSTART, RLENGTH
    t = s; printf "%ld %ld %ld\n", sub(/b$/, "E", t), length(t), (t ~ /abaE$/)
    t = s; printf "%ld %s\n", gsub(/^a/, "Q", t), substr(t, 1, 4)
    printf "%ld %s\n", length(substr(s, 30000)), substr(s, 32767, 4)
    printf "%s %ld\n", toupper(substr(s, 1, 4)), length(tolower(s))
}
=== stdout
524288 1572864 xybxybx
524288 524288
524290 1048579 -a-a-a
1048577 2 0
1048578 1048578 2
1 1048576 1
1 Qbab
1018577 abab
ABAB 1048576

### zero bytes: lengths count them, searches and matches go on past them
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { "printf \"ab\\\\0cb\"" | getline x; print length(x), index(x, "b"), index(x, "c"), match(x, /c/), RLENGTH; t = x; print gsub(/b/, "X", t), length(t); t = x; print gsub(/x*/, "-", t), length(t); t = x; print sub(/$/, "!", t), length(t), length(substr(x, 2, 3)), length(toupper(x)) }'
=== stdout
5 2 4 4 1
2 5
6 11
1 6 3 5
