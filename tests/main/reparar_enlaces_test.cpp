// What a repair finds besides damaged pages: reference links of no document,
// which a write that met a document deleted or renumbered at another desk
// left behind and the next document given that number would inherit.
#include "app/aplicacion.h"
#include "app/avisos_mantenimiento.h"
#include "main/mantenimiento.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>

namespace {

TEST(RepararEnlaces, UnEnlaceSinDocumentoSeQuitaYSeDice) {
  const struct Caso {
    const char *nombre;
    QList<int> sueltos; // documents not on file with a link to reference 1
    int quitados;       // links the repair says it removed
  } casos[] = {
      {"ninguno", {}, 0},
      {"uno", {7}, 1},
      {"varios", {7, 8, 8000}, 3},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    prueba::AppTemporal t{prueba::OpcionesApp{1, QDate(2024, 3, 10), false}};
    Nucleo &app = t.app();
    db::Conexion &c = app.conexion();
    c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (41, 'Con referencia')");
    c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (1, 'Amistad')");
    c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (41, 1)");
    for (int nuli : k.sueltos)
      c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (?1, 1)", {nuli});

    const Resultado r = principal::mantener(app, nullptr, principal::Mantenimiento::Repara1);
    ASSERT_TRUE(r.hecho());
    EXPECT_EQ(r.alerta, k.quitados > 0);
    EXPECT_EQ(r.texto.contains(app.TextoMensaje(1234).arg(k.quitados)), k.quitados > 0)
        << r.texto.toStdString();
    EXPECT_EQ(c.escalar("SELECT group_concat(NULI) FROM CL_REFE").toString(), "41");
    // A document catalogued later under a freed number starts with none.
    c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (7, 'Nuevo')");
    EXPECT_EQ(c.escalar("SELECT count(*) FROM CL_REFE WHERE NULI = 7").toInt(), 0);
  }
}

} // namespace
