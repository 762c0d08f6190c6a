/*
 * Evaluates a script's condition text against a table of variables. Parse turns bracketed groups
 * into a tree in which each group leaves a "#" in its parent's text. Eval then works from the
 * inside out: LexicalAnalysis splits a node's text into operands and operators, comparisons are
 * reduced first, then And, then Or. Malformed text is logged and mostly counts as 0, so a broken
 * condition tends to be false.
 */
#include "game/investigation/ConditionParser.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/story/ScriptText.h"

namespace {

using Op = ConditionParser::Operator;
using engine::Log;

struct Written {
    std::string_view text;
    Op op;
};

// A whole run of operator characters is compared with these, so the order of entries does not
// matter and ">=" cannot be taken for ">".
constexpr Written kOperators[] = {
    {"=", Op::Equal},     {"==", Op::Equal},     {"!=", Op::NotEqual},     {"<>", Op::NotEqual},
    {"><", Op::NotEqual}, {">", Op::Greater},    {">=", Op::GreaterEqual}, {"=>", Op::GreaterEqual},
    {"<", Op::Less},      {"<=", Op::LessEqual}, {"=<", Op::LessEqual},    {"&&", Op::And},
    {"||", Op::Or},
};

// Also bounds the recursion of Eval, which goes one call deeper per group: 64 nested groups pass,
// the 65th is refused.
constexpr int kMaxDepth = 64;

bool IsComparison(Op op) { return op != Op::And && op != Op::Or && op != Op::Error; }

int Compare(Op op, const ConditionParser::Value& l, const ConditionParser::Value& r) {
    // Text is compared only when both sides have it; otherwise, and for all order operators, the
    // numbers count. Text is worth 0, so "abc=0" gives 1.
    const bool texts = l.data && r.data;
    switch (op) {
        case Op::Equal: return texts ? *l.data == *r.data : l.number == r.number;
        case Op::NotEqual: return texts ? *l.data != *r.data : l.number != r.number;
        case Op::Greater: return l.number > r.number;
        case Op::GreaterEqual: return l.number >= r.number;
        case Op::Less: return l.number < r.number;
        case Op::LessEqual: return l.number <= r.number;
        default: return 0;
    }
}

// The operand's integer and text: a variable's value before its name, a
// decimal integer as a number, anything else as text worth 0.
ConditionParser::Value OperandValue(const std::string& operand, const ConditionParser::Variables& dic) {
    std::string s = operand;
    if (auto it = dic.find(operand); it != dic.end()) {
        // A variable that is listed without a value yields an empty Value; its name is not used as
        // text.
        if (!it->second) return {};
        s = *it->second;
    }
    if (auto n = story::ParseInt(s)) return {*n, std::nullopt};
    return {0, s};
}

// Joins operands i and i+1 by the And or Or operator at i, left to right;
// false when an operator has no right operand.
bool LogicPass(Op which, std::vector<ConditionParser::Value>& vals, std::vector<Op>& ops) {
    size_t i = 0;
    while (i < ops.size() && vals.size() > 1) {
        if (ops[i] != which) {
            ++i;
            continue;
        }
        if (i + 1 >= vals.size()) return false;
        // Only exactly 1 is true here, so an operand of 2 counts as false.
        const bool l = vals[i].number == 1, r = vals[i + 1].number == 1;
        // The result takes the left operand's place and i stays put, so it becomes the left side
        // of the next operator.
        vals[i] = {which == Op::And ? (l && r) : (l || r), std::nullopt};
        vals.erase(vals.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

}  // namespace

// Children are owned by childs; parent_ is a plain pointer back, valid as long as the parent
// lives.
void ConditionParser::Node::Add(std::unique_ptr<Node> node) {
    node->parent_ = this;
    childs.push_back(std::move(node));
}

// Spaces are removed everywhere, even inside names and texts. The result must be exactly 1: a bare
// variable holding 2 is false, and so is an empty formula.
bool ConditionParser::Eval(std::string_view formula, const Variables& dic) {
    std::string text;
    text.reserve(formula.size());
    for (char c : formula)
        if (c != ' ') text += c;
    auto root = Parse(text);
    return Eval(*root, dic) == 1;
}

std::unique_ptr<ConditionParser::Node> ConditionParser::Parse(std::string_view formula) {
    auto root = std::make_unique<Node>();
    Node* current = root.get();
    int depth = 0;
    bool unbalanced = false;
    for (char c : formula) {
        if (c == '(') {
            // Scripts nest a few levels; a runaway nesting is refused whole (value 0).
            if (++depth > kMaxDepth) {
                Log::Error("Eval error: groups nested too deeply : " + std::string(formula));
                return std::make_unique<Node>();
            }
            // "a&&(b||c)" becomes "a&&#" with a child "b||c". Eval pairs the marks with childs by
            // order, so both must be added together.
            current->formula += '#';
            current->Add(std::make_unique<Node>());
            current = current->childs.back().get();
        } else if (c == ')') {
            // A ")" that closes no group is dropped.
            if (current->parent()) {
                current = current->parent();
                --depth;
            } else if (!unbalanced) {
                unbalanced = true;
                Log::Warning("Eval error: unbalanced parenthesis : " + std::string(formula));
            }
        } else {
            current->formula += c;
        }
    }
    // A group left open simply ends with the text: "(a=1" reads like "(a=1)".
    return root;
}

int ConditionParser::Eval(const Node& node, const Variables& dic) {
    std::vector<std::string> ns;
    std::vector<Op> os;
    if (!LexicalAnalysis(node.formula, ns, os)) {
        Log::Error("LexicalAnalysis is error : " + node.formula);
        return 0;
    }
    std::vector<Value> vals;
    size_t nextChild = 0;
    for (const std::string& n : ns) {
        if (n != "#") {
            vals.push_back(OperandValue(n, dic));
        } else if (nextChild < node.childs.size()) {
            // A group's value is its plain number, not just 0 or 1, so "(5)>3" compares 5 with 3.
            vals.push_back({Eval(*node.childs[nextChild++], dic), std::nullopt});
        } else {
            Log::Error("Eval error: no group for # : " + node.formula);
            vals.push_back({});
        }
    }
    if (vals.size() >= 2) {
        // Operator i stands between values i and i + 1, and removing one of each keeps it so.
        // "a=1&&b=2" starts with four values and three operators and ends with two results around
        // "&&".
        size_t i = 0;
        while (i < os.size()) {
            if (!IsComparison(os[i])) {
                ++i;
                continue;
            }
            if (vals.size() < 2 || i + 1 >= vals.size()) {
                Log::Error("Eval error: values node is not enough! " + node.formula + " :: op = " + Name(os[i]));
                return 0;
            }
            vals[i].number = Compare(os[i], vals[i], vals[i + 1]);
            vals.erase(vals.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            os.erase(os.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (vals.size() != 1) {
        if (vals.empty() || os.empty()) return 0;
        // Running And over the whole list before Or gives it precedence: "1||0&&0" becomes "1||0"
        // and then 1, where plain left to right would give 0.
        const bool joined = LogicPass(Op::And, vals, os) && LogicPass(Op::Or, vals, os);
        if (!joined || vals.size() != 1) {
            Log::Error("Eval error: node is syntax error. :" + node.formula);
            return 0;
        }
    }
    // A leftover operator is only warned about: "=1" still returns 1.
    if (!os.empty()) Log::Warning(std::string("Eval error: operator is surplus. ") + Name(os.front()));
    return vals.front().number;
}

// Cuts the text where operator characters and other characters meet, so "a>=1" gives "a", ">=" and
// "1". There is no operator for not: in "a&&!b" the run "&&!" is unknown and the whole node fails.
bool ConditionParser::LexicalAnalysis(std::string_view str, std::vector<std::string>& ns, std::vector<Operator>& os) {
    size_t i = 0;
    while (i < str.size()) {
        const bool op = isCharOperater(str[i]);
        size_t end = i;
        while (end < str.size() && isCharOperater(str[end]) == op) ++end;
        std::string_view run = str.substr(i, end - i);
        if (op) {
            Operator o = GetOperator(run);
            if (o == Error) return false;
            os.push_back(o);
        } else {
            ns.emplace_back(run);
        }
        i = end;
    }
    return true;
}

ConditionParser::Operator ConditionParser::GetOperator(std::string_view data) {
    for (const Written& w : kOperators)
        if (w.text == data) return w.op;
    Log::Error("GetOperator: invalid operator! " + std::string(data));
    return Error;
}

bool ConditionParser::isCharOperater(char c) {
    return c == '!' || c == '<' || c == '=' || c == '>' || c == '&' || c == '|';
}

// The names are indexed by the enum value, so they must keep the order of Operator, with Error
// last.
const char* ConditionParser::Name(Operator op) {
    static constexpr const char* kNames[] = {"Equal",     "NotEqual", "Greater", "GreaterEqual", "Less",
                                             "LessEqual", "And",      "Or",      "Error"};
    const int i = static_cast<int>(op);
    return i >= 0 && i <= Error ? kNames[i] : "Error";
}
