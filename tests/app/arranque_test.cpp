#include "app/aplicacion.h"
#include "app/arranque.h"
#include "app/contrasenas.h"
#include "app/frmSplash.h"
#include "support/carpeta_temporal.h"
#include "support/cuadros_prueba.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct Inicio {
  prueba::CarpetaTemporal carpeta;
  prueba::Cuadros cuadros;
  int principales = 0;
  Ajustes ajustes; // as the last start that reached the main window left them

  Inicio() { contrasena::usarCosteMinimo(true); }
  FinArranque arrancar(int idioma = 1) {
    Aplicacion app(carpeta.ruta());
    app.fijarHoy([] { return QDate(2024, 3, 10); });
    Arranque a;
    a.idiomaNuevo = idioma;
    a.carpetaRecursos = QStringLiteral(NORVI_CARPETA_PROGRAMA);
    a.mostrarPrincipal = [this](Aplicacion &app) {
      ++principales;
      ajustes = app.ajustes;
    };
    return Main(app, a);
  }
  QByteArray leer(const char *archivo) {
    QFile f(carpeta.archivo(archivo));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  void escribir(const char *archivo, const QByteArray &b) {
    QFile f(carpeta.archivo(archivo));
    f.open(QIODevice::WriteOnly);
    f.write(b);
  }
  // A finished installation, the administrator's password "admin".
  void instalar(int idioma = 1) {
    cuadros.teclear("admin");
    cuadros.teclear("admin");
    ASSERT_EQ(arrancar(idioma), FinArranque::Seguir);
    cuadros.vistos.clear();
  }
};

} // namespace

TEST(Arranque, InstalacionNuevaPideLaClaveDosVecesYLoCreaTodo) {
  Inicio i;
  i.cuadros.teclear("una");
  i.cuadros.teclear("otra"); // the two do not match
  i.cuadros.responder(ui::Respuesta::Aceptar);
  i.cuadros.teclear("");
  i.cuadros.teclear("");     // empty is refused
  i.cuadros.responder(ui::Respuesta::Aceptar);
  i.cuadros.teclear("buena");
  i.cuadros.teclear("buena");
  ASSERT_EQ(i.arrancar(2), FinArranque::Seguir) << i.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(i.principales, 1);
  int errores = 0;
  for (const ui::Cuadro &c : i.cuadros.vistos)
    errores += !c.pideTexto && c.texto == Mensajes::integrada().texto(2, 26);
  EXPECT_EQ(errores, 2);

  for (const char *f : {"QNT.MDB", "usuarios.mdb", "norvi32.ini", "datos.rpt", "Imprimir.rpt",
                        "Demo.rpt"})
    EXPECT_TRUE(QFile::exists(i.carpeta.archivo(f))) << f;
  EXPECT_EQ(QFile::permissions(i.carpeta.archivo("norvi32.ini")) &
                (QFile::ReadOther | QFile::ReadGroup),
            0);
  EXPECT_TRUE(i.leer("datos.rpt").endsWith("\r\n"));
  // Templates and help pages come along from the program's own folder.
  EXPECT_TRUE(QFile::exists(i.carpeta.archivo("lSocio.rpt")));
  EXPECT_TRUE(QFile::exists(i.carpeta.archivo("ayuda/ca/index.html")));
  // So do the document-type icons and the default cover of the record card.
  for (const char *f : {"Lite.gif", "perio.gif", "Otros.gif", "multi.gif", "Cine.gif", "CLASICA.gif",
                        "POP.GIF", "Diapo.gif", "Portadas/Norvi32r.GIF"})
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
  i.cuadros.vistos.clear();
  EXPECT_EQ(i.arrancar(), FinArranque::Seguir);
  EXPECT_TRUE(i.cuadros.vistos.isEmpty());
}

TEST(Arranque, CancelarLaClaveTerminaYLaPideOtraVez) {
  Inicio i;
  i.cuadros.responder(ui::Respuesta::Cancelar);
  EXPECT_EQ(i.arrancar(), FinArranque::Terminar);
  EXPECT_EQ(i.principales, 0);
  i.cuadros.teclear("x");
  i.cuadros.teclear("x");
  EXPECT_EQ(i.arrancar(), FinArranque::Seguir);
  EXPECT_EQ(i.principales, 1);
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
  EXPECT_EQ(i.leer("datos.rpt"), QByteArray("18,\"a\",\"N\",\"S\",15,0.5,\"365\",2,\"S\",\"S\"\r\n"));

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
  const QString esperado = parteMensaje(Mensajes::integrada().texto(2, 702), 12)
                               .arg(i.carpeta.archivo("Imprimir.rpt"));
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

TEST(Splash, MuestraLaVersion) {
  frmSplash s;
  s.show();
  EXPECT_EQ(s.lblversion->text(), QStringLiteral(NORVI_VERSION));
  EXPECT_EQ(s.size(), QSize(400, 207));
  QDir().mkpath(QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas"));
  s.grab().save(QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas/frmSplash.png"));
}
