#pragma once

#include "support/test_support.h"

#include <QString>

// Helpers for the record tests: reading a literal, writing it twice, looking at one written key.
namespace record_testing {

// The compact text of what a reader and writer make of the input, after one and after two rounds.
struct Rounds {
    QString first;
    QString second;
};

template <class Read> Rounds twoRounds(const Json &input, Read read)
{
    const Json first = read(input);
    const Json second = read(first);
    return {testing_support::dump(first), testing_support::dump(second)};
}

// The written value under a path of object keys ("profile/examType"), as compact text; "<missing>"
// when a key is absent.
QString writtenAt(const Json &written, const QString &path);

} // namespace record_testing
