#pragma once

// For readers that take values straight from simdjson's parsed form instead of building JSON
// values first. Only sources of vestrel_core include this: they are built with simdjson's own
// settings, which the layout of its types depends on.

#include "base/json_support.h"

#include <simdjson.h>

#include <functional>
#include <string_view>

namespace jsonio {

// Thrown by a reader of simdjson's elements when an element must be read by the plain parser after
// all; forEachListElement then reads the whole list again through it.
struct PlainParseNeeded {};

// The element as parse() builds it; throws PlainParseNeeded where simdjson has read the text
// otherwise than nlohmann does (a negative zero, whose text form simdjson does not keep).
Json jsonOf(simdjson::dom::element element);

// Reads a JSON list in runs as forEachListItem does and hands each element to `take` as simdjson
// parsed it; an element is valid only during its call. When the text needs the plain parser (or
// `take` throws PlainParseNeeded), `restart` is called and every element is handed to `takeJson`
// instead, as forEachListItem would hand it. False when the text is malformed or no list.
bool forEachListElement(std::string_view text, const std::function<void(simdjson::dom::element)> &take,
                        const std::function<void(Json &&)> &takeJson, const std::function<void()> &restart);

} // namespace jsonio
