#include "platform/ui/traducciones.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace ui {

namespace {

// Qt's standard buttons that the message table has a text for, by the
// source text Qt asks for them with.
struct BotonPropio {
  const char *fuente;
  int mensaje;
  bool atajo; // Qt gives these a mnemonic; the table's text may lack it
};
constexpr BotonPropio kBotones[] = {
    {"OK", 18, false},  {"Cancel", 172, false}, {"&Yes", 750, true},
    {"&No", 751, true}, {"Close", 19, false},   {"Save", 146, false},
};

constexpr const char *kContextoBotones = "QPlatformTheme";
// Where Qt's catalogues from before Qt 5 keep the same button texts.
constexpr const char *kContextoAntiguo = "QDialogButtonBox";

// Answers Qt's standard buttons that none of Qt's catalogues of the language
// has; it is installed last, so it is asked first and steps aside whenever
// Qt has a text of its own.
class BotonesSinTraducir : public QTranslator {
public:
  BotonesSinTraducir(std::vector<const QTranslator *> qt, QHash<QByteArray, QString> propios)
      : qt_(std::move(qt)), propios_(std::move(propios)) {}

  QString translate(const char *contexto, const char *fuente, const char *desambiguacion,
                    int n) const override {
    if (qstrcmp(contexto, kContextoBotones) != 0)
      return {};
    for (const QTranslator *t : qt_)
      if (!t->translate(contexto, fuente, desambiguacion, n).isEmpty())
        return {};
    const QString propio = propios_.value(QByteArray(fuente));
    if (!propio.isEmpty())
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
};

std::vector<std::unique_ptr<QTranslator>> &instalados() {
  static std::vector<std::unique_ptr<QTranslator>> v;
  return v;
}

} // namespace

bool traducirQt(const QString &codigo, const Textos &textos) {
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
  if (textos) {
    for (const BotonPropio &b : kBotones) {
      QString texto = textos(b.mensaje);
      if (texto.isEmpty())
        continue;
      if (b.atajo && !texto.contains(QLatin1Char('&')))
        texto.prepend(QLatin1Char('&'));
      propios.insert(QByteArray(b.fuente), texto);
    }
  }
  auto propio = std::make_unique<BotonesSinTraducir>(qt, std::move(propios));
  QCoreApplication::installTranslator(propio.get());
  instalados().push_back(std::move(propio));
  return !qt.empty();
}

} // namespace ui
