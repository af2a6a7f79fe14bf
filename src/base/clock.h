#pragma once

#include "base/date_time.h"

#include <QRandomGenerator>

#include <cstddef>
#include <cstdint>

// The source of "now" for records and services. Code that reads the time takes a Clock so that
// tests can fix it; Clock::system() is the real one (local time).
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    static const Clock &system();
};

// A clock that stands still until a test moves it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(DateTime now) : m_now(now) {}
    DateTime now() const override { return m_now; }
    void set(DateTime now) { m_now = now; }
    void advanceMicros(std::int64_t micros) { m_now = m_now.addMicros(micros); }

private:
    DateTime m_now;
};

// Random numbers. secure() draws from the operating system's cryptographically secure source (for
// UUIDs); ordinary() is a plain generator for non-secret suffixes. Tests pass a seeded one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to bound - 1.
    virtual std::uint32_t bounded(std::uint32_t bound) = 0;
    virtual void fill(std::uint8_t *bytes, std::size_t count) = 0;
    static RandomSource &secure();
    static RandomSource &ordinary();
};

// A deterministic generator for tests and benchmarks.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : m_generator(seed) {}
    std::uint32_t bounded(std::uint32_t bound) override { return m_generator.bounded(bound); }
    void fill(std::uint8_t *bytes, std::size_t count) override;

private:
    QRandomGenerator m_generator;
};
