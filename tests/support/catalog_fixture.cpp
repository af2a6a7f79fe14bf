#include "catalog_fixture.h"

#include "await_task.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace catalog_testing {

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

QByteArray bytesOf(const Json &value)
{
    return QByteArray::fromStdString(value.dump());
}

} // namespace

CatalogFolder::CatalogFolder()
{
    PreferenceCatalogService::resetForTesting();
    PreferenceCatalogService::setAssetFolder(m_dir.path());
}

CatalogFolder::~CatalogFolder()
{
    PreferenceCatalogService::resetForTesting();
}

void CatalogFolder::writePrograms(const Json &top) const
{
    writeProgramsText(bytesOf(top));
}

void CatalogFolder::writeProgramsText(const QByteArray &text) const
{
    writeFile(QDir(m_dir.path()).filePath(QString::fromUtf16(PreferenceCatalogService::kProgramsFileName)), text);
}

void CatalogFolder::writeConditions(const Json &top) const
{
    writeConditionsText(bytesOf(top));
}

void CatalogFolder::writeConditionsText(const QByteArray &text) const
{
    writeFile(QDir(m_dir.path()).filePath(QString::fromUtf16(PreferenceCatalogService::kSpecialConditionsFileName)),
              text);
}

void CatalogFolder::removePrograms() const
{
    QFile::remove(QDir(m_dir.path()).filePath(QString::fromUtf16(PreferenceCatalogService::kProgramsFileName)));
}

Json catalogWith(const Json &programs)
{
    Json top = Json::object();
    top["universities"] = Json::array({
        Json{{"id", "u1"}, {"name", "Ankara Örnek Üniversitesi"}, {"city", "Ankara"}, {"type", "state"}},
        Json{{"id", "u2"}, {"name", "Boğaz Vakıf Üniversitesi"}, {"city", "İstanbul"}, {"type", "foundation"}},
    });
    top["programs"] = programs;
    return top;
}

Json program(const QString &code, const Json &extra)
{
    Json out = Json::object();
    out["code"] = code.toStdString();
    out["universityId"] = "u1";
    out["name"] = "Bilgisayar Mühendisliği";
    out["faculty"] = "Mühendislik Fakültesi";
    out["scoreType"] = "SAY";
    out["currentQuota"] = 60;
    out["stats"] = Json::array({Json{{"year", 2025}, {"quota", 60}, {"successRank", 20000}, {"baseScore", 450.5}}});
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

PreferenceCatalogSnapshot load()
{
    return testing_support::awaitTask(PreferenceCatalogService::loadCatalog());
}

} // namespace catalog_testing
