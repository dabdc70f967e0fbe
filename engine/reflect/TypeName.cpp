/*
 * Turns compiler type names into readable ones: the ABI demangler expands the name, then a single
 * scan drops the namespaces before it.
 */
#include "engine/reflect/TypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>

namespace spn {

std::string UnqualifiedName(std::string_view qualified) {
    // Strip namespaces outside any template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':')
            start = i + 2;
    }
    std::string name(qualified.substr(start));
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    return name;
}

std::string DemangledName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // A name that fails to demangle is used as it stands.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return UnqualifiedName(name);
}

}  // namespace spn
