// Datos in its three modes, before and after the work of BtnAceptar, grabbed
// to PNG (build/capturas) and checked for captions their control cuts, in the
// three languages.
#include "ventana.h"

#include <QDir>
#include <QGroupBox>
#include <gtest/gtest.h>

using prueba::VentanaDatos;

namespace {

QString captura(const QString &nombre) {
  QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
  return QStringLiteral(NORVI_CAPTURAS "/") + nombre;
}

QStringList cortados(QWidget *w) {
  QStringList r;
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisibleTo(w) && !b->text().isEmpty() && b->sizeHint().width() > b->width() + 1)
      r << b->objectName() + ": " + b->text();
  for (QListWidget *l : w->findChildren<QListWidget *>())
    for (int i = 0; l->isVisibleTo(w) && i < l->count(); ++i)
      if (l->fontMetrics().horizontalAdvance(l->item(i)->text()) + 8 > l->viewport()->width())
        r << l->objectName() + ": " + l->item(i)->text();
  if (auto *g = w->findChild<QGroupBox *>())
    if (g->fontMetrics().horizontalAdvance(g->title()) + 20 > g->width())
      r << g->objectName() + ": " + g->title();
  return r;
}

} // namespace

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
      EXPECT_TRUE(cortados(v.d).isEmpty()) << cortados(v.d).join(" | ").toStdString();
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
