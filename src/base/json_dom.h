#pragma once

// For readers that take values straight from simdjson's parsed form instead of building JSON
// values first. Only sources of vestrel_core include this: they are built with simdjson's own
// settings, which the layout of its types depends on.

#include "base/json_stream.h"
#include "base/json_support.h"

#include <simdjson.h>

#include <functional>
#include <memory>
#include <string_view>

namespace jsonio {

// Thrown by a reader of simdjson's elements when an element must be read by the plain parser after
// all; the list readers below then hand that element over as its JSON value instead.
struct PlainParseNeeded {};

// The element as parse() builds it; throws PlainParseNeeded where simdjson has read the text
// otherwise than nlohmann does (a negative zero, whose text form simdjson does not keep).
Json jsonOf(simdjson::dom::element element);
Json jsonOf(simdjson::dom::object object);

// Reads a JSON list whose text comes in pieces, and hands out each element as soon as the pieces
// hold it whole, so that neither the text nor its parsed form ever stands in memory whole: a
// coach's largest answers are tens of megabytes. Each element is handed out once, in order: to
// `take` as simdjson parsed it (valid only during the call), or to `takeJson` as parse() builds it
// where simdjson reads its text otherwise than nlohmann does or where `take` throws
// PlainParseNeeded, which it must do before it has changed anything. Any other exception of either
// passes through and ends the reading. Whether the text is a well-formed list is known only at its
// end: the elements handed out before count for nothing when finish() says it is not.
class ListStream {
public:
    // What the elements' readers make of an integer written "-0", which simdjson reads as a 0 with
    // no sign: `keptSign` hands every element that may hold one to `takeJson`, so that jsonOf gives
    // exactly what parse() gives (a signed 0); `aZero` hands it to `take` all the same, for readers
    // that take numbers by their values, to which either 0 is the same, and so never search the
    // text for one.
    enum class IntegerZero { keptSign, aZero };

    ListStream(std::function<void(simdjson::dom::element)> take, std::function<void(Json &&)> takeJson,
               IntegerZero zero = IntegerZero::keptSign);
    ~ListStream();
    ListStream(const ListStream &) = delete;
    ListStream &operator=(const ListStream &) = delete;

    // The next piece of the text.
    void append(std::string_view piece);
    // The same, read where it lies: the stream may write to the piece's `length` bytes while the
    // call lasts, and read `room` bytes from `piece` on; a piece with less room than
    // kListPieceRoom past its end is read as append() reads it. Nothing of it is used after the
    // call, which copies only the element the piece leaves unfinished.
    void appendInPlace(char *piece, std::size_t length, std::size_t room);
    // The end of the text: hands out the last elements. False when the text is malformed or no list.
    bool finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A whole list's text read by a ListStream. False when the text is malformed or no list.
bool forEachListElement(std::string_view text, const std::function<void(simdjson::dom::element)> &take,
                        const std::function<void(Json &&)> &takeJson);

} // namespace jsonio
