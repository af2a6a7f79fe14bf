#pragma once

#include "base/json_support.h"
#include "counselling/preference_catalog_service.h"

#include <QString>
#include <QTemporaryDir>

// A folder of catalogue asset files for one test. It points the catalogue service at itself and
// forgets the service's state when made and when gone, so no test's load leaks into the next.
namespace catalog_testing {

class CatalogFolder {
public:
    CatalogFolder();
    ~CatalogFolder();
    CatalogFolder(const CatalogFolder &) = delete;
    CatalogFolder &operator=(const CatalogFolder &) = delete;

    QString path() const { return m_dir.path(); }
    void writePrograms(const Json &top) const;
    void writeProgramsText(const QByteArray &text) const;
    void writeConditions(const Json &top) const;
    void writeConditionsText(const QByteArray &text) const;
    void removePrograms() const;

private:
    QTemporaryDir m_dir;
};

// The usual fixture catalogue: universities "u1" (Ankara, state) and "u2" (İstanbul, foundation),
// and the given programmes.
Json catalogWith(const Json &programs);
// A valid programme of u1 with one ranked year; `extra` overrides or adds keys.
Json program(const QString &code, const Json &extra = Json::object());

// Loads the catalogue through the service and waits for it; rethrows its failure.
PreferenceCatalogSnapshot load();

} // namespace catalog_testing
