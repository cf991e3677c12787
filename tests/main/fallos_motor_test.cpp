// An engine failure reaches the user in the interface language through every
// path that says one: the tools menu's compaction, the quick desk's lend, a
// loan, a return, a renumbering and the catalogue save, under another desk's
// write lock and on a full disk. Before, they said "database is locked" or
// "database or disk is full", and the compaction "5 database is locked".
#include "access/sesion.h"
#include "app/textos_error.h"
#include "catalogue/documentos.h"
#include "catalogue/guardar.h"
#include "circulation/prestamos.h"
#include "sesion_prueba.h"
#include "support/prestamo_visto.h"
#include "support/texto_motor.h"
#include "support/vfs_contador.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace prueba;

namespace {

// Another desk's write in progress on the main file (a transaction that has
// written and not committed yet): reads go on, writes wait for it. It writes
// to a table of its own, which needs none of the program's collations.
class OtraEscritura {
public:
  explicit OtraEscritura(Aplicacion &app) {
    app.conexion().Execute("CREATE TABLE IF NOT EXISTS OTRA_MESA (X INTEGER)");
    sqlite3_open_v2(QFile::encodeName(app.ruta("QNT.MDB")).constData(), &db_, SQLITE_OPEN_READWRITE,
                    nullptr);
    const QByteArray k = "x'" + app.instalacion.claves.principal + "'";
    sqlite3_key(db_, k.constData(), int(k.size()));
    ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE; INSERT INTO OTRA_MESA VALUES (1)", nullptr, nullptr,
                       nullptr) == SQLITE_OK;
  }
  ~OtraEscritura() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  bool ok() const { return ok_; }

private:
  sqlite3 *db_ = nullptr;
  bool ok_ = false;
};

// The disk of the program folder is full from now on, for every file the
// engine writes there.
struct DiscoLleno {
  explicit DiscoLleno(const QString &carpeta) {
    const QByteArray c = QFile::encodeName(QDir(carpeta).absolutePath());
    fallarArchivos([c](const char *que, const char *archivo) {
      return qstrcmp(que, "write") == 0 && QByteArray(archivo).startsWith(c) ? SQLITE_FULL : 0;
    });
  }
  ~DiscoLleno() { fallarArchivos({}); }
};

OpcionesSesion enIdioma(int idioma) {
  OpcionesSesion o;
  o.app.idioma = idioma;
  return o;
}

struct Camino {
  const char *nombre;
  int prefijo; // the message before the engine's text, 0 for none
  std::function<QString(Sesion &)> texto;
};

QString visto(Sesion &s) {
  return s.cuadros.vistos.isEmpty() ? QStringLiteral("(sin cuadro)")
                                    : s.cuadros.vistos.last().texto;
}

catalogo::Valores documento(qint64 nuli) {
  catalogo::Valores v;
  v.tipo = 0;
  v.grupo = 2;
  v.texto[0] = QString::number(nuli);
  v.texto[1] = QStringLiteral("Título nuevo");
  v.texto[2] = QStringLiteral("Autora");
  v.texto[7] = QStringLiteral("N");
  return v;
}

const Camino kCaminos[] = {
    {"Herramientas › Compactar", 1083,
     [](Sesion &s) {
       s.cuadros.vistos.clear();
       s.p->despacho().mHerr_Click(4);
       return visto(s);
     }},
    {"Proceso rápido: prestar", 0,
     [](Sesion &s) {
       return circulacion::prestarRapido(s.app(), circulacion::vistoLibre(9001, 9001)).texto;
     }},
    {"Prestar", 0,
     [](Sesion &s) {
       return circulacion::prestar(s.app(), circulacion::vistoLibre(9001, 9001),
                                   s.app().hoy().addDays(15), QString())
           .texto;
     }},
    {"Devolver", 0,
     [](Sesion &s) {
       return circulacion::devolver(s.app(), prueba::prestamoVisto(s.app().conexion(), 9002)).texto;
     }},
    {"Cambiar número de registro", 0,
     [](Sesion &s) { return catalogo::renumerar(s.app(), 9002, QStringLiteral("9100")).texto; }},
    {"Guardar documento", 680,
     [](Sesion &s) {
       s.app().estado.ModoIntro = Edicion::Alta;
       s.app().tablas().LIBROS.setIndex("Registro");
       return catalogo::guardar(s.app(), documento(9003), [](const QString &) { return true; })
           .resultado.texto;
     }},
};

} // namespace

TEST(FallosDelMotor, CadaCaminoDiceElFalloEnLaLenguaDelUsuario) {
  fallarArchivos({}); // the engine's file layer, before the connection opens
  for (int idioma : {1, 2, 3}) {
    SCOPED_TRACE(idioma);
    Sesion s(enIdioma(idioma));
    Aplicacion &app = s.app();
    app.conexion().Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (9001, 'Ana', 'Pérez')");
    app.conexion().Execute("INSERT INTO LIBROS (NULI, TITU, AUTO) VALUES (9001, 'Uno', 'A')");
    app.conexion().Execute("INSERT INTO LIBROS (NULI, TITU, AUTO) VALUES (9002, 'Dos', 'B')");
    app.conexion().Execute("INSERT INTO ALUMNOS (NULI, NUSO, FEPE, FEDE) VALUES "
                           "(9002, 9001, '2024-03-01', '2024-03-15')");
    // The refusal is what is seen here, not how long it is waited for.
    app.conexion().fijarEspera(200);
    const QString antes = app.conexion()
                              .escalar("SELECT group_concat(NULI) FROM (SELECT NULI FROM LIBROS "
                                       "WHERE NULI > 9000 ORDER BY NULI)")
                              .toString();
    for (const Camino &c : kCaminos) {
      SCOPED_TRACE(c.nombre);
      auto esperado = [&](int causa) {
        const QString t = app.TextoMensaje(causa);
        return c.prefijo == 0     ? t
               : c.prefijo == 680 ? app.TextoMensaje(680) + t
                                  : app.TextoMensaje(c.prefijo) + QLatin1Char('\n') + t;
      };
      {
        SCOPED_TRACE("otra mesa escribe");
        OtraEscritura otra(app);
        ASSERT_TRUE(otra.ok());
        EXPECT_EQ(c.texto(s), esperado(1053));
      }
      {
        SCOPED_TRACE("disco lleno");
        DiscoLleno lleno(app.carpeta());
        EXPECT_EQ(c.texto(s), esperado(1054));
      }
      // Nothing was written and the program goes on with its database.
      ASSERT_TRUE(app.basesAbiertas());
      EXPECT_EQ(app.conexion()
                    .escalar("SELECT group_concat(NULI) FROM (SELECT NULI FROM LIBROS "
                             "WHERE NULI > 9000 ORDER BY NULI)")
                    .toString(),
                antes);
      EXPECT_EQ(app.conexion().escalar("SELECT count(*) FROM ALUMNOS WHERE NUSO = 9001").toInt(),
                1);
    }
  }
}

// The program's own failures said in Spanish to every user: a transaction the
// engine had ended by itself, a user another desk deleted while the password
// was changed, and a database that a failed reopening left closed.
TEST(FallosDelMotor, LosFallosPropiosSeDicenEnLaLenguaDelUsuario) {
  for (int idioma : {1, 2, 3}) {
    SCOPED_TRACE(idioma);
    AppTemporal t({idioma});
    Aplicacion &app = t.app();
    const struct {
      db::Error error;
      QString texto;
    } casos[] = {
        {db::Error(SQLITE_ABORT, QStringLiteral("El motor de base de datos ha deshecho la "
                                                "transacción; no se ha guardado ningún cambio")),
         app.TextoMensaje(1080)},
        {db::Error(SQLITE_SCHEMA, QStringLiteral("database schema has changed")),
         app.TextoMensaje(1086)},
        {db::Error(db::BaseCerrada, QStringLiteral("La base de datos no está abierta")),
         app.TextoMensaje(1081)},
        {db::Error(db::TablaDesconocida, QStringLiteral("No se encuentra la tabla X")),
         app.TextoMensaje(1082).arg(int(db::TablaDesconocida))},
        {db::Error(db::RegistroDesaparecido, QStringLiteral("x"), {QStringLiteral("USUARIOS")}),
         app.TextoMensaje(1001).arg(QStringLiteral("USUARIOS"))},
    };
    for (const auto &c : casos) {
      SCOPED_TRACE(prueba::textoDelMotor(c.error).toStdString());
      EXPECT_EQ(textos_error::motor(app, c.error), c.texto);
    }
    // Through their real paths.
    try {
      acceso::guardarContrasena(app, QStringLiteral("NoExiste"), QStringLiteral("clave"));
      ADD_FAILURE() << "se ha guardado";
    } catch (const db::Error &e) {
      EXPECT_EQ(textos_error::motor(app, e), app.TextoMensaje(1001).arg("USUARIOS"));
    }
    app.CerrarBasesDatos();
    try {
      app.tablas();
      ADD_FAILURE() << "hay cursores";
    } catch (const db::Error &e) {
      EXPECT_EQ(textos_error::motor(app, e), app.TextoMensaje(1081));
    }
    try {
      app.conexion().Execute("SELECT 1");
      ADD_FAILURE() << "la conexión está abierta";
    } catch (const db::Error &e) {
      EXPECT_EQ(textos_error::motor(app, e), app.TextoMensaje(1081));
    }
  }
}

// A maintenance at exit that failed was said as the engine's English ("1
// database schema has changed"), and REPARA had already moved 20 days on, so
// the maintenance that failed was not tried again for 20 days. It is said in
// the interface language now, and REPARA goes back to the day it was due.
TEST(FallosDelMotor, UnMantenimientoAlSalirQueFallaSeRepiteAlEmpezar) {
  for (int idioma : {1, 2, 3}) {
    SCOPED_TRACE(idioma);
    Sesion s(enIdioma(idioma));
    Aplicacion &app = s.app();
    const QDate vencida = app.hoy().addDays(-1);
    principal::fijarRepara(app, vencida);
    app.conexion().fijarEspera(200);
    {
      OtraEscritura otra(app);
      ASSERT_TRUE(otra.ok());
      s.cuadros.vistos.clear();
      s.cuadros.responder(ui::Respuesta::Si);
      EXPECT_TRUE(s.p->close());
    }
    EXPECT_EQ(s.finales, 1);
    EXPECT_EQ(s.textosVistos(), (QStringList{app.TextoMensaje(84), app.TextoMensaje(1085) + '\n' +
                                                                       app.TextoMensaje(1053)}));
    app.AbrirBasesDatos();
    EXPECT_EQ(principal::fechaRepara(app), vencida);
    EXPECT_EQ(app.conexion()
                  .escalar("SELECT count(*) FROM usuarios.USUARIOS WHERE REPARA <> ?", {vencida})
                  .toInt(),
              0);
    // The next start runs it, and moves the date on.
    EXPECT_FALSE(principal::mantenimientoInicio(app, nullptr).fallo());
    EXPECT_EQ(principal::fechaRepara(app), app.hoy().addDays(8));
  }
}
