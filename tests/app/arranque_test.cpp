#include "app/NuevoAdministrador.h"
#include "app/aplicacion.h"
#include "app/arranque.h"
#include "app/contrasenas.h"
#include "app/frmSplash.h"
#include "app/textos_error.h"
#include "app/textos_inicio.h"
#include "catalogue/ficha.h"
#include "data/datos.h"
#include "platform/archivo/archivo.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"
#include "search/busqueda.h"
#include "support/carpeta_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/disco_pequeno.h"
#include "support/primera_instalacion.h"
#include "support/vfs_contador.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Inicio {
  prueba::CarpetaTemporal carpeta;
  prueba::Cuadros cuadros;
  int principales = 0;
  Ajustes ajustes; // as the last start that reached the main window left them
  std::function<std::shared_ptr<void>()> soloEsta;
  // What is done once the start reached the main window.
  std::function<void(Aplicacion &)> trabajar;

  Inicio() { contrasena::usarCosteMinimo(true); }
  FinArranque arrancar(int idioma = 1, const QString &otra = {}) {
    Aplicacion app(otra.isEmpty() ? carpeta.ruta() : otra);
    app.fijarHoy([] { return QDate(2024, 3, 10); });
    Arranque a;
    a.idiomaNuevo = idioma;
    a.carpetaRecursos = QStringLiteral(NORVI_CARPETA_PROGRAMA);
    a.soloEsta = soloEsta;
    a.mostrarPrincipal = [this](Aplicacion &app) {
      ++principales;
      ajustes = app.ajustes;
      if (trabajar)
        trabajar(app);
    };
    return Main(app, a);
  }
  QByteArray leer(const char *archivo) {
    QFile f(carpeta.archivo(archivo));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // Both files of the folder, opened as the program opens them.
  void abrir(db::Conexion &c) {
    const Instalacion ins = Instalacion::leer(carpeta.ruta());
    c.abrir(carpeta.archivo("QNT.MDB"), ins.claves.principal, carpeta.archivo("usuarios.mdb"),
            ins.claves.usuarios);
  }
  // Every file of the folder `origen` (another installation), copied in.
  void copiarDe(const QString &origen) {
    for (const QFileInfo &f : QDir(origen).entryInfoList(QDir::Files))
      ASSERT_TRUE(QFile::copy(f.filePath(), carpeta.archivo(f.fileName())));
  }
  void escribir(const char *archivo, const QByteArray &b) {
    QFile f(carpeta.archivo(archivo));
    f.open(QIODevice::WriteOnly);
    f.write(b);
  }
  // A finished installation, the administrator's password "admin".
  void instalar(int idioma = 1) {
    prueba::instalarCon("IES Prueba", "admin", "LLAVE");
    ASSERT_EQ(arrancar(idioma), FinArranque::Seguir);
    cuadros.vistos.clear();
  }
};

// Every row of every table of one file (schema "main" or "usuarios"), as text.
using Contenido = QHash<QString, QStringList>;
Contenido contenido(db::Conexion &c, const QString &esquema) {
  Contenido r;
  for (const QVariantList &t :
       c.consulta(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND "
                                 "substr(name, 1, 7) <> 'sqlite_'")
                      .arg(esquema))
           .todas()) {
    QStringList &filas = r[t.value(0).toString()];
    for (const QVariantList &f :
         c.consulta(
              QStringLiteral("SELECT rowid, * FROM %1.\"%2\"").arg(esquema, t.value(0).toString()))
             .todas()) {
      QStringList campos;
      for (const QVariant &v : f)
        campos << (v.isNull() ? QStringLiteral("∅") : v.toString());
      filas << campos.join(QChar(0x1f));
    }
    filas.sort();
  }
  return r;
}

// What the program's work reads of both files: every table whole and every
// index through its own pages (a partial index cannot be read alone). False
// when the engine met damage.
bool leerTodo(db::Conexion &c) {
  bool entero = true;
  for (const char *esquema : {"main", "usuarios"}) {
    for (const QVariantList &o :
         c.consulta(QStringLiteral("SELECT type, name, tbl_name FROM %1.sqlite_master WHERE "
                                   "type IN ('table', 'index') AND sql IS NOT NULL")
                        .arg(QLatin1String(esquema)))
             .todas()) {
      const QString sql =
          o.value(0).toString() == QLatin1String("table")
              ? QStringLiteral("SELECT * FROM %1.\"%2\"").arg(esquema, o.value(1).toString())
              : QStringLiteral("SELECT * FROM %1.\"%2\" INDEXED BY \"%3\"")
                    .arg(esquema, o.value(2).toString(), o.value(1).toString());
      try {
        for (db::Consulta q = c.consulta(sql); !q.Eof(); q.MoveNext()) {
        }
      } catch (const db::Error &e) {
        entero = entero && (e.codigo() & 0xff) != SQLITE_CORRUPT;
      }
    }
  }
  return entero;
}

// Cancels every NuevoAdministrador window while it lives: a start whose
// users file lost every user then ends, its file as it was.
struct SinNuevoAdministrador {
  QTimer t;
  SinNuevoAdministrador() {
    QObject::connect(&t, &QTimer::timeout, [] {
      if (auto *w = qobject_cast<NuevoAdministrador *>(QApplication::activeModalWidget()))
        w->BtnCancelar->click();
    });
    t.start(10);
  }
};

// Adds `cuantos` users to the users file `c` has open, copies of its first
// one, each with its name ("Usuario 1"...) as password.
void anadirUsuarios(db::Conexion &c, int cuantos) {
  c.Execute("CREATE TEMP TABLE otro AS SELECT * FROM usuarios.USUARIOS LIMIT 1");
  for (int n = 1; n <= cuantos; ++n) {
    const QString nombre = QStringLiteral("Usuario %1").arg(n);
    c.Execute("UPDATE otro SET Usuario = ?, Clave = ?, IdUSUA = NULL",
              {nombre, contrasena::hash(nombre)});
    c.Execute("INSERT INTO usuarios.USUARIOS SELECT * FROM otro");
  }
  c.Execute("DROP TABLE temp.otro");
}

} // namespace

// The first start asked the password in two unnamed boxes and nothing else:
// the access key stayed empty and the centre's name "Biblioteca" for good.
TEST(Arranque, InstalacionNuevaPideSusDatosEnUnaVentanaYLoCreaTodo) {
  Inicio i;
  QString titulo;
  prueba::alAbrirPrimeraInstalacion([&](PrimeraInstalacion *w) {
    titulo = w->windowTitle();
    w->TCentro->setText(QString::fromUtf8("Escola Rosalía"));
    w->TContrasena->setText("buena");
    w->TContrasena2->setText("buena");
    w->TClave->setText("llave");
    w->TClave2->setText("LLAVE");
    w->BtnAceptar->click();
  });
  ASSERT_EQ(i.arrancar(2), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(titulo, Mensajes::integrada().parte(2, inicio::kMensaje, inicio::Titulo)); // Catalan
  EXPECT_EQ(i.principales, 1);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();

  for (const char *f :
       {"QNT.MDB", "usuarios.mdb", "norvi32.ini", "datos.rpt", "Imprimir.rpt", "Demo.rpt"})
    EXPECT_TRUE(QFile::exists(i.carpeta.archivo(f))) << f;
  EXPECT_EQ(QFile::permissions(i.carpeta.archivo("norvi32.ini")) &
                (QFile::ReadOther | QFile::ReadGroup),
            0);
  EXPECT_TRUE(i.leer("datos.rpt").endsWith("\r\n"));
  Ajustes a;
  ASSERT_EQ(archivos::leerDatos(i.carpeta.archivo("datos.rpt"), a).estado, EstadoDatos::Correcto);
  EXPECT_EQ(a.NombreCentro, QString::fromUtf8("Escola Rosalía"));
  EXPECT_EQ(a.IdiomaInterfaz, 2);
  EXPECT_TRUE(contrasena::verificar("LLAVE", a.ClaveAcceso, true));
  EXPECT_FALSE(contrasena::verificar("", a.ClaveAcceso, true));
  // Templates and help pages come along from the program's own folder.
  EXPECT_TRUE(QFile::exists(i.carpeta.archivo("lSocio.rpt")));
  EXPECT_TRUE(QFile::exists(i.carpeta.archivo("ayuda/ca/index.html")));
  // So do the document-type icons and the default cover of the record card.
  for (const char *f : {"Lite.gif", "perio.gif", "Otros.gif", "multi.gif", "Cine.gif",
                        "CLASICA.gif", "POP.GIF", "Diapo.gif", "Portadas/Norvi32r.GIF"})
    EXPECT_TRUE(QFile::exists(i.carpeta.archivo(f))) << f;
  // The keys live only in the installation file.
  EXPECT_FALSE(i.leer("datos.rpt").contains(Instalacion::leer(i.carpeta.ruta()).claves.principal));

  Aplicacion app(i.carpeta.ruta());
  app.instalacion = Instalacion::leer(i.carpeta.ruta());
  app.AbrirBasesDatos();
  db::Tabla &u = app.tablas().USUARIOS;
  u.setIndex("Usuario");
  u.Seek("=", "Administrador");
  ASSERT_FALSE(u.NoMatch());
  EXPECT_TRUE(contrasena::verificar("buena", u.campo("Clave").toString()));
  EXPECT_GT(app.tablas().LIBROS.RecordCount(), 0);

  // The next start asks nothing.
  bool preguntada = false;
  QPointer<QTimer> vigia = prueba::alAbrirPrimeraInstalacion([&](PrimeraInstalacion *w) {
    preguntada = true;
    w->BtnCancelar->click();
  });
  EXPECT_EQ(i.arrancar(), FinArranque::Seguir);
  delete vigia.data();
  EXPECT_FALSE(preguntada);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty());
}

TEST(Arranque, CancelarNoInstalaNadaLoDiceYLaProximaVezVuelveAEmpezar) {
  for (int idioma : {1, 2, 3}) {
    SCOPED_TRACE(idioma);
    Inicio i;
    prueba::alAbrirPrimeraInstalacion([](PrimeraInstalacion *w) {
      w->TCentro->setText("IES");
      w->BtnCancelar->click();
    });
    EXPECT_EQ(i.arrancar(idioma), FinArranque::Terminar);
    EXPECT_EQ(i.principales, 0);
    ASSERT_EQ(i.cuadros.vistos.size(), 1);
    EXPECT_EQ(i.cuadros.vistos[0].texto,
              Mensajes::integrada().parte(idioma, inicio::kMensaje, inicio::NadaInstalado));
    EXPECT_TRUE(QDir(i.carpeta.ruta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << QDir(i.carpeta.ruta()).entryList().join(" ").toStdString();
    i.instalar(idioma);
    EXPECT_EQ(i.principales, 1);
  }
}

TEST(Arranque, DatosDe21SeActualizanAvisanEnSuIdiomaYTermina) {
  Inicio i;
  i.instalar();
  const QByteArray viejo =
      "18,\"abc       \",\"N\",\"S\",15,0.5,\"365\",2,\"S\",\"S\",\"S\",\"N\",\"S\",\"T\","
      "\"C\",\"\",0,3,\"S\",\"N\",\"S\"\r\n";
  i.escribir("datos.rpt", viejo);
  EXPECT_EQ(i.arrancar(), FinArranque::Terminar);
  EXPECT_EQ(i.principales, 1); // from the installation only
  ASSERT_EQ(i.cuadros.vistos.size(), 1);
  Mensajes m = Mensajes::integrada();
  EXPECT_EQ(i.cuadros.vistos[0].texto, m.texto(3, 48)); // Galician, the file's language
  EXPECT_EQ(i.cuadros.vistos[0].titulo, "Norvi32");
  EXPECT_EQ(i.leer("datos.rpt"), viejo + "\"euros\",\"\",\"Nombre de usuario\",\"\"\r\n");

  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty());
  EXPECT_EQ(i.principales, 2);
}

TEST(Arranque, DatosQueFaltanODanadosNoSeTocan) {
  Inicio i;
  i.instalar(3);
  const QByteArray bueno = i.leer("datos.rpt");

  QFile::remove(i.carpeta.archivo("datos.rpt"));
  EXPECT_EQ(i.arrancar(), FinArranque::Error);
  EXPECT_FALSE(QFile::exists(i.carpeta.archivo("datos.rpt")));
  ASSERT_EQ(i.cuadros.vistos.size(), 1);
  EXPECT_TRUE(i.cuadros.vistos[0].texto.contains("datos.rpt"));

  // Ten items: no language among them.
  i.cuadros.vistos.clear();
  i.escribir("datos.rpt", "18,\"a\",\"N\",\"S\",15,0.5,\"365\",2,\"S\",\"S\"\r\n");
  EXPECT_EQ(i.arrancar(), FinArranque::Error);
  EXPECT_EQ(i.cuadros.vistos.size(), 1);
  EXPECT_EQ(i.leer("datos.rpt"),
            QByteArray("18,\"a\",\"N\",\"S\",15,0.5,\"365\",2,\"S\",\"S\"\r\n"));

  // 24 items: the language is known, so the program warns once in it and goes on.
  i.cuadros.vistos.clear();
  QByteArray b24 = bueno.left(bueno.lastIndexOf(',')) + "\r\n";
  i.escribir("datos.rpt", b24);
  EXPECT_EQ(i.arrancar(), FinArranque::Seguir);
  ASSERT_EQ(i.cuadros.vistos.size(), 1);
  // Around the reason the reading gives (%2): message 675 in Galician.
  const QStringList partes =
      Mensajes::integrada().texto(3, 675).arg(i.carpeta.archivo("datos.rpt")).split("%2");
  ASSERT_EQ(partes.size(), 2);
  EXPECT_TRUE(i.cuadros.vistos[0].texto.startsWith(partes[0]))
      << i.cuadros.vistos[0].texto.toStdString();
  EXPECT_TRUE(i.cuadros.vistos[0].texto.endsWith(partes[1]));
  EXPECT_EQ(i.leer("datos.rpt"), b24);
}

// A damaged Imprimir.rpt was half used, and nothing was said.
TEST(Arranque, ImprimirDanadoNoSeUsaYSeDiceEnSuIdioma) {
  Inicio i;
  i.instalar(2);
  i.escribir("Imprimir.rpt", "\"TjA.rpt\",\"CntA.rpt\"\r\n");
  ASSERT_EQ(i.arrancar(), FinArranque::Seguir);
  ASSERT_EQ(i.cuadros.vistos.size(), 1);
  const QString esperado =
      parteMensaje(Mensajes::integrada().texto(2, 702), 12).arg(i.carpeta.archivo("Imprimir.rpt"));
  EXPECT_EQ(i.cuadros.vistos[0].texto, esperado);
  EXPECT_TRUE(i.ajustes.InformeTejuelos.isEmpty());
  EXPECT_TRUE(i.ajustes.InformeCarnets.isEmpty());
  EXPECT_EQ(i.leer("Imprimir.rpt"), QByteArray("\"TjA.rpt\",\"CntA.rpt\"\r\n"));

  // A missing one is no damage: the three choices are just empty.
  QFile::remove(i.carpeta.archivo("Imprimir.rpt"));
  i.cuadros.vistos.clear();
  ASSERT_EQ(i.arrancar(), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty());
}

// The settings window keeps language 4, and the start then refused that
// file for good.
TEST(Arranque, ElIdioma4ArrancaEnEspanolLoDiceYNoTocaElArchivo) {
  struct Caso {
    const char *nombre;
    bool danado; // 24 items: the language is read, the rest is damaged
  } casos[] = {{"entero", false}, {"danado", true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Inicio i;
    i.instalar(2);
    Ajustes a;
    ASSERT_EQ(archivos::leerDatos(i.carpeta.archivo("datos.rpt"), a).estado, EstadoDatos::Correcto);
    a.IdiomaInterfaz = 4;
    archivos::escribirDatos(i.carpeta.archivo("datos.rpt"), a);
    QByteArray archivo = i.leer("datos.rpt");
    if (c.danado) {
      archivo = archivo.left(archivo.lastIndexOf(',')) + "\r\n";
      i.escribir("datos.rpt", archivo);
    }
    int idioma = 0;
    Aplicacion app(i.carpeta.ruta());
    Arranque arr;
    arr.mostrarPrincipal = [&](Aplicacion &x) { idioma = x.ajustes.IdiomaInterfaz; };
    ASSERT_EQ(Main(app, arr), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    EXPECT_EQ(idioma, 1);
    const Mensajes m = Mensajes::integrada();
    const QString aviso =
        m.parte(1, inicio::kMensaje, inicio::Idioma4).arg(i.carpeta.archivo("datos.rpt"));
    ASSERT_EQ(i.cuadros.vistos.size(), c.danado ? 2 : 1);
    EXPECT_EQ(i.cuadros.vistos.last().texto, aviso);
    if (c.danado) { // the damage is told in Spanish too, not in a language without texts
      EXPECT_TRUE(i.cuadros.vistos[0].texto.startsWith(m.texto(1, 675).section("%1", 0, 0)))
          << i.cuadros.vistos[0].texto.toStdString();
    }
    EXPECT_EQ(i.leer("datos.rpt"), archivo);
  }
}

// A main file with one damaged page was refused at start as if the key were
// wrong. It is called damaged, offered for repair, and repaired.
TEST(Arranque, UnaPaginaDanadaNoEsUnaClaveIncorrectaYSeReparaAlEmpezar) {
  Inicio i;
  i.instalar(3);
  const Instalacion ins = Instalacion::leer(i.carpeta.ruta());
  const QString qnt = i.carpeta.archivo("QNT.MDB"), usu = i.carpeta.archivo("usuarios.mdb");
  const QByteArray sano = i.leer("QNT.MDB");
  db::Conexion c;
  c.abrir(qnt, ins.claves.principal, usu, ins.claves.usuarios);
  const int objetos = c.escalar("SELECT count(*) FROM sqlite_master").toInt();
  c.cerrar();
  // The first page after the first one whose damage keeps the file from opening.
  int pagina = 0;
  for (int p = 2; p <= sano.size() / 1024 && pagina == 0; ++p) {
    QByteArray b = sano;
    b.replace((p - 1) * 1024 + 100, 200, QByteArray(200, '\x5a'));
    i.escribir("QNT.MDB", b);
    try {
      c.abrir(qnt, ins.claves.principal, usu, ins.claves.usuarios);
      c.cerrar();
    } catch (const db::Error &) {
      pagina = p;
    }
  }
  ASSERT_GT(pagina, 0);
  const QByteArray danado = i.leer("QNT.MDB");
  const QString m = Mensajes::integrada().texto(3, 702);

  i.cuadros.responder(ui::Respuesta::No);
  EXPECT_EQ(i.arrancar(), FinArranque::Error);
  ASSERT_EQ(i.cuadros.vistos.size(), 2) << i.cuadros.ultimoTexto().toStdString() << " " << pagina;
  EXPECT_EQ(i.cuadros.vistos[0].texto, parteMensaje(m, 9).arg(qnt));
  EXPECT_EQ(i.cuadros.vistos[0].botones, ui::Botones::SiNo);
  EXPECT_EQ(i.cuadros.vistos[1].texto, parteMensaje(m, 10).arg(qnt));
  EXPECT_EQ(i.leer("QNT.MDB"), danado);

  i.cuadros.vistos.clear();
  i.cuadros.responder(ui::Respuesta::Si);
  ASSERT_EQ(i.arrancar(), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
  ASSERT_EQ(i.cuadros.vistos.size(), 2);
  EXPECT_TRUE(i.cuadros.vistos[1].texto.startsWith(parteMensaje(m, 1)))
      << i.cuadros.vistos[1].texto.toStdString();
  EXPECT_TRUE(i.cuadros.vistos[1].texto.contains(".danada-"));
  EXPECT_EQ(i.principales, 2);
  c.abrir(qnt, ins.claves.principal, usu, ins.claves.usuarios);
  EXPECT_EQ(c.escalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(c.escalar("SELECT count(*) FROM sqlite_master").toInt(), objetos);
  c.cerrar();

  // And the next start finds nothing to say.
  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty());
}

// A zeroed root page of LIBROS opened, and the start's first reads ended it
// with "exit and reopen to repair" at every start for good; no repair was
// ever offered. The repair is offered, waits for the other copies of the
// program to close, and brings back every document.
TEST(Arranque, UnaRaizDanadaOfreceLaReparacionEnVezDeTerminarSiempre) {
  Inicio i;
  i.instalar(2);
  const QString qnt = i.carpeta.archivo("QNT.MDB");
  db::Conexion c;
  i.abrir(c);
  const int raiz = c.escalar("SELECT rootpage FROM sqlite_master WHERE name = 'LIBROS'").toInt();
  const QStringList documentos = contenido(c, "main").value("LIBROS");
  c.cerrar();
  QByteArray b = i.leer("QNT.MDB");
  b.replace((raiz - 1) * 1024, 1024, QByteArray(1024, '\0'));
  i.escribir("QNT.MDB", b);
  const QString m = Mensajes::integrada().texto(2, 702);

  i.cuadros.responder(ui::Respuesta::No);
  EXPECT_EQ(i.arrancar(2), FinArranque::Error);
  ASSERT_EQ(i.cuadros.vistos.size(), 2) << i.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(i.cuadros.vistos[0].texto, parteMensaje(m, 9).arg(qnt));
  EXPECT_EQ(i.cuadros.vistos[1].texto, parteMensaje(m, 10).arg(qnt));

  // Another copy has the databases open: nothing is replaced under it.
  i.cuadros.vistos.clear();
  i.cuadros.responder(ui::Respuesta::Si);
  i.soloEsta = [] { return std::shared_ptr<void>(); };
  EXPECT_EQ(i.arrancar(2), FinArranque::Error);
  ASSERT_EQ(i.cuadros.vistos.size(), 2);
  EXPECT_EQ(i.cuadros.vistos[1].texto,
            Mensajes::integrada().texto(2, 640) + '\n' + parteMensaje(m, 10).arg(qnt));
  EXPECT_EQ(i.leer("QNT.MDB"), b);

  i.cuadros.vistos.clear();
  i.cuadros.responder(ui::Respuesta::Si);
  i.soloEsta = [] { return std::make_shared<int>(0); };
  ASSERT_EQ(i.arrancar(2), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
  ASSERT_EQ(i.cuadros.vistos.size(), 2);
  EXPECT_TRUE(i.cuadros.vistos[1].texto.startsWith(parteMensaje(m, 1)))
      << i.cuadros.vistos[1].texto.toStdString();
  EXPECT_FALSE(i.cuadros.vistos[1].texto.contains("LIBROS ("))
      << i.cuadros.vistos[1].texto.toStdString();
  i.abrir(c);
  EXPECT_EQ(contenido(c, "main").value("LIBROS"), documentos);
  c.cerrar();

  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(2), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
}

// A damaged usuarios.mdb stopped the start with the engine's English text,
// once without the file's name, and the program could not be used. Each page
// of a real users file damaged in turn: the start repairs it, keeping every
// login or naming the loss, or it names the file and says what to do.
TEST(Arranque, UsuariosDanadoSeReparaODiceQueArchivoYQueHacer) {
  Inicio i;
  i.instalar(2);
  const Instalacion ins = Instalacion::leer(i.carpeta.ruta());
  const QString qnt = i.carpeta.archivo("QNT.MDB"), usu = i.carpeta.archivo("usuarios.mdb");
  db::Conexion c;
  auto abrir = [&] { c.abrir(qnt, ins.claves.principal, usu, ins.claves.usuarios); };
  // Users enough to fill several pages of any size, each with its name as
  // password.
  abrir();
  anadirUsuarios(c, 40);
  auto usuarios = [&] {
    QHash<QString, QString> r; // name -> the password hash and the whole row
    for (const QVariantList &f :
         c.consulta("SELECT Usuario, Clave, * FROM usuarios.USUARIOS").todas()) {
      QStringList t;
      for (const QVariant &v : f)
        t << v.toString();
      r.insert(f.value(0).toString(), t.join('|'));
    }
    return r;
  };
  const QHash<QString, QString> antes = usuarios();
  const int tamano = c.escalar("PRAGMA usuarios.page_size").toInt();
  c.cerrar();
  const QByteArray sano = i.leer("usuarios.mdb"), principal = i.leer("QNT.MDB");
  const QString m = Mensajes::integrada().texto(2, 702);
  const QString danos = parteMensaje(m, 4).arg(QString()); // the engine's own lines follow
  bool reparadaConPerdidas = false, reparadaEntera = false;
  const SinNuevoAdministrador sinNuevo;
  for (int p = 1; p <= sano.size() / tamano; ++p) {
    SCOPED_TRACE(p);
    QByteArray b = sano;
    b.replace((p - 1) * tamano + 200, 16, QByteArray(16, '\x5a'));
    i.escribir("usuarios.mdb", b);
    i.escribir("QNT.MDB", principal);
    for (const QString &d : QDir(i.carpeta.ruta()).entryList({"*.danada-*"}))
      QFile::remove(i.carpeta.archivo(d.toUtf8().constData()));
    i.cuadros.vistos.clear();
    i.cuadros.responder(ui::Respuesta::Si);
    const FinArranque fin = i.arrancar(2);
    ASSERT_FALSE(i.cuadros.vistos.isEmpty());
    for (const ui::Cuadro &v : std::as_const(i.cuadros.vistos)) {
      SCOPED_TRACE(v.texto.toStdString());
      EXPECT_TRUE(v.texto.contains(usu));
      const QString nuestro = v.texto.left(v.texto.indexOf(danos));
      for (const char *ingles : {"database", "malformed", "unable", "disk image", "no such"})
        EXPECT_FALSE(nuestro.contains(QLatin1String(ingles), Qt::CaseInsensitive));
    }
    if (fin != FinArranque::Seguir) {
      // The damaged file stays as it was, for a backup or for help.
      EXPECT_EQ(fin, FinArranque::Error);
      EXPECT_EQ(i.leer("usuarios.mdb"), b);
      continue;
    }
    const QString informe = i.cuadros.vistos.last().texto;
    EXPECT_TRUE(informe.startsWith(parteMensaje(m, 1))) << informe.toStdString();
    abrir();
    const QHash<QString, QString> despues = usuarios();
    c.cerrar();
    for (auto it = despues.cbegin(); it != despues.cend(); ++it)
      EXPECT_EQ(it.value().toStdString(), antes.value(it.key()).toStdString());
    if (despues.contains(QStringLiteral("Administrador"))) {
      EXPECT_TRUE(
          contrasena::verificar(QStringLiteral("admin"),
                                despues.value(QStringLiteral("Administrador")).section('|', 1, 1)));
    }
    const qsizetype perdidos = antes.size() - despues.size();
    if (perdidos > 0) {
      reparadaConPerdidas = true;
      EXPECT_TRUE(informe.contains(
          Mensajes::integrada().texto(2, 741).arg(QStringLiteral("USUARIOS (%1)").arg(perdidos))))
          << informe.toStdString();
    } else {
      reparadaEntera = true;
    }
    // Repaired once, it opens the next time with nothing to say.
    i.cuadros.vistos.clear();
    EXPECT_EQ(i.arrancar(2), FinArranque::Seguir);
    EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
  }
  EXPECT_TRUE(reparadaConPerdidas);
  EXPECT_TRUE(reparadaEntera);
}

namespace {

// Answers the NuevoAdministrador window of a start once it is up.
void alAbrirNuevoAdministrador(std::function<void(NuevoAdministrador *)> f) {
  auto *t = new QTimer;
  auto vueltas = std::make_shared<int>(0);
  QObject::connect(t, &QTimer::timeout, [t, vueltas, f] {
    auto *w = qobject_cast<NuevoAdministrador *>(QApplication::activeModalWidget());
    if (w && w->isVisible())
      f(w);
    else if (++*vueltas < 500)
      return;
    t->stop();
    t->deleteLater();
  });
  t->start(10);
}

} // namespace

// One damaged page of a new installation's users file lost every user, and
// the program never started again. The repair asks the access key of the
// settings and a new password for Administrador, and says the others must be
// made again; cancelled, nothing changes.
TEST(Arranque, SinNingunUsuarioLaReparacionCreaUnAdministradorConLaClaveDeAcceso) {
  Inicio i;
  i.instalar(2);
  const QString usu = i.carpeta.archivo("usuarios.mdb");
  int raiz = 0;
  {
    db::Conexion c;
    i.abrir(c);
    raiz = c.escalar("SELECT rootpage FROM usuarios.sqlite_master WHERE name = 'USUARIOS'").toInt();
    ASSERT_EQ(c.escalar("PRAGMA usuarios.page_size").toInt(), 1024);
  }
  QByteArray b = i.leer("usuarios.mdb");
  b.replace((raiz - 1) * 1024, 1024, QByteArray(1024, '\0'));
  i.escribir("usuarios.mdb", b);
  const Mensajes m = Mensajes::integrada();

  alAbrirNuevoAdministrador([](NuevoAdministrador *w) { w->BtnCancelar->click(); });
  i.cuadros.responder(ui::Respuesta::Si);
  EXPECT_EQ(i.arrancar(2), FinArranque::Error);
  EXPECT_EQ(i.leer("usuarios.mdb"), b);
  EXPECT_TRUE(QDir(i.carpeta.ruta()).entryList({"*.danada-*", "*.nueva", "*.primera"}).isEmpty());

  i.cuadros.vistos.clear();
  QString presentacion;
  alAbrirNuevoAdministrador([&](NuevoAdministrador *w) {
    presentacion = w->LblPresentacion->text();
    w->TClave->setText("OTRA");
    w->TContrasena->setText("nueva");
    w->TContrasena2->setText("nueva");
    w->BtnAceptar->click(); // refused: the window stays
    w->TClave->setText("LLAVE");
    w->BtnAceptar->click();
  });
  i.cuadros.responder(ui::Respuesta::Si);
  ASSERT_EQ(i.arrancar(2), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(presentacion, m.texto(2, 1143).arg(usu));
  ASSERT_EQ(i.cuadros.vistos.size(), 3);
  EXPECT_EQ(i.cuadros.vistos[1].texto, m.texto(2, 1144));
  EXPECT_TRUE(i.cuadros.vistos[2].texto.contains(m.texto(2, 1145)))
      << i.cuadros.vistos[2].texto.toStdString();
  db::Conexion c;
  i.abrir(c);
  const QVariantList admin =
      c.consulta("SELECT Usuario, Clave FROM usuarios.USUARIOS").todas().value(0);
  EXPECT_EQ(c.escalar("SELECT count(*) FROM usuarios.USUARIOS").toInt(), 1);
  EXPECT_EQ(admin.value(0).toString(), "Administrador");
  EXPECT_TRUE(contrasena::verificar("nueva", admin.value(1).toString()));
  c.cerrar();

  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(2), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
}

// The users file's first two pages damaged together were said as a wrong
// key at every start, with no repair offered: the pages left were none a
// table's, and only a table's page proved the key. Any page the key decrypts
// proves it (never a page of zeros, which the cipher does not check): the
// file is repaired and, no user left, a new Administrador made with the
// access key, who can sign in.
TEST(Arranque, UsuariosSinSusPrimerasPaginasNoEsUnaClaveIncorrectaYSeRepara) {
  Inicio i;
  i.instalar(2);
  const QString usu = i.carpeta.archivo("usuarios.mdb");
  const QByteArray sano = i.leer("usuarios.mdb");
  ASSERT_GE(sano.size(), 6 * 1024);
  // The users' own page goes too, wherever the schema's steps left it, so
  // that no user is left.
  int raiz = 0;
  {
    db::Conexion c;
    i.abrir(c);
    raiz = c.escalar("SELECT rootpage FROM usuarios.sqlite_master WHERE name = 'USUARIOS'").toInt();
  }
  ASSERT_GT(raiz, 0);
  struct Caso {
    QList<int> paginas;
    bool aCero;
  };
  const Caso casos[] = {{{1, 2}, true}, {{1, 2}, false}, {{1, 2, 3, 4}, true}, {{1, 2, 6}, true}};
  for (const Caso &k : casos) {
    SCOPED_TRACE(testing::Message() << k.paginas.size() << " páginas, a cero " << k.aCero
                                    << ", la última " << k.paginas.last());
    QByteArray b = sano;
    QList<int> paginas = k.paginas;
    if (!paginas.contains(raiz))
      paginas << raiz;
    for (int p : paginas) {
      if (k.aCero)
        b.replace((p - 1) * 1024, 1024, QByteArray(1024, '\0'));
      else
        b[(p - 1) * 1024 + 500] = char(b[(p - 1) * 1024 + 500] ^ 0x08);
    }
    i.escribir("usuarios.mdb", b);
    for (const QString &d : QDir(i.carpeta.ruta()).entryList({"*.danada-*"}))
      QFile::remove(i.carpeta.archivo(d.toUtf8().constData()));
    i.cuadros.vistos.clear();
    alAbrirNuevoAdministrador([](NuevoAdministrador *w) {
      w->TClave->setText("LLAVE");
      w->TContrasena->setText("nueva");
      w->TContrasena2->setText("nueva");
      w->BtnAceptar->click();
    });
    i.cuadros.responder(ui::Respuesta::Si);
    ASSERT_EQ(i.arrancar(2), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    ASSERT_FALSE(i.cuadros.vistos.isEmpty());
    EXPECT_EQ(i.cuadros.vistos.first().botones, ui::Botones::SiNo)
        << i.cuadros.vistos.first().texto.toStdString();
    db::Conexion c;
    i.abrir(c);
    const QList<QVariantList> filas =
        c.consulta("SELECT Usuario, Clave FROM usuarios.USUARIOS").todas();
    c.cerrar();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].value(0).toString(), "Administrador");
    EXPECT_TRUE(contrasena::verificar("nueva", filas[0].value(1).toString()));
    i.cuadros.vistos.clear();
    EXPECT_EQ(i.arrancar(2), FinArranque::Seguir);
    EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
    i.escribir("usuarios.mdb", sano);
  }
}

// A damaged first page was said as a wrong key, for good. The salt of each
// file is kept beside its key (an installation made before learns it at its
// next start): a damaged first page is repaired, a wrong key is still one.
TEST(Arranque, LaPrimeraPaginaDanadaSeReparaYUnaClaveAjenaSigueSiendoAjena) {
  Inicio i;
  i.instalar(1);
  const QString ini = i.carpeta.archivo("norvi32.ini"), qnt = i.carpeta.archivo("QNT.MDB");
  auto sales = [&] {
    QSettings s(ini, QSettings::IniFormat);
    return QStringList{s.value("bases/salprincipal").toString(),
                       s.value("bases/salusuarios").toString()};
  };
  const QStringList escritas = sales();
  EXPECT_EQ(escritas,
            (QStringList{QString::fromLatin1(db::salDe(qnt)),
                         QString::fromLatin1(db::salDe(i.carpeta.archivo("usuarios.mdb")))}));
  // An installation without them learns them.
  {
    QSettings s(ini, QSettings::IniFormat);
    s.remove("bases/salprincipal");
    s.remove("bases/salusuarios");
  }
  EXPECT_EQ(i.arrancar(), FinArranque::Seguir);
  EXPECT_EQ(sales(), escritas);

  db::Conexion c;
  i.abrir(c);
  const Contenido antes = contenido(c, "main");
  c.cerrar();
  const QByteArray sano = i.leer("QNT.MDB");
  const QString m702 = Mensajes::integrada().texto(1, 702);
  for (int dano = 0; dano < 2; ++dano) {
    SCOPED_TRACE(dano);
    QByteArray b = sano;
    if (dano == 0)
      b.replace(0, 1024, QByteArray(1024, '\0'));
    else
      b[500] = char(b[500] ^ 0x01);
    i.escribir("QNT.MDB", b);
    for (const QString &d : QDir(i.carpeta.ruta()).entryList({"*.danada-*"}))
      QFile::remove(i.carpeta.archivo(d.toUtf8().constData()));
    i.cuadros.vistos.clear();
    i.cuadros.responder(ui::Respuesta::Si);
    ASSERT_EQ(i.arrancar(), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    ASSERT_EQ(i.cuadros.vistos.size(), 2) << i.cuadros.ultimoTexto().toStdString();
    EXPECT_EQ(i.cuadros.vistos[0].texto, parteMensaje(m702, 9).arg(qnt));
    EXPECT_TRUE(i.cuadros.vistos[1].texto.startsWith(parteMensaje(m702, 1)))
        << i.cuadros.vistos[1].texto.toStdString();
    i.abrir(c);
    EXPECT_EQ(contenido(c, "main"), antes);
    c.cerrar();
    EXPECT_EQ(db::salDe(qnt).toStdString(), escritas[0].toStdString());
    EXPECT_TRUE(QDir(i.carpeta.ruta())
                    .entryList({"*.nueva", "*.primera", "*.busqueda", "*.molde"})
                    .isEmpty());
  }

  // The key of another installation: no page reads with it, nothing is
  // offered, nothing changes.
  Instalacion otra = Instalacion::leer(i.carpeta.ruta());
  otra.claves.principal = db::claveAleatoria();
  otra.escribir(i.carpeta.ruta());
  const QByteArray ahora = i.leer("QNT.MDB");
  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(), FinArranque::Error);
  ASSERT_EQ(i.cuadros.vistos.size(), 1) << i.cuadros.ultimoTexto().toStdString();
  EXPECT_NE(i.cuadros.vistos[0].botones, ui::Botones::SiNo);
  EXPECT_EQ(i.leer("QNT.MDB"), ahora);
}

// A program folder that cannot be written was found out at the first save,
// and at every one after it, in the engine's English. It is said once, at
// the start, and the library can still be consulted.
TEST(Arranque, UnaCarpetaDeSoloLecturaSeDiceUnaVezAlEmpezar) {
  Inicio i;
  i.instalar(3);
  prueba::DiscoPequeno disco(64 * 1024 * 1024);
  if (!disco.montado())
    GTEST_SKIP() << "no se puede montar un tmpfs aquí";
  QDirIterator it(i.carpeta.ruta(), QDir::Files | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString de = it.next();
    const QString a = disco.archivo(QDir(i.carpeta.ruta()).relativeFilePath(de));
    QDir().mkpath(QFileInfo(a).path());
    ASSERT_TRUE(QFile::copy(de, a)) << de.toStdString();
  }
  ASSERT_TRUE(disco.soloLectura());
  const QString texto =
      Mensajes::integrada().texto(3, 1062).arg(QDir::toNativeSeparators(disco.ruta()));
  EXPECT_EQ(i.arrancar(3, disco.ruta()), FinArranque::Seguir)
      << i.cuadros.ultimoTexto().toStdString();
  ASSERT_EQ(i.cuadros.vistos.size(), 1) << i.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(i.cuadros.vistos[0].texto, texto);
  EXPECT_EQ(i.principales, 2);

  // A writable folder says nothing.
  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(3), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
}

TEST(Arranque, ErrorAlAbrirLasBasesSeMuestraUnaVezSinClaves) {
  Inicio i;
  i.instalar();
  Instalacion ins = Instalacion::leer(i.carpeta.ruta());
  const QByteArray buena = ins.claves.principal;
  ins.claves.principal = db::claveAleatoria();
  ins.escribir(i.carpeta.ruta());
  EXPECT_EQ(i.arrancar(), FinArranque::Error);
  ASSERT_EQ(i.cuadros.vistos.size(), 1);
  EXPECT_FALSE(i.cuadros.vistos[0].texto.contains(QString::fromLatin1(ins.claves.principal)));
  EXPECT_FALSE(i.cuadros.vistos[0].texto.contains(QString::fromLatin1(buena)));

  // An incomplete installation is not taken for a new one.
  QFile::remove(i.carpeta.archivo("usuarios.mdb"));
  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(), FinArranque::Error);
  EXPECT_TRUE(i.cuadros.vistos.value(0).texto.contains("usuarios.mdb"));
  EXPECT_FALSE(QFile::exists(i.carpeta.archivo("usuarios.mdb")));
}

// An empty QNT.MDB was silently made again with the sample data, and an empty
// usuarios.mdb asked for a new administrator's password: anyone able to write
// the folder could reset the administrator. An empty file is a file cut
// inside its first page (ArranquePaginas.UnArchivoCortadoEnSuPrimeraPagina...):
// never a new installation, said as cut before its repair, and a users file
// is given a new Administrador only through the access key. Declined, or the
// key not given, nothing changes.
TEST(Arranque, UnaBaseVaciaEsUnDanoYNoUnaInstalacionNueva) {
  const Mensajes m = Mensajes::integrada();
  for (const char *base : {"QNT.MDB", "usuarios.mdb"}) {
    SCOPED_TRACE(base);
    Inicio i;
    i.instalar(3);
    const QByteArray ini = i.leer("norvi32.ini");
    const QString ruta = i.carpeta.archivo(base);
    i.escribir(base, QByteArray());
    bool preguntada = false;
    QPointer<QTimer> vigia = prueba::alAbrirPrimeraInstalacion([&](PrimeraInstalacion *w) {
      preguntada = true;
      w->BtnCancelar->click();
    });
    const SinNuevoAdministrador sinNuevo;
    const bool usuarios = QLatin1String(base) == QLatin1String("usuarios.mdb");
    for (const ui::Respuesta r : {ui::Respuesta::No, ui::Respuesta::Si}) {
      if (r == ui::Respuesta::Si && !usuarios)
        continue; // rebuilt without rows: ArranquePaginas
      SCOPED_TRACE(r == ui::Respuesta::Si ? "reparación aceptada" : "reparación rechazada");
      i.cuadros.vistos.clear();
      i.cuadros.responder(r);
      EXPECT_EQ(i.arrancar(), FinArranque::Error);
      EXPECT_EQ(i.principales, 1); // from the installation only
      EXPECT_EQ(i.cuadros.vistos.size(), 2) << i.cuadros.ultimoTexto().toStdString();
      EXPECT_EQ(i.cuadros.vistos.value(0).texto, m.texto(3, 1272).arg(ruta, QStringLiteral("0")));
      EXPECT_TRUE(
          i.cuadros.vistos.value(1).texto.endsWith(parteMensaje(m.texto(3, 702), 10).arg(ruta)))
          << i.cuadros.vistos.value(1).texto.toStdString();
      EXPECT_EQ(QFileInfo(ruta).size(), 0);
      EXPECT_EQ(QDir(i.carpeta.ruta()).entryList({"*.danada-*", "*.primera", "*.nueva"}),
                QStringList());
      EXPECT_EQ(i.leer("norvi32.ini"), ini);
    }
    delete vigia.data();
    EXPECT_FALSE(preguntada);
  }
}

// A database written by a newer version of the program was refused with a
// fixed Spanish text and its code ("3901 … es de una versión más reciente del
// programa") whatever the school's language. It is said in that language,
// naming the file, and neither file changes.
TEST(Arranque, UnaBaseDeUnaVersionPosteriorSeRechazaEnElIdiomaDelCentro) {
  const int actual = datos::versionActual();
  for (int idioma : {1, 2, 3}) {
    for (const char *base : {"QNT.MDB", "usuarios.mdb"}) {
      SCOPED_TRACE(testing::Message() << base << ", idioma " << idioma);
      Inicio i;
      i.instalar(idioma);
      {
        db::Conexion c;
        i.abrir(c);
        c.Execute(QStringLiteral("PRAGMA %1.user_version = %2")
                      .arg(QLatin1String(base[0] == 'Q' ? "main" : "usuarios"))
                      .arg(actual + 1));
      }
      const QByteArray qnt = i.leer("QNT.MDB"), usuarios = i.leer("usuarios.mdb");
      EXPECT_EQ(i.arrancar(idioma), FinArranque::Error);
      ASSERT_EQ(i.cuadros.vistos.size(), 1);
      EXPECT_EQ(i.cuadros.vistos[0].texto,
                Mensajes::integrada()
                    .texto(idioma, 1240)
                    .arg(QDir::toNativeSeparators(i.carpeta.archivo(base)),
                         QString::number(actual + 1), QString::number(actual)));
      EXPECT_EQ(i.leer("QNT.MDB"), qnt);
      EXPECT_EQ(i.leer("usuarios.mdb"), usuarios);
    }
  }
}

TEST(Splash, MuestraLaVersion) {
  frmSplash s;
  s.show();
  EXPECT_EQ(s.lblversion->text(), QStringLiteral(NORVI_VERSION));
  EXPECT_EQ(s.size(), QSize(400, 207));
  // "Versión" and the version, nothing else (no product name).
  QStringList textos;
  for (const QLabel *l : s.findChildren<QLabel *>())
    textos << l->text();
  EXPECT_EQ(textos, QStringList({QString::fromUtf8("Versión"), QStringLiteral(NORVI_VERSION)}));
  QDir().mkpath(QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas"));
  s.grab().save(QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas/frmSplash.png"));
}

// A Catalan or Galician installation got its CDU classes in its language but
// genres, formats, languages and ratings in Spanish, on the editor, the record
// card and the listings. Codes stay those of every language, so the sample
// documents keep theirs.
TEST(Arranque, LasTablasDeUnaInstalacionNuevaEnSuIdioma) {
  struct Entrada {
    const char *tabla, *campo, *espanol;
    int grupo;
  };
  const Entrada entradas[] = {{"GENECINE", "NUGE", "Cuento", 2},
                              {"CALIFICACION", "NUCA", "Juvenil", 0},
                              {"IDIOMAS", "NUID", "Gallego", 0},
                              {"FORMATOS", "NUFO", "Archivo digital", 0}};
  const struct {
    int idioma;
    const char *nombres[4];
  } casos[] = {{1, {"Cuento", "Juvenil", "Gallego", "Archivo digital"}},
               {2, {"Conte", "Juvenil", "Gallec", "Fitxer digital"}},
               {3, {"Conto", "Xuvenil", "Galego", "Ficheiro dixital"}}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.idioma);
    Inicio i;
    i.instalar(c.idioma);
    Aplicacion app(i.carpeta.ruta());
    app.instalacion = Instalacion::leer(i.carpeta.ruta());
    app.AbrirBasesDatos();
    for (size_t k = 0; k < std::size(entradas); ++k) {
      const Entrada &e = entradas[k];
      const int codigo = datos::codigoInicial(e.tabla, QString::fromUtf8(e.espanol), e.grupo);
      ASSERT_GT(codigo, 0) << e.espanol;
      QString sql = QStringLiteral("SELECT NOMB FROM %1 WHERE %2 = ?").arg(e.tabla, e.campo);
      QVariantList ps{codigo};
      if (e.grupo) {
        sql += QStringLiteral(" AND TIPO = ?");
        ps << e.grupo;
      }
      EXPECT_EQ(app.conexion().escalar(sql, ps).toString(), QString::fromUtf8(c.nombres[k]));
    }
    // The sample documents' rating is the same code in every language.
    EXPECT_GT(app.conexion()
                  .escalar(QStringLiteral("SELECT count(*) FROM LIBROS WHERE PUBL = ?"),
                           {datos::codigoInicial(QStringLiteral("CALIFICACION"),
                                                 QStringLiteral("Juvenil"))})
                  .toInt(),
              0);
  }
}

// Each statement run on its own locked both files, checked their journals
// and let another desk's write in between: the cursors read at the start
// within one snapshot.
TEST(Arranque, LosCursoresSeAbrenEnUnaSolaLectura) {
  Inicio i;
  i.instalar(1);
  Aplicacion app(i.carpeta.ruta());
  app.instalacion = Instalacion::leer(i.carpeta.ruta());
  app.AbrirBasesDatos();
  struct Visto {
    sqlite3 *db;
    int sueltas = 0, dentro = 0;
  } v{app.conexion().nativa()};
  sqlite3_trace_v2(
      v.db, SQLITE_TRACE_STMT,
      [](unsigned, void *ctx, void *p, void *) {
        auto *v = static_cast<Visto *>(ctx);
        const QByteArray sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
        if (!sql.startsWith("SAVEPOINT") && !sql.startsWith("RELEASE"))
          ++(sqlite3_get_autocommit(v->db) ? v->sueltas : v->dentro);
        return 0;
      },
      &v);
  app.AbrirCursores();
  sqlite3_trace_v2(v.db, 0, nullptr, nullptr);
  EXPECT_EQ(v.sueltas, 0);
  EXPECT_GT(v.dentro, 19); // at least the first row of each cursor
  EXPECT_TRUE(app.conexion().sinTransaccion());
  EXPECT_FALSE(app.tablas().LIBROS.Eof());
}

// The first spine-label, barcode or card run of a new installation opened a
// bare file chooser, and the picture folders the program reads were missing.
TEST(Arranque, UnaInstalacionNuevaNombraSusPlantillasYCreaLasCarpetasDeFotos) {
  Inicio i;
  i.instalar();
  EXPECT_EQ(i.leer("Imprimir.rpt"), QByteArray("\"Tj65.rpt\",\"CntSocio.rpt\",\"Brc24.rpt\"\r\n"));
  EXPECT_EQ(i.ajustes.InformeTejuelos, "Tj65.rpt");
  EXPECT_EQ(i.ajustes.InformeCarnets, "CntSocio.rpt");
  EXPECT_EQ(i.ajustes.InformeCodigos, "Brc24.rpt");
  for (const char *f : {"Tj65.rpt", "CntSocio.rpt", "Brc24.rpt"})
    EXPECT_TRUE(QFile::exists(i.carpeta.archivo(f))) << f;
  for (const char *d : {"Portadas", "Socios"})
    EXPECT_TRUE(QFileInfo(i.carpeta.archivo(d)).isDir()) << d;
}

namespace {

struct BaseSana {
  const char *archivo, *esquema;
  Contenido antes;
  QByteArray sano;
};

// Both files of the installation in `origen`, with every row.
QList<BaseSana> basesDe(Inicio &modelo) {
  QList<BaseSana> bases{{"QNT.MDB", "main", {}, {}}, {"usuarios.mdb", "usuarios", {}, {}}};
  db::Conexion c;
  modelo.abrir(c);
  for (BaseSana &b : bases) {
    b.antes = contenido(c, QLatin1String(b.esquema));
    b.sano = modelo.leer(b.archivo);
  }
  return bases;
}

// A start that says yes to every question.
FinArranque arrancarDiciendoSi(Inicio &i) {
  i.cuadros.vistos.clear();
  i.cuadros.respuestas.clear();
  i.cuadros.responder(ui::Respuesta::Si);
  return i.arrancar(1);
}

// The start just made offered the repair of `base` (whose file held
// `danado`), repaired it, said exactly what was lost and went on; repaired
// once, the next start has nothing to say. `reparado`: every row of the file
// once repaired.
void comprobarReparada(Inicio &i, const BaseSana &base, const QByteArray &danado,
                       Contenido *reparado = nullptr) {
  const Mensajes m = Mensajes::integrada();
  const QString m702 = m.texto(1, 702);
  const QString ruta = i.carpeta.archivo(base.archivo);
  ASSERT_GE(i.cuadros.vistos.size(), 2) << i.cuadros.ultimoTexto().toStdString();
  const QString ultimo = i.cuadros.vistos.last().texto;
  EXPECT_EQ(i.cuadros.vistos[0].texto, parteMensaje(m702, 9).arg(ruta));
  EXPECT_TRUE(ultimo.startsWith(parteMensaje(m702, 1))) << ultimo.toStdString();
  const QStringList copias = QDir(i.carpeta.ruta()).entryList({"*.danada-*"});
  ASSERT_EQ(copias.size(), 1);
  EXPECT_EQ(i.leer(copias[0].toUtf8().constData()), danado);
  db::Conexion c;
  i.abrir(c);
  const Contenido despues = contenido(c, QLatin1String(base.esquema));
  if (reparado)
    *reparado = despues;
  if (QLatin1String(base.esquema) == QLatin1String("main")) {
    EXPECT_EQ(c.escalar("SELECT count(*) FROM PLEGADOS").toInt(),
              c.escalar("SELECT count(*) FROM LIBROS WHERE NULI IS NOT NULL").toInt());
  }
  c.cerrar();
  for (auto t = base.antes.cbegin(); t != base.antes.cend(); ++t) {
    SCOPED_TRACE(t.key().toStdString());
    QStringList resto = t.value();
    for (const QString &f : despues.value(t.key()))
      EXPECT_TRUE(resto.removeOne(f)) << "fila ajena: " << f.toStdString();
    // Folded anew from the documents: never a loss of its own.
    if (t.key() == QLatin1String("PLEGADOS")) {
      EXPECT_FALSE(ultimo.contains(QStringLiteral("PLEGADOS (")));
      continue;
    }
    const QRegularExpression dicho(QStringLiteral("\\b%1 \\(([^)]*)\\)").arg(t.key()));
    const QRegularExpressionMatch d = dicho.match(ultimo);
    // The links of the documents the damage took point at no document: the
    // repair removes them and says how many on a line of their own.
    qsizetype sueltos = 0;
    if (t.key() == QLatin1String("CL_REFE")) {
      const QStringList partes = m.texto(1, 1234).split(QStringLiteral("%1"));
      const QRegularExpression linea(QRegularExpression::escape(partes.value(0)) +
                                     QStringLiteral("(\\d+)") +
                                     QRegularExpression::escape(partes.value(1)));
      if (const QRegularExpressionMatch l = linea.match(ultimo); l.hasMatch())
        sueltos = l.captured(1).toLongLong();
    }
    if (resto.size() == sueltos)
      EXPECT_TRUE(!d.hasMatch() || d.captured(1) == m.texto(1, 742)) << ultimo.toStdString();
    else
      EXPECT_TRUE(d.hasMatch() && (d.captured(1) == QString::number(resto.size() - sueltos) ||
                                   d.captured(1) == m.texto(1, 742)))
          << resto.size() << " " << ultimo.toStdString();
  }
  EXPECT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
}

// A copy of the installation in `origen` with `danado` in place of `base`,
// through the start: it starts whole (and the damage, met at work, is
// repaired at the next start), or it is repaired, says exactly what was lost
// and starts, or it names the file and says what to do, the file as it was.
// `reparado`: every row of the file once repaired, where it was.
void probarArranque(const QString &origen, const BaseSana &base, const QByteArray &danado,
                    Contenido *reparado = nullptr) {
  const Mensajes m = Mensajes::integrada();
  // The texts that end a start which cannot go on: each names the file and
  // says what to do.
  const QStringList queHacer{m.texto(1, 745).section("%1", 0, 0),
                             m.texto(1, 1070).section("%1", 0, 0),
                             m.texto(1, 1060).section("%1", 0, 0)};
  Inicio i;
  ASSERT_NO_FATAL_FAILURE(i.copiarDe(origen));
  i.escribir(base.archivo, danado);
  const QString ruta = i.carpeta.archivo(base.archivo);
  FinArranque fin = arrancarDiciendoSi(i);
  if (fin == FinArranque::Seguir && i.cuadros.vistos.isEmpty()) {
    // Whole: the damage is met at work, if ever, and the next start
    // offers the repair.
    db::Conexion c;
    i.abrir(c);
    const bool leido = leerTodo(c);
    c.cerrar();
    EXPECT_EQ(db::danoSenalado(i.carpeta.archivo("QNT.MDB")), !leido);
    if (leido)
      return;
    fin = arrancarDiciendoSi(i);
  }
  ASSERT_FALSE(i.cuadros.vistos.isEmpty());
  const QString ultimo = i.cuadros.vistos.last().texto;
  EXPECT_TRUE(ultimo.contains(ruta)) << ultimo.toStdString();
  if (fin != FinArranque::Seguir) {
    EXPECT_EQ(fin, FinArranque::Error);
    EXPECT_TRUE(std::any_of(queHacer.cbegin(), queHacer.cend(), [&](const QString &t) {
      return ultimo.startsWith(t);
    })) << ultimo.toStdString();
    EXPECT_EQ(i.leer(base.archivo), danado);
    return;
  }
  // Offered, repaired, and told.
  comprobarReparada(i, base, danado, reparado);
}

} // namespace

// One damaged page stopped every start for good with "exit and reopen to
// repair", and no repair was ever offered; damage met later at work was
// silent at the next start. Each page of a small real installation damaged in
// turn (zeroed, and one byte flipped), and the real start run: it starts whole
// (and once the damage is met at work, the next start offers the repair), or
// it offers the repair and says exactly which tables lost how many rows, or
// it names the file and says what to do, the damaged file kept as it was.
TEST(ArranquePaginas, CadaPaginaDanadaArrancaSeReparaODiceQueHacer) {
  Inicio modelo;
  modelo.instalar(1);
  const QList<BaseSana> bases = basesDe(modelo);
  const struct Dano {
    const char *nombre;
    std::function<void(QByteArray &, qsizetype)> aplicar;
  } danos[] = {
      {"ceros", [](QByteArray &b, qsizetype i) { b.replace(i, 1024, QByteArray(1024, '\0')); }},
      {"un bit", [](QByteArray &b, qsizetype i) { b[i + 517] = char(b[i + 517] ^ 0x10); }},
  };
  const SinNuevoAdministrador sinNuevo;
  for (const BaseSana &base : bases) {
    for (const Dano &dano : danos) {
      for (qsizetype p = 1; p <= base.sano.size() / 1024; ++p) {
        SCOPED_TRACE(QStringLiteral("%1, página %2, %3")
                         .arg(QLatin1String(base.archivo))
                         .arg(p)
                         .arg(QLatin1String(dano.nombre))
                         .toStdString());
        QByteArray danado = base.sano;
        dano.aplicar(danado, (p - 1) * 1024);
        probarArranque(modelo.carpeta.ruta(), base, danado);
      }
    }
  }
}

namespace {

// An installation in use (thousands of rows, tables of several levels of
// pages), made anew by each of the cases below.
struct InstalacionUsada {
  Inicio modelo;
  QList<BaseSana> bases;
  QList<qsizetype> paginas{1}; // page 1, the schema's, the roots, a stride through the rest
  qsizetype total = 0;

  InstalacionUsada() {
    modelo.instalar(1);
    {
      db::Conexion c;
      modelo.abrir(c);
      db::Transaccion t(c);
      for (int i = 0; i < 1500; ++i)
        c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO) VALUES (?, 0, ?, ?, '82')",
                  {1000 + i, QStringLiteral("Título número %1 de la biblioteca").arg(i),
                   QStringLiteral("Autor %1").arg(i % 300)});
      for (int i = 0; i < 600; ++i)
        c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (?, 'Nombre', ?)",
                  {1000 + i, QStringLiteral("Apellido %1").arg(i)});
      for (int i = 0; i < 3000; ++i)
        c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, FEPE, FEDE) VALUES (?, ?, '2024-01-01', "
                  "'2024-01-15')",
                  {1000 + i % 1500, 1000 + i % 600});
      t.confirmar();
      for (const QVariantList &f :
           c.consulta("SELECT DISTINCT rootpage FROM sqlite_master WHERE rootpage > 1").todas())
        paginas << f.value(0).toInt();
    }
    bases = basesDe(modelo);
    total = bases[0].sano.size() / 1024;
    for (qsizetype p = 2; p <= 60; ++p)
      paginas << p;
    for (qsizetype p = 61; p <= total; p += total / 12)
      paginas << p;
    std::sort(paginas.begin(), paginas.end());
    paginas.erase(std::unique(paginas.begin(), paginas.end()), paginas.end());
  }
};

// The same on an installation in use: page 1, the pages of the schema, the
// roots and some pages of every depth, each damaged in several ways (one case
// a way, for each to run beside the others), and the file cut short.
struct DanoDePagina {
  const char *nombre;
  std::function<void(QByteArray &, qsizetype)> aplicar;
};

void PrintTo(const DanoDePagina &d, std::ostream *o) {
  *o << d.nombre;
}

class ArranqueUsada : public ::testing::TestWithParam<DanoDePagina> {};

} // namespace

TEST_P(ArranqueUsada, CadaPaginaDanadaArrancaSeReparaODiceQueHacer) {
  const InstalacionUsada u;
  ASSERT_GT(u.total, 600);
  const SinNuevoAdministrador sinNuevo;
  for (qsizetype p : u.paginas) {
    SCOPED_TRACE(QStringLiteral("página %1 de %2, %3")
                     .arg(p)
                     .arg(u.total)
                     .arg(QLatin1String(GetParam().nombre))
                     .toStdString());
    QByteArray danado = u.bases[0].sano;
    GetParam().aplicar(danado, (p - 1) * 1024);
    probarArranque(u.modelo.carpeta.ruta(), u.bases[0], danado);
  }
}

INSTANTIATE_TEST_SUITE_P(Danos, ArranqueUsada,
                         ::testing::Values(DanoDePagina{"ceros",
                                                        [](QByteArray &b, qsizetype i) {
                                                          b.replace(i, 1024,
                                                                    QByteArray(1024, '\0'));
                                                        }},
                                           DanoDePagina{"bytes al azar",
                                                        [](QByteArray &b, qsizetype i) {
                                                          for (int k = 0; k < 1024; k += 7)
                                                            b[i + k] = char(b[i + k] * 31 + 17);
                                                        }}),
                         [](const ::testing::TestParamInfo<DanoDePagina> &i) {
                           return i.index == 0 ? std::string("Ceros") : std::string("BytesAlAzar");
                         });

// Cut short: its last pages, or most of it, gone.
TEST(ArranquePaginas, UnaInstalacionUsadaCortadaArrancaSeReparaODiceQueHacer) {
  const InstalacionUsada u;
  const SinNuevoAdministrador sinNuevo;
  for (qsizetype quedan : {u.total - 1, u.total * 3 / 4, u.total / 3}) {
    SCOPED_TRACE(
        QStringLiteral("truncado a %1 de %2 páginas").arg(quedan).arg(u.total).toStdString());
    probarArranque(u.modelo.carpeta.ruta(), u.bases[0], u.bases[0].sano.left(quedan * 1024));
  }
}

namespace {

// A new installation compacted, and then a contents text of 3,130
// characters written on a document in the middle of the catalogue, and short
// ones on the documents after it: the long text's overflow pages are the
// file's last. Then a few loans more, which put a leaf of the loan history
// after them; then more documents with contents, on pages after those.
struct Cortes {
  Inicio modelo;
  QList<BaseSana> bases;  // the files with the long text last
  BaseSana sinTexto;      // QNT.MDB with the long text deleted: its pages free
  BaseSana conPrestamos;  // QNT.MDB with the loans' leaf last
  BaseSana conDocumentos; // QNT.MDB with the documents added last
  qint64 documento = 0;   // whose contents the long text is
  int finTexto = 0;       // the long text's last page

  Cortes() {
    modelo.instalar(1);
    db::Conexion c;
    modelo.abrir(c);
    c.Execute("VACUUM");
    documento = c.escalar("SELECT NULI FROM LIBROS ORDER BY NULI LIMIT 1 OFFSET "
                          "(SELECT count(*) / 2 FROM LIBROS)")
                    .toLongLong();
    c.Execute("DELETE FROM CONTENIDO WHERE NULI = ?", {documento});
    c.Execute(
        "INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (?, ?)",
        {documento, QStringLiteral("Índice: préstamo entre centros, ").repeated(97).left(3130)});
    c.Execute("INSERT OR IGNORE INTO CONTENIDO (NULI, CONTMEMO) SELECT NULI, 'Visita a otros "
              "centros' FROM LIBROS WHERE NULI > ?",
              {documento});
    finTexto = c.escalar("PRAGMA page_count").toInt();
    c.cerrar();
    bases = basesDe(modelo);
    {
      prueba::CarpetaTemporal d;
      for (const char *a : {"QNT.MDB", "usuarios.mdb"})
        QFile::copy(modelo.carpeta.archivo(a), d.archivo(a));
      const Instalacion ins = Instalacion::leer(modelo.carpeta.ruta());
      c.abrir(d.archivo("QNT.MDB"), ins.claves.principal, d.archivo("usuarios.mdb"),
              ins.claves.usuarios);
      c.Execute("DELETE FROM CONTENIDO WHERE NULI = ?", {documento});
      sinTexto = {"QNT.MDB", "main", contenido(c, "main"), {}};
      c.cerrar();
      QFile f(d.archivo("QNT.MDB"));
      f.open(QIODevice::ReadOnly);
      sinTexto.sano = f.readAll();
    }
    modelo.abrir(c);
    const QString prestar = QStringLiteral(
        "INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (?, 1, '1º ESO', "
        "'2024-02-01', '2024-02-15')");
    // Until a new leaf is needed, and a few on it.
    while (c.escalar("PRAGMA page_count").toInt() == finTexto)
      c.Execute(prestar, {documento});
    for (int n = 0; n < 3; ++n)
      c.Execute(prestar, {documento});
    c.cerrar();
    conPrestamos = basesDe(modelo).value(0);
    modelo.abrir(c);
    db::Transaccion t(c);
    for (int n = 1000; n < 1150; ++n) {
      c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO) VALUES (?, 0, ?, ?, '82')",
                {n, QStringLiteral("Título número %1").arg(n), QStringLiteral("Autor %1").arg(n)});
      c.Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (?, ?)",
                {n, QStringLiteral("Capítulos del número %1, entre centros").arg(n)});
    }
    t.confirmar();
    c.cerrar();
    conDocumentos = basesDe(modelo).value(0);
  }
};

QByteArray sinLosUltimos(const QByteArray &b, qsizetype bytes) {
  return b.left(b.size() - bytes);
}

// `b` with a bit flipped inside its page `pagina`: the cipher refuses it.
QByteArray conUnBit(QByteArray b, int pagina) {
  const qsizetype i = qsizetype(pagina - 1) * 1024 + 500;
  b[i] = char(b[i] ^ 0x08);
  return b;
}

} // namespace

// A file cut short (an interrupted copy, a partial backup) started with
// nothing said and a long text came back cut; cut by whole pages, the last of
// them a free page, it was offered for repair at every start, the repair
// found nothing, and the school was stranded with "sigue dañada". A search
// that met a long text whose last page a flipped bit spoilt failed with "SQL
// logic error", said as a fault of the program, and no start offered the
// repair; where that text was the last thing read (its record card, a search
// ending on it), it came back cut with nothing said. Each case reaches the
// login with the file repaired and the damaged one kept; cut short, the text
// whole or its row counted lost, the rows of a lost leaf counted.
TEST(ArranquePaginas, UnArchivoCortadoOUnaLecturaDanadaSeReparanYSeEntra) {
  const Cortes k;
  const BaseSana &texto = k.bases[0], &usuarios = k.bases[1];
  busqueda::Eleccion contenido;
  contenido.primera = {busqueda::kCampoContenido, QStringLiteral("centros"), {}};
  using Trabajo = std::function<void(Aplicacion &)>;
  const Trabajo buscar = [&](Aplicacion &app) { busqueda::Buscar(app, contenido); };
  // The catalogue's card of the document, as its window loads it to be edited.
  const Trabajo ficha = [&](Aplicacion &app) {
    db::Tabla &libros = app.tablas().LIBROS;
    libros.setIndex(QStringLiteral("Registro"));
    libros.Seek(QStringLiteral("="), k.documento);
    catalogo::fichaDe(app.conexion(), libros);
  };
  const struct Caso {
    const char *nombre;
    const BaseSana &base;
    QByteArray danado;
    Trabajo trabajo; // what meets the damage at work, not at the start
  } casos[] = {
      {"sin la última página del texto", texto, sinLosUltimos(texto.sano, 1024), nullptr},
      {"sin 1000 bytes del texto", texto, sinLosUltimos(texto.sano, 1000), nullptr},
      {"sin 100 bytes del texto", texto, sinLosUltimos(texto.sano, 100), nullptr},
      {"sin la hoja de los préstamos", k.conPrestamos, sinLosUltimos(k.conPrestamos.sano, 1024),
       nullptr},
      {"sin 100 bytes de la hoja de los préstamos", k.conPrestamos,
       sinLosUltimos(k.conPrestamos.sano, 100), nullptr},
      {"sin la última página, libre", k.sinTexto, sinLosUltimos(k.sinTexto.sano, 1024), nullptr},
      {"usuarios.mdb sin la última página", usuarios, sinLosUltimos(usuarios.sano, 1024), nullptr},
      {"usuarios.mdb sin 100 bytes", usuarios, sinLosUltimos(usuarios.sano, 100), nullptr},
      {"un bit en la última página del texto", k.conDocumentos,
       conUnBit(k.conDocumentos.sano, k.finTexto), buscar},
      {"un bit en la última página del texto, leída la última por la búsqueda", texto,
       conUnBit(texto.sano, k.finTexto), buscar},
      {"un bit en la última página del texto, en su ficha", texto, conUnBit(texto.sano, k.finTexto),
       ficha},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Inicio i;
    ASSERT_NO_FATAL_FAILURE(i.copiarDe(k.modelo.carpeta.ruta()));
    i.escribir("QNT.MDB", (&c.base == &usuarios ? texto : c.base).sano);
    i.escribir(c.base.archivo, c.danado);
    if (c.trabajo) {
      // Met at work: said as damage in the school's language, and marked.
      QString dicho, danada;
      i.trabajar = [&](Aplicacion &app) {
        danada = app.TextoMensaje(1057);
        try {
          c.trabajo(app);
        } catch (const db::Error &e) {
          dicho = textos_error::motor(app, e);
        }
      };
      EXPECT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir);
      EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
      EXPECT_EQ(dicho, danada);
      EXPECT_TRUE(db::danoSenalado(i.carpeta.archivo("QNT.MDB")));
      i.trabajar = {};
    }
    i.principales = 0;
    const FinArranque fin = arrancarDiciendoSi(i);
    EXPECT_EQ(fin, FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    EXPECT_EQ(i.principales, 1);
    if (fin == FinArranque::Seguir)
      comprobarReparada(i, c.base, c.danado);
  }
}

namespace {

// Answers every NuevoAdministrador window while it lives: another key first,
// refused with the window left up, then the access key and the password
// "nueva".
struct ConClaveDeAcceso {
  QTimer t;
  int ventanas = 0;
  ConClaveDeAcceso() {
    QObject::connect(&t, &QTimer::timeout, [this] {
      auto *w = qobject_cast<NuevoAdministrador *>(QApplication::activeModalWidget());
      if (!w || !w->isVisible())
        return;
      ++ventanas;
      w->TClave->setText("OTRA");
      w->TContrasena->setText("nueva");
      w->TContrasena2->setText("nueva");
      w->BtnAceptar->click();
      w->TClave->setText("LLAVE");
      w->BtnAceptar->click();
    });
    t.start(10);
  }
};

// A copy of the installation in `modelo` (its files `bases`) with `base`
// cut to its first `bytes`, through the start: said as cut, rebuilt, the cut
// file kept, the other file as it was, and the next start says nothing.
void probarCorte(const Inicio &modelo, const QList<BaseSana> &bases, const BaseSana &base,
                 qsizetype bytes) {
  const Mensajes m = Mensajes::integrada();
  Inicio i;
  ASSERT_NO_FATAL_FAILURE(i.copiarDe(modelo.carpeta.ruta()));
  const QByteArray cortado = base.sano.left(bytes);
  i.escribir(base.archivo, cortado);
  const QString ruta = i.carpeta.archivo(base.archivo);
  const bool usuarios = QLatin1String(base.archivo) == QLatin1String("usuarios.mdb");
  const ConClaveDeAcceso clave;
  ASSERT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(i.principales, 1);
  EXPECT_EQ(clave.ventanas, usuarios ? 1 : 0);
  ASSERT_GE(i.cuadros.vistos.size(), 2);
  EXPECT_EQ(i.cuadros.vistos[0].texto, m.texto(1, 1272).arg(ruta, QString::number(bytes)));
  EXPECT_EQ(i.cuadros.vistos[0].botones, ui::Botones::SiNo);
  for (const ui::Cuadro &v : std::as_const(i.cuadros.vistos))
    EXPECT_FALSE(v.texto.contains(m.texto(1, 1058))) << v.texto.toStdString();
  const QString informe = i.cuadros.vistos.last().texto;
  EXPECT_TRUE(informe.startsWith(m.texto(1, 1273).arg(bytes))) << informe.toStdString();
  const QStringList copias = QDir(i.carpeta.ruta()).entryList({"*.danada-*"});
  ASSERT_EQ(copias.size(), 1);
  EXPECT_TRUE(informe.contains(copias[0])) << informe.toStdString();
  EXPECT_EQ(i.leer(copias[0].toUtf8().constData()), cortado);
  EXPECT_EQ(QDir(i.carpeta.ruta())
                .entryList({"*.primera", "*.molde", "*.nueva", "*.esquema", "*.completa"}),
            QStringList());
  db::Conexion c;
  i.abrir(c);
  const BaseSana &otra = bases[usuarios ? 0 : 1];
  EXPECT_EQ(contenido(c, QLatin1String(otra.esquema)), otra.antes);
  if (usuarios) {
    const QList<QVariantList> filas =
        c.consulta("SELECT Usuario, Clave FROM usuarios.USUARIOS").todas();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].value(0).toString(), "Administrador");
    EXPECT_TRUE(contrasena::verificar("nueva", filas[0].value(1).toString()));
  } else {
    EXPECT_EQ(c.escalar("SELECT count(*) FROM LIBROS").toInt(), 0);
    for (const datos::TablaInicial &t : datos::tablasIniciales(1))
      EXPECT_EQ(c.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(t.tabla)).toInt(),
                t.filas.size())
          << t.tabla.toStdString();
  }
  c.cerrar();
  EXPECT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
}

} // namespace

// A file cut inside its first page (a copy that stopped early) was said at
// every start as another installation's file or key, the users file even
// after its repair was accepted, and an empty one was refused for good: the
// school was stranded by its users file alone, the catalogue whole. Shorter
// than a page, no key makes it a database: the start says it is cut and how
// many bytes it has, and rebuilds it, the cut file kept beside it: the users
// file with a new Administrador, only through the access key; the main file
// without rows, the lists the program ships filled again.
TEST(ArranquePaginas, UnArchivoCortadoEnSuPrimeraPaginaSeDiceYSeRehace) {
  Inicio nueva, usada;
  nueva.instalar(1);
  usada.instalar(1);
  {
    // In use: more users and documents.
    db::Conexion c;
    usada.abrir(c);
    db::Transaccion t(c);
    anadirUsuarios(c, 30);
    for (int n = 1000; n < 1300; ++n)
      c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO) VALUES (?, 0, ?, ?, '82')",
                {n, QStringLiteral("Título número %1").arg(n), QStringLiteral("Autor %1").arg(n)});
    t.confirmar();
  }
  for (Inicio *modelo : {&nueva, &usada}) {
    const QList<BaseSana> bases = basesDe(*modelo);
    for (const BaseSana &base : bases)
      for (const qsizetype bytes : {0, 500, 1023}) {
        SCOPED_TRACE(testing::Message() << (modelo == &nueva ? "nueva, " : "usada, ")
                                        << base.archivo << " cortado a " << bytes << " bytes");
        probarCorte(*modelo, bases, base, bytes);
      }
  }
}

namespace {

// The page of the documents' definition in the main file of `modelo`, and
// their first leaf, not the root. `base` is that file as `modelo` holds it.
std::pair<int, int> definicionYHojaDeLosDocumentos(Inicio &modelo, const BaseSana &base) {
  qint64 raiz = 0, definicion = 0;
  {
    db::Conexion c;
    modelo.abrir(c);
    const QVariantList f =
        c.consulta("SELECT rootpage, rowid FROM sqlite_master WHERE name = 'LIBROS'")
            .todas()
            .value(0);
    raiz = f.value(0).toLongLong();
    definicion = f.value(1).toLongLong();
  }
  // The page of its definition, and its first leaf: what a page of zeros
  // takes away (a leaf's rows, not only their long texts).
  int paginaDefinicion = 0, hoja = 0;
  for (qsizetype p = 2; p <= base.sano.size() / 1024 && !(paginaDefinicion && hoja); ++p) {
    QByteArray b = base.sano;
    b.replace((p - 1) * 1024, 1024, QByteArray(1024, '\0'));
    modelo.escribir(base.archivo, b);
    db::Conexion c;
    const Instalacion ins = Instalacion::leer(modelo.carpeta.ruta());
    c.abrir(modelo.carpeta.archivo("QNT.MDB"), ins.claves.principal,
            modelo.carpeta.archivo("usuarios.mdb"), ins.claves.usuarios,
            db::Conexion::Apertura::ParaReparar);
    try {
      c.consulta("SELECT * FROM sqlite_master").todas();
    } catch (const db::Error &) {
      try {
        c.consulta("SELECT name FROM sqlite_master WHERE rowid = ?", {definicion}).todas();
      } catch (const db::Error &) {
        paginaDefinicion = int(p);
      }
      continue;
    }
    try {
      c.consulta("SELECT rowid FROM LIBROS NOT INDEXED").todas();
    } catch (const db::Error &) {
      if (p != raiz && !hoja)
        hoja = int(p);
    }
  }
  modelo.escribir(base.archivo, base.sano);
  return {paginaDefinicion, hoja};
}

// `base`'s file as it is whole, with `paginas` zeroed.
QByteArray aCero(const BaseSana &base, const QList<int> &paginas) {
  QByteArray b = base.sano;
  for (int p : paginas)
    b.replace(qsizetype(p - 1) * 1024, 1024, QByteArray(1024, '\0'));
  return b;
}

} // namespace

// A new installation: the definition page of the documents and one of their
// leaves, not the root, damaged together: every document was gone, most of
// them on leaves that read, and the start's removal of the reference links of
// no document then took every link. The start repairs it to what the leaf
// alone leaves: every document of the whole leaves, and each one's links.
TEST(ArranquePaginas, LaDefinicionDeLosDocumentosYUnaHojaDejanLasHojasEnteras) {
  Inicio modelo;
  modelo.instalar(1);
  const QList<BaseSana> bases = basesDe(modelo);
  const BaseSana &base = bases[0];
  const auto [paginaDefinicion, hoja] = definicionYHojaDeLosDocumentos(modelo, base);
  ASSERT_GT(paginaDefinicion, 0);
  ASSERT_GT(hoja, 0);
  const SinNuevoAdministrador sinNuevo;
  Contenido sola, juntas;
  {
    SCOPED_TRACE("la hoja sola");
    probarArranque(modelo.carpeta.ruta(), base, aCero(base, {hoja}), &sola);
  }
  probarArranque(modelo.carpeta.ruta(), base, aCero(base, {paginaDefinicion, hoja}), &juntas);
  const QStringList &esperados = sola.value("LIBROS"), &vueltos = juntas.value("LIBROS");
  EXPECT_GT(esperados.size(), 1);
  EXPECT_EQ(vueltos.size(), esperados.size());
  EXPECT_TRUE(vueltos == esperados);
  // Each row as text begins with its rowid, then NULI.
  QSet<QString> documentos;
  for (const QString &f : vueltos)
    documentos.insert(f.section(QChar(0x1f), 1, 1));
  int enlaces = 0;
  for (const QString &e : base.antes.value("CL_REFE")) {
    if (!documentos.contains(e.section(QChar(0x1f), 1, 1)))
      continue;
    ++enlaces;
    EXPECT_TRUE(juntas.value("CL_REFE").contains(e)) << e.toStdString();
  }
  EXPECT_GT(enlaces, 0);
}

namespace {

constexpr int kMuerto = 3;

using Reparar = std::function<void(Nucleo &, const db::Observador &)>;

// The start's repair of the main file.
void repararPrincipal(Nucleo &n, const db::Observador &obs) {
  n.RepararAlEmpezar(obs);
}

// `reparar` of the installation in `carpeta` in a process of its own, killed
// at its step `paso`: as a power cut there.
void repararYMorirEn(const QString &carpeta, const char *paso,
                     const Reparar &reparar = repararPrincipal) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The core alone: a child of a process with threads runs no window.
    Nucleo n(carpeta);
    n.fijarMensajes(Mensajes::integrada());
    n.instalacion = Instalacion::leer(carpeta);
    archivos::leerDatos(n.ruta(archivos::kDatos), n.ajustes);
    try {
      reparar(n, [paso](const char *p) {
        if (qstrcmp(p, paso) == 0)
          ::_exit(kMuerto);
      });
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  ASSERT_EQ(WEXITSTATUS(st), kMuerto) << paso;
}

} // namespace

// The definition page of the documents and one of their leaves zeroed, the
// start's repair accepted, and the program killed the moment the rebuilt
// file had taken the name: the documents the repair lost were gone and no
// later start said anything, the folded titles kept rows of documents no
// longer there, and the repair's copies stayed in the folder for good. The
// repair stopped at each of its last steps: once the rebuilt file has the
// name, the next start finishes the repair and says what it lost, once, in
// the school's language, and only when no other copy of the program is open;
// before, nothing is claimed and the repair is offered again. No work file
// stays.
TEST(ArranquePaginas, UnaReparacionDetenidaTrasSustituirLoDiceUnaVezAlArrancar) {
  Inicio modelo;
  modelo.instalar(3);
  const QList<BaseSana> bases = basesDe(modelo);
  const BaseSana &base = bases[0];
  const auto [paginaDefinicion, hoja] = definicionYHojaDeLosDocumentos(modelo, base);
  ASSERT_GT(paginaDefinicion, 0);
  ASSERT_GT(hoja, 0);
  const QByteArray danado = aCero(base, {paginaDefinicion, hoja});
  const QStringList originales = QDir(modelo.carpeta.ruta()).entryList(QDir::Files);
  const Mensajes m = Mensajes::integrada();
  const QString m702 = m.texto(3, 702);
  const struct Caso {
    const char *paso;
    bool sustituida; // the rebuilt file has the name
    bool otraCopia;  // another copy of the program is open at the first start after
  } casos[] = {
      {"sustituyendo", false, false}, // before the record is written
      {"renombrando", false, false},  // written, the rebuilt file not yet in place
      {"sustituida", true, true},     // in place, nothing after it done
      {"revisada", true, false},      // the steps after the repair done, nothing said
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.paso);
    Inicio i;
    for (const QString &f : originales)
      ASSERT_TRUE(QFile::copy(modelo.carpeta.archivo(f), i.carpeta.archivo(f)));
    i.escribir(base.archivo, danado);
    const QString qnt = i.carpeta.archivo(base.archivo);
    ASSERT_NO_FATAL_FAILURE(repararYMorirEn(i.carpeta.ruta(), k.paso));
    EXPECT_TRUE(db::hayRestosDeReparacion(qnt));
    const QString cortada = m.texto(3, 1275).arg(qnt);
    if (k.otraCopia) {
      // The other copy may be the one repairing: nothing of it is touched.
      i.soloEsta = [] { return std::shared_ptr<void>(); };
      EXPECT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir);
      EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
      EXPECT_TRUE(QFile::exists(db::registroDeReparacion(qnt)));
      db::Conexion c;
      i.abrir(c);
      EXPECT_GT(c.escalar("SELECT count(*) FROM PLEGADOS").toInt(),
                c.escalar("SELECT count(*) FROM LIBROS").toInt());
      i.soloEsta = nullptr;
    }
    if (!k.sustituida) {
      // Nothing was replaced: the file is the damaged one, offered again,
      // and nothing the stopped repair made stays, taken up or not.
      i.cuadros.vistos.clear();
      i.cuadros.responder(ui::Respuesta::No);
      EXPECT_EQ(i.arrancar(), FinArranque::Error);
      ASSERT_EQ(i.cuadros.vistos.size(), 2) << i.cuadros.ultimoTexto().toStdString();
      EXPECT_EQ(i.cuadros.vistos[0].texto, parteMensaje(m702, 9).arg(qnt));
      EXPECT_EQ(i.cuadros.vistos[1].texto, parteMensaje(m702, 10).arg(qnt));
      EXPECT_EQ(i.leer(base.archivo), danado);
      EXPECT_EQ(QDir(i.carpeta.ruta()).entryList(QDir::Files).join(' ').toStdString(),
                originales.join(' ').toStdString());
    }
    const FinArranque fin = arrancarDiciendoSi(i);
    ASSERT_EQ(fin, FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    if (i.cuadros.vistos.isEmpty()) {
      ADD_FAILURE() << "nada dicho";
      continue;
    }
    if (k.sustituida) {
      EXPECT_EQ(i.cuadros.vistos.size(), 1) << i.cuadros.ultimoTexto().toStdString();
      const QString dicho = i.cuadros.vistos[0].texto;
      EXPECT_TRUE(dicho.startsWith(cortada + '\n' + parteMensaje(m702, 1))) << dicho.toStdString();
    } else {
      EXPECT_EQ(i.cuadros.vistos[0].texto, parteMensaje(m702, 9).arg(qnt));
      for (const ui::Cuadro &v : i.cuadros.vistos)
        EXPECT_FALSE(v.texto.contains(cortada)) << v.texto.toStdString();
      EXPECT_TRUE(i.cuadros.vistos.last().texto.startsWith(parteMensaje(m702, 1)))
          << i.cuadros.ultimoTexto().toStdString();
    }
    // What was lost, said as a count of the documents that are gone.
    db::Conexion c;
    i.abrir(c);
    const Contenido despues = contenido(c, "main");
    const qsizetype perdidos = base.antes.value("LIBROS").size() - despues.value("LIBROS").size();
    EXPECT_GT(perdidos, 0);
    EXPECT_TRUE(i.cuadros.vistos.last().texto.contains(QStringLiteral("LIBROS (%1)").arg(perdidos)))
        << i.cuadros.ultimoTexto().toStdString();
    // The folded titles are those of the documents there are.
    EXPECT_EQ(c.escalar("SELECT count(*) FROM PLEGADOS").toInt(),
              c.escalar("SELECT count(*) FROM LIBROS WHERE NULI IS NOT NULL").toInt());
    EXPECT_EQ(c.escalar("SELECT count(*) FROM PLEGADOS WHERE NULI NOT IN (SELECT NULI FROM LIBROS "
                        "WHERE NULI IS NOT NULL)")
                  .toInt(),
              0);
    c.cerrar();
    // The folder holds its files and the damaged copy, nothing else.
    QStringList quedan = QDir(i.carpeta.ruta()).entryList(QDir::Files);
    const QStringList copias = quedan.filter(QStringLiteral("QNT.MDB.danada-"));
    EXPECT_EQ(copias.size(), 1) << copias.join(' ').toStdString();
    for (const QString &f : copias)
      quedan.removeOne(f);
    EXPECT_EQ(quedan.join(' ').toStdString(), originales.join(' ').toStdString());
    // Said once.
    EXPECT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir);
    EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
  }
}

// The steps after a repair failed once its rebuilt file had taken the name
// (rows of the file's own definitions given to a table met a step as a value
// of another type): the start said the file had not been repaired, though it
// had been replaced. So it did when the steps were done and the rebuilt file
// met damage as the start opened it again ("no se ha reparado; el programa
// no puede empezar sin ella"), and the next start said 1275. Here the disk
// refuses every write to the rebuilt file once it has the name, or every read
// of it once the steps after the repair are done: the start says the file
// was replaced, with what the repair found, and ends; the next start takes the
// steps left, and says nothing more.
TEST(ArranquePaginas, UnFalloTrasSustituirSeDiceSustituidaYLoTerminaElArranqueSiguiente) {
  Inicio modelo;
  modelo.instalar(2);
  const QList<BaseSana> bases = basesDe(modelo);
  const BaseSana &base = bases[0];
  const auto [paginaDefinicion, hoja] = definicionYHojaDeLosDocumentos(modelo, base);
  ASSERT_GT(paginaDefinicion, 0);
  ASSERT_GT(hoja, 0);
  const Mensajes m = Mensajes::integrada();
  const struct Caso {
    const char *nombre;
    const char *que; // what the disk refuses of the file
    int codigo;
  } casos[] = {
      {"los pasos tras ella", "write", SQLITE_FULL},
      {"abrirla de nuevo", "read", SQLITE_CORRUPT},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    Inicio i;
    ASSERT_NO_FATAL_FAILURE(i.copiarDe(modelo.carpeta.ruta()));
    i.escribir(base.archivo, aCero(base, {paginaDefinicion, hoja}));
    const QString qnt = i.carpeta.archivo(base.archivo);
    const QByteArray archivo = QFile::encodeName(QFileInfo(qnt).absoluteFilePath()),
                     diario = archivo + "-journal";
    const QString carpeta = i.carpeta.ruta(), registro = db::registroDeReparacion(qnt);
    // The damaged file is kept under another name just before the rebuilt
    // one takes its own; its record says when the steps after it are done.
    prueba::fallarArchivos([&](const char *que, const char *f) {
      if (qstrcmp(que, k.que) != 0 || (archivo != f && diario != f))
        return 0;
      if (qstrcmp(que, "write") == 0)
        return QDir(carpeta).entryList({QStringLiteral("QNT.MDB.danada-*")}).isEmpty() ? 0
                                                                                       : k.codigo;
      QFile r(registro);
      return r.open(QIODevice::ReadOnly) && r.readAll().contains("\"revisada\": true") ? k.codigo
                                                                                       : 0;
    });
    const FinArranque fin = arrancarDiciendoSi(i);
    prueba::fallarArchivos({});
    EXPECT_EQ(fin, FinArranque::Error);
    const QString dicho = i.cuadros.ultimoTexto();
    EXPECT_TRUE(dicho.startsWith(m.texto(2, 1290).section(QStringLiteral("%1"), 0, 0) + qnt))
        << dicho.toStdString();
    EXPECT_TRUE(dicho.contains('\n' + parteMensaje(m.texto(2, 702), 1))) << dicho.toStdString();
    EXPECT_TRUE(QFile::exists(registro));
    EXPECT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir);
    EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
    EXPECT_FALSE(db::hayRestosDeReparacion(qnt));
    db::Conexion c;
    i.abrir(c);
    EXPECT_EQ(c.escalar("SELECT count(*) FROM PLEGADOS").toInt(),
              c.escalar("SELECT count(*) FROM LIBROS WHERE NULI IS NOT NULL").toInt());
  }
}

// A compaction stopped before its copy took the name (a power cut, the
// program killed) left the copy, its journal (the whole catalogue again) and
// the side file of roots half written beside the library, and no start
// removed them. Stopped at each of its steps: a start while another copy of
// the program is open leaves them, which may be that copy's own compaction;
// the next start alone removes them, says nothing, and the library has every
// row it had.
TEST(ArranquePaginas, UnaCompactacionDetenidaNoDejaSusArchivosTrasArrancarSola) {
  Inicio modelo;
  modelo.instalar(1);
  // Every row, whatever number the compaction gave it.
  auto filas = [](Inicio &i) {
    db::Conexion c;
    i.abrir(c);
    Contenido r = contenido(c, "main");
    for (QStringList &t : r) {
      for (QString &f : t)
        f = f.section(QChar(0x1f), 1);
      t.sort();
    }
    EXPECT_EQ(c.escalar("PRAGMA main.integrity_check").toString(), "ok");
    return r;
  };
  const Contenido antes = filas(modelo);
  const QStringList originales = QDir(modelo.carpeta.ruta()).entryList(QDir::Files);
  const auto compactar = [](Nucleo &n, const db::Observador &obs) {
    n.AbrirBasesDatos();
    n.CompactarBiblioteca(obs);
  };
  for (const char *paso : {"inicio", "exportando", "comprobando", "sustituyendo", "reabriendo"}) {
    SCOPED_TRACE(paso);
    Inicio i;
    ASSERT_NO_FATAL_FAILURE(i.copiarDe(modelo.carpeta.ruta()));
    ASSERT_NO_FATAL_FAILURE(repararYMorirEn(i.carpeta.ruta(), paso, compactar));
    // As a stop while the side file of roots was written leaves it.
    const QString qnt = i.carpeta.archivo("QNT.MDB");
    {
      QFile f(archivo::temporalDe(db::archivoDeRaices(qnt)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("{\"juegos\": [");
    }
    const bool copia = QFile::exists(db::nombreTemporal(qnt));
    EXPECT_EQ(copia, qstrcmp(paso, "inicio") != 0 && qstrcmp(paso, "reabriendo") != 0);
    i.soloEsta = [] { return std::shared_ptr<void>(); };
    EXPECT_EQ(i.arrancar(), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    EXPECT_EQ(QFile::exists(db::nombreTemporal(qnt)), copia);
    i.soloEsta = nullptr;
    EXPECT_EQ(i.arrancar(), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
    EXPECT_EQ(QDir(i.carpeta.ruta()).entryList(QDir::Files).join(' ').toStdString(),
              originales.join(' ').toStdString());
    EXPECT_TRUE(filas(i) == antes);
  }
}

// A users file that lost every user, rebuilt with a new Administrador, and
// the program killed the moment the rebuilt file had the name: no start said
// that the other users were gone and had to be made again. The next start
// says it, once, and the new password signs in.
TEST(Arranque, UsuariosConUnAdministradorNuevoLoDicenAunqueSeDetenga) {
  Inicio i;
  i.instalar(2);
  const QString usu = i.carpeta.archivo("usuarios.mdb");
  int raiz = 0;
  {
    db::Conexion c;
    i.abrir(c);
    raiz = c.escalar("SELECT rootpage FROM usuarios.sqlite_master WHERE name = 'USUARIOS'").toInt();
  }
  QByteArray b = i.leer("usuarios.mdb");
  b.replace((raiz - 1) * 1024, 1024, QByteArray(1024, '\0'));
  i.escribir("usuarios.mdb", b);
  ASSERT_NO_FATAL_FAILURE(
      repararYMorirEn(i.carpeta.ruta(), "sustituida", [](Nucleo &n, const db::Observador &obs) {
        const db::Claves &k = n.instalacion.claves;
        datos::repararUsuarios(
            n.ruta(archivos::kUsuarios), k.usuarios, k.salUsuarios,
            [] { return std::optional<QString>(contrasena::hash("nueva")); }, obs);
      }));
  const Mensajes m = Mensajes::integrada();
  i.cuadros.vistos.clear();
  i.cuadros.responder(ui::Respuesta::Si);
  ASSERT_EQ(i.arrancar(2), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
  ASSERT_EQ(i.cuadros.vistos.size(), 1) << i.cuadros.ultimoTexto().toStdString();
  const QString dicho = i.cuadros.vistos[0].texto;
  EXPECT_TRUE(dicho.startsWith(m.texto(2, 1275).arg(usu) + '\n')) << dicho.toStdString();
  EXPECT_TRUE(dicho.contains(m.texto(2, 1145))) << dicho.toStdString();
  EXPECT_FALSE(db::hayRestosDeReparacion(usu));
  db::Conexion c;
  i.abrir(c);
  EXPECT_TRUE(contrasena::verificar(
      "nueva",
      c.escalar("SELECT Clave FROM usuarios.USUARIOS WHERE Usuario = 'Administrador'").toString()));
  c.cerrar();
  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(2), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
}

// A main file cut inside its first page, its repair stopped the moment the
// rebuilt file had taken the name: the next start's report listed every
// table as lost and said their rows were in the kept copy, which holds
// none. It says the file was cut and rebuilt empty, as the repair would have.
TEST(ArranquePaginas, UnArchivoCortadoDetenidoTrasSustituirSeDiceCortado) {
  Inicio modelo;
  modelo.instalar(2);
  const BaseSana base = basesDe(modelo).value(0);
  const Mensajes m = Mensajes::integrada();
  for (const qsizetype bytes : {0, 500}) {
    SCOPED_TRACE(bytes);
    Inicio i;
    ASSERT_NO_FATAL_FAILURE(i.copiarDe(modelo.carpeta.ruta()));
    i.escribir(base.archivo, base.sano.left(bytes));
    const QString qnt = i.carpeta.archivo(base.archivo);
    ASSERT_NO_FATAL_FAILURE(repararYMorirEn(i.carpeta.ruta(), "sustituida"));
    ASSERT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    ASSERT_EQ(i.cuadros.vistos.size(), 1) << i.cuadros.ultimoTexto().toStdString();
    const QString dicho = i.cuadros.vistos[0].texto;
    EXPECT_TRUE(dicho.startsWith(m.texto(2, 1275).arg(qnt) + '\n' + m.texto(2, 1273).arg(bytes)))
        << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(m.texto(2, 743).section("%1", 0, 0))) << dicho.toStdString();
  }
}

namespace {

// A transaction on a file of the installation in `carpeta` (the main one
// unless `usuarios`) that changed many pages, in a process killed before it
// ended (a power cut in the middle of a write): its hot journal stays beside
// the file.
void morirEscribiendo(const QString &carpeta, bool usuarios = false) {
  const Instalacion ins = Instalacion::leer(carpeta);
  const QByteArray ruta =
      QFile::encodeName(QDir(carpeta).filePath(usuarios ? "usuarios.mdb" : "QNT.MDB"));
  const QByteArray clave = "x'" + (usuarios ? ins.claves.usuarios : ins.claves.principal) + "'";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      ::_exit(1);
    sqlite3_key(db, clave.constData(), int(clave.size()));
    // A cache of two pages: the changed pages spill into the file.
    const char *sql = usuarios ? "PRAGMA cache_size = 2; BEGIN; CREATE TABLE RELLENO (X); "
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 100) INSERT INTO RELLENO SELECT randomblob(500) FROM n"
                               : "PRAGMA cache_size = 2; BEGIN; UPDATE LIBROS SET SOLI = "
                                 "'cambiado ' || hex(randomblob(100))";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      ::_exit(1);
    ::_exit(kMuerto);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  ASSERT_EQ(WEXITSTATUS(st), kMuerto);
}

} // namespace

// A main file cut inside its first page by a power cut in the middle of a
// write, its hot journal beside it: the repair never opens the file, and the
// journal stayed beside the rebuilt file, whose next opening rolled the old
// file's pages into it: the start said the file was still damaged after its
// repair. The journal goes with the damaged copy kept, which is the file it
// belongs to; a repair stopped before the rebuilt file took the name gives
// it back to the file, whose repair is offered again.
TEST(ArranquePaginas, UnDiarioDelArchivoCortadoSeQuedaConLaCopiaDanada) {
  Inicio modelo;
  modelo.instalar(1);
  {
    db::Conexion c;
    modelo.abrir(c);
    db::Transaccion t(c);
    for (int n = 1000; n < 1300; ++n)
      c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO) VALUES (?, 0, ?, ?, '82')",
                {n, QStringLiteral("Título número %1").arg(n), QStringLiteral("Autor %1").arg(n)});
    t.confirmar();
  }
  const Mensajes m = Mensajes::integrada();
  const struct Caso {
    const char *detenidaEn; // the step a first repair was killed at; null: none
  } casos[] = {{nullptr}, {"renombrando"}};
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.detenidaEn ? k.detenidaEn : "sin detener");
    Inicio i;
    ASSERT_NO_FATAL_FAILURE(i.copiarDe(modelo.carpeta.ruta()));
    ASSERT_NO_FATAL_FAILURE(morirEscribiendo(i.carpeta.ruta()));
    const QString qnt = i.carpeta.archivo("QNT.MDB"), diario = qnt + "-journal";
    const QByteArray caliente = i.leer("QNT.MDB-journal");
    ASSERT_GT(caliente.size(), 0);
    const QByteArray cortado = i.leer("QNT.MDB").left(500);
    i.escribir("QNT.MDB", cortado);
    if (k.detenidaEn) {
      ASSERT_NO_FATAL_FAILURE(repararYMorirEn(i.carpeta.ruta(), k.detenidaEn));
      EXPECT_EQ(i.leer("QNT.MDB"), cortado);
      // Declined, the file is as the cut left it: its journal beside it.
      i.cuadros.vistos.clear();
      i.cuadros.responder(ui::Respuesta::No);
      EXPECT_EQ(i.arrancar(), FinArranque::Error);
      EXPECT_EQ(i.leer("QNT.MDB"), cortado);
      EXPECT_EQ(i.leer("QNT.MDB-journal"), caliente);
      EXPECT_EQ(QDir(i.carpeta.ruta()).entryList({"QNT.MDB.*"}), QStringList());
    }
    ASSERT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
    ASSERT_EQ(i.cuadros.vistos.size(), 2) << i.cuadros.ultimoTexto().toStdString();
    EXPECT_EQ(i.cuadros.vistos[0].texto, m.texto(1, 1272).arg(qnt, QStringLiteral("500")));
    EXPECT_TRUE(i.cuadros.vistos[1].texto.startsWith(m.texto(1, 1273).arg(500)))
        << i.cuadros.vistos[1].texto.toStdString();
    // The journal beside the damaged copy, which was the file it belongs to.
    EXPECT_FALSE(QFile::exists(diario));
    const QStringList copias = QDir(i.carpeta.ruta()).entryList({"QNT.MDB.danada-*"});
    ASSERT_EQ(copias.size(), 2) << copias.join(' ').toStdString();
    EXPECT_EQ(i.leer(copias.filter(QRegularExpression("\\d$")).value(0).toUtf8().constData()),
              cortado);
    EXPECT_EQ(i.leer(copias.filter("-journal").value(0).toUtf8().constData()), caliente);
    db::Conexion c;
    i.abrir(c);
    EXPECT_EQ(c.escalar("PRAGMA main.integrity_check").toString().toStdString(), "ok");
    EXPECT_TRUE(leerTodo(c));
    EXPECT_EQ(c.escalar("SELECT count(*) FROM LIBROS").toInt(), 0);
    c.cerrar();
    EXPECT_EQ(arrancarDiciendoSi(i), FinArranque::Seguir);
    EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
  }
}

// A power cut in the middle of a write that was rewriting a file's first
// page: the page is torn (zeroed here), and the hot journal beside the file
// holds it as it was. The start's open played the journal back, the file
// whole again, and then said it was no database of this installation, whose
// advice (put a backup over it) would have replaced a whole, current file
// with an older one; only the next start found it whole. A file whose open
// played a journal back is looked at again: the start goes on, every row as
// before the write, and nothing is said.
TEST(ArranquePaginas, UnaPrimeraPaginaQueElDiarioDevuelveNoSeTomaPorOtraBase) {
  Inicio modelo;
  modelo.instalar(1);
  Contenido principal, usuarios;
  {
    db::Conexion c;
    modelo.abrir(c);
    principal = contenido(c, "main");
    usuarios = contenido(c, "usuarios");
  }
  for (const char *archivo : {"QNT.MDB", "usuarios.mdb"}) {
    SCOPED_TRACE(archivo);
    Inicio i;
    ASSERT_NO_FATAL_FAILURE(i.copiarDe(modelo.carpeta.ruta()));
    ASSERT_NO_FATAL_FAILURE(
        morirEscribiendo(i.carpeta.ruta(), qstrcmp(archivo, "usuarios.mdb") == 0));
    const QString diario = i.carpeta.archivo(archivo) + "-journal";
    ASSERT_GT(QFileInfo(diario).size(), 0);
    QByteArray rota = i.leer(archivo);
    rota.replace(0, 1024, QByteArray(1024, '\0'));
    i.escribir(archivo, rota);
    for (int vez = 1; vez <= 2; ++vez) {
      SCOPED_TRACE(vez);
      i.cuadros.vistos.clear();
      EXPECT_EQ(i.arrancar(), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
      EXPECT_TRUE(i.cuadros.vistos.isEmpty()) << i.cuadros.ultimoTexto().toStdString();
      EXPECT_FALSE(QFile::exists(diario));
      EXPECT_EQ(QDir(i.carpeta.ruta()).entryList({"*.danada-*"}), QStringList());
      db::Conexion c;
      i.abrir(c);
      EXPECT_TRUE(contenido(c, "main") == principal);
      EXPECT_TRUE(contenido(c, "usuarios") == usuarios);
    }
  }
}

// Where each table begins is kept beside each file from the first start on;
// an installation whose files have none yet (made by an earlier version) has
// them after its next start, and a file put back whose roots are not those
// kept gets its own. So does a side file that is not the installation's own:
// the right roots in the earlier unsigned form, or signed under another
// installation's key, are replaced by the file's, signed under its own.
TEST(Arranque, CadaArranqueGuardaLasRaicesDeCadaArchivo) {
  Inicio modelo;
  modelo.instalar(1);
  const db::Claves claves = Instalacion::leer(modelo.carpeta.ruta()).claves;
  const QString principal = modelo.carpeta.archivo("QNT.MDB");
  auto comprobar = [&] {
    db::Conexion c;
    modelo.abrir(c);
    EXPECT_EQ(db::leerRaices(principal, claves.principal),
              QList<db::Raices>{db::raicesDe(c, QStringLiteral("main"))});
    EXPECT_EQ(db::leerRaices(modelo.carpeta.archivo("usuarios.mdb"), claves.usuarios),
              QList<db::Raices>{db::raicesDe(c, QStringLiteral("usuarios"))});
  };
  comprobar();
  for (const char *a : {"QNT.MDB", "usuarios.mdb"})
    ASSERT_TRUE(QFile::remove(db::archivoDeRaices(modelo.carpeta.archivo(a))));
  ASSERT_EQ(modelo.arrancar(), FinArranque::Seguir);
  comprobar();
  ASSERT_TRUE(db::escribirRaices(principal, claves.principal, {db::Raices{1, 0, {}}}));
  ASSERT_EQ(modelo.arrancar(), FinArranque::Seguir);
  comprobar();

  db::Raices suyas;
  {
    db::Conexion c;
    modelo.abrir(c);
    suyas = db::raicesDe(c, QStringLiteral("main"));
  }
  QByteArray objetos;
  for (const db::Raices::Objeto &o : suyas.objetos)
    objetos += QStringLiteral("%1[\"%2\",\"%3\",\"%4\",%5]")
                   .arg(objetos.isEmpty() ? "" : ",", o.tipo, o.nombre, o.tabla)
                   .arg(o.raiz)
                   .toUtf8();
  const struct {
    const char *nombre;
    std::function<void()> escribir;
  } ajenas[] = {
      {"sin firma",
       [&] {
         QFile f(db::archivoDeRaices(principal));
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write(R"({"juegos":[{"esquema":)" + QByteArray::number(suyas.esquema) +
                 R"(,"objetos":[)" + objetos + "]}]}");
       }},
      {"de otra instalación",
       [&] { ASSERT_TRUE(db::escribirRaices(principal, db::claveAleatoria(), {suyas})); }},
  };
  for (const auto &k : ajenas) {
    SCOPED_TRACE(k.nombre);
    ASSERT_NO_FATAL_FAILURE(k.escribir());
    ASSERT_TRUE(db::leerRaices(principal, claves.principal).isEmpty());
    ASSERT_EQ(modelo.arrancar(), FinArranque::Seguir);
    comprobar();
  }
}

namespace {

// `modelo` installed, with 40 users more; `bases` its two files as they are
// whole. Returns a leaf of its users, not their root: zeroed, its users are
// lost and the others come back. 0 where there is none.
int instalarConHojaDeUsuarios(Inicio &modelo, QList<BaseSana> &bases) {
  modelo.instalar(1);
  {
    db::Conexion c;
    modelo.abrir(c);
    anadirUsuarios(c, 40);
  }
  bases = basesDe(modelo);
  const BaseSana &usuarios = bases[1];
  const Instalacion ins = Instalacion::leer(modelo.carpeta.ruta());
  int hoja = 0;
  db::Conexion c;
  modelo.abrir(c);
  const int raiz =
      c.escalar("SELECT rootpage FROM usuarios.sqlite_master WHERE name = 'USUARIOS'").toInt();
  if (c.escalar("PRAGMA usuarios.page_size").toInt() != 1024)
    return 0;
  c.cerrar();
  for (int p = 2; p <= usuarios.sano.size() / 1024 && !hoja; ++p) {
    if (p == raiz)
      continue;
    modelo.escribir(usuarios.archivo, aCero(usuarios, {p}));
    c.abrir(modelo.carpeta.archivo("QNT.MDB"), ins.claves.principal,
            modelo.carpeta.archivo("usuarios.mdb"), ins.claves.usuarios,
            db::Conexion::Apertura::ParaReparar);
    try {
      c.consulta("SELECT * FROM usuarios.sqlite_master").todas();
      try {
        c.consulta("SELECT rowid FROM usuarios.USUARIOS NOT INDEXED").todas();
      } catch (const db::Error &) {
        hoja = p;
      }
    } catch (const db::Error &) {
      // a page of the definitions
    }
    c.cerrar();
  }
  modelo.escribir(usuarios.archivo, usuarios.sano);
  return hoja;
}

} // namespace

// Both files damaged: the users file rebuilt without the users of a leaf,
// and then the library file refused, of which nothing reads, cut inside its
// first page, or failing once its own rebuilt file had the name. Whatever
// the library file does, the users file was replaced, and its report, with
// the users it lost and where its damaged copy is, is said once: at that
// start, or at the next one from its record. So it is where the users
// file's repair was stopped the moment its rebuilt file had the name, and
// the start after it meets the library file.
TEST(ArranquePaginas, UsuariosReparadosSeDicenAunqueLaBibliotecaDetengaElArranque) {
  Inicio modelo;
  QList<BaseSana> bases;
  const int hoja = instalarConHojaDeUsuarios(modelo, bases);
  ASSERT_GT(hoja, 0);
  const BaseSana &biblioteca = bases[0], &usuarios = bases[1];
  const Instalacion ins = Instalacion::leer(modelo.carpeta.ruta());
  const QByteArray usuariosDanado = aCero(usuarios, {hoja});
  const Mensajes m = Mensajes::integrada();
  const struct Caso {
    const char *nombre;
    QByteArray biblioteca;
    ui::Respuesta respuesta; // to the library file's repair
    bool fallaTrasSustituir;
  } casos[] = {
      {"rechazada", aCero(biblioteca, {1}), ui::Respuesta::No, false},
      {"nada se lee", QByteArray(biblioteca.sano.size(), '\x5a'), ui::Respuesta::Si, false},
      {"cortada en su primera página", biblioteca.sano.left(600), ui::Respuesta::Si, false},
      {"falla tras sustituir", aCero(biblioteca, {1}), ui::Respuesta::Si, true},
  };
  const Reparar repararUsuarios = [](Nucleo &n, const db::Observador &obs) {
    const db::Claves &c = n.instalacion.claves;
    datos::repararUsuarios(n.ruta(archivos::kUsuarios), c.usuarios, c.salUsuarios, {}, obs);
  };
  for (const Caso &k : casos) {
    for (const bool detenida : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.nombre << (detenida ? ", usuarios detenida" : ""));
      Inicio i;
      ASSERT_NO_FATAL_FAILURE(i.copiarDe(modelo.carpeta.ruta()));
      i.escribir(usuarios.archivo, usuariosDanado);
      if (detenida) {
        ASSERT_NO_FATAL_FAILURE(repararYMorirEn(i.carpeta.ruta(), "sustituida", repararUsuarios));
      }
      i.escribir(biblioteca.archivo, k.biblioteca);
      const QString qnt = i.carpeta.archivo(biblioteca.archivo),
                    usu = i.carpeta.archivo(usuarios.archivo);
      // Yes to the users file's repair, the case's answer to the library's.
      ui::fijarContestador([&](const ui::Cuadro &c) {
        i.cuadros.vistos.append(c);
        if (c.botones != ui::Botones::SiNo)
          return ui::Contestacion{};
        return ui::Contestacion{c.texto.contains(qnt) ? k.respuesta : ui::Respuesta::Si, {}};
      });
      const QByteArray archivo = QFile::encodeName(QFileInfo(qnt).absoluteFilePath());
      if (k.fallaTrasSustituir)
        prueba::fallarArchivos([&](const char *que, const char *f) {
          return qstrcmp(que, "write") == 0 && (archivo == f || archivo + "-journal" == f) &&
                         !QDir(i.carpeta.ruta()).entryList({"QNT.MDB.danada-*"}).isEmpty()
                     ? SQLITE_FULL
                     : 0;
        });
      const FinArranque fin = i.arrancar(1);
      prueba::fallarArchivos({});
      QStringList dichos;
      for (const ui::Cuadro &c : std::as_const(i.cuadros.vistos))
        dichos << c.texto;
      SCOPED_TRACE(dichos.join("\n----\n").toStdString());
      // The users that came back, and the report that counts the others.
      db::Conexion c;
      c.abrir(db::sinUsuarios(), db::claveAleatoria(), usu, ins.claves.usuarios);
      const qsizetype perdidos = usuarios.antes.value("USUARIOS").size() -
                                 c.escalar("SELECT count(*) FROM usuarios.USUARIOS").toInt();
      c.cerrar();
      ASSERT_GT(perdidos, 0);
      const QString informe = m.texto(1, 741).arg(QStringLiteral("USUARIOS (%1)").arg(perdidos));
      const QStringList copias = QDir(i.carpeta.ruta()).entryList({"usuarios.mdb.danada-*"});
      ASSERT_EQ(copias.size(), 1);
      auto diceUsuarios = [&](const QStringList &textos) {
        return int(std::count_if(textos.cbegin(), textos.cend(), [&](const QString &t) {
          return t.contains(informe) &&
                 t.contains(i.carpeta.archivo(copias[0].toUtf8().constData()));
        }));
      };
      int veces = diceUsuarios(dichos);
      EXPECT_EQ(fin == FinArranque::Seguir, k.respuesta == ui::Respuesta::Si &&
                                                !k.fallaTrasSustituir &&
                                                k.biblioteca.size() < 1024);
      // The next start, the library file whole again.
      i.escribir(biblioteca.archivo, biblioteca.sano);
      for (const QString &f : QDir(i.carpeta.ruta()).entryList({"QNT.MDB-*", "QNT.MDB.*"}))
        QFile::remove(i.carpeta.archivo(f.toUtf8().constData()));
      i.cuadros.vistos.clear();
      EXPECT_EQ(i.arrancar(1), FinArranque::Seguir);
      QStringList despues;
      for (const ui::Cuadro &v : std::as_const(i.cuadros.vistos))
        despues << v.texto;
      veces += diceUsuarios(despues);
      EXPECT_EQ(veces, 1) << despues.join("\n----\n").toStdString();
      EXPECT_FALSE(db::hayRestosDeReparacion(usu));
      EXPECT_FALSE(QFile::exists(db::registroDeReparacion(usu)));
    }
  }
}

// The users file repaired at the start, and its rebuilt file failing later
// in that same start, as the start opened it beside the library file or the
// library file's own repair did: made unreadable or cut short once it had
// the name, refused by the system, its reads failing. The start said an
// engine's error, or the library file not repaired, and nothing of the users
// file having been replaced. It says the users file was replaced, with what
// its repair found, and ends; the next start finishes that repair and says
// it no more, and where the failure is gone goes on.
TEST(ArranquePaginas, UsuariosSustituidosQueFallanAlAbrirseSeDicenSustituidos) {
  Inicio modelo;
  QList<BaseSana> bases;
  const int hoja = instalarConHojaDeUsuarios(modelo, bases);
  ASSERT_GT(hoja, 0);
  const BaseSana &biblioteca = bases[0], &usuarios = bases[1];
  const Mensajes m = Mensajes::integrada();
  enum class Fallo { PrimeraACero, Cortado, SinPermiso, Lecturas };
  const struct Caso {
    const char *nombre;
    Fallo fallo;
    bool dura; // still there at the next start
  } casos[] = {
      {"su primera página a cero", Fallo::PrimeraACero, true},
      {"cortado a la mitad", Fallo::Cortado, true},
      {"el sistema no lo abre", Fallo::SinPermiso, false},
      {"sus lecturas fallan", Fallo::Lecturas, false},
  };
  const SinNuevoAdministrador sinNuevo;
  for (const Caso &k : casos)
    for (const bool bibliotecaDanada : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << k.nombre << (bibliotecaDanada ? ", la biblioteca dañada" : ""));
      Inicio i;
      ASSERT_NO_FATAL_FAILURE(i.copiarDe(modelo.carpeta.ruta()));
      i.escribir(usuarios.archivo, aCero(usuarios, {hoja}));
      if (bibliotecaDanada)
        i.escribir(biblioteca.archivo, aCero(biblioteca, {1}));
      const QString usu = i.carpeta.archivo(usuarios.archivo);
      const QByteArray archivo = QFile::encodeName(QFileInfo(usu).absoluteFilePath());
      // Armed as the users file's report is shown: its repair is over and
      // its rebuilt file has the name.
      bool armado = false;
      ui::fijarContestador([&](const ui::Cuadro &c) {
        i.cuadros.vistos.append(c);
        if (c.botones == ui::Botones::SiNo)
          return ui::Contestacion{ui::Respuesta::Si, {}};
        if (!armado && c.texto.contains(usu + ".danada-")) {
          armado = true;
          if (k.fallo == Fallo::PrimeraACero) {
            QFile f(usu);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(1024, '\0'));
          } else if (k.fallo == Fallo::Cortado) {
            EXPECT_TRUE(QFile::resize(usu, QFileInfo(usu).size() / 2));
          }
        }
        return ui::Contestacion{};
      });
      prueba::fallarArchivos([&](const char *que, const char *f) {
        if (!armado || archivo != f)
          return 0;
        if (k.fallo == Fallo::SinPermiso && qstrcmp(que, "open") == 0)
          return SQLITE_CANTOPEN;
        if (k.fallo == Fallo::Lecturas && qstrcmp(que, "read") == 0)
          return SQLITE_IOERR_READ;
        return 0;
      });
      const FinArranque fin = i.arrancar(1);
      prueba::fallarArchivos({});
      QStringList dichos;
      for (const ui::Cuadro &c : std::as_const(i.cuadros.vistos))
        dichos << c.texto;
      SCOPED_TRACE(dichos.join("\n----\n").toStdString());
      ASSERT_TRUE(armado);
      EXPECT_EQ(fin, FinArranque::Error);
      const QStringList copias = QDir(i.carpeta.ruta()).entryList({"usuarios.mdb.danada-*"});
      ASSERT_EQ(copias.size(), 1);
      const QString sustituida = m.texto(1, 1290).section(QStringLiteral("%1"), 0, 0) + usu;
      const QString dicho = i.cuadros.ultimoTexto();
      EXPECT_TRUE(dicho.startsWith(sustituida)) << dicho.toStdString();
      EXPECT_TRUE(dicho.contains(i.carpeta.archivo(copias[0].toUtf8().constData())))
          << dicho.toStdString();
      EXPECT_TRUE(QFile::exists(db::registroDeReparacion(usu)));
      // The next start: the users file's repair finished, said no more.
      i.cuadros.vistos.clear();
      ui::fijarContestador([&](const ui::Cuadro &c) {
        i.cuadros.vistos.append(c);
        return ui::Contestacion{
            c.botones == ui::Botones::SiNo ? ui::Respuesta::Si : ui::Respuesta::Aceptar, {}};
      });
      const FinArranque siguiente = i.arrancar(1);
      QStringList despues;
      for (const ui::Cuadro &c : std::as_const(i.cuadros.vistos))
        despues << c.texto;
      for (const QString &t : std::as_const(despues))
        EXPECT_FALSE(t.contains(sustituida)) << t.toStdString();
      EXPECT_FALSE(db::hayRestosDeReparacion(usu));
      EXPECT_FALSE(QFile::exists(db::registroDeReparacion(usu)));
      if (!k.dura) {
        EXPECT_EQ(siguiente, FinArranque::Seguir) << despues.join("\n----\n").toStdString();
      }
    }
}
