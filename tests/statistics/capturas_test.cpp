// Datos in its three modes, before and after the work of BtnAceptar, grabbed
// to PNG (build/capturas) and checked for captions their control cuts, in the
// three languages.
#include "support/ajuste_prueba.h"
#include "support/capturas.h"
#include "ventana.h"

#include <QDir>
#include <QGroupBox>
#include <gtest/gtest.h>

using prueba::captura;
using prueba::VentanaDatos;

class CapturasDatos : public ::testing::TestWithParam<int> {};

TEST_P(CapturasDatos, TresModosAntesYDespuesSinRotulosCortados) {
  const int idioma = GetParam();
  const QString sufijo = idioma == 1 ? "es" : idioma == 2 ? "ca" : "gl";
  struct Caso {
    const char *arreglo;
    int indice;
    const char *nombre;
  } casos[] = {{"mEstad", 4, "Anual"}, {"mEstad", 5, "Mensual"}, {"mSocios", 3, "SRC"}};
  for (const Caso &c : casos) {
    VentanaDatos v(c.arreglo, c.indice, QDate(2024, 3, 10), idioma);
    ASSERT_TRUE(v.d);
    QTest::qWait(20);
    auto grabar = [&](const char *momento) {
      const QStringList cortados = prueba::cortados(v.d) + prueba::elementosCortados(v.d);
      EXPECT_TRUE(cortados.isEmpty()) << cortados.join(" | ").toStdString();
      EXPECT_TRUE(v.d->grab().save(
          captura(QStringLiteral("Datos_%1_%2_%3.png").arg(c.nombre, momento, sufijo))));
    };
    grabar("antes");
    if (QByteArray(c.nombre) != "Anual")
      v.mes(1);
    v.d->BtnAceptar->click();
    grabar("despues");
  }
}

INSTANTIATE_TEST_SUITE_P(Idiomas, CapturasDatos, ::testing::Values(1, 2, 3));
