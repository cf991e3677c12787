// The report protocol: fresh elements, the reset, the failure a run returns,
// and the destinations.
#include "app/fcrystal.h"
#include "app/frontera.h"
#include "app/mensajes.h"
#include "app/textos_error.h"
#include "ayuda.h"
#include "platform/archivo/archivo.h"
#include "platform/informes/error.h"
#include "platform/informes/motivo.h"
#include "platform/ui/impresoras.h"
#include "shared/ejecutar_informe.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Replaces the whole content of a file in the app's folder; the tests use it to plant templates,
// good or broken.
void escribir(Aplicacion &app, const QString &archivo, const QByteArray &texto) {
  QFile f(app.ruta(archivo));
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(texto);
}

// A missing file reads as "(no existe)", so comparing before and after also catches a file that
// was deleted.
QByteArray leer(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// Minimal template: LIBROS in ascending NULI, a header that prints formula `cabecera` (empty
// unless a run sets it) and one detail line per book. With no settings its text starts "6 Platero
// y yo\n7 ", from the sample data.
const QByteArray kSencilla = R"([informe]
tabla = LIBROS
orden = +{LIBROS.NULI}
[formulas]
cabecera = ''
[encabezado]
texto : {@cabecera}
[detalle]
texto : {LIBROS.NULI} {LIBROS.TITU}
)";

} // namespace

TEST(ProtocoloInformes, CadaEjecucionUsaUnElementoNuevoSinRestosDeLaAnterior) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  escribir(app, "sencilla.rpt", kSencilla);
  FCrystal &f = fcrystal(app);
  // Element 0 exists before any run; each run then loads the next index.
  ASSERT_NE(f.CR1(0), nullptr);
  ASSERT_EQ(fcrystal(app).ultimo()->indice(), 0);

  TrabajoInforme uno;
  uno.plantilla = app.ruta("sencilla.rpt");
  uno.titulo = "Primero";
  // Only book 6, descending, with header 'Uno': the first preview's text is expected to start
  // "Uno\n6 Platero y yo".
  uno.seleccion = "{LIBROS.NULI} = 6";
  uno.formulas = {"cabecera='Uno'"};
  uno.orden = {"-{LIBROS.NULI}"};
  ASSERT_TRUE(EjecutarInforme(app, uno).hecho);
  EXPECT_EQ(fcrystal(app).ultimo()->indice(), 1);

  TrabajoInforme dos;
  // A bare file name, resolved in the app's folder.
  dos.plantilla = "sencilla.rpt";
  ASSERT_TRUE(EjecutarInforme(app, dos).hecho);
  const ControlInforme *segundo = fcrystal(app).ultimo();
  EXPECT_EQ(segundo->indice(), 2);
  // Starting run two unloads run one's element, yet run one's preview stays open, as the two
  // windows below show.
  EXPECT_EQ(f.CR1(1), nullptr) << "el elemento 1 se descarga";
  EXPECT_TRUE(segundo->trabajo() == TrabajoInforme{});
  // "6 ... 7" in ascending order with no header line proves that neither run one's selection, nor
  // its order, nor its formula reached run two.
  EXPECT_TRUE(segundo->documento()->texto().startsWith("6 Platero y yo\n7 "))
      << "sin la cabecera ni el orden de antes";

  // Two previews open, each titled by its run.
  const auto vistas = f.vistas();
  ASSERT_EQ(vistas.size(), 2);
  EXPECT_EQ(vistas[0]->windowTitle(), "Primero");
  // A run with no title is titled by its template's file name.
  EXPECT_EQ(vistas[1]->windowTitle(), "sencilla.rpt");
  EXPECT_TRUE(vistas[0]->isVisible());
  EXPECT_TRUE(vistas[0]->documento().texto().startsWith("Uno\n6 Platero y yo"));
}

// A run started while another was being laid out (its hourglass let the
// waiting events run: a click, a timer) unloaded the element the first run
// was still writing into. Each run ends whole in its own element, and the
// next run after both unloads them.
TEST(ProtocoloInformes, UnaEjecucionDentroDeOtraNoDescargaElElementoQueSigue) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  escribir(app, "sencilla.rpt", kSencilla);
  FCrystal &f = fcrystal(app);
  TrabajoInforme fuera, dentro;
  fuera.plantilla = dentro.plantilla = "sencilla.rpt";
  fuera.titulo = "Fuera";
  dentro.titulo = "Dentro";
  dentro.seleccion = "{LIBROS.NULI} = 6";
  int elementoFuera = -1;
  bool hechaDentro = false;
  QObject contexto;
  // A zero timer fires only when the outer run lets waiting events through during layout; it
  // records the outer run's element and starts the inner run there.
  QTimer::singleShot(0, &contexto, [&] {
    elementoFuera = f.ultimo()->indice();
    hechaDentro = EjecutarInforme(app, dentro).hecho;
    EXPECT_NE(f.CR1(elementoFuera), nullptr) << "the first run is still using it";
  });
  ASSERT_TRUE(EjecutarInforme(app, fuera).hecho);
  ASSERT_TRUE(hechaDentro) << "the second run did not start inside the first";
  const ControlInforme *primero = f.CR1(elementoFuera);
  ASSERT_NE(primero, nullptr);
  ASSERT_NE(primero->documento(), nullptr);
  EXPECT_TRUE(primero->documento()->texto().startsWith("6 Platero y yo\n7 "));
  EXPECT_TRUE(primero->trabajo() == TrabajoInforme{});
  // The newest element belongs to the inner run, whose selection keeps only book 6; the outer
  // element kept the full ascending list.
  EXPECT_EQ(f.ultimo()->documento()->texto(), "6 Platero y yo");
  QStringList titulos;
  for (const informes::VistaPrevia *v : f.vistas())
    titulos << v->windowTitle();
  // The inner run finishes first, so its preview opens before the outer one.
  EXPECT_EQ(titulos, QStringList({"Dentro", "Fuera"}));

  // The next run after both unloads both of their elements and takes the following index.
  ASSERT_TRUE(EjecutarInforme(app, dentro).hecho);
  EXPECT_EQ(f.CR1(elementoFuera), nullptr);
  EXPECT_EQ(f.CR1(elementoFuera + 1), nullptr);
  EXPECT_EQ(f.ultimo()->indice(), elementoFuera + 2);
}

TEST(ProtocoloInformes, ElRegistroDePruebasRecibeCadaEjecucionConSusAjustes) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  escribir(app, "sencilla.rpt", kSencilla);
  const QString pdf = app.ruta("salida.pdf");
  {
    // Records every run made while it lives, failing runs included: two are expected below, the
    // second with the missing template.
    prueba::InformesGrabados grabados;
    TrabajoInforme t;
    // The folder part of the path is dropped: the request reaches the engine with the same file
    // name in the app's folder.
    t.plantilla = "/otra/carpeta/sencilla.rpt";
    t.titulo = "Título";
    t.seleccion = "{LIBROS.NULI} = 6";
    // The empty first formula is passed on as given, not removed.
    t.formulas = {"", "cabecera='Uno'"};
    t.orden = {"-{LIBROS.NULI}"};
    t.destino = TrabajoInforme::Archivo;
    t.archivoPdf = pdf;
    ASSERT_TRUE(EjecutarInforme(app, t).hecho);
    TrabajoInforme falta;
    falta.plantilla = "noexiste.rpt";
    EXPECT_FALSE(EjecutarInforme(app, falta).hecho);

    // The missing template is recorded too, with its name as given.
    ASSERT_EQ(grabados.ejecuciones().size(), 2u);
    const EjecucionInforme &e = grabados.ejecuciones()[0];
    EXPECT_EQ(e.peticion.plantilla, app.ruta("sencilla.rpt"));
    EXPECT_EQ(e.peticion.titulo, "Título");
    EXPECT_EQ(e.peticion.seleccion, "{LIBROS.NULI} = 6");
    EXPECT_EQ(e.peticion.formulas, (QStringList{"", "cabecera='Uno'"}));
    EXPECT_EQ(e.peticion.orden, QStringList{"-{LIBROS.NULI}"});
    EXPECT_EQ(e.peticion.hoy, app.hoy());
    EXPECT_EQ(e.destino, TrabajoInforme::Archivo);
    EXPECT_EQ(e.archivoPdf, pdf);
    EXPECT_EQ(prueba::InformesGrabados::plantilla(grabados.ultima()), "noexiste.rpt");
  }
  // Once the recorder is gone a run goes on unwatched.
  TrabajoInforme t;
  t.plantilla = "sencilla.rpt";
  t.destino = TrabajoInforme::Archivo;
  t.archivoPdf = pdf;
  EXPECT_TRUE(EjecutarInforme(app, t).hecho);
}

// The one call every report goes through: what it is given reaches the
// engine, and the element it leaves behind keeps what the run laid out but
// none of what it was given, so the next run starts from nothing.
TEST(ProtocoloInformes, EjecutarInformeNoDejaHerenciaALaSiguiente) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  escribir(app, "sencilla.rpt", kSencilla);
  prueba::InformesGrabados grabados;
  TrabajoInforme t;
  t.plantilla = "sencilla.rpt";
  t.titulo = "Primero";
  // A range selection over books 6 and 7 in descending order, so the text starts with the header
  // and book 7.
  t.seleccion = "{LIBROS.NULI} in 6 to 7";
  t.formulas = {"", "cabecera='Uno'"};
  t.orden = {"-{LIBROS.NULI}"};
  const CorridaInforme uno = EjecutarInforme(app, t);
  EXPECT_TRUE(uno.hecho);
  // A successful run returns error code 0.
  EXPECT_EQ(uno.codigoError, 0);
  const ControlInforme *cr = fcrystal(app).ultimo();
  ASSERT_TRUE(cr && cr->documento());
  EXPECT_TRUE(cr->documento()->texto().startsWith("Uno\n7 "));
  EXPECT_EQ(cr->vista()->windowTitle(), "Primero");
  EXPECT_TRUE(cr->trabajo() == TrabajoInforme{});

  TrabajoInforme sola;
  sola.plantilla = "sencilla.rpt";
  ASSERT_TRUE(EjecutarInforme(app, sola).hecho);
  ASSERT_EQ(grabados.ejecuciones().size(), 2u);
  const informes::Peticion &p1 = grabados.ejecuciones()[0].peticion;
  EXPECT_EQ(p1.titulo, "Primero");
  EXPECT_EQ(p1.seleccion, "{LIBROS.NULI} in 6 to 7");
  EXPECT_EQ(p1.formulas, (QStringList{"", "cabecera='Uno'"}));
  EXPECT_EQ(p1.orden, QStringList{"-{LIBROS.NULI}"});
  // The second request carries only the template: every field set on the first job is empty here.
  const informes::Peticion &p2 = grabados.ultima().peticion;
  EXPECT_TRUE(p2.titulo.isEmpty());
  EXPECT_TRUE(p2.seleccion.isEmpty());
  EXPECT_TRUE(p2.formulas.isEmpty());
  EXPECT_TRUE(p2.orden.isEmpty());
  // The default destination is the preview window.
  EXPECT_EQ(grabados.ultima().destino, TrabajoInforme::Ventana);
  EXPECT_TRUE(fcrystal(app).vistas().last()->documento().texto().startsWith("6 Platero y yo\n"));
}

// A failed run showed its box from inside the run, in the middle of the rule
// that asked for it, beside the result the rule returned. The failure now
// comes back with the run, and the rule's window shows it like any other.
TEST(ProtocoloInformes, UnFalloSeMostrabaDesdeDentroDeLaReglaEnVezDeVolverConElla) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  prueba::Cuadros cuadros;
  TrabajoInforme falta;
  falta.plantilla = "noexiste.rpt";
  const CorridaInforme r = EjecutarInforme(app, falta);
  EXPECT_FALSE(r.hecho);
  // 20504 is the code for a template that cannot be opened; the message names the file.
  EXPECT_EQ(r.codigoError, 20504);
  EXPECT_TRUE(r.textoError.contains("noexiste.rpt")) << r.textoError.toStdString();
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
  EXPECT_TRUE(fcrystal(app).ultimo()->trabajo() == TrabajoInforme{});

  // The failure turns into a Resultado, which the caller shows; mostrar gives it message 112 as
  // title and the critical icon.
  const Resultado dicho = r.resultado();
  EXPECT_TRUE(dicho.fallo());
  mostrar(nullptr, dicho, "Ventana");
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, r.textoError);
  EXPECT_EQ(cuadros.vistos[0].titulo, app.TextoMensaje(112));
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Critico);

  // A rule that tells its window as it goes hands the failure over at once.
  QList<Resultado> dichos;
  // The callback form hands a failure to the callback and the result converts to false.
  EXPECT_FALSE(EjecutarInforme(app, falta, [&](const Resultado &x) { dichos << x; }));
  ASSERT_EQ(dichos.size(), 1);
  EXPECT_EQ(dichos[0].texto, r.textoError);
  TrabajoInforme bien;
  bien.plantilla = "noexiste.rpt";
  // Writing the template under the missing name makes the same job succeed; a success does not
  // reach the callback, so the list still holds one.
  escribir(app, "noexiste.rpt", kSencilla);
  EXPECT_TRUE(EjecutarInforme(app, bien, [&](const Resultado &x) { dichos << x; }));
  EXPECT_EQ(dichos.size(), 1);
  EXPECT_EQ(cuadros.vistos.size(), 1);
}

// A rule holds the core only; its run still reaches the shell's preview. The
// bare core, with no windows to show it in, runs nothing and says so.
TEST(ProtocoloInformes, UnaReglaEjecutaPorElNucleoYSinVentanasNoSeEjecutaNada) {
  prueba::AppTemporal a;
  escribir(a.app(), "sencilla.rpt", kSencilla);
  TrabajoInforme t;
  t.plantilla = "sencilla.rpt";
  t.titulo = "Desde una regla";
  {
    prueba::InformesGrabados grabados;
    // The app seen through its core part still opens the preview of the shell.
    Nucleo &nucleo = a.app();
    EXPECT_TRUE(EjecutarInforme(nucleo, t).hecho);
    ASSERT_EQ(fcrystal(a.app()).vistas().size(), 1);
    EXPECT_EQ(fcrystal(a.app()).vistas()[0]->windowTitle(), "Desde una regla");
    EXPECT_EQ(grabados.ejecuciones().size(), 1u);
  }
  prueba::InformesGrabados grabados;
  prueba::Cuadros cuadros;
  // A core on the same folder with no windows: the run fails without recording a request, showing
  // a box or opening a preview.
  Nucleo solo(a.carpeta());
  const CorridaInforme r = EjecutarInforme(solo, t);
  EXPECT_FALSE(r.hecho);
  EXPECT_TRUE(grabados.vacio());
  EXPECT_TRUE(cuadros.vistos.empty());
  EXPECT_EQ(fcrystal(a.app()).vistas().size(), 1);
}

TEST(ProtocoloInformes, UnaPlantillaQueFaltaOMalEscritaSeDiceConSuNombre) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  prueba::Cuadros cuadros;
  // One broken or missing template, the code it must give and the pieces its message must contain.
  struct Caso {
    QByteArray texto; // empty: no file
    const char *seleccion;
    int codigo;
    QStringList dice;
  };
  const QList<Caso> casos = {
      {{}, "", 20504, {"lSocio.rpt", "No se puede abrir", app.carpeta()}},
      {"[informe]\ntabla = LIBROS\n[detalle]\ntexto : {LIBROS.TITU\n",
       "",
       20515,
       {"lSocio.rpt", "línea 4"}},
      {"[informe]\ntabla = LIBROS\n[nada]\n", "", 20510, {"lSocio.rpt", "línea 3", "[nada]"}},
      {kSencilla, "{LIBROS.NULI} = = 3", 20515, {"lSocio.rpt", "{LIBROS.NULI} = = 3"}},
  };
  for (const Caso &c : casos) {
    // Removed first, so the case with empty text really has no file, and a previous case's file
    // never leaks into the next.
    QFile::remove(app.ruta("lSocio.rpt"));
    if (!c.texto.isEmpty())
      escribir(app, "lSocio.rpt", c.texto);
    cuadros.vistos.clear();
    TrabajoInforme t;
    t.plantilla = app.ruta("lSocio.rpt");
    t.seleccion = c.seleccion;
    const CorridaInforme r = EjecutarInforme(app, t);
    EXPECT_FALSE(r.hecho);
    EXPECT_EQ(r.codigoError, c.codigo);
    EXPECT_EQ(r.tituloError, app.TextoMensaje(112));
    for (const QString &d : c.dice)
      EXPECT_TRUE(r.textoError.contains(d)) << r.textoError.toStdString();
    // A failed run leaves the element without a preview window.
    EXPECT_EQ(fcrystal(app).ultimo()->vista(), nullptr);
  }
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
  EXPECT_TRUE(fcrystal(app).vistas().isEmpty());
}

TEST(ProtocoloInformes, UnaPlantillaSoloSeAbreDeLaCarpetaDelPrograma) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  prueba::CarpetaTemporal otra;
  QFile f(otra.archivo("ajena.rpt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(kSencilla);
  f.close();
  prueba::Cuadros cuadros;
  TrabajoInforme t;
  t.plantilla = otra.archivo("ajena.rpt");
  // The file exists outside the app's folder and is not read; once a file with the same name sits
  // in the app's folder, the same job succeeds.
  EXPECT_EQ(EjecutarInforme(app, t).codigoError, 20504);
  escribir(app, "ajena.rpt", kSencilla);
  EXPECT_TRUE(EjecutarInforme(app, t).hecho);
}

TEST(ProtocoloInformes, DestinoArchivoEImpresora) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  escribir(app, "sencilla.rpt", kSencilla);
  prueba::CarpetaTemporal salida;
  TrabajoInforme t;
  t.plantilla = "sencilla.rpt";
  t.destino = TrabajoInforme::Archivo;
  t.archivoPdf = salida.archivo("sencilla.pdf");
  ASSERT_TRUE(EjecutarInforme(app, t).hecho);
  EXPECT_TRUE(prueba::textoPdf(t.archivoPdf).contains("Platero y yo"));
  // The file destination writes the PDF and opens no preview.
  EXPECT_TRUE(fcrystal(app).vistas().isEmpty());

  // Missing parent folders are not created: the run fails and its message names the file.
  t.archivoPdf = salida.archivo("no/existe/sencilla.pdf");
  CorridaInforme r = EjecutarInforme(app, t);
  EXPECT_FALSE(r.hecho);
  EXPECT_TRUE(r.textoError.contains("sencilla.pdf")) << r.textoError.toStdString();

  // With an empty printer list the printer destination fails with message 844; nullopt afterwards
  // puts the real printer list back.
  ui::fijarImpresorasPrueba(QStringList{});
  t.destino = TrabajoInforme::Impresora;
  r = EjecutarInforme(app, t);
  EXPECT_FALSE(r.hecho);
  EXPECT_EQ(r.textoError, app.TextoMensaje(844));
  ui::fijarImpresorasPrueba(std::nullopt);
}

// A PDF written on a full disk was reported as done, by the file destination
// and by the preview's "save as" alike, over an old file cut short. Each step
// of the write that fails now leaves the old file, and the box says the disk
// is full in the interface language.
TEST(ProtocoloInformes, UnPdfEnUnDiscoLlenoNoSeDaPorGuardado) {
  // Clears the failure hook when the test ends, even when an ASSERT leaves it early, so no other
  // test sees injected failures.
  struct SinFallo {
    ~SinFallo() { archivo::fijarFalloPrueba({}); }
  } limpio;
  for (int idioma : {1, 2, 3}) {
    SCOPED_TRACE(idioma);
    prueba::AppTemporal a({idioma});
    Aplicacion &app = a.app();
    escribir(app, "sencilla.rpt", kSencilla);
    prueba::CarpetaTemporal salida;
    const QString pdf = salida.archivo("sencilla.pdf");
    TrabajoInforme aArchivo;
    aArchivo.plantilla = "sencilla.rpt";
    aArchivo.destino = TrabajoInforme::Archivo;
    aArchivo.archivoPdf = pdf;
    ASSERT_TRUE(EjecutarInforme(app, aArchivo).hecho);
    // The good PDF from this run; each failed write below must leave it byte for byte.
    const QByteArray antes = leer(pdf);
    // Message 1050 with the file's native path, in the language of this pass.
    const QString lleno = app.TextoMensaje(1050).arg(QDir::toNativeSeparators(pdf));
    for (archivo::Paso paso : {archivo::Paso::Escribir, archivo::Paso::Sincronizar,
                               archivo::Paso::Comprobar, archivo::Paso::Renombrar}) {
      SCOPED_TRACE(int(paso));
      auto fallar = [&] {
        // Only the chosen step fails, with ENOSPC (no space left); every other step returns 0.
        archivo::fijarFalloPrueba(
            [&](archivo::Paso p, const QString &) { return p == paso ? ENOSPC : 0; });
      };
      {
        fallar();
        // The run shows nothing itself: its failure comes back with it.
        prueba::Cuadros cuadros;
        const CorridaInforme r = EjecutarInforme(app, aArchivo);
        EXPECT_FALSE(r.hecho);
        EXPECT_TRUE(cuadros.vistos.isEmpty());
        EXPECT_EQ(r.textoError, lleno);
        EXPECT_EQ(r.codigoError, informes::Error::Archivo);
        archivo::fijarFalloPrueba({});
      }
      {
        TrabajoInforme vista;
        vista.plantilla = "sencilla.rpt";
        ASSERT_TRUE(EjecutarInforme(app, vista).hecho);
        informes::VistaPrevia *v = fcrystal(app).ultimo()->vista();
        ASSERT_NE(v, nullptr);
        fallar();
        prueba::Cuadros cuadros;
        // The preview's save fails as well, but unlike a run it shows its own box, exactly one.
        EXPECT_FALSE(v->guardarComo(pdf));
        archivo::fijarFalloPrueba({});
        ASSERT_EQ(cuadros.vistos.size(), 1);
        EXPECT_EQ(cuadros.vistos[0].texto, lleno);
        EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Critico);
        v->close();
        // Closing only posts the window's deletion; sending deferred deletes destroys it before
        // the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
      EXPECT_EQ(leer(pdf), antes);
      // Hidden files are listed too, so a temporary file left behind by a failed write would show
      // here.
      EXPECT_EQ(QDir(salida.ruta()).entryList(QDir::Files | QDir::Hidden),
                QStringList{"sencilla.pdf"});
    }
  }
}

// Every print went to a default printer while the one picked in the printer
// setup was read by nobody. The printers here are stand-ins that write
// <name>.pdf, so the file says which printer a print went to.
TEST(ProtocoloInformes, SeImprimiaEnLaPredeterminadaYNoEnLaElegida) {
  enum Via { Destino, BotonDeLaVista };
  struct Caso {
    const char *nombre;
    Via via;
    QString elegida;                    // picked in the printer setup; empty: none
    std::optional<QString> enElDialogo; // the preview's print dialog answer; nullopt: cancelled
    QString esperada;                   // the printer that prints; empty: none
  } casos[] = {
      {"sin elegir, la primera", Destino, {}, {}, "Láser"},
      {"la elegida", Destino, "Etiquetas", {}, "Etiquetas"},
      {"el diálogo abre en la elegida", BotonDeLaVista, "Etiquetas", "Etiquetas", "Etiquetas"},
      {"otra en el diálogo, solo esta vez", BotonDeLaVista, "Etiquetas", "Láser", "Láser"},
      {"diálogo cancelado", BotonDeLaVista, "Etiquetas", std::nullopt, {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::AppTemporal a;
    Aplicacion &app = a.app();
    escribir(app, "sencilla.rpt", kSencilla);
    prueba::CarpetaTemporal salida;
    prueba::Cuadros cuadros;
    ui::fijarImpresorasPrueba(QStringList{"Láser", "Etiquetas"}, salida.ruta());
    if (!c.elegida.isEmpty()) {
      // The queued answer picks this printer in the printer setup dialog.
      cuadros.responder(ui::Respuesta::Aceptar, c.elegida);
      ASSERT_TRUE(ui::elegirImpresora(nullptr, "Seleccionar impresora", "&Aceptar"));
    }
    // Cleared so that later checks count only boxes from the print itself.
    cuadros.vistos.clear();
    TrabajoInforme t;
    t.plantilla = "sencilla.rpt";
    t.titulo = "Impresa";
    if (c.via == Destino) {
      t.destino = TrabajoInforme::Impresora;
      const CorridaInforme r = EjecutarInforme(app, t);
      EXPECT_TRUE(r.hecho) << r.textoError.toStdString();
      EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
    } else {
      ASSERT_TRUE(EjecutarInforme(app, t).hecho);
      const ControlInforme &cr = *fcrystal(app).ultimo();
      ASSERT_NE(cr.vista(), nullptr);
      if (c.enElDialogo)
        cuadros.responder(ui::Respuesta::Aceptar, *c.enElDialogo);
      else
        cuadros.responder(ui::Respuesta::Cancelar);
      // The preview's print action; triggering it shows the print dialog, which gets the queued
      // answer.
      auto *imprimir = cr.vista()->findChild<QAction *>("Imprimir");
      ASSERT_NE(imprimir, nullptr);
      imprimir->trigger();
      ASSERT_EQ(cuadros.vistos.size(), 1);
      EXPECT_TRUE(cuadros.vistos[0].eligeImpresora);
      // The dialog opens on the printer chosen in the setup, or on nothing when none was chosen.
      EXPECT_EQ(cuadros.vistos[0].valorInicial, c.elegida);
      cr.vista()->close();
    }
    for (const QString impresora : {"Láser", "Etiquetas"}) {
      const QString pdf = salida.archivo(impresora + ".pdf");
      // Exactly the expected printer's file exists; a cancelled dialog leaves none.
      EXPECT_EQ(QFile::exists(pdf), impresora == c.esperada) << impresora.toStdString();
      if (impresora == c.esperada) {
        EXPECT_TRUE(prueba::textoPdf(pdf).contains("Platero y yo"));
      }
    }
    // A print elsewhere is for that print only: the choice stays.
    EXPECT_EQ(ui::impresoraElegida(), c.elegida.isEmpty() ? "Láser" : c.elegida);
    ui::fijarImpresorasPrueba(std::nullopt);
  }
}

TEST(ProtocoloInformes, AvisoSinImpresora) {
  // Language 2 gives the Catalan texts checked below.
  prueba::AppTemporal a({2});
  prueba::Cuadros cuadros;
  AvisoSinImpresora(a.app());
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_EQ(cuadros.vistos[0].texto, "No hi ha cap impressora seleccionada");
  EXPECT_EQ(cuadros.vistos[0].titulo, "Atenció");
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Critico);
  EXPECT_EQ(cuadros.vistos[0].botones, ui::Botones::Aceptar);
}

TEST(ProtocoloInformes, LaVistaPreviaPasaPaginasYGuardaPdf) {
  prueba::AppTemporal a;
  Aplicacion &app = a.app();
  {
    db::Transaccion t(app.conexion());
    // Three hundred extra books in one transaction make the list span more than two pages.
    for (int i = 100; i < 400; ++i)
      app.conexion().Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, 'Relleno')", {i});
    t.confirmar();
  }
  escribir(app, "sencilla.rpt", kSencilla);
  TrabajoInforme t;
  t.plantilla = "sencilla.rpt";
  t.titulo = "Muchos";
  ASSERT_TRUE(EjecutarInforme(app, t).hecho);
  informes::VistaPrevia *v = fcrystal(app).ultimo()->vista();
  ASSERT_NE(v, nullptr);
  const int paginas = v->documento().numPaginas();
  ASSERT_GT(paginas, 2);
  EXPECT_EQ(v->vista()->pageCount(), paginas);
  v->irAPagina(2);
  EXPECT_EQ(v->paginaActual(), 2);
  // A page past the end stops at the last page.
  v->irAPagina(paginas + 5);
  EXPECT_EQ(v->paginaActual(), paginas);
  EXPECT_EQ(v->findChild<QLabel *>("LPagina")->text().trimmed(),
            QStringLiteral("Página %1 de %1").arg(paginas));
  prueba::CarpetaTemporal salida;
  ASSERT_TRUE(v->guardarComo(salida.archivo("vista.pdf")));
  EXPECT_EQ(prueba::paginasPdf(salida.archivo("vista.pdf")), paginas);
  // A screenshot of the preview, saved in the captures folder.
  v->grab().save(QDir(prueba::carpetaCapturas()).filePath("vista_previa.png"));
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A preview that has been closed and deleted leaves the list of previews.
  EXPECT_TRUE(fcrystal(app).vistas().isEmpty());
}

// "Save as PDF" asks for the file through the program's dialog seam, offering
// the run's title as the name in the user's home folder; a cancelled dialog
// writes nothing and a file that cannot be written is told.
TEST(ProtocoloInformes, GuardarComoPdfPideElArchivoPorElCuadroDeLaAplicacion) {
  prueba::AppTemporal a;
  prueba::CasaTemporal casa;
  Aplicacion &app = a.app();
  escribir(app, "sencilla.rpt", kSencilla);
  TrabajoInforme t;
  t.plantilla = "sencilla.rpt";
  // The title's punctuation cannot all stay in a file name: the offered name becomes "Socios 1º 2º
  // ¿ A.pdf".
  t.titulo = QString::fromUtf8("Socios: 1º/2º ¿\"A\"?");
  ASSERT_TRUE(EjecutarInforme(app, t).hecho);
  informes::VistaPrevia *v = fcrystal(app).ultimo()->vista();
  ASSERT_NE(v, nullptr);
  QAction *guardar = v->findChild<QAction *>("Guardar");
  ASSERT_NE(guardar, nullptr);
  prueba::CarpetaTemporal salida;

  struct Caso {
    const char *que;
    QString respuesta; // empty: the dialog is cancelled
    bool escrito;
    QString aviso;
  } casos[] = {
      {"cancelado", {}, false, {}},
      {"elegido", salida.archivo("socios.pdf"), true, {}},
      {"carpeta inexistente", salida.archivo("no/hay/socios.pdf"), false,
       textos_error::escritura(app, salida.archivo("no/hay/socios.pdf"),
                               QString::fromLocal8Bit(std::strerror(ENOENT)), ENOENT)},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    prueba::Cuadros cuadros;
    // An empty answer means the dialog is cancelled.
    if (!c.respuesta.isEmpty())
      cuadros.teclear(c.respuesta);
    guardar->trigger();
    // The first box is the save dialog itself, titled by message 665 and filtered to PDF files.
    ASSERT_GE(cuadros.vistos.size(), 1);
    const ui::Cuadro &d = cuadros.vistos[0];
    EXPECT_TRUE(d.guardaArchivo);
    EXPECT_FALSE(d.pideArchivo);
    EXPECT_EQ(d.titulo, app.TextoMensaje(665));
    EXPECT_EQ(d.filtro, "PDF|*.pdf");
    EXPECT_EQ(d.valorInicial, QDir::home().filePath(QString::fromUtf8("Socios 1º 2º ¿ A.pdf")));
    if (!c.respuesta.isEmpty()) {
      EXPECT_EQ(QFile::exists(c.respuesta), c.escrito);
    }
    if (c.escrito) {
      EXPECT_EQ(prueba::paginasPdf(c.respuesta), v->documento().numPaginas());
    }
    if (c.aviso.isEmpty()) {
      EXPECT_EQ(cuadros.vistos.size(), 1);
    } else {
      // A file that cannot be written adds a second box, the write error text with the critical
      // icon.
      ASSERT_EQ(cuadros.vistos.size(), 2);
      EXPECT_EQ(cuadros.vistos[1].texto, c.aviso);
      EXPECT_EQ(cuadros.vistos[1].icono, ui::Icono::Critico);
    }
  }
  // Only the chosen case wrote a file.
  EXPECT_EQ(QDir(salida.ruta()).entryList(QDir::Files), QStringList{"socios.pdf"});
  v->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A broken template's detail line was the engine's Spanish in Catalan and
// Galician: each part is now said from the message table by its kind.
TEST(ProtocoloInformes, LoQueFallaDeUnaPlantillaSeDiceEnElIdiomaDelPrograma) {
  struct Caso {
    QByteArray texto;
    const char *seleccion;
    // Indexed by language minus one: Spanish 1, Catalan 2, Galician 3.
    const char *dice[3]; // es, ca, gl
  };
  const Caso casos[] = {
      {"[informe]\ntabla = LIBROS\n[detalle]\ntexto : {LIBROS.NOEXISTE}\n",
       "",
       {"línea 4, «{LIBROS.NOEXISTE}»: la tabla LIBROS no tiene el campo NOEXISTE",
        "línia 4, «{LIBROS.NOEXISTE}»: la taula LIBROS no té el camp NOEXISTE",
        "liña 4, «{LIBROS.NOEXISTE}»: a táboa LIBROS non ten o campo NOEXISTE"}},
      {"[informe]\ntabla = LIBROS\n[nada]\n",
       "",
       {"línea 3: sección desconocida [nada]", "línia 3: secció desconeguda [nada]",
        "liña 3: sección descoñecida [nada]"}},
      {"[informe]\ntabla = LIBROS\n[detalle]\ntexto : {LIBROS.TITU\n",
       "",
       {"línea 4, fórmula «{LIBROS.TITU»: falta la llave de cierre «}» (carácter 1)",
        "línia 4, fórmula «{LIBROS.TITU»: falta la clau de tancament «}» (caràcter 1)",
        "liña 4, fórmula «{LIBROS.TITU»: falta a chave de peche «}» (carácter 1)"}},
      // The user's own formula keeps its text, "%1" included.
      {kSencilla,
       "{LIBROS.NULI} = '%1' and",
       {"fórmula de selección «{LIBROS.NULI} = '%1' and»: se esperaba un valor y la fórmula se "
        "acaba (carácter 25)",
        "fórmula de selecció «{LIBROS.NULI} = '%1' and»: s'esperava un valor i la fórmula s'acaba "
        "(caràcter 25)",
        "fórmula de selección «{LIBROS.NULI} = '%1' and»: agardábase un valor e a fórmula remata "
        "(carácter 25)"}},
  };
  for (int idioma : {1, 2, 3}) {
    prueba::AppTemporal a({.idioma = idioma});
    Aplicacion &app = a.app();
    for (const Caso &c : casos) {
      escribir(app, "lSocio.rpt", c.texto);
      TrabajoInforme t;
      t.plantilla = app.ruta("lSocio.rpt");
      t.seleccion = QString::fromUtf8(c.seleccion);
      const CorridaInforme r = EjecutarInforme(app, t);
      EXPECT_FALSE(r.hecho);
      const QStringList lineas = r.textoError.split('\n');
      // The error text has two lines; the second is the localized detail compared below.
      ASSERT_EQ(lineas.size(), 2) << r.textoError.toStdString();
      EXPECT_EQ(lineas[1], QString::fromUtf8(c.dice[idioma - 1])) << idioma;
    }
  }
}

// Every kind the engine can name has its text in the three languages, with
// the same values in it; the Spanish one is the engine's own.
TEST(ProtocoloInformes, CadaMotivoDelMotorTieneSuTexto) {
  prueba::AppTemporal a;
  Mensajes m = Mensajes::integrada();
  // Placeholders %1 to %9, which each translation must keep.
  static const QRegularExpression marca(QStringLiteral("%[1-9]"));
  // Sorted, so a translation may place the values in another order.
  auto marcas = [](const QString &t) {
    QStringList l;
    for (auto i = marca.globalMatch(t); i.hasNext();)
      l << i.next().captured();
    l.sort();
    return l;
  };
  for (int c = 0; c < informes::kClasesMotivo; ++c) {
    const auto clase = informes::Motivo::Clase(c);
    // The Spanish entry for each kind is the engine's own Spanish text.
    EXPECT_EQ(m.parte(1, kMensajeMotivos, c), informes::espanol(clase)) << c;
    for (int idioma : {2, 3}) {
      const QString t = m.parte(idioma, kMensajeMotivos, c);
      EXPECT_FALSE(t.isEmpty()) << c << ' ' << idioma;
      EXPECT_EQ(marcas(t), marcas(informes::espanol(clase))) << c << ' ' << idioma;
    }
  }
  // The index one past the last kind has no text.
  EXPECT_TRUE(m.parte(1, kMensajeMotivos, informes::kClasesMotivo).isEmpty());
}
