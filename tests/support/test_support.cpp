#include "support/test_support.h"

namespace testing_support {

QString sourcePath(const QString &relative) { return QStringLiteral(VESTREL_SOURCE_DIR "/") + relative; }
QString fixturePath(const QString &relative) { return QStringLiteral(VESTREL_TEST_FIXTURES "/") + relative; }

} // namespace testing_support
