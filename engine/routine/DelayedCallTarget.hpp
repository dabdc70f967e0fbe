#pragma once
#include <string>
#include <string_view>

namespace spn {

class Component;
struct OperationInfo;

namespace detail {

// The registered operation without argument that a delayed call by `name` runs on `owner`;
// null when its type has none, with the reason in `refusal`.
const OperationInfo* FindDelayedCall(const Component& owner, std::string_view name, std::string& refusal);
// Runs it; a refusal or an exception is logged, never passed on.
void RunDelayedCall(const OperationInfo& operation, Component& owner, std::string_view name);

}  // namespace detail
}  // namespace spn
