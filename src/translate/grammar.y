/* The AWK grammar and the translation actions.
 *
 * An LALR(1) parser with default reductions: each action emits code at once (codegen.h,
 * code.h), there is no syntax tree. Several actions steer the scanner, and rely on the moment
 * bison reduces them: a production whose state has a single default reduction is reduced before
 * the next token is read, so the scanner sees the context change in time. A plain getline and
 * a getline with a target need the next token to be reduced, so a "<" right after them is
 * still read while the getline context is set.
 *
 * Errors: a syntax error is reported from the scanner's current token; recovery skips to the
 * end of the statement, of the block or of the program item in error. The parser's stacks hold
 * limits::parser_stack_depth entries; a deeper program is a syntax error and the parser gives up.
 *
 * Tokens. The parser calls yylex(), defined below as a call to the scanner's next_token(), which
 * returns the token code and fills yylval with the token's value (see the %union). T_EOF is code
 * 0. T_IMPLICIT_SEMI is never returned to the parser: the scanner records it in last_token when
 * it supplies a ";" before a "}" (and returns T_SEMICOLON); syntax errors show it as "}".
 * T_BARE_LENGTH is the name length when no "(" follows it on its line (blanks may stand between
 * them): the length of $0. Followed by "(" it is the built-in function T_BUILTIN, as every other
 * built-in name.
 */

%code requires {
#include "execute/instruction.h"
#include "translate/codegen.h"
#include "translate/functions.h"
#include "translate/symbols.h"
}

%code {
#include "builtins/builtins.h"
#include "output/print.h"
#include "translate/parse.h"
#include "translate/scanner.h"
#include "values/diagnostics.h"
#include "values/memory.h"

// The parser's stacks hold limits::parser_stack_depth values; the descriptors keep them small.
static_assert(sizeof(YYSTYPE) <= 32, "a parser value is at most an expression descriptor");

static int yylex() { return next_token(); }
static void yyerror(const char* message) { report_syntax_error(message); }

// At the end of each statement the scanner's contexts are cleared.
static void end_statement() {
    translation.print_context = false;
    translation.getline_context = false;
}

// After a syntax error: the scanner's contexts start afresh. Returns where the code after the
// statement in error goes (the statement itself has none that will run).
static Instruction* recover_statement() {
    translation.paren_depth = 0;
    end_statement();
    return translation.emit_point;
}

// print and printf: until the statement ends, ">" and "|" outside parentheses are redirections.
static BuiltinRoutine open_output(BuiltinRoutine routine) {
    translation.print_context = true;
    return routine;
}

// getline: "<" is its redirection until the scanner reads one or the getline ends. Returns where
// its code starts.
static Instruction* open_getline() {
    translation.getline_context = true;
    return translation.emit_point;
}

// A getline without "<" ends: "<" is an operator again, and the record (or the target already
// pushed, whose code starts at `start`) is read from the main input.
static ExprDesc close_plain_getline(Instruction* start, bool into_record) {
    translation.getline_context = false;
    if (into_record) gen_record_target();
    gen_getline(InMain);
    return value_from(start);
}
}

%code top {
#include "values/limits.h"
#define YYINITDEPTH limits::parser_stack_depth
#define YYMAXDEPTH limits::parser_stack_depth
}

%define parse.error simple

%union {
    double* number;              /* T_NUMBER: the constant's double */
    SharedString* string;        /* T_STRING */
    ReMachine* regex;            /* T_REGEX: from the regex cache */
    Symbol* symbol;              /* T_NAME, T_DOLLAR_NAME */
    FunctionInfo* function;      /* T_FUNC_NAME; function_name */
    const BuiltinEntry* builtin; /* T_BUILTIN, T_BARE_LENGTH */
    Cell* cell;                  /* T_FIELD: the field's or field variable's cell */
    FileKind redirection;        /* T_OUTPUT_REDIR: OutWrite, OutAppend, OutPipe */
    int ival;                    /* T_MATCH_OP (1 ~, 0 !~),
                                    T_INCDEC ('+' or '-'), T_UNEXPECTED (the character);
                                    counts of argument and parameter lists */
    Instruction* code;           /* the first code word of a construct; code_mark */
    ExprDesc expr;               /* expressions, operands, targets (codegen.h) */
    Subscript subscript;         /* subscript: the expressions of an element's key */
    ParenList paren_list;        /* paren_list: first expression's code and the count */
    LoopHead loop;               /* while_head, for_condition */
    BuiltinRoutine routine;      /* output_keyword, substitute_head */
    ArgRecord* args;             /* call arguments: the records of a call, last first */
}

%token T_EOF 0
%token T_UNEXPECTED T_BAD_NUMBER T_NEWLINE T_SEMICOLON
%token T_LBRACE T_RBRACE T_LBRACKET T_RBRACKET T_COMMA T_LPAREN T_RPAREN T_QUESTION T_COLON
%token T_OUTPUT_REDIR
%token T_ASSIGN T_ADD_ASSIGN T_SUB_ASSIGN T_MUL_ASSIGN T_DIV_ASSIGN T_MOD_ASSIGN T_POW_ASSIGN
%token T_OR T_AND T_MATCH_OP
%token T_EQ T_NE T_LT T_LE T_GT T_GE
%token T_PLUS T_MINUS T_STAR T_SLASH T_PERCENT T_CARET T_NOT
%token T_INPUT_REDIR T_PIPE T_INCDEC T_DOLLAR T_FIELD
%token T_NUMBER T_STRING T_REGEX T_NAME T_DOLLAR_NAME T_FUNC_NAME T_BUILTIN
%token T_PRINT T_PRINTF T_SPLIT T_MATCH T_SUB T_GSUB T_DO T_WHILE T_FOR T_BREAK T_CONTINUE
%token T_IF T_ELSE T_IN T_DELETE T_BEGIN T_END T_EXIT T_NEXT T_RETURN T_GETLINE T_FUNCTION
%token T_NEXTFILE T_BARE_LENGTH
%token T_IMPLICIT_SEMI

/* A constant token that error recovery throws away (or that is still on the stack when the
 * parser gives up) never reaches the code: its value is released here. */
%destructor { string_release(parser_takes_string($$)); } <string>
%destructor { release_number(parser_takes_number($$)); } <number>
/* An unexpected character thrown away is reported as an error of its own (parse.h). */
%destructor { discard_unexpected_character($$); } T_UNEXPECTED

%type <number> T_NUMBER
%type <string> T_STRING
%type <regex> T_REGEX
%type <symbol> T_NAME T_DOLLAR_NAME
%type <function> T_FUNC_NAME function_name
%type <builtin> T_BUILTIN T_BARE_LENGTH
%type <cell> T_FIELD
%type <redirection> T_OUTPUT_REDIR
%type <ival> T_MATCH_OP T_INCDEC T_UNEXPECTED
%type <ival> argument_list argument_list_opt output_arguments parameter_list parameter_list_opt
%type <expr> expression concatenation operand scalar_target field_target getline_target
%type <expr> getline_file_head pattern_argument builtin_call
%type <subscript> subscript
%type <code> getline_head split_head
%type <code> stmt stmt_list block rule_action if_head else_head do_head for_head for_step
%type <code> code_mark range_head range_close conditional_else
%type <paren_list> paren_list
%type <loop> while_head for_condition for_in_head
%type <routine> output_keyword substitute_head
%type <args> call_arguments call_arguments_open

/* Precedence, loosest first. The pseudo-tokens name levels that no token of their own has.
 * The first four levels only settle the grammar's intended shifts:
 * - a name read as a value (P_NAME) gives way to whatever can follow the bare name: "," and
 *   ")" of a bare-name call argument (of a user function, or the one argument of a built-in),
 *   "in" of for (k in A), "++" and "--";
 * - an if without else (T_IF) gives way to an else: it belongs to the nearest if;
 * - a getline without a target gives way to a name that becomes its target (T_NAME binds
 *   tighter than concatenation). */
%precedence P_NAME
%precedence T_IF
%precedence T_ELSE
%precedence T_COMMA
%precedence T_ASSIGN T_ADD_ASSIGN T_SUB_ASSIGN T_MUL_ASSIGN T_DIV_ASSIGN T_MOD_ASSIGN T_POW_ASSIGN
%right T_QUESTION T_COLON
%left T_OR
%left T_AND
%precedence T_IN
%left T_MATCH_OP
%left T_EQ T_NE T_LT T_LE T_GT T_GE
%precedence P_CONCAT
%left T_PLUS T_MINUS
%left T_STAR T_SLASH T_PERCENT
%precedence T_NOT P_UNARY
%nonassoc T_INPUT_REDIR T_PIPE
%right T_CARET
%precedence T_INCDEC
%precedence T_DOLLAR T_FIELD T_NAME
%precedence T_LPAREN T_RPAREN

%start program

%%

program: program_item
       | program program_item
       ;

program_item: pattern_rule
            | function_definition
            | error item_recovery T_LBRACE fresh_context stmt_list T_RBRACE
            | error item_recovery T_LBRACE fresh_context error T_RBRACE
                { yyerrok; recover_statement(); }
            ;

/* A program item in error: everything up to the next "{" is thrown away and the block that
 * follows ends the item (a block of its own, so that the scanner's contexts start afresh only
 * once that "{" has been read: a ")" thrown away still closes a "(" of the item). */
item_recovery: %empty { return_to_main(); } ;
fresh_context: %empty { recover_statement(); } ;

pattern_rule: block
            | T_BEGIN begin_open block { close_section(); }
            | T_END end_open block { close_section(); }
            | expression pattern_test rule_action { gen_pattern_end(); }
            | range_head expression range_close rule_action { gen_range_end($1, $3); }
            ;

begin_open: %empty { open_section(SCOPE_BEGIN); } ;
end_open: %empty { open_section(SCOPE_END); } ;
pattern_test: %empty { gen_pattern_test(); } ;
range_head: expression T_COMMA { $$ = gen_range_open($1.code); } ;
range_close: %empty { $$ = gen_range_close(); } ;

rule_action: block
           | terminator { $$ = gen_print_record(); }
           ;

block: T_LBRACE stmt_list T_RBRACE { $$ = $2; }
     | T_LBRACE error T_RBRACE { yyerrok; $$ = recover_statement(); }
     ;

stmt_list: stmt
         | stmt_list stmt
         ;

stmt: block
    | expression terminator { $$ = $1.code; gen_pop(); }
    | terminator { $$ = translation.emit_point; }
    | error terminator { yyerrok; $$ = recover_statement(); }
    | T_BREAK terminator { $$ = gen_break_continue(EXIT_BREAK); }
    | T_CONTINUE terminator { $$ = gen_break_continue(EXIT_CONTINUE); }
    | T_RETURN terminator { $$ = gen_return(false); }
    | T_RETURN expression terminator { $$ = $2.code; gen_return(true); }
    | T_NEXT terminator { $$ = gen_next(); }
    | T_NEXTFILE terminator { $$ = gen_nextfile(); }
    | output_keyword code_mark output_arguments output_redirection terminator
        { $$ = $2; gen_output($1, $3); }
    | if_head stmt %prec T_IF { $$ = $1; gen_if_end(); }
    | if_head stmt else_head stmt { $$ = $1; gen_if_else_end($3); }
    | do_head stmt T_WHILE T_LPAREN expression T_RPAREN terminator
        { $$ = $1; gen_do_end($1, $5.code); }
    | while_head stmt { $$ = $1.code; gen_while_end($1); }
    | for_head for_condition for_step stmt { $$ = $1; gen_for_end($2, $3); }
    | T_DELETE T_NAME code_mark T_LBRACKET subscript T_RBRACKET terminator
        { $$ = $3; gen_delete($2, $5.count); }
    | T_DELETE T_NAME terminator { $$ = gen_delete_all($2); }
    | for_in_head stmt { $$ = $1.code; gen_for_in_end($1); }
    | T_EXIT terminator { $$ = gen_exit(false); }
    | T_EXIT expression terminator { $$ = $2.code; gen_exit(true); }
    ;

terminator: T_NEWLINE { end_statement(); }
          | T_SEMICOLON { end_statement(); }
          ;

if_head: T_IF T_LPAREN expression T_RPAREN { $$ = gen_if_head($3.code); scanner_skip_layout(); } ;
else_head: T_ELSE { $$ = gen_else_head(); scanner_skip_layout(); } ;
do_head: T_DO { $$ = gen_do_head(); scanner_skip_layout(); } ;
while_head: T_WHILE T_LPAREN expression T_RPAREN
              { $$ = gen_while_head($3); scanner_skip_layout(); }
          ;

for_head: T_FOR T_LPAREN T_SEMICOLON { $$ = translation.emit_point; }
        | T_FOR T_LPAREN expression T_SEMICOLON { $$ = $3.code; gen_for_init(); }
        ;
for_condition: T_SEMICOLON { $$ = gen_for_no_condition(); }
             | expression T_SEMICOLON { $$ = gen_for_condition($1); }
             ;
for_step: T_RPAREN { $$ = gen_for_step(nullptr); scanner_skip_layout(); }
        | expression T_RPAREN { $$ = gen_for_step($1.code); scanner_skip_layout(); }
        ;
for_in_head: T_FOR T_LPAREN T_NAME T_IN T_NAME T_RPAREN
               { $$ = gen_for_in_head($3, $5); scanner_skip_layout(); }
           ;

output_keyword: T_PRINT { $$ = open_output(bi_print); }
              | T_PRINTF { $$ = open_output(bi_printf); }
              ;

output_arguments: argument_list_opt { gen_output_count($1); }
                | T_LPAREN paren_list T_RPAREN { $$ = $2.count; gen_output_count($$); }
                | T_LPAREN T_RPAREN { $$ = 0; gen_output_count(0); }
                ;

paren_list: expression T_COMMA expression { $$ = paren_list_start($1.code); }
          | paren_list T_COMMA expression { $$ = paren_list_add($1); }
          ;

output_redirection: %empty
                  | T_OUTPUT_REDIR expression { gen_output_redirection($1); }
                  ;

expression: concatenation %prec P_CONCAT { $$ = gen_concatenation_end($1); }
          | scalar_target T_ASSIGN expression { $$ = gen_assign($1, $3); }
          | scalar_target T_ADD_ASSIGN expression { $$ = gen_compound_assign($1, $3, OP_add_asg); }
          | scalar_target T_SUB_ASSIGN expression { $$ = gen_compound_assign($1, $3, OP_sub_asg); }
          | scalar_target T_MUL_ASSIGN expression { $$ = gen_compound_assign($1, $3, OP_mul_asg); }
          | scalar_target T_DIV_ASSIGN expression { $$ = gen_compound_assign($1, $3, OP_div_asg); }
          | scalar_target T_MOD_ASSIGN expression { $$ = gen_compound_assign($1, $3, OP_mod_asg); }
          | scalar_target T_POW_ASSIGN expression { $$ = gen_compound_assign($1, $3, OP_pow_asg); }
          | expression T_EQ expression { $$ = gen_op($1, OP_eq); }
          | expression T_NE expression { $$ = gen_op($1, OP_neq); }
          | expression T_LT expression { $$ = gen_op($1, OP_lt); }
          | expression T_LE expression { $$ = gen_op($1, OP_lte); }
          | expression T_GT expression { $$ = gen_op($1, OP_gt); }
          | expression T_GE expression { $$ = gen_op($1, OP_gte); }
          | expression T_MATCH_OP expression { $$ = gen_match($1, $3, $2); }
          | expression T_OR or_test expression { $$ = gen_logical_end($1); }
          | expression T_AND and_test expression { $$ = gen_logical_end($1); }
          | expression T_QUESTION conditional_test expression T_COLON conditional_else expression
              { $$ = gen_conditional_end($1, $6); }
          | expression T_IN T_NAME { $$ = gen_in($1, $3); }
          | T_LPAREN paren_list T_RPAREN T_IN T_NAME { $$ = gen_paren_in($2, $5); }
          | field_target T_ASSIGN expression { $$ = gen_op($1, OP_f_assign); }
          | field_target T_ADD_ASSIGN expression { $$ = gen_op($1, OP_f_add_asg); }
          | field_target T_SUB_ASSIGN expression { $$ = gen_op($1, OP_f_sub_asg); }
          | field_target T_MUL_ASSIGN expression { $$ = gen_op($1, OP_f_mul_asg); }
          | field_target T_DIV_ASSIGN expression { $$ = gen_op($1, OP_f_div_asg); }
          | field_target T_MOD_ASSIGN expression { $$ = gen_op($1, OP_f_mod_asg); }
          | field_target T_POW_ASSIGN expression { $$ = gen_op($1, OP_f_pow_asg); }
          ;

or_test: %empty { gen_or_test(); } ;
and_test: %empty { gen_and_test(); } ;
conditional_test: %empty { gen_conditional_test(); } ;
conditional_else: %empty { $$ = gen_conditional_else(); } ;

concatenation: operand %prec P_CONCAT { $$ = gen_concatenation_start($1); }
             | concatenation operand %prec P_CONCAT { $$ = gen_cat($1); }
             ;

operand: T_NUMBER { $$ = gen_number(parser_takes_number($1)); }
       | T_STRING { $$ = gen_string(parser_takes_string($1)); }
       | T_NAME %prec P_NAME { $$ = gen_name_value($1); }
       | T_LPAREN expression T_RPAREN { $$ = gen_group($2); }
       | T_REGEX { $$ = gen_regex($1); }
       | operand T_PLUS operand { $$ = gen_op($1, OP_add); }
       | operand T_MINUS operand { $$ = gen_op($1, OP_sub); }
       | operand T_STAR operand { $$ = gen_op($1, OP_mul); }
       | operand T_SLASH operand { $$ = gen_op($1, OP_div); }
       | operand T_PERCENT operand { $$ = gen_op($1, OP_mod); }
       | operand T_CARET operand { $$ = gen_op($1, OP_pow); }
       | T_NOT operand { $$ = gen_op($2, OP_not); }
       | T_PLUS operand %prec P_UNARY { $$ = gen_op($2, OP_uplus); }
       | T_MINUS operand %prec P_UNARY { $$ = gen_op($2, OP_uminus); }
       | builtin_call
       | T_NAME T_INCDEC { $$ = gen_name_incdec($1, $2); }
       | T_INCDEC scalar_target { $$ = gen_incdec($2, OP_pre_inc, OP_pre_dec, $1); }
       | field_target T_INCDEC { $$ = gen_incdec($1, OP_f_post_inc, OP_f_post_dec, $2); }
       | T_INCDEC field_target { $$ = gen_incdec($2, OP_f_pre_inc, OP_f_pre_dec, $1); }
       | T_NAME code_mark T_LBRACKET subscript T_RBRACKET %prec P_CONCAT
           { $$ = gen_element_value($1, $4, $2); }
       | T_NAME code_mark T_LBRACKET subscript T_RBRACKET T_INCDEC
           { $$ = gen_element_incdec($1, $4, $2, $6); }
       | field_target %prec P_CONCAT { $$ = gen_field_value($1); }
       | split_head split_separator { $$ = gen_split($1); }
       | T_MATCH T_LPAREN expression T_COMMA pattern_argument T_RPAREN
           { $$ = gen_match_call($3); }
       | getline_head %prec P_CONCAT { $$ = close_plain_getline($1, true); }
       | getline_head getline_target %prec P_CONCAT { $$ = close_plain_getline($2.code, false); }
       | getline_file_head operand %prec T_INPUT_REDIR { $$ = gen_getline_file($1, $2); }
       | operand T_PIPE T_GETLINE %prec T_PIPE { $$ = gen_pipe_getline($1, true); }
       | operand T_PIPE T_GETLINE getline_target { $$ = gen_pipe_getline($1, false); }
       | substitute_head T_LPAREN pattern_argument T_COMMA replacement_argument substitute_target
           { $$ = gen_substitute($1, $3); }
       | T_FUNC_NAME code_mark call_arguments { $$ = gen_call($1, $3, $2); }
       ;

scalar_target: T_NAME %prec P_NAME { $$ = gen_name_target($1); }
             | T_NAME code_mark T_LBRACKET subscript T_RBRACKET %prec P_CONCAT
                 { $$ = gen_element_target($1, $4, $2); }
             ;

field_target: T_FIELD { $$ = gen_field($1); }
            | T_DOLLAR T_DOLLAR_NAME { $$ = gen_dollar_name($2); }
            | T_DOLLAR T_DOLLAR_NAME code_mark T_LBRACKET subscript T_RBRACKET
                { $$ = gen_dollar_element($2, $5, $3); }
            | T_DOLLAR operand { $$ = gen_dollar($2); }
            | T_LPAREN field_target T_RPAREN { $$ = $2; }
            ;

/* The key of an element; one field read alone may be fused with the element push. */
subscript: expression { $$ = subscript_start($1); }
         | subscript T_COMMA expression { $$ = subscript_add($1); }
         ;

argument_list_opt: %empty { $$ = 0; }
                 | argument_list
                 ;

argument_list: expression { $$ = 1; }
             | argument_list T_COMMA expression { $$ = $1 + 1; }
             ;

code_mark: %empty { $$ = translation.emit_point; } ;

builtin_call: T_BUILTIN code_mark T_LPAREN argument_list_opt T_RPAREN
                { $$ = gen_builtin($1, $4, $2); }
            | T_BUILTIN code_mark T_LPAREN T_NAME T_RPAREN
                { $$ = gen_builtin_name($1, $4, $2); }
            | T_BARE_LENGTH { $$ = gen_bare_length($1); }
            ;

split_head: T_SPLIT T_LPAREN expression T_COMMA T_NAME { $$ = $3.code; gen_split_array($5); } ;

split_separator: T_RPAREN { gen_split_default(); }
               | T_COMMA expression T_RPAREN { gen_split_separator($2); }
               ;

pattern_argument: expression { $$ = gen_pattern_argument($1); } ;
replacement_argument: expression { gen_replacement($1); } ;

getline_head: T_GETLINE { $$ = open_getline(); } ;

getline_target: scalar_target
              | field_target
              ;

/* The target of a getline < file (its descriptor says whether it is an element to hold across
 * the file's code). */
getline_file_head: getline_head T_INPUT_REDIR { $$ = gen_record_target(); }
                 | getline_head getline_target T_INPUT_REDIR { $$ = $2; }
                 ;

substitute_head: T_SUB { $$ = bi_sub; }
               | T_GSUB { $$ = bi_gsub; }
               ;

substitute_target: T_RPAREN { gen_record_target(); }
                 | T_COMMA getline_target T_RPAREN
                 ;

function_definition: function_head block { close_function(translation.function_being_defined); } ;

function_head: function_name T_LPAREN parameter_list_opt T_RPAREN
                 { open_function($1, $3); scanner_skip_layout(); }
             ;

function_name: T_FUNCTION T_NAME { $$ = define_function_name($2); }
             | T_FUNCTION T_FUNC_NAME { $$ = define_function_again($2); }
             ;

parameter_list_opt: %empty { $$ = 0; }
                  | parameter_list
                  ;

parameter_list: T_NAME { $$ = add_parameter(0, $1); }
              | parameter_list T_COMMA T_NAME { $$ = add_parameter($1, $3); }
              ;

call_arguments: T_LPAREN T_RPAREN { $$ = nullptr; }
              | call_arguments_open expression T_RPAREN { $$ = new_value_argument($1); }
              | call_arguments_open T_NAME T_RPAREN { $$ = emit_name_argument($1, $2); }
              ;

call_arguments_open: T_LPAREN { $$ = nullptr; }
                   | call_arguments_open expression T_COMMA { $$ = new_value_argument($1); }
                   | call_arguments_open T_NAME T_COMMA { $$ = emit_name_argument($1, $2); }
                   ;

%%

int parse_program() {
    int result = yyparse();
    block_reserve_advance();
    if (calls_pending()) settle_pending_calls();
    return result != 0;
}
