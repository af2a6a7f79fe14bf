#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The largest body a request may carry: the auth service's own limit for its paths, and for the
// tables a limit far above the largest save of a coach.
qsizetype bodyLimitFor(const QString &path);

// Why a connection's byte stream is refused: the status to answer with, and the request head as
// far as it was read (for the shape of the answer).
struct FramingRefusal {
    int status = 400;
    std::string message;
    QByteArray method;
    QString path;
    QHash<QByteArray, QByteArray> headers; // lower-case names
};

// Follows one connection's requests through its bytes, the way a strict HTTP/1.1 server frames
// them, and refuses what a lenient parser would read one way and a proxy another: a request line
// or header line that is no such line, header folding, a Content-Length given twice or not as
// plain digits, Transfer-Encoding together with Content-Length or as anything but "chunked",
// malformed chunks, an oversized head, and bodies beyond bodyLimitFor. Bytes are fed as they
// arrive, in any pieces; pipelined requests are followed one after another.
class HttpFraming {
public:
    // Takes the next bytes of the stream; a refusal ends the connection (feed nothing after it).
    std::optional<FramingRefusal> feed(const char *data, qsizetype size);

    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr qsizetype kMaxChunkLineBytes = 4096;

private:
    enum class State { head, body, chunkLine, chunkData, chunkDataEnd, trailer };

    std::optional<FramingRefusal> headEnded();
    std::optional<FramingRefusal> chunkLineEnded();
    FramingRefusal refuse(int status, std::string message) const;
    void startNextRequest();

    State m_state = State::head;
    QByteArray m_line;       // the head, a chunk-size line or a trailer line read so far
    qint64 m_remaining = 0;  // body or chunk bytes still to come
    qint64 m_bodyBytes = 0;  // the chunked body's size so far
    qint64 m_bodyLimit = 0;
    QByteArray m_method;
    QString m_path;
    QHash<QByteArray, QByteArray> m_headers;
};
