// The list reader the store streams long answers through, fed the way the backend client feeds it:
// in pieces of any length, each read where it lies with the room the client gives it past its end.
// Whatever the text and however it is cut, that reading must hand out exactly the elements, and
// end with exactly the verdict, that reading the text whole gives; the pieces must keep their
// length, and nothing may read or write outside them and their room.
//
// The input is the text; a hash of it chooses the cutting.

#include "fuzz_support.h"

#include "base/json_stream.h"

#include <vector>

namespace {

struct Reading {
    std::vector<Json> items;
    bool whole = false;
};

// A small generator of piece lengths from the input's first bytes: lengths from 1 byte to a few
// kilobytes, now and then a long one, so that cuts fall in names, texts, numbers and between rows.
class Cutter {
public:
    explicit Cutter(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    std::size_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        switch (m_state % 4) {
        case 0:
            return 1 + m_state % 7;
        case 1:
            return 1 + m_state % 97;
        case 2:
            return 1 + m_state % 4096;
        default:
            return 1 + m_state % 70000;
        }
    }

private:
    std::uint32_t m_state;
};

Reading readWhole(std::string_view text)
{
    Reading reading;
    reading.whole = jsonio::forEachListItem(text, [&](Json &&item) { reading.items.push_back(std::move(item)); });
    return reading;
}

Reading readInPieces(std::string_view text, std::uint32_t seed)
{
    Reading reading;
    jsonio::ListItemStream stream([&](Json &&item) { reading.items.push_back(std::move(item)); });
    Cutter cutter(seed);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::min(cutter.next(), text.size() - at);
        // Exactly the piece and its room, so that the sanitizers see any step outside them.
        std::vector<char> piece(length + jsonio::kListPieceRoom, '\x7f');
        std::copy_n(text.data() + at, length, piece.begin());
        stream.appendInPlace(piece.data(), length, piece.size());
        at += length;
    }
    reading.whole = stream.finish();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzzing::text(data, size);
    std::uint32_t seed = 2166136261u;
    for (const char byte : text)
        seed = (seed ^ std::uint8_t(byte)) * 16777619u;
    const Reading whole = readWhole(text);
    const Reading pieces = readInPieces(text, seed);
    if (whole.whole != pieces.whole)
        fuzzing::fail("read in pieces, the list gets another verdict than read whole",
                      whole.whole ? "whole: a list" : "whole: no list");
    if (!whole.whole)
        return 0;
    if (whole.items.size() != pieces.items.size())
        fuzzing::fail("read in pieces, the list hands out another number of elements",
                      std::to_string(whole.items.size()) + " whole, " + std::to_string(pieces.items.size()) + " in pieces");
    for (std::size_t i = 0; i < whole.items.size(); ++i)
        if (whole.items[i] != pieces.items[i])
            fuzzing::fail("read in pieces, an element differs", jsonio::dump(whole.items[i]) + "\n" + jsonio::dump(pieces.items[i]));
    return 0;
}
