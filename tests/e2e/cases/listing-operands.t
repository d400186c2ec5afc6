The code listing of -W dump: every operand format.

### operands: numbers, strings, variables, fields, field variables, slots, arrays, redirections
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function ops(p, q, r,    loc) {
  x = 2.5; y = 100000000; s = "tab	nl\\n"
  loc = p; q[1] = loc; r = q[2]; A[p] = B[1, 2, 3]
  print > "f"; print >> "f"; print | "c"; printf "%d", 1
  n = split(s, A); n = split(s, A, " "); n = split(s, A, "")
  $3 = $1; NF = 3; FS = ":"; RS = "x"; OFMT = "%d"; CONVFMT = "%g"; u = FS RS OFMT CONVFMT NF $0
  ops(p, q, u)
}
=== stderr
function ops
000 pusha	x
002 pushd	2.5
004 assign
005 pop
006 pusha	y
008 pushd	100000000
010 assign
011 pop
012 pusha	s
014 pushs	"tab	nl\n"
016 assign
017 pop
018 l_pusha	3
020 l_pushi	0
022 assign
023 pop
024 pushd	1
026 lae_pusha	1
028 l_pushi	3
030 assign
031 pop
032 l_pusha	2
034 pushd	2
036 lae_pushi	1
038 assign
039 pop
040 l_pushi	0
042 ae_pusha	A
044 pushd	1
046 pushd	2
048 pushd	3
050 a_cat
052 ae_pushi	B
054 assign
055 pop
056 pushint	0
058 pushs	"f"
060 pushint	-1
062 print
064 pushint	0
066 pushs	"f"
068 pushint	-2
070 print
072 pushint	0
074 pushs	"c"
076 pushint	-3
078 print
080 pushs	"%d"
082 pushd	1
084 pushint	2
086 printf
088 pusha	n
090 pushi	s
092 a_pusha	A
094 pushi	@fs_shadow
096 split
098 assign
099 pop
100 pusha	n
102 pushi	s
104 a_pusha	A
106 pushc	space split
108 split
110 assign
111 pop
112 pusha	n
114 pushi	s
116 a_pusha	A
118 pushc	null split
120 split
122 assign
123 pop
124 f_pusha	$3
126 f_pushi	$1
129 f_assign
130 pop
131 f_pusha	NF
133 pushd	3
135 f_assign
136 pop
137 f_pusha	FS
139 pushs	":"
141 f_assign
142 pop
143 f_pusha	RS
145 pushs	"x"
147 f_assign
148 pop
149 f_pusha	OFMT
151 pushs	"%d"
153 f_assign
154 pop
155 f_pusha	CONVFMT
157 pushs	"%g"
159 f_assign
160 pop
161 pusha	u
163 pushi	FS
165 pushi	RS
167 cat
168 pushi	OFMT
170 cat
171 pushi	CONVFMT
173 cat
174 nf_pushi
175 cat
176 pushi	$0
178 cat
179 assign
180 pop
181 l_pushi	0
183 la_pusha	1
185 pushi	u
187 call	ops	3
190 pop
191 ret0


### built-in routines by name, and the routines of split, match, sub, gsub and getline
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function b(x, y) {
  y = index(x, "a") substr(x, 1) substr(x, 1, 2) length(x) length() sprintf("%d", 1)
  y = sin(1) cos(1) atan2(1, 2) exp(1) log(1) int(1) sqrt(1) rand() srand() srand(1)
  y = close(x) system(x) toupper(x) tolower(x)
  sub(x, "b"); gsub(x, "b&", y); n = split(x, A, x); m = x ~ x
  getline; getline y; getline < x; getline y < x; x | getline; x | getline y
}
=== stderr
function b
000 l_pusha	1
002 l_pushi	0
004 pushs	"a"
006 index
008 l_pushi	0
010 pushd	1
012 pushint	2
014 substr
016 cat
017 l_pushi	0
019 pushd	1
021 pushd	2
023 pushint	3
025 substr
027 cat
028 l_pushi	0
030 pushint	1
032 length
034 cat
035 pushint	0
037 length
039 cat
040 pushs	"%d"
042 pushd	1
044 pushint	2
046 sprintf
048 cat
049 assign
050 pop
051 l_pusha	1
053 pushd	1
055 sin
057 pushd	1
059 cos
061 cat
062 pushd	1
064 pushd	2
066 atan2
068 cat
069 pushd	1
071 exp
073 cat
074 pushd	1
076 log
078 cat
079 pushd	1
081 int
083 cat
084 pushd	1
086 sqrt
088 cat
089 rand
091 cat
092 pushint	0
094 srand
096 cat
097 pushd	1
099 pushint	1
101 srand
103 cat
104 assign
105 pop
106 l_pusha	1
108 l_pushi	0
110 close
112 l_pushi	0
114 system
116 cat
117 l_pushi	0
119 toupper
121 cat
122 l_pushi	0
124 tolower
126 cat
127 assign
128 pop
129 l_pushi	0
131 pushc	repl	b
133 f_pusha	$0
135 sub
137 pop
138 l_pushi	0
140 pushc	replv	b&
142 l_pusha	1
144 gsub
146 pop
147 pusha	n
149 l_pushi	0
151 a_pusha	A
153 l_pushi	0
155 split
157 assign
158 pop
159 pusha	m
161 l_pushi	0
163 l_pushi	0
165 match2
166 assign
167 pop
168 f_pusha	$0
170 pushint	0
172 getline
174 pop
175 l_pusha	1
177 pushint	0
179 getline
181 pop
182 f_pusha	$0
184 l_pushi	0
186 pushint	-5
188 getline
190 pop
191 l_pusha	1
193 l_pushi	0
195 pushint	-5
197 getline
199 pop
200 l_pushi	0
202 f_pusha	$0
204 pushint	-4
206 getline
208 pop
209 l_pushi	0
211 l_pusha	1
213 pushint	-4
215 getline
217 pop
218 ret0


### jump targets of conditions and loops
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function c(k, A) { if (k) k = 1; else k = 2; while (k) k--; do k++; while (k < 3); for (k in A) { if (k) continue; break } }
=== stderr
function c
000 l_pushi	0
002 jz		012
004 l_pusha	0
006 pushd	1
008 assign
009 pop
010 jmp		018
012 l_pusha	0
014 pushd	2
016 assign
017 pop
018 jmp		024
020 l_pusha	0
022 post_dec
023 pop
024 l_pushi	0
026 jnz		020
028 l_pusha	0
030 post_inc
031 pop
032 l_pushi	0
034 pushd	3
036 lt
037 jnz		028
039 l_pusha	0
041 la_pusha	1
043 s_aloop	053
045 l_pushi	0
047 jz		051
049 jmp		053
051 jmp		056
053 aloop	045
056 ret0


### an argument whose kind is never settled pushes a cell no symbol holds
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function f(a) { }
BEGIN { f(x) }
=== stderr
function f
000 ret0
BEGIN
000 pushi	unknown
002 call	f	1
005 pop
006 exit0

### regular expressions list with their machine's number and their source text
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function r(s) { n = split(s, A, /,/); sub(/x+/, "&y"); return s ~ /ab+/ || /cd/ }
=== stderr-has
006 pushc	0x
	/,/
012 pushc	0x
	/x+/
014 pushc	replv	&y
021 l_pushi	0
023 match1	0x
	/ab+/
029 match0	0x
	/cd/


### every opcode that is listed by its name alone, and a range of two patterns
=== only full
=== args
-W dump -f prog.awk
=== file prog.awk
function g(x, y) {
  x = -x + +y - x * y / x % y ^ 2
  x += 1; x -= 1; x *= 2; x /= 2; x %= 3; x ^= 2
  $1 += 1; $1 -= 1; $1 *= 2; $1 /= 2; $1 %= 3; $1 ^= 2
  $x++; $x--; ++$x; --$x; ++x; --x
  y = !x; y = x && y; y = x == y; y = x != y; y = x < y; y = x <= y; y = x > y; y = x >= y
  if ((x, y) in A) delete A[x]; y = $(x + 1)
  exit x
}
$1 == "a", $1 == "b" { next }
=== stderr
function g
000 l_pusha	0
002 l_pushi	0
004 uminus
005 l_pushi	1
007 uplus
008 add
009 l_pushi	0
011 l_pushi	1
013 mul
014 l_pushi	0
016 div
017 l_pushi	1
019 pushd	2
021 pow
022 mod
023 sub
024 assign
025 pop
026 l_pusha	0
028 pushd	1
030 add_asg
031 pop
032 l_pusha	0
034 pushd	1
036 sub_asg
037 pop
038 l_pusha	0
040 pushd	2
042 mul_asg
043 pop
044 l_pusha	0
046 pushd	2
048 div_asg
049 pop
050 l_pusha	0
052 pushd	3
054 mod_asg
055 pop
056 l_pusha	0
058 pushd	2
060 pow_asg
061 pop
062 f_pusha	$1
064 pushd	1
066 f_add_asg
067 pop
068 f_pusha	$1
070 pushd	1
072 f_sub_asg
073 pop
074 f_pusha	$1
076 pushd	2
078 f_mul_asg
079 pop
080 f_pusha	$1
082 pushd	2
084 f_div_asg
085 pop
086 f_pusha	$1
088 pushd	3
090 f_mod_asg
091 pop
092 f_pusha	$1
094 pushd	2
096 f_pow_asg
097 pop
098 l_pushi	0
100 fe_pusha
101 f_post_inc
102 pop
103 l_pushi	0
105 fe_pusha
106 f_post_dec
107 pop
108 l_pushi	0
110 fe_pusha
111 f_pre_inc
112 pop
113 l_pushi	0
115 fe_pusha
116 f_pre_dec
117 pop
118 l_pusha	0
120 pre_inc
121 pop
122 l_pusha	0
124 pre_dec
125 pop
126 l_pusha	1
128 l_pushi	0
130 not
131 assign
132 pop
133 l_pusha	1
135 l_pushi	0
137 dup
138 jz		143
140 pop
141 l_pushi	1
143 test
144 assign
145 pop
146 l_pusha	1
148 l_pushi	0
150 l_pushi	1
152 eq
153 assign
154 pop
155 l_pusha	1
157 l_pushi	0
159 l_pushi	1
161 neq
162 assign
163 pop
164 l_pusha	1
166 l_pushi	0
168 l_pushi	1
170 lt
171 assign
172 pop
173 l_pusha	1
175 l_pushi	0
177 l_pushi	1
179 lte
180 assign
181 pop
182 l_pusha	1
184 l_pushi	0
186 l_pushi	1
188 gt
189 assign
190 pop
191 l_pusha	1
193 l_pushi	0
195 l_pushi	1
197 gte
198 assign
199 pop
200 l_pushi	0
202 l_pushi	1
204 a_cat
206 a_pusha	A
208 a_test
209 jz		216
211 l_pushi	0
213 a_pusha	A
215 a_del
216 l_pusha	1
218 l_pushi	0
220 pushd	1
222 add
223 fe_pushi
224 assign
225 pop
226 l_pushi	0
228 exit
229 ret0
MAIN
000 omain
001 range	013 020 021
006 f_pushi	$1
009 pushs	"a"
011 eq
012 stop
013 f_pushi	$1
016 pushs	"b"
018 eq
019 stop
020 next
021 ol_gl

### a field that is the whole subscript of a global array is read by fe_pushk or f_pushk, which may carry out the element push
=== only full
=== args
-W dump -f prog.awk /dev/null
=== file prog.awk
function f(L) { L[$1]++ }
{ A[$i]++; x = A[$2]; A[$1] = A[$1] "x"; A[$1, $2] = 1; A[$1 ""] = 1; A[c ? $1 : $2] = 1; $A[$1] = 1 }
=== stderr
function f
000 f_pushi	$1
003 lae_pusha	0
005 post_inc
006 pop
007 ret0
MAIN
000 omain
001 pushi	i
003 fe_pushk
004 ae_pusha	A
006 post_inc
007 pop
008 pusha	x
010 f_pushk	$2
013 ae_pushi	A
015 assign
016 pop
017 f_pushk	$1
020 ae_pusha	A
022 f_pushk	$1
025 ae_pushi	A
027 pushs	"x"
029 app_asg	3
031 pop
032 f_pushi	$1
035 f_pushi	$2
038 a_cat
040 ae_pusha	A
042 pushd	1
044 assign
045 pop
046 f_pushi	$1
049 pushs	""
051 cat
052 ae_pusha	A
054 pushd	1
056 assign
057 pop
058 pushi	c
060 jz		067
062 f_pushi	$1
065 jmp		070
067 f_pushi	$2
070 ae_pusha	A
072 pushd	1
074 assign
075 pop
076 f_pushi	$1
079 ae_pushi	A
081 fe_pusha
082 pushd	1
084 f_assign
085 pop
086 ol_gl

### the rewrites follow an expression through parentheses and nesting
A parenthesised concatenation is no append, an append inside an operand of another one is,
a field in parentheses is still the whole subscript, and a target element is held (ae_pushk,
ae_again, its key read plain again) across a getline file or a value that may delete it.
=== only full
=== args
-W dump -f prog.awk /dev/null
=== file prog.awk
function d() { delete A; return "k" }
{ v = (v "a"); w = w "a" (w = w "b" "c"); A[($1)]++; A[$1 $2] = A[$1 $2] "x" }
{ getline A[$1] < d(); A[$1] = d(); while ((1)) break }
=== stderr
function d
000 a_pusha	A
002 a_clear
003 pushs	"k"
005 ret
006 ret0
MAIN
000 omain
001 pusha	v
003 pushi	v
005 pushs	"a"
007 cat
008 assign
009 pop
010 pusha	w
012 pushi	w
014 pushs	"a"
016 app_text
017 pusha	w
019 pushi	w
021 pushs	"b"
023 app_text
024 pushs	"c"
026 app_asg	4
028 app_asg	4
030 pop
031 f_pushk	$1
034 ae_pusha	A
036 post_inc
037 pop
038 f_pushi	$1
041 f_pushi	$2
044 cat
045 ae_pusha	A
047 f_pushi	$1
050 f_pushi	$2
053 cat
054 ae_pushi	A
056 pushs	"x"
058 app_asg	3
060 pop
061 f_pushi	$1
064 ae_pushk	A
066 call	d	0
069 ae_again	A
071 pushint	-5
073 getline
075 pop
076 f_pushi	$1
079 ae_pushk	A
081 call	d	0
084 ae_again	A
086 assign
087 pop
088 jmp		092
090 jmp		088
092 ol_gl

### nextfile, delete and length of a whole array, length of a name whose kind is open, fflush
=== only full
=== args
-W dump -f prog.awk /dev/null
=== file prog.awk
function f(p, q) { q[1]; n = length(p) length(q); nextfile }
{ delete A; n = length(A) length(g) length fflush() fflush("x") }
=== stderr
function f
000 pushd	1
002 lae_pushi	1
004 pop
005 pusha	n
007 l_length	0
009 la_pusha	1
011 a_length
012 cat
013 assign
014 pop
015 nextfile
016 ret0
MAIN
000 omain
001 a_pusha	A
003 a_clear
004 pusha	n
006 a_pusha	A
008 a_length
009 g_length	g
011 cat
012 pushint	0
014 length
016 cat
017 pushint	0
019 fflush
021 cat
022 pushs	"x"
024 pushint	1
026 fflush
028 cat
029 assign
030 pop
031 ol_gl

### number constants are listed as print writes them: integers up to 2^63 whole
=== only full
=== args
-W dump 'BEGIN { y = 9223372036854775807; z = 1e20; w = 1099511627776; v = 1234567.5 }'
=== stderr
BEGIN
000 pusha	y
002 pushd	9223372036854775808
004 assign
005 pop
006 pusha	z
008 pushd	1e+20
010 assign
011 pop
012 pusha	w
014 pushd	1099511627776
016 assign
017 pop
018 pusha	v
020 pushd	1.23457e+06
022 assign
023 pop
024 exit0
