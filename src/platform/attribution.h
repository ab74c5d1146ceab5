#pragma once
// The attribution service: named events carrying a map of texts. Callers rely
// on nothing but the call being accepted.
#include <map>
#include <string>
#include <string_view>

namespace bf {

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void sendEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
};

}  // namespace bf
