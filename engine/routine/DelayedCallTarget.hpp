#pragma once
#include <string_view>

namespace spn {

class Component;
struct OperationInfo;

namespace detail {

// The registered operation without argument that a delayed call by `name` runs on `owner`;
// null, after one logged line saying why, when its type has none.
const OperationInfo* FindDelayedCall(const Component& owner, std::string_view name);
// Runs it; a refusal or an exception is logged, never passed on.
void RunDelayedCall(const OperationInfo& operation, Component& owner, std::string_view name);

}  // namespace detail
}  // namespace spn
