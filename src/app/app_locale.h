#pragma once

class QCoreApplication;

// Makes Turkish (Turkey) the locale of the whole application and installs Qt's own Turkish
// translations (qtbase_tr), so the toolkit's dialogs, pickers and edit menus speak Turkish too.
// Safe to call more than once: the translator is installed only the first time. Returns whether
// Qt's translations were found (the locale is set either way).
bool installTurkishLocale(QCoreApplication &app);
