#pragma once

#include "base/json_support.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace jsonio {

class ListStream;

// What a piece of a list's text needs of room past its end to be read where it lies
// (ListStream::appendInPlace); a piece with less is read from a copy.
inline constexpr std::size_t kListPieceRoom = 64;

// A JSON list whose text comes in pieces, read as jsonio::ListStream reads it (json_dom.h): each
// element handed to `take` as parse() builds it, as soon as the pieces hold it whole. Whether the
// text is a well-formed list is known only at its end: the elements handed out before count for
// nothing when finish() says it is not.
class ListItemStream {
public:
    explicit ListItemStream(std::function<void(Json &&)> take);
    ~ListItemStream();
    ListItemStream(const ListItemStream &) = delete;
    ListItemStream &operator=(const ListItemStream &) = delete;

    // The next piece of the text.
    void append(std::string_view piece);
    // The same, read where it lies, as ListStream::appendInPlace reads it.
    void appendInPlace(char *piece, std::size_t length, std::size_t room);
    // The end of the text: hands out the last elements. False when the text is malformed or no list.
    bool finish();

private:
    std::unique_ptr<ListStream> m_stream;
};

// Reads a JSON list one element at a time, each element built as parse() builds it and handed to
// `take`, so that a long list never stands in memory as one tree. False when the text is malformed
// or no list: the elements handed out before that was found count for nothing.
bool forEachListItem(std::string_view text, const std::function<void(Json &&)> &take);

} // namespace jsonio
