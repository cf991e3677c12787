// The rebuild of E_ANUAL and its four totals over the small library of
// prestamos_prueba.h, against rows written by hand; and the age rule.
#include "platform/informes/compilador.h"
#include "prestamos_prueba.h"
#include "statistics/estadistica.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>

using estadistica::Modo;
using estadistica::Totales;
using prueba::FilaAnual;
using prueba::filasEstadistica;

namespace {

struct Biblioteca {
  prueba::AppTemporal a{prueba::OpcionesApp{.hoy = QDate(2024, 3, 10), .demo = false}};
  Biblioteca() { prueba::prestamosDeEstadistica(a.app()); }
  Aplicacion &app() { return a.app(); }
  QStringList meses() {
    QStringList m;
    for (int i = 457; i <= 468; ++i)
      m << app().TextoMensaje(i);
    return m;
  }
  Totales rehacer(Modo modo, int ano, int mes = 0) {
    return estadistica::rehacer(app(), modo, ano, mes, meses());
  }
};

// Every key from 1 to n, zeros but where `con` says otherwise.
QList<FilaAnual> filas(int n, const QStringList &nombres, const QMap<int, QList<qint64>> &con) {
  QList<FilaAnual> r;
  for (int k = 1; k <= n; ++k)
    r << FilaAnual{k, nombres.value(k - 1), con.value(k, QList<qint64>(13, 0))};
  return r;
}

void totales(const Totales &t, double dh, double da, double sh, double sa) {
  EXPECT_EQ(t.DocumentosHasta, dh);
  EXPECT_EQ(t.DocumentosAltas, da);
  EXPECT_EQ(t.SociosHasta, sh);
  EXPECT_EQ(t.SociosAltas, sa);
}

// clang-format off
//                     HOMB MUJE NINO NINA LIBR CINE MUSI FOTO MULT LITE HUMA CIEN OTRO
const QMap<int, QList<qint64>> kAnual2004 = {
    {1,  {0,   0,   0,   1,   0,   0,   0,   1,   0,   0,   0,   0,   1}},
    {2,  {3,   1,   1,   2,   3,   1,   1,   0,   1,   3,   1,   1,   3}},
    {3,  {1,   0,   0,   0,   0,   0,   1,   0,   0,   0,   1,   0,   1}},
    {7,  {0,   1,   0,   0,   0,   0,   1,   0,   0,   0,   1,   0,   0}},
    {12, {0,   0,   0,   0,   0,   0,   0,   0,   1,   0,   0,   0,   1}},
};
const QMap<int, QList<qint64>> kFebrero2004 = {
    {1,  {1,   0,   0,   1,   1,   0,   0,   0,   1,   1,   0,   0,   1}},
    {10, {1,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   1,   0}},
    {15, {1,   0,   0,   1,   1,   0,   0,   0,   0,   1,   1,   0,   0}},
    {20, {0,   0,   0,   0,   1,   0,   0,   0,   0,   1,   0,   0,   0}},
    {29, {0,   1,   1,   0,   0,   1,   1,   0,   0,   0,   0,   0,   2}},
};
// clang-format on

} // namespace

TEST(RehacerEstadistica, AnualDe2004FilaPorFilaYTotales) {
  Biblioteca b;
  const Totales t = b.rehacer(Modo::Anual, 2004);
  EXPECT_EQ(filasEstadistica(b.app()), filas(12, b.meses(), kAnual2004));
  totales(t, 6, 5, 5, 4);
}

TEST(RehacerEstadistica, MensualDeFebrero2004DiaPorDiaTotalesYPeriodo) {
  Biblioteca b;
  const Totales t = b.rehacer(Modo::Mensual, 2004, 2);
  EXPECT_EQ(filasEstadistica(b.app()), filas(29, QStringList(29, QString()), kFebrero2004));
  totales(t, 3, 2, 3, 2);
  EXPECT_EQ(b.app().estado.InicioPeriodo, QDate(2004, 2, 1));
  EXPECT_EQ(b.app().estado.FinPeriodo, QDate(2004, 2, 29));
}

TEST(RehacerEstadistica, FilasDeCadaPeriodoYSusBordes) {
  Biblioteca b;
  const QList<qint64> cero(13, 0);
  //                         HOMB MUJE NINO NINA LIBR CINE MUSI FOTO MULT LITE HUMA CIEN OTRO
  const QList<qint64> ultimoDia{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1};
  const QList<qint64> primeroDe2005{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  const QList<qint64> finDe2003{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
  struct Caso {
    Modo modo;
    int ano, mes, filas;
    QMap<int, QList<qint64>> con;
  } casos[] = {
      {Modo::Mensual, 2003, 2, 28, {}},
      {Modo::Mensual, 2004, 12, 31, {{31, ultimoDia}}}, // 31 December counts
      {Modo::Mensual, 2004, 4, 30, {}},
      {Modo::Anual, 2005, 0, 12, {{1, primeroDe2005}}}, // 1 January, in its own year
      {Modo::Anual, 2003, 0, 12, {{12, finDe2003}}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(testing::Message() << c.ano << "/" << c.mes);
    b.rehacer(c.modo, c.ano, c.mes);
    const QList<FilaAnual> hechas = filasEstadistica(b.app());
    ASSERT_EQ(hechas.size(), c.filas);
    for (const FilaAnual &f : hechas)
      EXPECT_EQ(f.contadores, c.con.value(f.mes, cero)) << f;
  }
}

TEST(RehacerEstadistica, OtraVezElMismoPeriodoDaLoMismo) {
  Biblioteca b;
  for (Modo m : {Modo::Anual, Modo::Mensual}) {
    b.rehacer(m, 2004, 2);
    const QList<FilaAnual> primera = filasEstadistica(b.app());
    const Totales t = b.rehacer(m, 2004, 2);
    EXPECT_EQ(filasEstadistica(b.app()), primera);
    if (m == Modo::Anual)
      totales(t, 6, 5, 5, 4);
    else
      totales(t, 3, 2, 3, 2);
  }
}

TEST(RehacerEstadistica, UnPeriodoSinNadaDejaFilasDeCeros) {
  prueba::AppTemporal a(prueba::OpcionesApp{.demo = false});
  const Totales t = estadistica::rehacer(a.app(), Modo::Mensual, 1999, 6, {});
  const QList<FilaAnual> f = filasEstadistica(a.app());
  ASSERT_EQ(f.size(), 30);
  for (const FilaAnual &x : f)
    EXPECT_EQ(x.contadores, QList<qint64>(13, 0));
  totales(t, 0, 0, 0, 0);
}

// Registration and joining dates that are not plain dates count as the
// engine compares the stored value with the period's limits: a short text
// is before its longer self, a letter after every digit, a blob after every
// text; a loan whose date is not a date counts nowhere.
TEST(RehacerEstadistica, LasFechasRarasCuentanComoLasComparaElMotor) {
  Biblioteca b;
  db::Conexion &c = b.app().conexion();
  const QVariant raras[] = {"2004",
                            "2004-06",
                            "abc",
                            "2004-02-3x",
                            " 2004-02-01",
                            "２００４-02-01",
                            QByteArray("2004-03-01"),
                            "2004-13-45",
                            "Ñ"};
  int n = 200;
  for (const QVariant &v : raras) {
    ++n;
    c.Execute("INSERT INTO LIBROS (NULI, TIPO, NUCO, SOLI, TITU) VALUES (?, 0, '8', ?, 'T')",
              {n, v});
    c.Execute("INSERT INTO SOCIOS (NUSO, VARO, NCTO, ALTA, NOMB, APEL) VALUES (?, 'S', ?, ?, "
              "'N', 'A')",
              {n, v, v});
    c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, FEPE) VALUES (?, ?, ?)", {n, n, v});
  }
  auto motor = [&c](const char *tabla, const char *campo) {
    const QVariantList f =
        c.consulta(QStringLiteral("SELECT SUM(%2 <= '2004-12-31'), SUM(%2 >= '2004-01-01' AND "
                                  "%2 <= '2004-12-31') FROM %1 WHERE %2 IS NOT NULL AND %2 <> ''")
                       .arg(tabla, campo))
            .todas()
            .value(0);
    return std::pair<double, double>(f.value(0).toDouble(), f.value(1).toDouble());
  };
  const auto [dh, da] = motor("LIBROS", "SOLI");
  const auto [sh, sa] = motor("SOCIOS", "ALTA");
  // The plain dates of the small library give 6, 5, 5 and 4.
  ASSERT_GT(dh, 6);
  ASSERT_GT(da, 5);
  const Totales t = b.rehacer(Modo::Anual, 2004);
  totales(t, dh, da, sh, sa);
  // The loans of odd dates add nothing: the counters are those by hand.
  EXPECT_EQ(filasEstadistica(b.app()), filas(12, b.meses(), kAnual2004));
}

// The counts do not depend on how the numbers are spread: far apart,
// negative, or close together.
TEST(RehacerEstadistica, NumerosDispersosCuentanIgual) {
  Biblioteca b;
  db::Conexion &c = b.app().conexion();
  for (const char *sql : {"UPDATE LIBROS SET NULI = NULI * 1000000007",
                          "UPDATE ARCHPRES SET NULI = NULI * 1000000007, NUSO = -NUSO",
                          "UPDATE ALUMNOS SET NULI = NULI * 1000000007, NUSO = -NUSO",
                          "UPDATE SOCIOS SET NUSO = -NUSO"})
    c.Execute(sql);
  const Totales t = b.rehacer(Modo::Anual, 2004);
  EXPECT_EQ(filasEstadistica(b.app()), filas(12, b.meses(), kAnual2004));
  totales(t, 6, 5, 5, 4);
}

TEST(RehacerEstadistica, UnFalloAMitadDejaLaEstadisticaAnterior) {
  Biblioteca b;
  b.rehacer(Modo::Anual, 2004);
  const QList<FilaAnual> antes = filasEstadistica(b.app());
  b.app().conexion().Execute("CREATE TRIGGER bloqueo BEFORE INSERT ON E_ANUAL WHEN NEW.MES = 7 "
                             "BEGIN SELECT RAISE(ABORT, 'tabla bloqueada'); END");
  EXPECT_THROW(b.rehacer(Modo::Mensual, 2004, 2), db::Error);
  EXPECT_EQ(filasEstadistica(b.app()), antes);
  EXPECT_EQ(b.app().conexion().nivelTransaccion(), 0);
  EXPECT_FALSE(b.app().estado.FinPeriodo.isValid());
}

namespace {

// The templates' Edad() on one date, as the report engine computes it.
class SoloHoy : public informes::Resolutor {
public:
  explicit SoloHoy(QDate hoy) : hoy_(hoy) {}
  informes::Sql campo(const informes::Nodo &) override { return informes::Sql::valor(QVariant()); }
  informes::Sql formula(const informes::Nodo &) override { return {}; }
  QDate hoy() const override { return hoy_; }

private:
  QDate hoy_;
};

qint64 edadDeLasPlantillas(Aplicacion &app, const QDate &nacimiento, const QDate &hoy) {
  const QString f = nacimiento.isValid() ? QStringLiteral("Edad(Date(%1, %2, %3))")
                                               .arg(nacimiento.year())
                                               .arg(nacimiento.month())
                                               .arg(nacimiento.day())
                                         : QStringLiteral("Edad({SOCIOS.NCTO})");
  SoloHoy r(hoy);
  const informes::Sql s = informes::compilarValor(*informes::analizar(f), r);
  return app.conexion().escalar("SELECT " + s.texto, s.valores).toLongLong();
}

} // namespace

TEST(Edad, LaDelRecuentoEsLaDeLasPlantillas) {
  prueba::AppTemporal a(prueba::OpcionesApp{.demo = false});
  struct Caso {
    QDate nacimiento, hoy;
    int edad;
  } casos[] = {
      {QDate(2014, 3, 10), QDate(2024, 3, 10), 10}, // birthday today
      {QDate(2014, 3, 11), QDate(2024, 3, 10), 9},  // birthday tomorrow
      {QDate(2000, 2, 29), QDate(2023, 2, 28), 22}, // no 29 February this year
      {QDate(2000, 2, 29), QDate(2023, 3, 1), 23},  // ... so the birthday is 1 March
      {QDate(2000, 2, 29), QDate(2024, 2, 29), 24},
      {QDate(1999, 12, 31), QDate(2024, 1, 1), 24},
      {QDate(), QDate(2024, 3, 10), 0}, // no birth date
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nacimiento.toString().toStdString() + " " + c.hoy.toString().toStdString());
    EXPECT_EQ(estadistica::Edad(c.nacimiento, c.hoy), c.edad);
    EXPECT_EQ(edadDeLasPlantillas(a.app(), c.nacimiento, c.hoy), c.edad);
  }
}
