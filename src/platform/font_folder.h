#pragma once

#include <QString>

namespace platform {

// The folder the printed documents read their fonts from: the system's Fonts folder on Windows;
// elsewhere the folder named by the build setting VESTREL_PDF_FONT_DIR (empty: none, and the documents
// use the built-in fall-back).
QString fontFolder();

} // namespace platform
