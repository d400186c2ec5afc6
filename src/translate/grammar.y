/* The AWK grammar and the translation actions.
 *
 * An LALR(1) parser with default reductions: each action emits code at once (codegen.h,
 * code.h), there is no syntax tree. Several actions steer the scanner, and rely on the moment
 * bison reduces them: a production whose state has a single default reduction is reduced before
 * the next token is read, so the scanner sees the context change in time.
 *
 * Tokens. The parser calls yylex(), defined below as a call to the scanner's next_token(), which
 * returns the token code and fills yylval with the token's value (see the %union). T_EOF is code
 * 0. T_IMPLICIT_SEMI is never returned to the parser: the scanner records it in last_token when
 * it supplies a ";" before a "}" (and returns T_SEMICOLON); syntax errors show it as "}".
 */

%code requires {
#include "execute/instruction.h"
#include "translate/symbols.h"

struct ParenList;
struct ArgRecord;
}

%code {
#include "translate/parse.h"

int next_token();
static int yylex() { return next_token(); }
static void yyerror(const char* message) { report_syntax_error(message); }
}

%define parse.error simple

%union {
    double* number;              /* T_NUMBER: the constant's double */
    SharedString* string;        /* T_STRING */
    ReMachine* regex;            /* T_REGEX: from the regex cache */
    Symbol* symbol;              /* T_NAME, T_DOLLAR_NAME */
    FunctionInfo* function;      /* T_FUNC_NAME; function_name */
    const BuiltinEntry* builtin; /* T_BUILTIN */
    Cell* cell;                  /* T_FIELD: the field's or field variable's cell */
    int ival;                    /* T_OUTPUT_REDIR (-1, -2, -3), T_MATCH_OP (1 ~, 0 !~),
                                    T_INCDEC ('+' or '-'), T_UNEXPECTED (the character);
                                    counts of argument and parameter lists */
    Instruction* code;           /* the first code word of a construct; code_mark */
    ParenList* paren_list;       /* paren_list: first expression's code and the count */
    BuiltinRoutine routine;      /* output_keyword, substitute_head */
    ArgRecord* args;             /* call_arguments: the argument records of a call */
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
%token T_IMPLICIT_SEMI

%type <number> T_NUMBER
%type <string> T_STRING
%type <regex> T_REGEX
%type <symbol> T_NAME T_DOLLAR_NAME
%type <function> T_FUNC_NAME
%type <builtin> T_BUILTIN
%type <cell> T_FIELD
%type <ival> T_OUTPUT_REDIR T_MATCH_OP T_INCDEC T_UNEXPECTED

%start program

%%

program: program_item
       | program program_item
       ;

program_item: T_NEWLINE
            ;

%%

int parse_program() {
    int result = yyparse();
    return result != 0;
}
