/*
 * Matches and describes operations by the kinds of their parameters. The one-argument Call wraps
 * its value in a span and forwards to the span overload, which runs the stored callable. Accepts
 * compares kinds without running anything, and Kinds and Signature are rebuilt from the parameter
 * list on each request.
 */
#include "engine/reflect/OperationInfo.hpp"

namespace spn {

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "nothing";
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::String:
            return "string";
        case ArgumentKind::Reference:
            return "reference";
        case ArgumentKind::Asset:
            return "asset";
        case ArgumentKind::Value:
            return "value";
    }
    return "?";
}

bool OperationInfo::Call(Object& target, const Argument& argument) const {
    // The empty variant state means no argument at all, so it becomes an empty span, not a span of
    // one empty value.
    if (std::holds_alternative<std::monostate>(argument)) return Call(target, std::span<const Argument>());
    return Call(target, std::span<const Argument>(&argument, 1));
}

bool OperationInfo::Accepts(std::span<const ArgumentKind> kinds) const {
    if (kinds.size() != parameters.size()) return false;
    auto number = [](ArgumentKind k) { return k == ArgumentKind::Int || k == ArgumentKind::Float; };
    for (size_t i = 0; i < kinds.size(); ++i) {
        const ArgumentKind wanted = parameters[i].kind;
        // Int and Float stand in for each other, so {Int} fits a (float) parameter; Bool is not a
        // number here and must match exactly.
        if (kinds[i] != wanted && !(number(kinds[i]) && number(wanted))) return false;
    }
    return true;
}

std::vector<ArgumentKind> OperationInfo::Kinds() const {
    std::vector<ArgumentKind> out;
    out.reserve(parameters.size());
    for (const ParameterInfo& p : parameters) out.push_back(p.kind);
    return out;
}

std::string OperationInfo::Signature() const {
    std::string out = "(";
    for (size_t i = 0; i < parameters.size(); ++i) out += (i ? ", " : "") + parameters[i].typeName;
    return out + ")";
}

}  // namespace spn
