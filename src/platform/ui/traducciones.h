#pragma once
// Qt's own texts (the standard buttons of every box, the print, printer and
// file dialogs) in the interface language, from Qt's translations installed
// on the system (the Debian package qt6-translations-l10n). Where Qt has no
// text for a standard button in that language, the message table gives it,
// and failing that Qt's older catalogue of the language.
#include "platform/ui/cuadros.h"

namespace ui {

// codigo: "es", "ca" or "gl". Replaces what the last call installed and makes
// the language's Spanish locale the default one; boxes and widgets made from
// then on speak the new language. False when Qt has no translation
// of that language on the system (its texts stay English, the message
// table's buttons still apply).
bool traducirQt(const QString &codigo, const Textos &textos);

} // namespace ui
