#include "access/sesion.h"
#include "access/usuarios_prueba.h"
#include "app/contrasenas.h"
#include "support/app_temporal.h"

#include <gtest/gtest.h>

namespace {

using acceso::Comprobacion;

QString claveGuardada(Aplicacion &app, const QString &usuario) {
  return app.conexion()
      .escalar("SELECT Clave FROM usuarios.USUARIOS WHERE Usuario = ?", {usuario})
      .toString();
}

TEST(Sesion, ElNombreNoDistingueMayusculasYLaClaveSi) {
  prueba::AppTemporal t;
  Aplicacion &app = t.app();
  prueba::agregarUsuario(app, "Pepe", "Secreto", {});      // a plain value
  prueba::agregarUsuario(app, "SinClave", QVariant(), {}); // no value at all
  prueba::agregarUsuario(app, "Vacia", "", {});
  struct Caso {
    const char *nombre, *clave;
    Comprobacion esperado;
  } casos[] = {
      {"Administrador", "admin", Comprobacion::Correcta},
      {"ADMINISTRADOR", "admin", Comprobacion::Correcta},
      {"administrador", "Admin", Comprobacion::ClaveErronea},
      {"Administrador", "admin ", Comprobacion::ClaveErronea},
      {"Nadie", "admin", Comprobacion::NoExiste},
      {"", "", Comprobacion::NoExiste},
      {"pepe", "Secreto", Comprobacion::Correcta},
      {"Pepe", "secreto", Comprobacion::ClaveErronea},
      {"SinClave", "", Comprobacion::ClaveErronea},
      {"Vacia", "", Comprobacion::Correcta},
      {"Vacia", "x", Comprobacion::ClaveErronea},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(acceso::comprobarUsuario(app, c.nombre, c.clave), c.esperado)
        << c.nombre << " / " << c.clave;
  // The cursor stays on the row found.
  acceso::comprobarUsuario(app, "PEPE", "x");
  EXPECT_EQ(app.tablas().USUARIOS.campo("Usuario").toString(), "Pepe");
}

TEST(Sesion, LaClaveEnClaroDeUnaFilaAntiguaQuedaCifradaAlEntrar) {
  prueba::AppTemporal t;
  Aplicacion &app = t.app();
  prueba::agregarUsuario(app, "Pepe", "Secreto", {});
  ASSERT_EQ(acceso::comprobarUsuario(app, "pepe", "Secreto"), Comprobacion::Correcta);
  acceso::iniciarSesion(app, "pepe", "Secreto");

  const QString guardada = claveGuardada(app, "Pepe");
  EXPECT_TRUE(contrasena::esHash(guardada));
  EXPECT_FALSE(guardada.contains("Secreto"));
  EXPECT_EQ(app.estado.UsuarioActual, "pepe");
  EXPECT_TRUE(app.estado.ClaveAceptada);
  EXPECT_EQ(app.tablas().USUARIOS.campo("Usuario").toString(), "Pepe");
  // The same text still signs in, and nothing else does.
  EXPECT_EQ(acceso::comprobarUsuario(app, "Pepe", "Secreto"), Comprobacion::Correcta);
  EXPECT_EQ(acceso::comprobarUsuario(app, "Pepe", "secreto"), Comprobacion::ClaveErronea);

  // A hashed row is left as it was.
  const QString admin = claveGuardada(app, "Administrador");
  acceso::iniciarSesion(app, "Administrador", "admin");
  EXPECT_EQ(claveGuardada(app, "Administrador"), admin);
}

TEST(Sesion, EsColegioCambiaPorElNombreGuardadoSoloEnMemoria) {
  struct Caso {
    const char *guardado, *tecleado, *antes, *despues;
  } casos[] = {
      {"Biblioteca", "biblioteca", "S", "N"},
      {"IES", "ies", "N", "S"},
      {"Usuario", "USUARIO", "S", "N"},
      {"IESPepe", "iespepe", "N", "N"},
      {"Otro", "otro", "S", "S"},
  };
  for (const Caso &c : casos) {
    prueba::AppTemporal t;
    Aplicacion &app = t.app();
    prueba::agregarUsuario(app, c.guardado, contrasena::hash("k"), {});
    app.ajustes.EsColegio = c.antes;
    acceso::iniciarSesion(app, c.tecleado, "k");
    EXPECT_EQ(app.ajustes.EsColegio, c.despues) << c.guardado;
    Ajustes leidos;
    archivos::leerDatos(app.ruta(archivos::kDatos), leidos);
    EXPECT_EQ(leidos.EsColegio, Ajustes::porDefecto(1).EsColegio) << "datos.rpt was written";
  }
}

TEST(Sesion, LaNuevaContrasenaSeGuardaCifrada) {
  prueba::AppTemporal t;
  Aplicacion &app = t.app();
  acceso::guardarContrasena(app, "administrador", "Nueva clave ñ");
  const QString g = claveGuardada(app, "Administrador");
  EXPECT_TRUE(contrasena::esHash(g));
  EXPECT_TRUE(contrasena::verificar("Nueva clave ñ", g));
  EXPECT_FALSE(contrasena::verificar("admin", g));
  EXPECT_THROW(acceso::guardarContrasena(app, "Nadie", "x"), db::Error);
}

// One rule for the key wherever it is compared: the prompt's capitals, and
// no blanks around it. Every key a file holds today opens as it did.
TEST(Sesion, LaClaveDeAccesoSinBlancosAlrededorYEnMayusculas) {
  Ajustes a;
  struct Caso {
    QString guardada;
    const char *tecleada;
    bool correcta;
  } casos[] = {
      {contrasena::hash("CLAVE"), "CLAVE", true},
      {contrasena::hash("CLAVE"), "  CLAVE ", true},
      {contrasena::hash("CLAVE"), "clave", true},
      {contrasena::hash("CLAVE"), "CLAVES", false},
      {contrasena::hash("AÑB1"), "añb1", false}, // only a to z become capitals
      {contrasena::hash("AñB1"), "añb1", true},
      {contrasena::hash("ABCDEFGHIJ"), "abcdefghijklm", true}, // the box keeps 10
      // Pasted in small letters into the settings before pasting turned them
      // into capitals: the same key, as the prompt shows it, opens it.
      {contrasena::hash("nueva1"), "NUEVA1", true},
      {contrasena::hash("nueva1"), "nueva1", true},
      {contrasena::hash("nueva1"), "nueva2", false},
      {"ABC       ", "ABC", true}, // written before hashing: the plain key padded to 10
      {"ABC       ", " abc ", true},
      {"ABC       ", "ABD", false},
      {"abc", "ABC", true},
      {"          ", "", true}, // a blank key of an older file
      {"          ", "A", false},
  };
  for (const Caso &c : casos) {
    a.ClaveAcceso = c.guardada;
    EXPECT_EQ(acceso::claveAccesoCorrecta(a, c.tecleada), c.correcta)
        << c.guardada.left(12).toStdString() << " / " << c.tecleada;
  }
}

// Rows written before names were trimmed: the name typed without its
// blanks reaches them, and the cursor finds the user again by UsuarioActual.
TEST(Sesion, UnNombreGuardadoConBlancosSeAlcanzaSinEllos) {
  prueba::AppTemporal t;
  Aplicacion &app = t.app();
  prueba::agregarUsuario(app, "Ana ", contrasena::hash("clave"), {});
  prueba::agregarUsuario(app, " Luis", contrasena::hash("otra"), {});
  struct Caso {
    const char *nombre, *clave;
    Comprobacion esperado;
  } casos[] = {
      {"Ana", "clave", Comprobacion::Correcta},    {"ana  ", "clave", Comprobacion::Correcta},
      {"Ana ", "clave", Comprobacion::Correcta},   {"Ana", "otra", Comprobacion::ClaveErronea},
      {"LUIS", "otra", Comprobacion::Correcta},    {"An a", "clave", Comprobacion::NoExiste},
      {"Anabel", "clave", Comprobacion::NoExiste},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(acceso::comprobarUsuario(app, c.nombre, c.clave), c.esperado)
        << c.nombre << " / " << c.clave;

  ASSERT_EQ(acceso::comprobarUsuario(app, "Ana", "clave"), Comprobacion::Correcta);
  acceso::iniciarSesion(app, "Ana", "clave");
  EXPECT_EQ(app.estado.UsuarioActual, "Ana ");
  app.tablas().USUARIOS.MoveFirst();
  app.tablas().USUARIOS.Seek("=", app.estado.UsuarioActual);
  EXPECT_FALSE(app.tablas().USUARIOS.NoMatch());
}

} // namespace
