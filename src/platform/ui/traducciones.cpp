#include "platform/ui/traducciones.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QSet>
#include <QTranslator>
#include <memory>
#include <vector>

namespace ui {

namespace {

// Qt's texts that the message table has a text for, by the context and
// source text Qt asks for them with: the standard buttons, the kinds the
// file dialogs show and the print dialog's pages and sides, which Qt's
// Spanish and Galician catalogues lack.
struct TextoPropio {
  const char *contexto;
  const char *fuente;
  int mensaje;
  int parte;               // part of a message of several texts, or -1
  bool atajo;              // Qt gives these a mnemonic; the table's text may lack it
  bool antesQueQt = false; // Qt's text of the language is wrong (Galician "até a")
};
constexpr const char *kContextoBotones = "QPlatformTheme";
constexpr const char *kContextoTipos = "QAbstractFileIconProvider";
constexpr const char *kContextoSalida = "QPrintSettingsOutput";
constexpr const char *kContextoImprimir = "QPrintDialog";
constexpr TextoPropio kPropios[] = {
    {kContextoBotones, "OK", 18, -1, false},
    {kContextoBotones, "Cancel", 172, -1, false},
    {kContextoBotones, "&Yes", 750, -1, true},
    {kContextoBotones, "&No", 751, -1, true},
    {kContextoBotones, "Close", 19, -1, false},
    {kContextoBotones, "Save", 146, -1, false},
    {kContextoTipos, "Folder", 728, 0, false},
    {kContextoTipos, "File Folder", 728, 0, false},
    {kContextoTipos, "Drive", 728, 1, false},
    {kContextoTipos, "File", 728, 2, false},
    {kContextoTipos, "Unknown", 728, 3, false},
    {kContextoTipos, "Shortcut", 728, 4, false},
    {kContextoTipos, "Alias", 728, 4, false},
    {kContextoSalida, "Pages", 1122, 0, false},
    {kContextoSalida, "Page Set:", 1122, 1, false},
    {kContextoImprimir, "All Pages", 1122, 2, false},
    {kContextoImprimir, "Odd Pages", 1122, 3, false},
    {kContextoImprimir, "Even Pages", 1122, 4, false},
    {kContextoSalida, "Pages from", 1122, 5, false, true},
    {kContextoSalida, "to", 1122, 6, false, true},
    {kContextoSalida, "Double Sided Printing", 1122, 7, false},
    {kContextoSalida, "Off", 1122, 8, false},
    {kContextoSalida, "Long side binding", 1122, 9, false},
    {kContextoSalida, "Short side binding", 1122, 10, false},
    {kContextoImprimir, "Write PDF file", 1122, 11, false},
};

// Where Qt's catalogues from before Qt 5 keep the same button texts.
constexpr const char *kContextoAntiguo = "QDialogButtonBox";

QByteArray clave(const char *contexto, const char *fuente) {
  return QByteArray(contexto) + '\0' + QByteArray(fuente);
}

// Answers Qt's texts that none of Qt's catalogues of the language has; it is
// installed last, so it is asked first and steps aside whenever Qt has a text
// of its own.
class TextosSinTraducir : public QTranslator {
public:
  TextosSinTraducir(std::vector<const QTranslator *> qt, QHash<QByteArray, QString> propios,
                    QSet<QByteArray> primero)
      : qt_(std::move(qt)), propios_(std::move(propios)), primero_(std::move(primero)) {}

  QString translate(const char *contexto, const char *fuente, const char *desambiguacion,
                    int n) const override {
    if (!contexto || !fuente)
      return {};
    const bool boton = qstrcmp(contexto, kContextoBotones) == 0;
    const QByteArray k = clave(contexto, fuente);
    const QString propio = propios_.value(k);
    if (!boton && propio.isEmpty())
      return {};
    if (primero_.contains(k))
      return propio;
    for (const QTranslator *t : qt_)
      if (!t->translate(contexto, fuente, desambiguacion, n).isEmpty())
        return {};
    if (!propio.isEmpty() || !boton)
      return propio;
    for (const QTranslator *t : qt_) {
      const QString antiguo = t->translate(kContextoAntiguo, fuente, desambiguacion, n);
      if (!antiguo.isEmpty())
        return antiguo;
    }
    return {};
  }
  bool isEmpty() const override { return false; }

private:
  std::vector<const QTranslator *> qt_;
  QHash<QByteArray, QString> propios_;
  QSet<QByteArray> primero_;
};

std::vector<std::unique_ptr<QTranslator>> &instalados() {
  static std::vector<std::unique_ptr<QTranslator>> v;
  return v;
}

} // namespace

bool traducirQt(const QString &codigo, const Textos &textos) {
  // Day and month names, dates and numbers of Qt's own widgets (the date
  // picker, the file dialogs' columns, the kinds of files) follow the
  // interface language, not the system's locale.
  QLocale::setDefault(QLocale(codigo + QStringLiteral("_ES")));
  if (!QCoreApplication::instance())
    return false;
  for (auto &t : instalados())
    QCoreApplication::removeTranslator(t.get());
  instalados().clear();

  // Qt 6 ships qtbase_<language>; a language it has not taken over yet
  // keeps the whole catalogue of older Qt versions, qt_<language>.
  const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  std::vector<const QTranslator *> qt;
  for (const QString &base : {QStringLiteral("qtbase_"), QStringLiteral("qt_")}) {
    auto t = std::make_unique<QTranslator>();
    if (t->load(base + codigo, carpeta) && !t->isEmpty()) {
      qt.push_back(t.get());
      QCoreApplication::installTranslator(t.get());
      instalados().push_back(std::move(t));
      break;
    }
  }
  QHash<QByteArray, QString> propios;
  QSet<QByteArray> primero;
  if (textos) {
    for (const TextoPropio &p : kPropios) {
      QString texto = textos(p.mensaje);
      if (p.parte >= 0)
        texto = texto.split(QLatin1Char('|')).value(p.parte);
      if (texto.isEmpty())
        continue;
      if (p.atajo && !texto.contains(QLatin1Char('&')))
        texto.prepend(QLatin1Char('&'));
      propios.insert(clave(p.contexto, p.fuente), texto);
      if (p.antesQueQt)
        primero.insert(clave(p.contexto, p.fuente));
    }
  }
  auto propio = std::make_unique<TextosSinTraducir>(qt, std::move(propios), std::move(primero));
  QCoreApplication::installTranslator(propio.get());
  instalados().push_back(std::move(propio));
  return !qt.empty();
}

} // namespace ui
