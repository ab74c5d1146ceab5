/*
 * Maps role numbers 1 to 9 onto table entries 0 to 8.
 */
#include "flow/roles.h"

#include <cassert>

namespace bf::roles {

const RoleInfo& info(int role) {
  assert(role >= kFirst && role <= kLast && "role numbers run from 1 to 9");
  return kRoles[static_cast<std::size_t>(role - 1)];
}

}  // namespace bf::roles
