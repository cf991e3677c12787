#include "app/contrasenas.h"
#include "app/mensajes.h"
#include "platform/archivo/archivo.h"
#include "platform/db/consulta.h"
#include "settings/guardado.h"
#include "support/app_temporal.h"
#include "support/modal_prueba.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList bajas(Aplicacion &app) {
  QStringList r;
  for (const QVariantList &f :
       app.conexion().consulta("SELECT BAJA FROM SOCIOS ORDER BY NUSO").todas())
    r << f.value(0).toString();
  return r;
}

const QLocale kEs(QLocale::Spanish, QLocale::Spain);

// The whole of `n` written over the file, as a window that changed every item.
parametros::Resultado guardarTodo(Nucleo &app, const Ajustes &n, std::optional<QDate> baja) {
  return parametros::guardar(
      app, [&](Ajustes &a) { a = n; }, baja);
}

} // namespace

TEST(ParametrosNumeros, LosEnterosSeRedondeanAlParMasCercano) {
  struct Caso {
    const char *texto;
    double redondeado;
  } casos[] = {
      {"12 días", 12}, {"31/12/2005", 31}, {"", 0},    {"abc", 0}, {"-3", -3},
      {"  7", 7},      {"1.5", 2},         {"0,5", 0}, {"2.5", 2}, // a half goes to the even number
      {"3.5", 4},      {"0.4", 0},         {"+4x", 4},
  };
  for (const Caso &c : casos)
    EXPECT_DOUBLE_EQ(parametros::redondeado(QString::fromUtf8(c.texto)), c.redondeado) << c.texto;
}

TEST(ParametrosValidar, CadaCajaSeRechazaEnSuOrdenYLosNumerosConMensaje) {
  prueba::AppTemporal t;
  const parametros::Formulario bueno = parametros::desdeAjustes(t->ajustes, kEs);
  ASSERT_FALSE(parametros::validar(bueno, t.app(), kEs));

  // A number out of its range names its box by the caption (`etiqueta`) and
  // says the range; the "S"/"N" boxes only take the focus.
  struct Caso {
    QString parametros::Formulario::*campo;
    const char *valor;
    const char *control; // nullptr: passes
    int etiqueta, desde;
    int mensaje = 670; // the range message; 1100 for the membership period
  } casos[] = {
      {&parametros::Formulario::prestamo, "", "TPrestamo", 0, 0},
      {&parametros::Formulario::prestamo, "s", nullptr, 0, 0},
      {&parametros::Formulario::prestamo, "SI", "TPrestamo", 0, 0},
      {&parametros::Formulario::colegio, "x", "TColegio", 0, 0},
      {&parametros::Formulario::renovacion, "", "TRenovacion", 0, 0},
      {&parametros::Formulario::diasPrestamo, "0", "TDiasPrestamo", 132, 1},
      {&parametros::Formulario::diasPrestamo, "-3", "TDiasPrestamo", 132, 1},
      {&parametros::Formulario::diasPrestamo, "0.4", "TDiasPrestamo", 132, 1}, // saved as 0
      {&parametros::Formulario::diasPrestamo, "32768", "TDiasPrestamo", 132, 1},
      {&parametros::Formulario::diasPrestamo, "32767", nullptr, 0, 0},
      {&parametros::Formulario::multa, "0", nullptr, 0, 0},
      {&parametros::Formulario::multa, "-1", "TMulta", 133, 0},
      {&parametros::Formulario::multa, "99999999999999999999999999999999999999999", "TMulta", 133,
       0},
      {&parametros::Formulario::diasSocio, "0", nullptr, 0, 0},
      {&parametros::Formulario::diasSocio, "31/12/2005", nullptr, 0, 0},
      {&parametros::Formulario::diasSocio, "-1", "TDiasSocio", 135, 0, 1100},
      {&parametros::Formulario::diasSocio, "40000", "TDiasSocio", 135, 0, 1100},
      {&parametros::Formulario::librosPrestan, "0", "TLibrosPrestan", 136, 1},
      {&parametros::Formulario::librosPrestan, "70000", "TLibrosPrestan", 136, 1},
      {&parametros::Formulario::adulto, "40000", "TAdulto", 879, 0},
      {&parametros::Formulario::adulto, "abc", nullptr, 0, 0},
  };
  for (const Caso &c : casos) {
    parametros::Formulario f = bueno;
    f.*(c.campo) = QString::fromUtf8(c.valor);
    const auto fallo = parametros::validar(f, t.app(), kEs);
    if (!c.control) {
      EXPECT_FALSE(fallo) << c.valor;
      continue;
    }
    ASSERT_TRUE(fallo) << c.control << " " << c.valor;
    EXPECT_EQ(fallo->control, c.control) << c.valor;
    QString esperado;
    if (c.mensaje == 1100)
      esperado = Mensajes::integrada().texto(1, 1100).arg(t->TextoMensaje(c.etiqueta)).arg(32767);
    else if (c.etiqueta)
      esperado = Mensajes::integrada()
                     .texto(1, 670)
                     .arg(t->TextoMensaje(c.etiqueta))
                     .arg(c.desde)
                     .arg(32767);
    EXPECT_EQ(fallo->mensaje, esperado) << c.valor;
  }

  // The first failure in the window's order wins.
  parametros::Formulario f = bueno;
  f.renovacion = "";
  f.colegio = "";
  f.prestamo = "";
  EXPECT_EQ(parametros::validar(f, t.app(), kEs)->control, "TPrestamo");
  f.prestamo = "N";
  EXPECT_EQ(parametros::validar(f, t.app(), kEs)->control, "TColegio");
}

TEST(ParametrosAjustes, CadaControlDaSuAjuste) {
  prueba::AppTemporal t;
  const Ajustes antes = t->ajustes;
  parametros::Formulario f = parametros::desdeAjustes(antes, kEs);
  EXPECT_TRUE(f.clave.isEmpty());
  EXPECT_EQ(f.multa, "1");
  f.prestamo = "s";
  f.renovacion = "n";
  f.colegio = "n";
  f.diasPrestamo = "21 días";
  f.multa = "0,25";
  f.multaEnDinero = true;
  f.moneda = QString::fromUtf8("€");
  f.smtp = "smtp.example.org";
  f.bibliotecario = QString::fromUtf8("Núria \"la\" Puig");
  f.email = "nuria@example.org";
  f.idioma = 0;                    // no option selected keeps the language
  f.tejuelo = "Biblioteca de Vic"; // 17 characters: the box takes 13
  f.chNC = false;
  f.chTit = false;
  f.diasSocio = "31/12/2025";
  f.librosPrestan = "2.5";
  f.adulto = "17.5";
  f.clave = "  abcdefghijkl";
  const Ajustes a = parametros::nuevosAjustes(antes, f, kEs);
  EXPECT_EQ(a.ClavePrestamo, "S");
  EXPECT_EQ(a.ClaveRenovacion, "N");
  EXPECT_EQ(a.EsColegio, "N");
  EXPECT_EQ(a.DiasPrestamo, 21);
  EXPECT_FLOAT_EQ(a.MultaDiaria, 0.25f);
  EXPECT_EQ(a.MultaEnDinero, "S");
  EXPECT_EQ(a.Moneda, QString::fromUtf8("€"));
  EXPECT_EQ(a.NombreBibliotecario, QString::fromUtf8("Núria 'la' Puig"));
  EXPECT_EQ(a.IdiomaInterfaz, antes.IdiomaInterfaz);
  EXPECT_EQ(a.TextoTejuelo, "Biblioteca de");
  EXPECT_EQ(a.TejueloCentro, "N");
  EXPECT_EQ(a.TejueloCDU, "S");
  EXPECT_EQ(a.TejueloTitulo, "N");
  EXPECT_EQ(a.PeriodoSocio, "31/12/2025");
  EXPECT_EQ(a.LibrosPrestan, 2);
  EXPECT_EQ(a.EdadAdulto, 18);
  // The first ten characters, blanks around them removed, in the capitals
  // the key prompt writes, and only its hash.
  EXPECT_TRUE(contrasena::esHash(a.ClaveAcceso));
  EXPECT_TRUE(contrasena::verificar("ABCDEFGH", a.ClaveAcceso));
  EXPECT_EQ(a.NombreCentro, antes.NombreCentro);
  EXPECT_EQ(a.HayDatosDemo, antes.HayDatosDemo);
  EXPECT_EQ(a.Reservado1, antes.Reservado1);

  f.clave = "    ";
  EXPECT_EQ(parametros::nuevosAjustes(antes, f, kEs).ClaveAcceso, antes.ClaveAcceso);
  f.idioma = 4;
  EXPECT_EQ(parametros::nuevosAjustes(antes, f, kEs).IdiomaInterfaz, 4);
}

TEST(ParametrosGuardar, ArchivoPrimeroYLuegoLaBajaDeTodosLosSocios) {
  prueba::AppTemporal t;
  Ajustes n = t->ajustes;
  n.PeriodoSocio = "5/6/2005";
  n.DiasPrestamo = 30;
  const auto r = guardarTodo(t.app(), n, QDate(2005, 6, 5));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(bajas(t.app()), QStringList(5, "2005-06-05"));
  Ajustes leido;
  ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
  EXPECT_EQ(leido.PeriodoSocio, "5/6/2005");
  EXPECT_EQ(leido.DiasPrestamo, 30);
  EXPECT_TRUE(leido.pendiente.vacio()); // nothing left for the next start
  EXPECT_EQ(t->ajustes.DiasPrestamo, 30);

  // Without the answer Yes the members keep their dates.
  const QStringList antes = bajas(t.app());
  n.PeriodoSocio = "1/1/2030";
  ASSERT_TRUE(guardarTodo(t.app(), n, std::nullopt).ok);
  EXPECT_EQ(bajas(t.app()), antes);
}

TEST(ParametrosGuardar, ArchivoQueNoSePuedeEscribirNoCambiaNada) {
  prueba::AppTemporal t;
  const Ajustes antes = t->ajustes;
  const QStringList bajasAntes = bajas(t.app());
  // A folder in the place of the file: the rename over it fails.
  const QString ruta = t->ruta("datos.rpt");
  QFile::remove(ruta);
  QDir().mkdir(ruta);
  Ajustes n = antes;
  n.DiasPrestamo = 30;
  const auto r = guardarTodo(t.app(), n, QDate(2005, 6, 5));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_EQ(t->ajustes.DiasPrestamo, antes.DiasPrestamo);
  EXPECT_EQ(bajas(t.app()), bajasAntes);
}

// Another desk holds the settings' lock for longer than a save waits: the
// save says the file is in use there and changes nothing; once it lets go,
// the same save goes through.
TEST(ParametrosGuardar, ElArchivoEnUsoEnOtroPuestoSeDiceYNoCambiaNada) {
  prueba::AppTemporal t;
  const QString ruta = t->ruta("datos.rpt");
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray antes = f.readAll();
  f.close();
  archivos::fijarEsperaCerrojo(200);
  std::optional<archivos::CerrojoDatos> otro(std::in_place, ruta);
  Ajustes n = t->ajustes;
  n.DiasPrestamo = 30;
  const auto r = guardarTodo(t.app(), n, QDate(2005, 6, 5));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, t->TextoMensaje(1204).arg(QDir::toNativeSeparators(ruta)));
  EXPECT_EQ(t->ajustes.DiasPrestamo, 15);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), antes);
  f.close();
  otro.reset();
  EXPECT_TRUE(guardarTodo(t.app(), n, std::nullopt).ok);
  archivos::fijarEsperaCerrojo({});
  EXPECT_EQ(t->ajustes.DiasPrestamo, 30);
}

TEST(ParametrosGuardar, SociosQueNoSePuedenCambiarDevuelvenElArchivo) {
  prueba::AppTemporal t;
  const QStringList bajasAntes = bajas(t.app());
  t->conexion().Execute("CREATE TRIGGER bloqueo BEFORE UPDATE ON SOCIOS "
                        "BEGIN SELECT RAISE(ABORT, 'socios bloqueados'); END");
  Ajustes n = t->ajustes;
  n.DiasPrestamo = 30;
  n.PeriodoSocio = "5/6/2005";
  const auto r = guardarTodo(t.app(), n, QDate(2005, 6, 5));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("socios bloqueados")) << r.error.toStdString();
  EXPECT_EQ(t->ajustes.DiasPrestamo, 15);
  EXPECT_EQ(bajas(t.app()), bajasAntes);
  Ajustes leido;
  ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
  EXPECT_EQ(leido.DiasPrestamo, 15);
  EXPECT_EQ(leido.PeriodoSocio, "365");
  EXPECT_TRUE(leido.pendiente.vacio()); // nor a date for the next start to set
}

TEST(ParametrosGuardar, OtroIdiomaCambiaLaTablaCDU) {
  prueba::AppTemporal t;
  ASSERT_EQ(t->tablas().CDU->nombre().toLower(), "cdu");
  Ajustes n = t->ajustes;
  auto r = guardarTodo(t.app(), n, std::nullopt);
  EXPECT_FALSE(r.idiomaCambiado);
  n.IdiomaInterfaz = 2;
  r = guardarTodo(t.app(), n, std::nullopt);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.idiomaCambiado);
  EXPECT_EQ(t->tablas().CDU->nombre().toLower(), "catalan");
  EXPECT_EQ(t->estado.IndiceCDUMateria, "CataMATE");
  EXPECT_EQ(t->TextoMensaje(19), "Tancar");
}

TEST(ParametrosGuardar, OtroIdiomaCambiaTambienLosBotonesDeQt) {
  prueba::AppTemporal t;
  struct Caso {
    int idioma;
    prueba::Leidos esperados;
  } casos[] = {
      {3, {"Sí", "Non", "Aceptar", "Cancelar"}},
      {2, {"Sí", "No", "D'acord", "Cancel·la"}},
      {1, {"Sí", "No", "Aceptar", "Cancelar"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.idioma);
    Ajustes n = t->ajustes;
    n.IdiomaInterfaz = c.idioma;
    ASSERT_TRUE(guardarTodo(t.app(), n, std::nullopt).ok);
    const prueba::Leidos l = prueba::botonesDeUnCuadro(QStringLiteral("cuadro_tras_cambio"));
    EXPECT_EQ(l.si, c.esperados.si);
    EXPECT_EQ(l.no, c.esperados.no);
    EXPECT_EQ(l.aceptar, c.esperados.aceptar);
    EXPECT_EQ(l.cancelar, c.esperados.cancelar);
  }
}

// A full disk made QSaveFile report success over a datos.rpt left empty: the
// next start refused to run, the settings and the access key's hash gone.
TEST(ParametrosGuardar, DiscoLlenoAlGuardarDejabaDatosRptVacio) {
  struct SinFallo {
    ~SinFallo() { archivo::fijarFalloPrueba({}); }
  } limpio;
  for (int idioma : {1, 2, 3})
    for (archivo::Paso paso :
         {archivo::Paso::Abrir, archivo::Paso::Escribir, archivo::Paso::Sincronizar,
          archivo::Paso::Cerrar, archivo::Paso::Comprobar, archivo::Paso::Renombrar}) {
      SCOPED_TRACE(int(paso));
      prueba::AppTemporal t({idioma});
      const QString ruta = t->ruta("datos.rpt");
      QFile f(ruta);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray antes = f.readAll();
      f.close();
      archivo::fijarFalloPrueba(
          [&](archivo::Paso p, const QString &r) { return p == paso && r == ruta ? ENOSPC : 0; });
      Ajustes n = t->ajustes;
      n.DiasPrestamo = 30;
      const auto r = guardarTodo(t.app(), n, std::nullopt);
      archivo::fijarFalloPrueba({});
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, t->TextoMensaje(1050).arg(QDir::toNativeSeparators(ruta)));
      EXPECT_NE(t->ajustes.DiasPrestamo, 30);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), antes);
      f.close();
      Ajustes leidos;
      EXPECT_EQ(archivos::leerDatos(ruta, leidos).estado, EstadoDatos::Correcto);
    }
}

// Two desks on one folder, each with the settings window open: what one
// saves, the other's later save keeps. The access key set at one desk used to
// come back as the old one when the other saved its fine.
TEST(ParametrosGuardar, DosPuestosGuardanCadaUnoSoloLoQueCambio) {
  struct Caso {
    const char *nombre;
    std::function<void(parametros::Formulario &)> a, b;
    std::function<void(const Ajustes &)> comprobar;
  } casos[] = {
      {"clave y multa", [](auto &f) { f.clave = "nuevaclave"; }, [](auto &f) { f.multa = "2,5"; },
       [](const Ajustes &x) {
         EXPECT_TRUE(contrasena::verificar("NUEVACLAVE", x.ClaveAcceso));
         EXPECT_FLOAT_EQ(x.MultaDiaria, 2.5f);
       }},
      {"días y multa", [](auto &f) { f.diasPrestamo = "21"; }, [](auto &f) { f.multa = "3"; },
       [](const Ajustes &x) {
         EXPECT_EQ(x.DiasPrestamo, 21);
         EXPECT_FLOAT_EQ(x.MultaDiaria, 3.0f);
       }},
      {"tejuelo y correo", [](auto &f) { f.tejuelo = "BIBLIOTECA"; },
       [](auto &f) { f.smtp = "smtp.centro.es"; },
       [](const Ajustes &x) {
         EXPECT_EQ(x.TextoTejuelo, "BIBLIOTECA");
         EXPECT_EQ(x.ServidorSmtp, "smtp.centro.es");
       }},
      {"el mismo dato: el último", [](auto &f) { f.diasPrestamo = "21"; },
       [](auto &f) { f.diasPrestamo = "30"; },
       [](const Ajustes &x) { EXPECT_EQ(x.DiasPrestamo, 30); }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::AppTemporal t;
    Nucleo b(t.carpeta());
    b.fijarMensajes(Mensajes::integrada());
    b.ajustes = t->ajustes;
    const Ajustes inicial = t->ajustes;
    // Both windows open on the same settings.
    const parametros::Formulario cargadoA = parametros::desdeAjustes(t->ajustes, kEs);
    const parametros::Formulario cargadoB = parametros::desdeAjustes(b.ajustes, kEs);
    parametros::Formulario fa = cargadoA, fb = cargadoB;
    c.a(fa);
    c.b(fb);
    auto ra = parametros::guardar(t.app(), cargadoA, fa, kEs, std::nullopt);
    ASSERT_TRUE(ra.ok) << ra.error.toStdString();
    auto rb = parametros::guardar(b, cargadoB, fb, kEs, std::nullopt);
    ASSERT_TRUE(rb.ok) << rb.error.toStdString();
    Ajustes leido;
    ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
    c.comprobar(leido);
    // The desk that saved last holds what the file holds.
    c.comprobar(b.ajustes);
    EXPECT_EQ(leido.ClaveAcceso, b.ajustes.ClaveAcceso);
    // What neither window changed is as it was.
    EXPECT_EQ(leido.LibrosPrestan, inicial.LibrosPrestan);
    EXPECT_EQ(leido.NombreCentro, inicial.NombreCentro);
  }
}

// A save stopped before the members had their date leaves it in datos.rpt;
// the start sets it. What it sets is what the file says when it gets there:
// another desk may have saved meanwhile, finished it at its own start, or
// saved a date of its own.
TEST(ParametrosGuardar, LaBajaQueQuedoPorPonerLaPoneElArranqueSegunElArchivo) {
  const QDate d1(2005, 6, 5), d2(2031, 12, 31);
  struct Caso {
    const char *nombre;
    std::optional<QDate> enArchivo; // the mark the file holds now
    QDate bajas;                    // every member's end date afterwards; invalid: untouched
  } casos[] = {
      {"la del arranque", d1, d1},
      {"otro puesto ya la terminó", std::nullopt, {}},
      {"otro puesto guardó otra después", d2, d2},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::AppTemporal t;
    const QStringList antes = bajas(t.app());
    Ajustes archivo = t->ajustes;
    archivo.DiasPrestamo = 21;
    archivo.pendiente.baja = c.enArchivo;
    archivos::escribirDatos(t->ruta("datos.rpt"), archivo);
    t->ajustes.pendiente.baja = d1; // as this desk's start read it

    // Another desk's save of something else keeps the mark.
    Nucleo b(t.carpeta());
    b.fijarMensajes(Mensajes::integrada());
    b.ajustes = t->ajustes;
    const parametros::Formulario cargado = parametros::desdeAjustes(b.ajustes, kEs);
    parametros::Formulario f = cargado;
    f.moneda = "libras";
    ASSERT_TRUE(parametros::guardar(b, cargado, f, kEs, std::nullopt).ok);

    const Resultado r = parametros::terminarBaja(t.app());
    EXPECT_TRUE(r.hecho()) << r.texto.toStdString();
    EXPECT_EQ(bajas(t.app()),
              c.bajas.isValid() ? QStringList(5, c.bajas.toString(Qt::ISODate)) : antes);
    Ajustes leido;
    ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
    EXPECT_TRUE(leido.pendiente.vacio());
    EXPECT_EQ(leido.DiasPrestamo, 21);
    EXPECT_EQ(leido.Moneda, "libras");
    EXPECT_TRUE(t->ajustes.pendiente.vacio());
  }
}

// A start that cannot set the date says which date and why, and leaves it
// for the next start.
TEST(ParametrosGuardar, LaBajaQueElArranqueNoPuedePonerSeDiceYQueda) {
  prueba::AppTemporal t;
  const QStringList antes = bajas(t.app());
  Ajustes archivo = t->ajustes;
  archivo.pendiente.baja = QDate(2005, 6, 5);
  archivos::escribirDatos(t->ruta("datos.rpt"), archivo);
  t->ajustes = archivo;
  t->conexion().Execute("CREATE TRIGGER bloqueo BEFORE UPDATE ON SOCIOS "
                        "BEGIN SELECT RAISE(ABORT, 'socios bloqueados'); END");
  const Resultado r = parametros::terminarBaja(t.app());
  EXPECT_TRUE(r.fallo());
  EXPECT_TRUE(r.texto.startsWith(t->TextoMensaje(1216).arg("5/6/2005"))) << r.texto.toStdString();
  EXPECT_TRUE(r.texto.contains("socios bloqueados"));
  EXPECT_EQ(bajas(t.app()), antes);
  Ajustes leido;
  ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
  EXPECT_EQ(leido.pendiente.baja, QDate(2005, 6, 5));
}
