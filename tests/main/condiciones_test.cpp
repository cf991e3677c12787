#include "app/aplicacion.h"
#include "main/condiciones.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>

using principal::Condicion;
using principal::mensajeSiFalta;

// Each condition of the menu commands looks at its own table: met while that
// table holds a row, its message once the table is empty, whatever the other
// tables hold.
TEST(Condiciones, CadaUnaMiraSuTablaYDaSuMensajeAlFaltar) {
  struct Caso {
    Condicion c;
    QStringList vaciar;
    int mensaje;
  } casos[] = {
      {Condicion::Documentos, {"LIBROS"}, 299},
      {Condicion::Socios, {"SOCIOS"}, 305},
      {Condicion::Prestamos, {"ALUMNOS"}, 870},
      {Condicion::PrestamosOHistorico, {"ALUMNOS"}, 0},
      {Condicion::PrestamosOHistorico, {"ARCHPRES"}, 0},
      {Condicion::PrestamosOHistorico, {"ALUMNOS", "ARCHPRES"}, 870},
      {Condicion::Modelos, {"MODELOS"}, 871},
      {Condicion::Reservas, {"RESERVAS"}, 64},
  };
  for (const Caso &c : casos) {
    prueba::AppTemporal t;
    Aplicacion &app = t.app();
    // The sample data has no returned loans, letter models or reservations.
    app.conexion().Execute(
        "INSERT INTO ARCHPRES (NULI, NUSO, FEPE, FEDE) VALUES (1, 1, '2024-01-01', '2024-01-15')");
    app.conexion().Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO) VALUES (1, 'Carta', 'D')");
    app.conexion().Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE) VALUES (1, 1, '2024-03-01')");
    for (const char *tabla : {"LIBROS", "SOCIOS", "ALUMNOS", "ARCHPRES", "MODELOS", "RESERVAS"})
      ASSERT_GT(app.conexion().escalar(QStringLiteral("SELECT count(*) FROM ") + tabla).toInt(), 0)
          << tabla;
    EXPECT_EQ(mensajeSiFalta(app, c.c), 0) << c.vaciar.join(',').toStdString();
    for (const QString &tabla : c.vaciar)
      app.conexion().Execute(QStringLiteral("DELETE FROM ") + tabla);
    EXPECT_EQ(mensajeSiFalta(app, c.c), c.mensaje) << c.vaciar.join(',').toStdString();
    // The other tables' conditions still hold.
    for (Condicion otra : {Condicion::Documentos, Condicion::Socios, Condicion::Modelos}) {
      if (!c.vaciar.contains(otra == Condicion::Documentos ? "LIBROS"
                             : otra == Condicion::Socios   ? "SOCIOS"
                                                           : "MODELOS")) {
        EXPECT_EQ(mensajeSiFalta(app, otra), 0);
      }
    }
  }
}

// A school is anything but "N"; the printer is never a rule's to refuse.
TEST(Condiciones, ColegioPorElAjusteEImpresoraNuncaDesdeLaRegla) {
  prueba::AppTemporal t;
  for (const auto &[valor, mensaje] : {std::pair{"N", 65}, {"S", 0}, {"", 0}}) {
    t->ajustes.EsColegio = QString::fromLatin1(valor);
    EXPECT_EQ(mensajeSiFalta(t.app(), Condicion::Colegio), mensaje) << valor;
  }
  EXPECT_EQ(mensajeSiFalta(t.app(), Condicion::Impresora), 0);
}
