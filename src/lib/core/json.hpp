#pragma once
#include <nlohmann/json.hpp>

namespace installer {
// Members keep the order in which they are set: answers and messages list them as documented.
using Json = nlohmann::ordered_json;
}  // namespace installer
