#pragma once
// The player's persistent key-value preferences: every bit of saved progress.
// Typed values (32-bit int, float, string); every read names a default, returned
// when the key was never written or holds a value of another type.
#include <string>
#include <string_view>

namespace bf {

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int getInt(std::string_view key, int defaultValue) const = 0;
  int getInt(std::string_view key) const { return getInt(key, 0); }
  virtual void setInt(std::string_view key, int value) = 0;

  virtual void setFloat(std::string_view key, float value) = 0;

  virtual std::string getString(std::string_view key, std::string_view defaultValue) const = 0;
  std::string getString(std::string_view key) const { return getString(key, ""); }
  virtual void setString(std::string_view key, std::string_view value) = 0;

  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteAll() = 0;
  // Makes every write so far survive a power cut, not only a killed process.
  virtual void flush() = 0;
};

}  // namespace bf
