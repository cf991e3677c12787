// The packed rows of a report give back exactly what the statement gave:
// every storage class, the values at its limits, texts longer than a block,
// and rows enough to fill many blocks.
#include "platform/db/db_prueba.h"
#include "platform/informes/filas.h"

#include <gtest/gtest.h>

namespace {

// Runs `sql` twice: once into the rows, once to compare them value by value
// with what the statement gives.
void comparar(db::Conexion &c, const QString &sql, int columnas) {
  informes::Filas f(columnas);
  for (db::Consulta q = c.consulta(sql); !q.Eof(); q.MoveNext())
    f.anadir(q);
  qsizetype n = 0;
  for (db::Consulta q = c.consulta(sql); !q.Eof(); q.MoveNext(), ++n) {
    ASSERT_LT(n, f.size());
    QVariantList fila;
    for (int i = 0; i < columnas; ++i) {
      SCOPED_TRACE(testing::Message() << "fila " << n << ", columna " << i);
      const QVariant esperado = q.campo(i), v = f.valor(n, i);
      EXPECT_EQ(v.typeId(), esperado.typeId());
      EXPECT_EQ(v.isNull(), esperado.isNull());
      EXPECT_EQ(v, esperado);
      fila << esperado;
      if (q.clase(i) == db::Consulta::Clase::Texto)
        EXPECT_EQ(f.texto(n, i), q.texto(i));
      else
        EXPECT_FALSE(f.texto(n, i));
    }
    // The whole row, read in one walk, as the values one by one.
    const QVariantList leida = f.fila(n);
    ASSERT_EQ(leida.size(), columnas);
    for (int i = 0; i < columnas; ++i) {
      EXPECT_EQ(leida[i].typeId(), fila[i].typeId()) << n << " " << i;
      EXPECT_EQ(leida[i], fila[i]) << n << " " << i;
    }
  }
  EXPECT_EQ(f.size(), n);
}

} // namespace

TEST(Filas, CadaValorVuelveComoLoDioLaConsulta) {
  prueba::BaseTemporal b;
  // One row per case; the value in the middle, a number and a text around it
  // so that a value read too long or too short shows in its neighbours.
  const char *casos[] = {
      "NULL",
      "0",
      "-1",
      "9223372036854775807",
      "-9223372036854775808",
      "1.5",
      "-0.0",
      "1e308",
      "''",
      "'Ñúñez, Íñigo'",
      "'a' || char(0) || 'b'",   // a text with a NUL inside
      "CAST(x'ff41c3' AS TEXT)", // not UTF-8: made a variant as the engine's would be
      "x''",                     // an empty blob
      "x'00ff10'",
      "replace(hex(zeroblob(100)), '00', 'añ')",   // a length of two bytes
      "replace(hex(zeroblob(40000)), '00', 'añ')", // longer than a block, three bytes of length
  };
  QStringList filas;
  for (const char *c : casos)
    filas << QStringLiteral("SELECT 7, %1, 'después'").arg(c);
  comparar(b.c, filas.join(QStringLiteral(" UNION ALL ")), 3);
}

TEST(Filas, MuchasFilasLlenanBloquesSinPerderNinguna) {
  prueba::BaseTemporal b;
  // Rows of every length up to a few hundred bytes, a long one now and then,
  // so that rows end at every place of a block and some need a block alone.
  comparar(b.c,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
           "SELECT i, substr(replace(hex(zeroblob(200)), '00', 'ñx'), 1, i % 397), "
           "CASE WHEN i % 3 = 0 THEN NULL WHEN i % 3 = 1 THEN i * 0.25 ELSE x'0102' END, "
           "CASE WHEN i % 1000 = 0 THEN hex(zeroblob(70000)) ELSE 'x' END FROM n",
           4);
}
