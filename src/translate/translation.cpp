// The translator's state; see translation.h.
#include "translate/translation.h"

#include <new>

namespace {

alignas(Translation) unsigned char translation_storage[sizeof(Translation)];

}  // namespace

// Never destroyed: after a compile error the run ends with code pieces still saved, which hold
// the only references of the constants in them; destroying them at exit would lose those.
Translation& translation = *new (translation_storage) Translation;
