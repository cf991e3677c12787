// The examples of the template documentation run as written.
#include "banco.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The examples are the fenced blocks of the program's LEEME.md; each is written as a template and
// run with the run formula xcol5 set, and a failure prints the template with the error.
TEST(DocumentacionPlantillas, LosEjemplosFuncionan) {
  QFile f(QStringLiteral(NORVI_CARPETA_PROGRAMA "/LEEME.md"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(f.readAll());
  // The lazy .*? with DotMatchesEverythingOption takes each fenced block whose text begins with
  // [informe], across its lines, up to the nearest closing fence; fences of other kinds are
  // skipped.
  static const QRegularExpression bloque(QStringLiteral("```\\n(\\[informe\\].*?)```"),
                                         QRegularExpression::DotMatchesEverythingOption);
  prueba::Banco b;
  b.conexion().Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (1, 1), (2, 1), (1, 3)");
  int ejemplos = 0;
  for (auto it = bloque.globalMatch(texto); it.hasNext(); ++ejemplos) {
    const QString plantilla = it.next().captured(1);
    b.escribir("ejemplo.rpt", plantilla);
    try {
      const auto d =
          informes::generar(b.conexion(), b.peticion("ejemplo.rpt", {}, {"xcol5='Total'"}));
      EXPECT_GE(d.numPaginas(), 1);
    } catch (const informes::Error &e) {
      ADD_FAILURE() << e.texto().toStdString() << "\n" << plantilla.toStdString();
    }
  }
  // Requiring at least two blocks makes the test fail if the pattern stops matching the file,
  // instead of passing with nothing run.
  EXPECT_GE(ejemplos, 2);
  for (const char *archivo : {"lSocio.rpt", "Fichados.rpt"})
    EXPECT_TRUE(texto.contains(archivo));
}
