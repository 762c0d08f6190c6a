#pragma once
// Conditions of the investigation command "if": comparisons of variables and
// literals joined by "&&" and "||", grouped with parentheses. Comparisons
// bind tighter than "&&", which binds tighter than "||". Every error is
// logged and gives a value, never an exception.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ConditionParser {
public:
    using Variables = std::map<std::string, std::optional<std::string>>;

    enum Operator : int {
        Equal = 0,
        NotEqual = 1,
        Greater = 2,
        GreaterEqual = 3,
        Less = 4,
        LessEqual = 5,
        And = 6,
        Or = 7,
        Error = 8
    };

    // One group: its own text with each inner group written "#".
    struct Node {
        std::string formula;
        std::vector<std::unique_ptr<Node>> childs;
        Node* parent() const { return parent_; }
        void Add(std::unique_ptr<Node> node);

    private:
        Node* parent_ = nullptr;
    };

    // One operand during evaluation: its integer and, for a non-number, its text.
    struct Value {
        int number = 0;
        std::optional<std::string> data;
    };

    // True exactly when the whole formula evaluates to 1.
    static bool Eval(std::string_view formula, const Variables& dic);

    static std::unique_ptr<Node> Parse(std::string_view formula);
    static int Eval(const Node& node, const Variables& dic);
    // A group's text into operand texts and operators; false at an invalid operator.
    static bool LexicalAnalysis(std::string_view str, std::vector<std::string>& ns, std::vector<Operator>& os);
    static Operator GetOperator(std::string_view data);
    static bool isCharOperater(char c);
    static const char* Name(Operator op);
};
