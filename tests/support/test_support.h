#pragma once

#include "base/json_support.h"

#include <QString>

// Small helpers shared by the tests.
namespace testing_support {

// JSON from a literal; a malformed literal fails the test loudly.
inline Json json(const char *text) { return Json::parse(text); }
inline QString dump(const Json &value) { return QString::fromStdString(jsonio::dump(value)); }
// A fixed local time, the usual "now" of a test.
inline DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime::fromParts(y, mo, d, h, mi, s);
}
QString sourcePath(const QString &relative);
QString fixturePath(const QString &relative);
// Points the app's module loader at the modules this build made: a test runs from a folder of its
// own, not from the program's.
void useBuiltModules();

} // namespace testing_support
