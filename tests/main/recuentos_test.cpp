#include "app/aplicacion.h"
#include "main/recuentos.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>

// The counts of the information window, without the window: each caption with
// its own table's count, the CDU table of the interface language, and the
// marked documents as the marks stand now.
TEST(Recuentos, CadaTextoConLaCuentaDeSuTablaYLosMarcadosAlDia) {
  for (int idioma : {1, 2}) {
    prueba::AppTemporal t(prueba::OpcionesApp{idioma});
    Aplicacion &app = t.app();
    auto cuenta = [&app](const QString &de) {
      return app.conexion().escalar(QStringLiteral("SELECT count(*) FROM ") + de).toLongLong();
    };
    app.conexion().Execute("UPDATE LIBROS SET FICH = 0");
    EXPECT_EQ(principal::contarMarcados(app), 0);
    app.conexion().Execute("UPDATE LIBROS SET FICH = -1 WHERE NULI IN (6, 7, 8)");
    const qint64 marcados = cuenta("LIBROS WHERE FICH = -1");
    ASSERT_GT(marcados, 0);
    EXPECT_EQ(principal::contarMarcados(app), marcados);

    const QString cdu = idioma == 1 ? "CDU" : "Catalan";
    const QList<QPair<int, QString>> filas = {
        {223, "LIBROS"},
        {224, "REFERENC"},
        {225, "CL_REFE"},
        {226, "ALUMNOS"},
        {227, "LIBROS WHERE FICH = -1"},
        {228, "CURSOS"},
        {134, "SOCIOS"},
        {229, cdu},
        {230, "ARCHPRES"},
        {231, "MODELOS"},
        {533, "ADAPTACIONES"},
        {534, "FORMATOS"},
        {535, "IDIOMAS"},
        {536, "CALIFICACION"},
    };
    const auto r = principal::recuentos(app);
    ASSERT_EQ(r.size(), filas.size());
    for (qsizetype i = 0; i < filas.size(); ++i) {
      EXPECT_EQ(r[i].first, filas[i].first) << i;
      EXPECT_EQ(r[i].second, cuenta(filas[i].second)) << filas[i].second.toStdString();
    }
    EXPECT_GT(r[7].second, 0); // the CDU table of the language has rows
  }
}
