#pragma once
// Internal assertions. A failed check throws AssertException; nothing in the
// system catches it, so the current frame step or routine stops there.
#include <functional>
#include <stdexcept>
#include <string>

class AssertException : public std::runtime_error {
public:
    static constexpr const char* kDefaultMessage = "Assertに失敗しました。";
    AssertException() : std::runtime_error(kDefaultMessage) {}
    explicit AssertException(const std::string& message) : std::runtime_error(message) {}
};

class Assert {
public:
    static void Check(bool condition) {
        if (!condition) throw AssertException();
    }
    static void Check(bool condition, const std::string& message) {
        if (!condition) throw AssertException(message);
    }
    static void Check(const std::function<bool()>& condition) { Check(condition && condition()); }
    static void Check(const std::function<bool()>& condition, const std::string& message) {
        Check(condition && condition(), message);
    }
    template <class T> static void Null(const T& obj) { Check(obj == nullptr); }
    template <class T> static void NonNull(const T& obj) { Check(obj != nullptr); }
    static void Fail() { Check(false); }
};
