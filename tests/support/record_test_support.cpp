#include "support/record_test_support.h"

#include "models/record_json.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace record_testing {

const FixedClock &readingClock()
{
    static const FixedClock clock(DateTime::fromParts(2026, 3, 2, 10, 15, 0, 250, 17));
    return clock;
}

QString withClock(QString text)
{
    const DateTime now = readingClock().now();
    text.replace(u"<now-ms>"_s, jsonio::millisId(now));
    text.replace(u"<now-us>"_s, jsonio::microsId(now));
    text.replace(u"<now>"_s, now.toIso());
    return text;
}

QString writtenAt(const Json &written, const QString &path)
{
    const Json *at = &written;
    for (const QString &key : path.split(u'/')) {
        bool isIndex = false;
        const int index = key.toInt(&isIndex);
        if (isIndex && at->is_array()) {
            if (index < 0 || std::size_t(index) >= at->size())
                return u"<missing>"_s;
            at = &(*at)[std::size_t(index)];
            continue;
        }
        at = jsonio::find(*at, toStd(key));
        if (at == nullptr)
            return u"<missing>"_s;
    }
    return testing_support::dump(*at);
}

Json parse(const QString &text)
{
    return jsonio::parse(toStd(text));
}

Json fixture(const QString &relative)
{
    QFile file(testing_support::fixturePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + toStd(relative));
    const QByteArray bytes = file.readAll();
    return Json::parse(bytes.constBegin(), bytes.constEnd());
}

void addReadingColumns()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("written");
}

void addInputColumn()
{
    QTest::addColumn<QString>("input");
}

} // namespace record_testing
