#pragma once
// What `expect` and `until` test: a dot path into the state, compared with a
// value. An absent path reads as none; numbers compare as numbers, whatever
// their kind; `contains` looks for a text in a text or an element in a list.
#include <string>
#include <string_view>

#include "app/script/json_text.h"
#include "app/script/script.h"

namespace bf::script {

class StateDump;

// The value at PATH below `root`: keys, then on lists `count`, `last` or an
// index from 0. `NAME#1` finds NAME (the first of a repeated name). Null when absent.
Json valueAtPath(const Json& root, std::string_view path);
// The same on a live state, building only the section the path starts with.
Json stateValueAtPath(const StateDump& state, std::string_view path);

bool holds(const Json& actual, CompareOp op, const ExpectValue& expected);
// The actual value as a failure message shows it (cut short when long).
std::string describeActual(const Json& actual);

}  // namespace bf::script
