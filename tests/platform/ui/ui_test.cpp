/*
 * Each test drives one part of the ui layer through hooks that stand in for the outside world:
 * prueba::Cuadros collects each box in its vistos list and answers the next one set with
 * responder, while fijarNavegador, fijarImpresorasPrueba and fijarTerminar replace the browser,
 * the printer list and the program's end. Every test that sets such a hook puts the default back
 * (an empty function or std::nullopt) before it ends, so later tests see the real behaviour. The
 * window registry tests build their own ui::RegistroVentanas and close everything with
 * cerrarTodas, so no window outlives its test.
 */
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/espera.h"
#include "platform/ui/fin.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/registro.h"
#include "platform/ui/web.h"
#include "support/cuadros_prueba.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// Any number n gives "m<n>", so 21 reads "m21"; only 112 gives "Atención", the word the box titled
// with Titulo::Atencion is expected to carry.
QString texto(int n) {
  return n == 112 ? QStringLiteral("Atención") : QStringLiteral("m%1").arg(n);
}

// Titulo::Ventana takes the caption of the top window that holds the widget: hijo has no caption
// of its own but sits in "Clave de acceso". A window with an empty caption, or no widget at all,
// falls back to "Norvi32", and Titulo::Programa gives "Norvi32" even when the window has a
// caption.
TEST(Cuadros, ElTituloSigueLasReglasDeCadaCuadro) {
  prueba::Cuadros cuadros;
  QWidget ventana;
  ventana.setWindowTitle("Clave de acceso");
  auto *hijo = new QWidget(&ventana);
  QWidget sinTitulo;

  ui::mensaje(hijo, texto, 21, ui::Titulo::Ventana, ui::Icono::Exclamacion);
  ui::mensaje(&sinTitulo, texto, 21, ui::Titulo::Ventana);
  ui::mensaje(nullptr, texto, 21, ui::Titulo::Ventana);
  ui::mensaje(hijo, texto, 11, ui::Titulo::Atencion);
  ui::mensaje(hijo, texto, 26, ui::Titulo::Programa);

  // ASSERT rather than EXPECT, so a missing box stops the test before vistos is indexed out of
  // range.
  ASSERT_EQ(cuadros.vistos.size(), 5);
  EXPECT_EQ(cuadros.vistos[0].texto, "m21");
  EXPECT_EQ(cuadros.vistos[0].titulo, "Clave de acceso"); // the caption of the box's window
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Exclamacion);
  EXPECT_EQ(cuadros.vistos[1].titulo, "Norvi32");
  EXPECT_EQ(cuadros.vistos[2].titulo, "Norvi32");
  EXPECT_EQ(cuadros.vistos[3].titulo, "Atención");
  EXPECT_EQ(cuadros.vistos[4].titulo, "Norvi32");
}

// The cut is 12000 twips of screen width, inclusive: at or above it the window is centred in zona,
// below it the window goes to zona's top left corner.
TEST(Colocacion, CentraEnPantallaAnchaYVaArribaALaIzquierdaEnLaEstrecha) {
  const QRect zona(0, 0, 800, 560);
  const QSize v(200, 100);
  struct Caso {
    int pixeles;
    qreal ppp;
    QPoint esperado;
  } casos[] = {
      {800, 96, QPoint(300, 230)}, // exactly 12000 twips: wide enough
      {799, 96, QPoint(0, 0)},     {1000, 120, QPoint(300, 230)}, // 12000 twips at 120 dpi
      {999, 120, QPoint(0, 0)},    {640, 96, QPoint(0, 0)},
  };
  for (const Caso &c : casos) {
    // Pixels become twips at 1440 per inch: 800 px at 96 dpi is 800 × 15 = 12000 (centred at
    // ((800−200)/2, (560−100)/2) = (300, 230)), while 799 px is 11985 and goes to (0, 0); at 120
    // dpi it is 12 per pixel, so 1000 px is again 12000.
    const int t = ui::twips(c.pixeles, c.ppp);
    EXPECT_EQ(ui::posicion(zona, v, t), c.esperado) << c.pixeles << " px a " << c.ppp;
  }
  // The centre is measured from zona's own corner: 10 + 300 = 310 and 20 + 230 = 250.
  EXPECT_EQ(ui::posicion(QRect(10, 20, 800, 560), v, 15000), QPoint(310, 250));
}

TEST(Web, SoloSeAbrenDireccionesHttpYHttps) {
  QList<QUrl> abiertas;
  // The browser is replaced by a recorder, so no address is really opened and the list shows
  // exactly which ones got through.
  ui::fijarNavegador([&](const QUrl &u) {
    abiertas << u;
    return true;
  });
  struct Caso {
    const char *direccion;
    bool abre;
  } casos[] = {
      {"https://norvi32.example.org/soporte", true},
      {"http://example.org", true},
      {"  HTTPS://Example.org/a?b=c  ", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/x", false},
      {"mailto:a@example.org", false},
      {"http://", false},
      {"", false},
      {"https://exa mple.org", false},
  };
  // abrirWeb returns whether it handed the address on; local files, other schemes, an empty host,
  // an empty string and a host with a space are all refused.
  for (const Caso &c : casos)
    EXPECT_EQ(ui::abrirWeb(QString::fromUtf8(c.direccion)), c.abre) << c.direccion;
  // The default opener is put back before the checks, so a failed ASSERT below cannot leave the
  // recorder in place for later tests.
  ui::fijarNavegador({});
  // Only the three accepted addresses reach the browser; the third was padded and in capitals, and
  // arrives trimmed with scheme and host in lower case.
  ASSERT_EQ(abiertas.size(), 3);
  EXPECT_EQ(abiertas[2].scheme(), "https");
  EXPECT_EQ(abiertas[2].host(), "example.org");
}

// With a fake list set, the first printer is the chosen one until the user picks another.
TEST(Impresoras, LaElegidaEsUnaDeLasInstaladasYCancelarNoCambiaNada) {
  prueba::Cuadros cuadros;
  ui::fijarImpresorasPrueba(QStringList{"Láser", "Etiquetas"});
  EXPECT_EQ(ui::numeroImpresoras(), 2);
  EXPECT_EQ(ui::impresoraElegida(), "Láser");

  // responder fixes the answer and the name the next printer box returns; the box is given the
  // installed names one per line and the current choice as its starting value.
  cuadros.responder(ui::Respuesta::Aceptar, "Etiquetas");
  EXPECT_TRUE(ui::elegirImpresora(nullptr, "Seleccionar Impresora", "&Aceptar"));
  EXPECT_EQ(ui::impresoraElegida(), "Etiquetas");
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].eligeImpresora);
  EXPECT_EQ(cuadros.vistos[0].texto, "Láser\nEtiquetas");
  EXPECT_EQ(cuadros.vistos[0].valorInicial, "Láser");

  // Cancelling, or accepting a name not installed, returns false and leaves "Etiquetas" chosen.
  cuadros.responder(ui::Respuesta::Cancelar);
  EXPECT_FALSE(ui::elegirImpresora(nullptr, "x", "&Aceptar"));
  cuadros.responder(ui::Respuesta::Aceptar, "No existe");
  EXPECT_FALSE(ui::elegirImpresora(nullptr, "x", "&Aceptar"));
  EXPECT_EQ(ui::impresoraElegida(), "Etiquetas");

  // An empty list means no printers and no chosen name; std::nullopt returns to the system's
  // printers.
  ui::fijarImpresorasPrueba(QStringList{});
  EXPECT_EQ(ui::numeroImpresoras(), 0);
  EXPECT_TRUE(ui::impresoraElegida().isEmpty());
  ui::fijarImpresorasPrueba(std::nullopt);
}

// A picture taken from the style is read only when it is shown, and shows
// exactly what the style's own icon shows, at every size and in every mode
// (the dimmed picture of a disabled button too), painted or asked for.
TEST(Iconos, LosDelEstiloSeVenComoLosDelPropioEstilo) {
  // Each number of the program's icon set paired with the standard picture it must look like.
  const struct {
    int numero;
    QStyle::StandardPixmap estandar;
  } casos[] = {{101, QStyle::SP_DialogOkButton},
               {102, QStyle::SP_DialogCloseButton},
               {111, QStyle::SP_TrashIcon},
               {121, QStyle::SP_ArrowBack},
               {127, QStyle::SP_MessageBoxInformation}};
  // The bars' own pictures, which the application's style gives late, are
  // those of the style it stands on, in either direction.
  const auto *estilo = dynamic_cast<const QProxyStyle *>(QApplication::style());
  // The application's style must be a proxy, because the icons are compared with those of the
  // style beneath it.
  ASSERT_NE(estilo, nullptr);
  const QStyle *base = estilo->baseStyle();
  QStyleOption derecha;
  derecha.direction = Qt::RightToLeft;
  // The toolbar extension arrows are checked with no option and with right to left, as their
  // picture may depend on direction.
  const QStyleOption *const opciones[] = {nullptr, &derecha};
  struct Par {
    int numero;
    QIcon nuestro, suyo;
  };
  std::vector<Par> pares;
  for (const auto &c : casos)
    pares.push_back({c.numero, ui::icono(c.numero), base->standardIcon(c.estandar)});
  // These pairs get negative numbers so a failure message cannot be mistaken for one of the
  // numbered icons.
  for (const auto s :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
    for (const QStyleOption *o : opciones)
      pares.push_back(
          {-int(s), QApplication::style()->standardIcon(s, o), base->standardIcon(s, o)});
  // Both pixmaps are brought to one format, so the comparison is of pixels and not of how each was
  // stored.
  auto imagen = [](const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };
  for (const auto &c : pares) {
    const QIcon &nuestro = c.nuestro, &suyo = c.suyo;
    EXPECT_FALSE(nuestro.isNull()) << c.numero;
    EXPECT_EQ(nuestro.availableSizes(), suyo.availableSizes()) << c.numero;
    for (int lado : {16, 24, 32, 48})
      for (QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        const QSize t(lado, lado);
        const QString donde = QStringLiteral("%1 a %2, modo %3").arg(c.numero).arg(lado).arg(modo);
        EXPECT_EQ(nuestro.actualSize(t, modo), suyo.actualSize(t, modo)) << donde.toStdString();
        EXPECT_EQ(imagen(nuestro.pixmap(t, 1.0, modo)), imagen(suyo.pixmap(t, 1.0, modo)))
            << donde.toStdString();
        // A new QImage holds undefined pixels, so both are cleared to transparent before painting,
        // leaving any difference to come from the icons alone.
        QImage a(t, QImage::Format_ARGB32), b(t, QImage::Format_ARGB32);
        a.fill(Qt::transparent);
        b.fill(Qt::transparent);
        {
          // The painters end at the closing brace, before a and b are compared.
          QPainter pa(&a), pb(&b);
          nuestro.paint(&pa, QRect(QPoint(), t), Qt::AlignCenter, modo);
          suyo.paint(&pb, QRect(QPoint(), t), Qt::AlignCenter, modo);
        }
        EXPECT_EQ(a, b) << donde.toStdString();
      }
  }
}

// A picture drawn ahead on another thread is the one drawn when it is shown,
// in every mode; a size not drawn ahead is drawn when asked for.
TEST(Iconos, LosDibujadosDeAntemanoSonLosQueSeDibujanAlMostrarlos) {
  const QList<int> numeros{130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140};
  const QIcon::Mode modos[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active};
  // Renders every number in every mode at one size, in a fixed order, so two calls can be compared
  // as lists.
  auto imagenes = [&](int lado) {
    QList<QImage> l;
    for (int n : numeros)
      for (QIcon::Mode modo : modos)
        l << ui::icono(n)
                 .pixmap(QSize(lado, lado), 1.0, modo)
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32);
    return l;
  };
  // The reference images are taken before anything is drawn ahead.
  const QList<QImage> a32 = imagenes(32), a24 = imagenes(24);
  // Drawing ahead at 32 must change neither the 32 images nor the 24 ones, which are still drawn
  // on request; then the same with the sizes swapped.
  ui::adelantarIconos(numeros, 32);
  EXPECT_EQ(imagenes(32), a32);
  EXPECT_EQ(imagenes(24), a24);
  ui::adelantarIconos(numeros, 24);
  EXPECT_EQ(imagenes(24), a24);
  EXPECT_EQ(imagenes(32), a32);
}

// The printer system loaded ahead on another thread gives the same printers
// as asked for at once; nothing is loaded while tests stand for them.
TEST(Impresoras, LaCargaAdelantadaDaLasMismasImpresoras) {
  {
    // The guard's own count is 1, so the test holds the only reference to it.
    const std::shared_ptr<void> carga = ui::adelantarImpresoras();
    // The guard holds no object: it is there for what it does when it goes.
    EXPECT_EQ(carga.use_count(), 1);
    // While a load is running a second call starts nothing and returns an empty pointer, whose
    // use_count is 0.
    EXPECT_EQ(ui::adelantarImpresoras().use_count(), 0); // one loading at a time
    // What the early load gives must match asking Qt directly, both the list and the default
    // printer.
    EXPECT_EQ(ui::impresorasInstaladas(), QPrinterInfo::availablePrinterNames());
    EXPECT_EQ(ui::impresoraElegida(), QPrinterInfo::defaultPrinterName());
  }
  ui::fijarImpresorasPrueba(QStringList{"Láser"});
  // With a fake list set nothing is loaded at all and the fake list is what is returned.
  EXPECT_EQ(ui::adelantarImpresoras().use_count(), 0);
  EXPECT_EQ(ui::impresorasInstaladas(), QStringList{"Láser"});
  ui::fijarImpresorasPrueba(std::nullopt);
}

// registrar keeps a factory that runs only when ventana first asks for the name; the widget gets
// the name as its objectName, and later calls return the same widget.
TEST(Registro, CerrarTodasRespetaLaExcepcionYUnaVentanaCerradaSeCreaDeNuevo) {
  ui::RegistroVentanas r;
  int creadas = 0;
  r.registrar("Consultas", [&] {
    ++creadas;
    return new QWidget;
  });
  auto *principal = new QWidget;
  r.anotar("Principal", principal);
  QPointer<QWidget> c = r.ventana("Consultas");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->objectName(), "Consultas");
  EXPECT_EQ(r.ventana("Consultas"), c.data());
  EXPECT_EQ(creadas, 1);
  EXPECT_EQ(r.ventana("NoExiste"), nullptr);

  // Everything but principal is closed, and the Consultas window is destroyed at once, so the
  // QPointer is null without processing events.
  r.cerrarTodas(principal);
  EXPECT_TRUE(c.isNull());
  EXPECT_EQ(r.abierta("Principal"), principal);
  // A closed window is made again on request, which runs the factory a second time.
  EXPECT_NE(r.ventana("Consultas"), nullptr);
  EXPECT_EQ(creadas, 2);

  QPointer<QWidget> p = principal;
  // With no exception even principal is closed; abierta only looks up an open window and never
  // creates one.
  r.cerrarTodas();
  EXPECT_TRUE(p.isNull());
  EXPECT_EQ(r.abierta("Consultas"), nullptr);
}

// A window held by several others is enabled again only when the last of
// them lets it go; one that never held it frees nothing, a holder destroyed
// lets go by itself, and holding creates no window.
TEST(Registro, SoloQuienRetieneUnaVentanaLaSuelta) {
  // Holds are counted by holder: the window is disabled while any holder remains.
  ui::RegistroVentanas r;
  int creadas = 0;
  r.registrar("VerFicha", [&] {
    ++creadas;
    return new QWidget;
  });
  auto *principal = new QWidget;
  r.anotar("Principal", principal);
  QObject consulta, buscador, reservas;
  auto *editor = new QObject;

  r.retener("Principal", &consulta);
  r.retener("Principal", &buscador);
  r.retener("Principal", editor);
  EXPECT_FALSE(principal->isEnabled());
  // reservas never held it, so its release changes nothing.
  r.soltar("Principal", &reservas);
  EXPECT_FALSE(principal->isEnabled()) << "a window that never held it";
  // The second release by buscador counts for nothing, since its hold is already gone.
  r.soltar("Principal", &buscador);
  r.soltar("Principal", &buscador);
  EXPECT_FALSE(principal->isEnabled());
  // Destroying a holder drops its hold without a call to soltar.
  delete editor;
  EXPECT_FALSE(principal->isEnabled());
  EXPECT_TRUE(r.retiene(&consulta, "Principal"));
  r.soltar("Principal", &consulta);
  EXPECT_TRUE(principal->isEnabled());
  EXPECT_FALSE(r.retenida("Principal"));

  // A window of a held name made later starts disabled.
  r.retener("VerFicha", &buscador);
  // Holding a name whose window is not open creates no window, and an unknown name is ignored.
  r.retener("NoExiste", &buscador);
  EXPECT_EQ(creadas, 0);
  QWidget *ficha = r.ventana("VerFicha");
  ASSERT_TRUE(ficha);
  // The hold taken earlier applies to the window created now.
  EXPECT_FALSE(ficha->isEnabled());
  r.soltar("VerFicha", &buscador);
  EXPECT_TRUE(ficha->isEnabled());
  r.cerrarTodas();
}

TEST(Registro, LasOrdenesSeEjecutanPorNombreConSuArgumento) {
  ui::RegistroVentanas r;
  QList<int> recibidos;
  r.registrarOrden("ListadoCDU", [&](int i) { recibidos << i; });
  EXPECT_TRUE(r.conoceOrden("ListadoCDU"));
  // ejecutar returns true only when the name is registered, and passes the argument on to the
  // order.
  EXPECT_TRUE(r.ejecutar("ListadoCDU", 2));
  // An unknown name runs nothing and returns false, so the list holds only the 2.
  EXPECT_FALSE(r.ejecutar("SuprimirDatosDemo"));
  EXPECT_EQ(recibidos, QList<int>{2});
}

TEST(Fin, TerminarProgramaAvisaAQuienLoEspera) {
  int codigo = -1;
  // The hook takes the place of ending the real program, so the exit code can be read.
  ui::fijarTerminar([&](int c) { codigo = c; });
  ui::terminarPrograma(3);
  ui::fijarTerminar({});
  EXPECT_EQ(codigo, 3);
}

TEST(Espera, ElRelojSeVaConLaUltimaGuardaAunqueSalgaUnaExcepcion) {
  // The cursor must be clear at the start, or the check at the end proves nothing.
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  {
    ui::Espera fuera;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The inner guard leaves during the unwinding of the exception.
    try {
      ui::Espera dentro;
      throw std::runtime_error("fallo a medias");
    } catch (const std::runtime_error &) {
    }
    EXPECT_NE(QApplication::overrideCursor(), nullptr); // the outer work goes on
  }
  // The wait cursor goes only when the last guard ends.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
