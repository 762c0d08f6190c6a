#pragma once
// Internal assertions. A failed check throws AssertException; nothing in the
// system catches it, so the current frame step or routine stops there.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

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
    // A condition given as a function is evaluated first; an empty one fails.
    template <class F>
    requires std::is_invocable_r_v<bool, F>
    static void Check(F&& condition) { Check(Evaluate(condition)); }
    template <class F>
    requires std::is_invocable_r_v<bool, F>
    static void Check(F&& condition, const std::string& message) { Check(Evaluate(condition), message); }
    template <class T>
    static void Null(const T& obj) {
        Check(obj == nullptr);
    }
    template <class T>
    static void NonNull(const T& obj) {
        Check(obj != nullptr);
    }
    static void Fail() { Check(false); }

private:
    template <class F>
    static bool Evaluate(F& condition) {
        using D = std::decay_t<F>;
        // std::function and function pointers can be empty: that is a failed check.
        if constexpr (std::is_pointer_v<D> ||
                      (std::is_class_v<D> && !std::is_empty_v<D> && std::is_constructible_v<bool, F&>))
            return static_cast<bool>(condition) && condition();
        else
            return condition();
    }
};
