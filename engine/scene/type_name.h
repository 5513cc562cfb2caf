#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The unqualified class name of a type ("GameManager" for game::GameManager), as scenes,
/// tests and the automation driver name components. Cached; game thread only.
const std::string& shortTypeName(const std::type_info& type);

}  // namespace engine
