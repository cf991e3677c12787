// Every input kept in tests/fuzz/corpus goes through its fuzz target's entry
// point in the ordinary build: the inputs that once crashed, hung or exhausted
// the memory stay mended.
#include "entradas.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Objetivo {
  const char *carpeta;
  void (*entrada)(const uint8_t *, size_t);
};

} // namespace

TEST(CorpusFuzz, CadaEntradaGuardadaPasaPorSuObjetivoSinFallar) {
  const QList<Objetivo> objetivos = {
      {"plantilla", fuzz::plantilla},
      {"formula", fuzz::formula},
      {"ajustes", fuzz::ajustes},
      {"like", fuzz::like},
  };
  for (const Objetivo &o : objetivos) {
    const QDir dir(QStringLiteral(NORVI_CORPUS "/") + o.carpeta);
    const QStringList archivos = dir.entryList(QDir::Files, QDir::Name);
    EXPECT_FALSE(archivos.isEmpty()) << "el corpus de " << o.carpeta << " está vacío";
    for (const QString &a : archivos) {
      QFile f(dir.filePath(a));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.toStdString();
      const QByteArray b = f.readAll();
      SCOPED_TRACE(QStringLiteral("%1/%2").arg(QLatin1String(o.carpeta), a).toStdString());
      o.entrada(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
    }
  }
}
