#include "base_datos.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Only the form is checked here; what the administrator types is tested with
// the start-up.
const QString kHash =
    QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA");

struct Interrumpida : std::runtime_error {
  using std::runtime_error::runtime_error;
};

qint64 filas(db::Conexion &c, const char *tabla) {
  return c.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabla)))
      .toLongLong();
}

} // namespace

// The schema, the authority data and the sample data used to commit one by
// one: a start that died between them left, for good, an installation with
// empty authority tables or without its administrator.
TEST(CrearInstalacion, UnaInterrupcionEnCualquierPasoNoDejaNada) {
  for (const char *punto : {"migrada", "iniciales", "demo", "administrador"}) {
    SCOPED_TRACE(punto);
    prueba::BaseTemporal b;
    EXPECT_THROW(datos::crearInstalacion(b.c, kHash, QDate(2024, 3, 10),
                                         [&](const char *p) {
                                           if (qstrcmp(p, punto) == 0)
                                             throw Interrumpida(p);
                                         }),
                 Interrumpida);
    EXPECT_EQ(b.c.nivelTransaccion(), 0);
    for (const char *esquema : {"main", "usuarios"}) {
      EXPECT_EQ(b.c.escalar(QStringLiteral("PRAGMA %1.user_version").arg(esquema)).toInt(), 0);
      EXPECT_EQ(
          b.c.escalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(esquema)).toInt(),
          0);
    }
  }
}

TEST(CrearInstalacion, TodoDeUnaVez) {
  prueba::BaseTemporal b;
  std::vector<std::string> pasos;
  datos::crearInstalacion(b.c, kHash, QDate(2024, 3, 10),
                          [&](const char *p) { pasos.push_back(p); });
  EXPECT_EQ(pasos, (std::vector<std::string>{"migrada", "iniciales", "demo", "administrador"}));
  EXPECT_EQ(b.c.escalar("PRAGMA main.user_version").toInt(), datos::versionActual());
  EXPECT_EQ(b.c.escalar("PRAGMA usuarios.user_version").toInt(), datos::versionActual());
  for (const char *tabla : {"CDU", "GENECINE", "FORMATOS", "IDIOMAS", "CALIFICACION", "CURSOS",
                            "LIBROS", "SOCIOS", "usuarios.USUARIOS"})
    EXPECT_GT(filas(b.c, tabla), 0) << tabla;
  EXPECT_EQ(b.c.escalar("SELECT Usuario FROM usuarios.USUARIOS").toString(), "Administrador");
}
