// The regex cache, the replacement cache and the cell conversions built on them.
//
// Each cache is a hash index on the text (compared over its whole length), with the
// most recent hit checked first: a loop matching one dynamic text again and again costs one
// comparison, and a program that brings a new text every record costs one hash per record,
// never a walk over everything compiled so far. Prototype cells and the machines compiled
// during translation live until the end of the run and can be handed out freely; machines
// compiled while the program runs are released again, all those nothing holds at once, when
// there are more of them than a bound, so that a text brought by every record costs bounded
// memory.
#include "regex/cache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "regex/machine.h"
#include "regex/state.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/state.h"

namespace {

uint64_t text_hash(const char* s, std::size_t len) {
    uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < len; ++i)
        h = (h ^ static_cast<unsigned char>(s[i])) * 1099511628211ull;
    return h;
}

// Doubles an open-addressing table with linear probing (64 slots the first time) and places
// every node again by `hash_of(node)`.
template <class Node, class HashOf>
void grow_table(Node**& slots, std::size_t& capacity, std::size_t& mask, HashOf hash_of) {
    std::size_t grown = capacity ? capacity * 2 : 64;
    auto** table = static_cast<Node**>(system_alloc(grown * sizeof(Node*)));
    std::memset(table, 0, grown * sizeof(Node*));
    for (std::size_t i = 0; i < capacity; ++i) {
        if (Node* n = slots[i]) {
            std::size_t j = hash_of(n) & (grown - 1);
            while (table[j]) j = (j + 1) & (grown - 1);
            table[j] = n;
        }
    }
    std::free(slots);
    slots = table;
    capacity = grown;
    mask = grown - 1;
}

}  // namespace

RegexState regex_state;

template <class Node>
Node* RegexState::TextIndex<Node>::find(const char* s, std::size_t len, uint64_t hash) const {
    if (!slots_) return nullptr;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        Node* n = slots_[i];
        if (!n) return nullptr;
        if (n->hash == hash && n->len == len && std::memcmp(n->text->chars(), s, len) == 0)
            return n;
    }
}

template <class Node>
void RegexState::TextIndex<Node>::insert(Node* node) {
    if ((count_ + 1) * 2 > capacity_) grow();
    std::size_t i = node->hash & mask_;
    while (slots_[i]) i = (i + 1) & mask_;
    slots_[i] = node;
    ++count_;
}

template <class Node>
template <class GiveBack>
void RegexState::TextIndex<Node>::clear(GiveBack give_back) {
    for (std::size_t i = 0; i < capacity_; ++i)
        if (slots_[i]) give_back(slots_[i]);
    std::free(slots_);
    slots_ = nullptr;
    capacity_ = mask_ = count_ = 0;
}

template <class Node>
template <class Drop, class GiveBack>
void RegexState::TextIndex<Node>::remove_if(Drop drop, GiveBack give_back) {
    // Linear probing cannot leave holes: the kept nodes are placed again from scratch.
    Node** old = slots_;
    std::size_t old_capacity = capacity_;
    slots_ = static_cast<Node**>(system_alloc(old_capacity * sizeof(Node*)));
    std::memset(slots_, 0, old_capacity * sizeof(Node*));
    count_ = 0;
    for (std::size_t i = 0; i < old_capacity; ++i) {
        Node* n = old[i];
        if (!n) continue;
        if (drop(n)) {
            give_back(n);
            continue;
        }
        std::size_t j = n->hash & mask_;
        while (slots_[j]) j = (j + 1) & mask_;
        slots_[j] = n;
        ++count_;
    }
    std::free(old);
}

template <class Node>
void RegexState::TextIndex<Node>::grow() {
    grow_table(slots_, capacity_, mask_, [](const Node* n) { return n->hash; });
}

namespace {

using RegexNode = RegexState::RegexNode;
using ReplNode = RegexState::ReplNode;

// A prototype's hash by what it holds.
uint64_t content_hash(const Cell* c) {
    uint64_t h = c->kind;
    auto mix = [&h](const void* p) {
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    if (c->kind == Cell::Repl) {
        mix(c->str);
    } else {
        auto pieces = static_cast<SharedString* const*>(c->ptr);
        for (unsigned i = 0; i < c->piece_count; ++i) mix(pieces[i]);
    }
    return h;
}

bool same_content(const Cell* a, const Cell* b) {
    if (a->kind != b->kind) return false;
    if (a->kind == Cell::Repl) return a->str == b->str;
    return a->piece_count == b->piece_count &&
           std::memcmp(a->ptr, b->ptr, sizeof(SharedString*) * a->piece_count) == 0;
}

}  // namespace

RegexState::ReplNode* RegexState::PrototypeIndex::find(const Cell* c) const {
    if (!slots_) return nullptr;
    for (std::size_t i = content_hash(c) & mask_;; i = (i + 1) & mask_) {
        ReplNode* n = slots_[i];
        if (!n || same_content(n->cell, c)) return n;
    }
}

void RegexState::PrototypeIndex::insert(ReplNode* node) {
    if ((count_ + 1) * 2 > capacity_) grow();
    place(slots_, mask_, node);
    ++count_;
}

void RegexState::PrototypeIndex::clear() {
    std::free(slots_);
    slots_ = nullptr;
    capacity_ = mask_ = count_ = 0;
}

void RegexState::PrototypeIndex::place(ReplNode** slots, std::size_t mask, ReplNode* node) {
    std::size_t i = content_hash(node->cell) & mask;
    while (slots[i]) i = (i + 1) & mask;
    slots[i] = node;
}

void RegexState::PrototypeIndex::grow() {
    grow_table(slots_, capacity_, mask_, [](const ReplNode* n) { return content_hash(n->cell); });
}

namespace {

template <class Node>
Node* new_node(SharedString* text, std::size_t len, uint64_t hash) {
    auto* n = static_cast<Node*>(block_alloc(bytes_to_units(sizeof(Node))));
    n->text = string_ref(text);
    n->hash = hash;
    n->len = len;
    return n;
}

inline std::size_t vector_units(unsigned pieces) {
    return bytes_to_units(sizeof(SharedString*) * pieces);
}

void free_regex_node(RegexNode* n) {
    re_free_machine(n->machine);
    string_release(n->text);
    block_free(n, bytes_to_units(sizeof(RegexNode)));
}

// Releases every dynamic machine that nothing holds. Called only from compile_regex, before it
// enters a new machine: the matchers never run then, and the built-ins convert their
// expression argument right before they match with it, so no machine is in use but those of
// FS and RS, which hold theirs.
__attribute__((noinline)) void release_unheld_dynamic() {
    std::size_t kept = 0;
    regex_state.regex_index.remove_if(
        [&kept](const RegexNode* n) {
            if (n->dynamic && n->holds == 0) return true;
            if (n->dynamic) ++kept;
            return false;
        },
        free_regex_node);
    regex_state.dynamic_count = kept;
    regex_state.regex_last = nullptr;
    regex_state.session = RegexState::Session{};  // it may name a machine given back
}

}  // namespace

void regex_reset() {
    regex_state.regex_index.clear(free_regex_node);
    regex_state.prototypes.clear();
    regex_state.repl_index.clear([](ReplNode* n) {
        release_replacement(n->cell);
        block_free(n->cell, bytes_to_units(sizeof(Cell)));
        string_release(n->text);
        block_free(n, bytes_to_units(sizeof(ReplNode)));
    });
    re_class_sets_reset();
    re_stack_reset();
    regex_state = RegexState{};
}

// True when the cached text `held` has the bytes of `text`.
inline bool same_text(const SharedString* held, const SharedString* text) {
    return held == text ||
           (held->len == text->len && std::memcmp(held->chars(), text->chars(), text->len) == 0);
}

ReMachine* compile_regex(SharedString* text) {
    const char* s = text->chars();
    if (regex_state.regex_last && same_text(regex_state.regex_last->text, text))
        return regex_state.regex_last->machine;
    std::size_t len = text->len;
    uint64_t hash = text_hash(s, len);
    if (RegexNode* n = regex_state.regex_index.find(s, len, hash)) {
        regex_state.regex_last = n;
        return n->machine;
    }
    ReMachine* machine = REcompile(s, len);
    if (!machine) {
        const char* why = regex_error_text(regex_state.compiler.error_code);
        if (values_state.run.execution_started)
            report_runtime_error("regular expression compile failed (%s)\n%s", why, s);
        // During translation the error is counted and translation goes on; the text is not
        // entered, so every use of it is reported.
        report_compile_error("regular expression compile failed (%s)\n%s", why, s);
        return nullptr;
    }
    bool dynamic = values_state.run.execution_started;
    if (dynamic && regex_state.dynamic_count >= limits::regex_dynamic_kept)
        release_unheld_dynamic();
    RegexNode* n = new_node<RegexNode>(text, len, hash);
    n->machine = machine;
    n->dynamic = dynamic;
    n->holds = 0;
    regex_state.regex_index.insert(n);
    if (dynamic) ++regex_state.dynamic_count;
    machine->source = n;
    regex_state.regex_last = n;
    return machine;
}

SharedString* regex_source(const ReMachine* machine) {
    if (!machine || !machine->source) return nullptr;
    return static_cast<const RegexNode*>(machine->source)->text;
}

void regex_hold(const ReMachine* machine) {
    if (machine && machine->source) ++static_cast<RegexNode*>(machine->source)->holds;
}

void regex_unhold(const ReMachine* machine) {
    if (machine && machine->source) --static_cast<RegexNode*>(machine->source)->holds;
}

const Cell* compile_replacement(SharedString* text) {
    const char* s = text->chars();
    if (regex_state.repl_last && same_text(regex_state.repl_last->text, text))
        return regex_state.repl_last->cell;
    std::size_t len = text->len;
    uint64_t hash = text_hash(s, len);
    if (ReplNode* n = regex_state.repl_index.find(s, len, hash)) {
        regex_state.repl_last = n;
        return n->cell;
    }
    Cell* cell = build_replacement(text);  // first: a report there must find no half-made node
    ReplNode* n = new_node<ReplNode>(text, len, hash);
    n->cell = cell;
    regex_state.repl_index.insert(n);
    regex_state.prototypes.insert(n);
    regex_state.repl_last = n;
    return n->cell;
}

Cell* build_replacement(SharedString* text) {
    const char* s = text->chars();
    std::size_t len = text->len;
    char* buf = static_cast<char*>(system_alloc(len + 1));
    std::size_t used = 0;
    SharedString* pieces[limits::split_pieces];
    int count = 0;
    auto append = [&](SharedString* piece) {
        if (count == limits::split_pieces) {
            // The report ends the run; an embedding that runs again must not lose what was made.
            if (piece) string_release(piece);
            for (int i = 0; i < count; ++i)
                if (pieces[i]) string_release(pieces[i]);
            std::free(buf);
            report_limit_exceeded("replacement pieces", limits::split_pieces);
        }
        pieces[count++] = piece;
    };
    for (std::size_t i = 0; i < len; ++i) {
        if (s[i] == '&') {
            if (used) append(new_string_from(buf, used));
            used = 0;
            append(nullptr);  // the matched text
        } else if (s[i] == '\\' && i + 1 < len && s[i + 1] == '&') {
            buf[used++] = '&';
            ++i;
        } else {
            buf[used++] = s[i];
        }
    }
    if (used || count == 0) append(new_string_from(buf, used));
    std::free(buf);

    auto* cell = static_cast<Cell*>(block_alloc(bytes_to_units(sizeof(Cell))));
    *cell = Cell{};
    if (count == 1 && pieces[0]) {
        cell->kind = Cell::Repl;
        cell->str = pieces[0];
    } else {
        cell->kind = Cell::ReplVector;
        cell->piece_count = static_cast<uint16_t>(count);
        auto** v =
            static_cast<SharedString**>(block_alloc(vector_units(static_cast<unsigned>(count))));
        std::memcpy(v, pieces, sizeof(SharedString*) * to_size(count));
        cell->ptr = v;
    }
    return cell;
}

SharedString* replacement_source(const Cell* replacement) {
    if (replacement->kind != Cell::Repl && replacement->kind != Cell::ReplVector) return nullptr;
    ReplNode* n = regex_state.prototypes.find(replacement);
    return n ? n->text : nullptr;
}

void release_replacement(Cell* replacement) {
    if (replacement->kind == Cell::Repl) {
        string_release(replacement->str);
    } else if (replacement->kind == Cell::ReplVector) {
        auto** v = static_cast<SharedString**>(replacement->ptr);
        for (unsigned i = 0; i < replacement->piece_count; ++i)
            if (v[i]) string_release(v[i]);
        block_free(v, vector_units(replacement->piece_count));
    }
}

Cell* fill_replacement(Cell* replacement, SharedString* matched) {
    unsigned count = replacement->piece_count;
    auto** v = static_cast<SharedString**>(replacement->ptr);
    std::size_t total = 0;
    for (unsigned i = 0; i < count; ++i) total += v[i] ? v[i]->len : matched->len;
    // A text's length is 32 bits wide: 255 copies of a huge match could pass it.
    if (total > UINT32_MAX) report_runtime_error("out of memory");
    SharedString* joined = total ? new_string_of_length(total) : empty_string();
    char* out = joined->chars();
    for (unsigned i = 0; i < count; ++i) {
        SharedString* piece = v[i] ? v[i] : matched;
        std::memcpy(out, piece->chars(), piece->len);
        out += piece->len;
        if (v[i]) string_release(v[i]);
    }
    block_free(v, vector_units(count));
    replacement->kind = Cell::Repl;
    replacement->piece_count = 0;
    replacement->str = joined;
    return replacement;
}

void cell_to_regex(Cell* c) {
    if (c->kind < Cell::String) cell_to_string(c);
    SharedString* text = c->str;
    ReMachine* machine = compile_regex(text);
    string_release(text);
    c->kind = Cell::Regex;
    c->ptr = machine;
}

void cell_to_separator(Cell* c) {
    if (c->kind < Cell::String) cell_to_string(c);
    const char* s = c->str->chars();
    if (c->str->len == 0) {
        string_release(c->str);
        c->kind = Cell::NullSplit;
        return;
    }
    if (c->str->len == 1) {
        if (s[0] == ' ') {
            string_release(c->str);
            c->kind = Cell::SpaceSplit;
            return;
        }
        static const char metacharacters[] = "^$.*+?|[]()";
        if (std::memchr(metacharacters, s[0], sizeof metacharacters - 1)) {
            // A single metacharacter stands for itself.
            char escaped[2] = {'\\', s[0]};
            string_release(c->str);
            c->str = new_string_from(escaped, 2);
        }
    }
    cell_to_regex(c);
}

void cell_to_replacement(Cell* c) {
    if (c->kind < Cell::String) cell_to_string(c);
    SharedString* text = c->str;
    cell_copy(c, compile_replacement(text));
    string_release(text);
}
