// The translator's state; see translation.h.
#include "translate/translation.h"

#include "execute/program.h"

#include <new>

#include "translate/code.h"
#include "translate/functions.h"
#include "translate/parse.h"
#include "translate/scanner.h"

namespace {

alignas(Translation) unsigned char translation_storage[sizeof(Translation)];

}  // namespace

// Never destroyed: after a compile error the run ends with code pieces still saved, which hold
// the only references of the constants in them; destroying them at exit would lose those.
Translation& translation = *new (translation_storage) Translation;

void translation_reset() {
    scanner_release();
    release_unfinished_code();
    release_pending_calls();
    for (FunctionInfo* f : translation.unnamed_definitions) release_function(f);
    // A fresh object: every member at its start-up value, and the stacks' storage released.
    translation = Translation{};
}
