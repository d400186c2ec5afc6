Translation of expressions: operators and their grouping, targets, fields as values, matching.

### arithmetic and unary operators group by their precedence
=== only full
=== args
-W dump 'BEGIN { x = -a ^ 2 * b + c % 4 / 2 - !f; y = 2 ^ 3 ^ 2; print x, y, -2 ^ 2, !0 + 1, 7 - 2 - 1 }'
=== stdout
-1 512 -4 2 4
=== stderr
BEGIN
000 pusha	x
002 pushi	a
004 pushd	2
006 pow
007 uminus
008 pushi	b
010 mul
011 pushi	c
013 pushd	4
015 mod
016 pushd	2
018 div
019 add
020 pushi	f
022 not
023 sub
024 assign
025 pop
026 pusha	y
028 pushd	2
030 pushd	3
032 pushd	2
034 pow
035 pow
036 assign
037 pop
038 pushi	x
040 pushi	y
042 pushd	2
044 pushd	2
046 pow
047 uminus
048 pushd	0
050 not
051 pushd	1
053 add
054 pushd	7
056 pushd	2
058 sub
059 pushd	1
061 sub
062 pushint	5
064 print
066 exit0

### concatenation binds looser than + and -, tighter than comparison
=== only full
=== args
-W dump 'BEGIN { x = 1 " " 2 + 3; print x, 1 " " -1, (1 2 < 13) }'
=== stdout
1 5 1-1 1
=== stderr
BEGIN
000 pusha	x
002 pushd	1
004 pushs	" "
006 cat
007 pushd	2
009 pushd	3
011 add
012 cat
013 assign
014 pop
015 pushi	x
017 pushd	1
019 pushs	" "
021 pushd	1
023 sub
024 cat
025 pushd	1
027 pushd	2
029 cat
030 pushd	13
032 lt
033 pushint	3
035 print
037 exit0

### comparisons group from the left; in binds looser than the comparisons
=== only full
=== args
-W dump 'BEGIN { A[1]; x = 1 < 2 < 3; y = 1 == 1 in A; z = (1, 2) in A; print x, y, z }'
=== stdout
1 1 0
=== stderr
BEGIN
000 pushd	1
002 ae_pushi	A
004 pop
005 pusha	x
007 pushd	1
009 pushd	2
011 lt
012 pushd	3
014 lt
015 assign
016 pop
017 pusha	y
019 pushd	1
021 pushd	1
023 eq
024 a_pusha	A
026 a_test
027 assign
028 pop
029 pusha	z
031 pushd	1
033 pushd	2
035 a_cat
037 a_pusha	A
039 a_test
040 assign
041 pop
042 pushi	x
044 pushi	y
046 pushi	z
048 pushint	3
050 print
052 exit0

### assignments to names, elements and fields; the compound forms
=== only full
=== args
-W dump 'BEGIN { a = b = 2; a += 1; a -= 1; a *= 3; a /= 2; a %= 2; a ^= 3; A[1, 2] = 5; $2 = 7; $1 += 1; NF -= 1; print a, A[1, 2] }'
=== stdout
1 5
=== stderr
BEGIN
000 pusha	a
002 pusha	b
004 pushd	2
006 assign
007 assign
008 pop
009 pusha	a
011 pushd	1
013 add_asg
014 pop
015 pusha	a
017 pushd	1
019 sub_asg
020 pop
021 pusha	a
023 pushd	3
025 mul_asg
026 pop
027 pusha	a
029 pushd	2
031 div_asg
032 pop
033 pusha	a
035 pushd	2
037 mod_asg
038 pop
039 pusha	a
041 pushd	3
043 pow_asg
044 pop
045 pushd	1
047 pushd	2
049 a_cat
051 ae_pusha	A
053 pushd	5
055 assign
056 pop
057 f_pusha	$2
059 pushd	7
061 f_assign
062 pop
063 f_pusha	$1
065 pushd	1
067 f_add_asg
068 pop
069 f_pusha	NF
071 pushd	1
073 f_sub_asg
074 pop
075 pushi	a
077 pushd	1
079 pushd	2
081 a_cat
083 ae_pushi	A
085 pushint	2
087 print
089 exit0

### increments and decrements of names, elements and fields, before and after
y is 0, not "abc": the value of x++ is the old value as a number (issue 12).
=== only full
=== args
-W dump 'BEGIN { x = "abc"; y = x++; ++x; x--; --x; A[1]++; $1++; ++$2; --NF; print x, y, A[1] }'
=== stdout
0 0 1
=== stderr
BEGIN
000 pusha	x
002 pushs	"abc"
004 assign
005 pop
006 pusha	y
008 pusha	x
010 post_inc
011 assign
012 pop
013 pusha	x
015 pre_inc
016 pop
017 pusha	x
019 post_dec
020 pop
021 pusha	x
023 pre_dec
024 pop
025 pushd	1
027 ae_pusha	A
029 post_inc
030 pop
031 f_pusha	$1
033 f_post_inc
034 pop
035 f_pusha	$2
037 f_pre_inc
038 pop
039 f_pusha	NF
041 f_pre_dec
042 pop
043 pushi	x
045 pushi	y
047 pushd	1
049 ae_pushi	A
051 pushint	3
053 print
055 exit0

### fields as values: $0 and the field variables are plain pushes, NF has its own opcode, $n carries n
=== only full
=== args
-W dump 'NR == 1 { x = $0 $3 NF FS RS OFMT CONVFMT; i = 2; print $i, $(i + 1), $NF, $A[1] }'
=== stdin
a b c
=== stdout
b c c a b c
=== stderr
MAIN
000 omain
001 pushi	NR
003 pushd	1
005 eq
006 jz		058
008 pusha	x
010 pushi	$0
012 f_pushi	$3
015 cat
016 nf_pushi
017 cat
018 pushi	FS
020 cat
021 pushi	RS
023 cat
024 pushi	OFMT
026 cat
027 pushi	CONVFMT
029 cat
030 assign
031 pop
032 pusha	i
034 pushd	2
036 assign
037 pop
038 pushi	i
040 fe_pushi
041 pushi	i
043 pushd	1
045 add
046 fe_pushi
047 nf_pushi
048 fe_pushi
049 pushd	1
051 ae_pushi	A
053 fe_pushi
054 pushint	4
056 print
058 ol_gl_nr

### $ binds tighter than ++ and ^: $i++ increments the field, $i ^ 2 squares it
=== args
'{ i = 1; $i++; print $i ^ 2, $1, i }'
=== stdin
3
=== stdout
16 4 1

### a regular expression alone tests $0; against a string constant it compiles like a regex constant
=== only full
=== args
-W dump '{ print /b+/, $0 ~ /b+/, $0 ~ "b+", $0 ~ r, $0 !~ "b+" }'
=== stdin
abb
=== stdout
1 1 1 1 0

### the code of the match forms
=== only full
=== args
-W dump 'BEGIN { a = x ~ /b+/; b = x ~ "b+"; c = x ~ r; d = x !~ /b+/; e = /c/ }'
=== stderr-has
004 match1	0x
	/b+/
006 assign
012 match1	0x
014 assign
020 pushi	r
022 match2
023 assign
029 match1	0x
031 not
036 match0	0x
	/c/
038 assign

### an assignment takes the whole match: a = b ~ c
=== args
'BEGIN { b = "xyz"; a = b ~ "y"; print a }'
=== stdout
1

### in binds tighter than && and ||: x in A && y tests membership first
=== args
'BEGIN { A["k"]; x = "k"; print x in A && 1, x in A && 0, "z" in A || 1, "z" in A || 0 }'
=== stdout
1 0 1 0
