#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/reflect/JsonSource.hpp"
#include "engine/reflect/JsonValue.hpp"

namespace spn::test {

// A value parsed as a file's values are, for readers to take: JsonOf(R"({"a": 1})") or
// JsonOf(JsonValue{{"a", 1}}). Converts to the Json it holds while it lives.
class JsonOf {
public:
    explicit JsonOf(std::string_view text) {
        std::string error;
        source_ = ParseJsonSource(text, "test.json", error);
        if (!source_) throw std::invalid_argument(error);
    }
    explicit JsonOf(const char* text) : JsonOf(std::string_view(text)) {}
    explicit JsonOf(const JsonValue& value) : JsonOf(std::string_view(value.dump())) {}

    operator const Json&() const { return source_->root; }  // NOLINT

private:
    std::unique_ptr<JsonSource> source_;
};

}  // namespace spn::test
