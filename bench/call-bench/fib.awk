# Function-call benchmark: naive recursive Fibonacci, no input (about 630 000 calls).
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }
BEGIN { printf "%.0f\n", fib(27) }
