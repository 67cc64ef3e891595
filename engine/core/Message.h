#pragma once
#include <string>
#include <variant>

namespace ls {

class Object;

// The one optional argument of a message, a delayed call or an event listener.
using MessageArg = std::variant<std::monostate, float, int, bool, std::string, Object*>;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

}  // namespace ls
