#include "support/record_test_support.h"

#include <QStringList>

namespace record_testing {

QString writtenAt(const Json &written, const QString &path)
{
    const Json *at = &written;
    for (const QString &key : path.split(u'/')) {
        bool isIndex = false;
        const int index = key.toInt(&isIndex);
        if (isIndex && at->is_array()) {
            if (index < 0 || std::size_t(index) >= at->size())
                return QStringLiteral("<missing>");
            at = &(*at)[std::size_t(index)];
            continue;
        }
        at = jsonio::find(*at, toStd(key));
        if (at == nullptr)
            return QStringLiteral("<missing>");
    }
    return testing_support::dump(*at);
}

} // namespace record_testing
