/*
 * Builds source and fixture paths, and sets the module folder, from directories fixed at compile
 * time by macros.
 */
#include "support/test_support.h"

#include "platform/module_loader.h"

namespace testing_support {

QString sourcePath(const QString &relative) { return QStringLiteral(VESTREL_SOURCE_DIR "/") + relative; }
QString fixturePath(const QString &relative) { return QStringLiteral(VESTREL_TEST_FIXTURES "/") + relative; }
void useBuiltModules() { platform::setModuleFolder(QStringLiteral(VESTREL_MODULE_DIR)); }

} // namespace testing_support
