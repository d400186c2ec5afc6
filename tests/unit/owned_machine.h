// A compiled machine that the test owns: given back when it goes out of scope, so that the
// unit tests run with the leak checker on. It reads as the machine wherever one is passed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "regex/machine.h"
#include "regex/regex.h"

class OwnedMachine {
   public:
    explicit OwnedMachine(ReMachine* m = nullptr) : m_(m) {}
    OwnedMachine(const OwnedMachine&) = delete;
    OwnedMachine& operator=(const OwnedMachine&) = delete;
    OwnedMachine(OwnedMachine&& other) noexcept : m_(other.m_) { other.m_ = nullptr; }
    OwnedMachine& operator=(OwnedMachine&& other) noexcept {
        std::swap(m_, other.m_);
        return *this;
    }
    ~OwnedMachine() {
        if (m_) re_free_machine(m_);
    }
    operator ReMachine*() const { return m_; }
    ReMachine* operator->() const { return m_; }
    ReMachine* get() const { return m_; }

   private:
    ReMachine* m_;
};

// REcompile of `text`, owned (null when it does not compile).
inline OwnedMachine owned_compile(const char* text, std::size_t length) {
    return OwnedMachine(REcompile(text, length));
}
inline OwnedMachine owned_compile(const std::string& text) {
    return owned_compile(text.data(), text.size());
}
