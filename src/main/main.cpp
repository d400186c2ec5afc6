// The process entry point of both programs.
#include "main/startup.h"

int main(int argc, char** argv) {
    return vole_main(argc, argv);
}
