#include "base/clock.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>

namespace {

class SystemClock final : public Clock {
public:
    DateTime now() const override
    {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        // Qt gives milliseconds; the rest of the microsecond clock comes from the steady counter so
        // that ids made in quick succession still differ.
        // Records are also read on worker threads, which may ask for the time too.
        static std::atomic<qint64> lastMicros{0};
        qint64 last = lastMicros.load();
        qint64 micros = 0;
        do {
            micros = std::max(ms * 1000, last + 1);
        } while (!lastMicros.compare_exchange_weak(last, micros));
        return DateTime::fromEpochMicros(micros, false);
    }
};

class SystemRandom final : public RandomSource {
public:
    explicit SystemRandom(QRandomGenerator *generator) : m_generator(generator) {}
    std::uint32_t bounded(std::uint32_t bound) override { return m_generator->bounded(bound); }
    void fill(std::uint8_t *bytes, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = std::uint8_t(m_generator->bounded(256u));
    }

private:
    QRandomGenerator *m_generator;
};

} // namespace

const Clock &Clock::system()
{
    static const SystemClock clock;
    return clock;
}

RandomSource &RandomSource::secure()
{
    static SystemRandom random(QRandomGenerator::system());
    return random;
}

RandomSource &RandomSource::ordinary()
{
    static SystemRandom random(QRandomGenerator::global());
    return random;
}

void SeededRandom::fill(std::uint8_t *bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = std::uint8_t(m_generator.bounded(256u));
}
