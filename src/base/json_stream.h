#pragma once

#include "base/json_support.h"

#include <functional>
#include <string_view>

namespace jsonio {

// Reads a JSON list one element at a time, each element built as parse() builds it and handed to
// `take`, so that a long list never stands in memory as one tree. When the text turns out to need
// the plain parser after all (numbers that simdjson reads otherwise than nlohmann), `restart` is
// called and every element is handed out again. False when the text is malformed or no list: the
// elements handed out before that was found count for nothing.
bool forEachListItem(std::string_view text, const std::function<void(Json &&)> &take,
                     const std::function<void()> &restart);

} // namespace jsonio
