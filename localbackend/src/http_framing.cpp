/*
 * Follows the bytes of one connection through a state machine that finds where each request ends,
 * and reports the first thing that breaks the framing rules. feed() collects heads, chunk-size
 * lines and trailer lines in m_line; headEnded and chunkLineEnded check a finished one and choose
 * the next state. Body bytes are counted but not kept. When a request is complete,
 * startNextRequest clears what was remembered, and the same loop goes on with the bytes that
 * follow. A refusal does not reset the state, so feeding must stop there.
 */
#include "http_framing.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {

const QString kAuthPrefix = QStringLiteral("/auth/v1/");

// The characters of a method or a header name (RFC 9110 "tchar").
bool isTokenChar(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    // strchr also finds the zero byte that ends its list, so '\0' has to be ruled out first or it
    // would pass as a token character.
    return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isToken(const QByteArray &text)
{
    // all_of is true for empty text, hence the separate check: an empty method or header name is
    // no token.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), isTokenChar);
}

bool hasControlChar(const QByteArray &text, bool tabAllowed)
{
    return std::any_of(text.cbegin(), text.cend(), [tabAllowed](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20. The
        // cast lets UTF-8 bytes through.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && !(tabAllowed && c == '\t')) || u == 0x7f;
    });
}

// A line without its ending: "\r\n" or a lone "\n"; none when a carriage return stands elsewhere.
std::optional<QByteArray> lineBody(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    // At most one carriage return is taken off. "a\r\r\n" therefore still holds one afterwards and
    // is refused below.
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.contains('\r') || line.contains('\n'))
        return std::nullopt;
    return line;
}

// Lines may end in "\r\n" or a lone "\n", so an empty line shows up as one of these two endings;
// "\r\n\r\n" is covered by the second.
bool endsHead(const QByteArray &head) { return head.endsWith("\n\n") || head.endsWith("\n\r\n"); }

} // namespace

qsizetype bodyLimitFor(const QString &path)
{
    // The limits are 1 MiB below the auth prefix and 8 MiB elsewhere. The prefix includes its last
    // slash, so "/auth/v1" alone gets the larger one.
    return path.startsWith(kAuthPrefix) ? qsizetype(1) << 20 : qsizetype(8) << 20;
}

// Copies what is known of the head so far. Before the request line has been accepted the method
// and path are empty, and a bad header line leaves only the headers before it.
FramingRefusal HttpFraming::refuse(int status, std::string message) const
{
    return FramingRefusal{status, std::move(message), m_method, m_path, m_headers};
}

void HttpFraming::startNextRequest()
{
    m_state = State::head;
    m_line.clear();
    m_remaining = 0;
    m_bodyBytes = 0;
    m_bodyLimit = 0;
    m_method.clear();
    m_path.clear();
    m_headers.clear();
}

// Takes line bytes one at a time and body bytes in bulk. All progress lives in the members, so a
// request may be split between calls at any byte.
std::optional<FramingRefusal> HttpFraming::feed(const char *data, qsizetype size)
{
    qsizetype pos = 0;
    while (pos < size) {
        switch (m_state) {
        case State::body:
        case State::chunkData: {
            // With 10 bytes to come and 4 left in this piece, it takes 4 and keeps 6 for the next
            // call. These two states are entered only with m_remaining above zero, so the loop
            // always moves forward.
            const qsizetype take = qsizetype(std::min<qint64>(m_remaining, size - pos));
            pos += take;
            m_remaining -= take;
            if (m_remaining == 0) {
                if (m_state == State::body)
                    startNextRequest();
                else
                    m_state = State::chunkDataEnd;
            }
            break;
        }
        case State::chunkDataEnd:
            m_line.append(data[pos++]);
            // Chunk data must be followed by exactly "\r\n". A lone "\n" is refused here, although
            // it may end a head or chunk-size line.
            if (m_line == "\r")
                break;
            if (m_line != "\r\n")
                return refuse(400, "Malformed chunk: data longer than its size");
            m_line.clear();
            m_state = State::chunkLine;
            break;
        case State::head:
            m_line.append(data[pos++]);
            // Empty lines before a request line are allowed and skipped.
            if (m_line == "\n" || m_line == "\r\n") {
                m_line.clear();
                break;
            }
            // Checked on each byte, so m_line cannot grow without bound while the empty line fails
            // to come. Line endings count: 65536 bytes pass, one more is refused.
            if (m_line.size() > kMaxHeadBytes)
                return refuse(431, "Request header fields too large");
            if (endsHead(m_line)) {
                if (auto refused = headEnded())
                    return refused;
            }
            break;
        case State::chunkLine:
        case State::trailer:
            m_line.append(data[pos++]);
            if (m_line.size() > (m_state == State::trailer ? kMaxHeadBytes : kMaxChunkLineBytes))
                return refuse(m_state == State::trailer ? 431 : 400, "Malformed chunk: line too long");
            if (!m_line.endsWith('\n'))
                break;
            if (m_state == State::chunkLine) {
                if (auto refused = chunkLineEnded())
                    return refused;
                break;
            }
            {
                // Trailer lines are checked for stray carriage returns and control characters and
                // then dropped; they are not added to the headers. The empty line completes the
                // request.
                const auto line = lineBody(m_line);
                m_line.clear();
                if (!line || hasControlChar(*line, true))
                    return refuse(400, "Malformed trailer line");
                if (line->isEmpty())
                    startNextRequest();
            }
            break;
        }
    }
    return std::nullopt;
}

// Parses the collected head, then decides from its headers how the body is framed. On success the
// state is already set for the next byte.
std::optional<FramingRefusal> HttpFraming::headEnded()
{
    const QList<QByteArray> lines = m_line.split('\n');
    // "GET / HTTP/1.1\r\nHost: a\r\n\r\n" splits into four pieces, the last two being "\r" and "",
    // so count is 2: the request line and one header.
    m_line.clear();
    // The head ends with an empty line, so the split leaves two empty pieces at its end.
    const qsizetype count = lines.size() - 2;
    const auto requestLine = lineBody(lines.value(0));
    if (!requestLine)
        return refuse(400, "Malformed request line");
    // Exactly one space may stand between the parts: a doubled space makes a fourth, empty part
    // and is refused.
    const QList<QByteArray> parts = requestLine->split(' ');
    if (parts.size() != 3 || !isToken(parts.at(0)) || parts.at(1).isEmpty() || hasControlChar(parts.at(1), false)
        || (parts.at(2) != "HTTP/1.1" && parts.at(2) != "HTTP/1.0"))
        return refuse(400, "Malformed request line");
    m_method = parts.at(0);
    const QByteArray target = parts.at(1);
    const qsizetype query = target.indexOf('?');
    // The query is cut off, so "/auth/v1/token?grant_type=password" is kept as "/auth/v1/token".
    m_path = QString::fromUtf8(query < 0 ? target : target.left(query));

    int lengthHeaders = 0;
    int encodingHeaders = 0;
    for (qsizetype i = 1; i < count; ++i) {
        const auto line = lineBody(lines.at(i));
        if (!line || line->isEmpty())
            return refuse(400, "Malformed header line");
        if (line->startsWith(' ') || line->startsWith('\t'))
            return refuse(400, "Folded header lines are not accepted");
        const qsizetype colon = line->indexOf(':');
        const QByteArray name = line->left(colon).toLower();
        const QByteArray value = line->mid(colon + 1).trimmed();
        // A colon position of 0 or less means an empty name or no colon. "Host : a" fails as well,
        // because the space before the colon is no token character.
        if (colon <= 0 || !isToken(name) || hasControlChar(value, true))
            return refuse(400, "Malformed header line");
        if (name == "content-length")
            ++lengthHeaders;
        if (name == "transfer-encoding")
            ++encodingHeaders;
        // A repeated name replaces the earlier value, so the map cannot show duplicates; that is
        // why the two framing headers are counted separately.
        m_headers.insert(name, value);
    }

    m_bodyLimit = bodyLimitFor(m_path);
    if (lengthHeaders > 1)
        return refuse(400, "Content-Length given more than once");
    if (encodingHeaders > 1)
        return refuse(400, "Transfer-Encoding given more than once");
    if (encodingHeaders == 1) {
        if (lengthHeaders == 1)
            return refuse(400, "Content-Length and Transfer-Encoding together");
        if (m_headers.value("transfer-encoding").toLower() != "chunked" || parts.at(2) == "HTTP/1.0")
            return refuse(400, "Only the chunked transfer coding is accepted");
        m_state = State::chunkLine;
        return std::nullopt;
    }
    if (lengthHeaders == 1) {
        const QByteArray length = m_headers.value("content-length");
        // At most 18 digits always fit a signed 64-bit number, so the conversion below cannot
        // overflow. Signs and inner spaces are refused because only digits pass.
        if (length.isEmpty() || length.size() > 18
            || !std::all_of(length.cbegin(), length.cend(), [](char c) { return c >= '0' && c <= '9'; }))
            return refuse(400, "Malformed Content-Length");
        m_remaining = length.toLongLong();
        if (m_remaining > m_bodyLimit)
            return refuse(413, "Request body too large");
        if (m_remaining > 0) {
            m_state = State::body;
            return std::nullopt;
        }
    }
    // Reached with no body, or with a length of 0: the request is already complete and the next
    // byte belongs to a new head.
    startNextRequest();
    return std::nullopt;
}

std::optional<FramingRefusal> HttpFraming::chunkLineEnded()
{
    const auto line = lineBody(m_line);
    m_line.clear();
    if (!line)
        return refuse(400, "Malformed chunk size");
    const qsizetype extension = line->indexOf(';');
    // Everything from the semicolon on is ignored and blanks before it are dropped, so "1A ;x=1"
    // gives "1A", which is 26 bytes. A blank in front is kept and fails the hex check.
    QByteArray size = extension < 0 ? *line : line->left(extension);
    while (size.endsWith(' ') || size.endsWith('\t'))
        size.chop(1);
    const bool hex = std::all_of(size.cbegin(), size.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    // Fifteen hex digits stay below 2 to the power of 60, so neither the conversion nor adding the
    // size to m_bodyBytes can overflow.
    if (size.isEmpty() || size.size() > 15 || !hex)
        return refuse(400, "Malformed chunk size");
    const qint64 chunk = size.toLongLong(nullptr, 16);
    // The announced size is added before any data arrives, so a chunk that would pass the limit is
    // refused at its size line. A total equal to the limit is accepted.
    m_bodyBytes += chunk;
    if (m_bodyBytes > m_bodyLimit)
        return refuse(413, "Request body too large");
    // Size 0 marks the last chunk. It has no data and no line ending of its own, so trailer lines
    // or the closing empty line come next.
    if (chunk == 0) {
        m_state = State::trailer;
    } else {
        m_remaining = chunk;
        m_state = State::chunkData;
    }
    return std::nullopt;
}
