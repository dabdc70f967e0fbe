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
    }
    return "?";
}

bool OperationInfo::Accepts(ArgumentKind kind) const {
    if (kind == argument) return true;
    const bool numbers = (kind == ArgumentKind::Int || kind == ArgumentKind::Float) &&
                         (argument == ArgumentKind::Int || argument == ArgumentKind::Float);
    return numbers;
}

}  // namespace spn
