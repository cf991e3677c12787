// The short code of a document type.
#include "app/cursores.h"
#include "shared/tipo_documento.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>

// Type numbers without a code (5, -1) and a null value give an empty code.
TEST(TipoDocumento, CodigoDeTipoDeDocumento) {
  const QList<QPair<QVariant, QString>> casos = {
      {0, "L"},   {1, "PP"},  {2, "OT"}, {10, "C"}, {20, "MC"},       {21, "MP"}, {30, "D"},
      {31, "CA"}, {32, "NE"}, {40, "M"}, {5, ""},   {QVariant(), ""}, {-1, ""}};
  for (const auto &[tipo, codigo] : casos)
    EXPECT_EQ(codigoTipo(tipo), codigo) << tipo.toString().toStdString();

  prueba::AppTemporal a({1, QDate(2024, 3, 10), false});
  // Row 1 has type 31, whose code is "CA"; row 2 has type 5, which has none.
  a->conexion().Execute("INSERT INTO LIBROS (NULI, TIPO) VALUES (1, 31), (2, 5)");
  db::Tabla &l = a->tablas().LIBROS;
  l.setIndex("Registro");
  QString t = "antes";
  l.Seek("=", 1);
  // The code comes from the TIPO of the row the cursor is on, and is written into `t`.
  CodigoTipoDocumento(a.app(), t);
  EXPECT_EQ(t, "CA");
  l.Seek("=", 2);
  CodigoTipoDocumento(a.app(), t);
  EXPECT_EQ(t, "CA") << "un tipo sin código deja el texto";
}
