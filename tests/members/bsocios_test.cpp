// The member finder: the search by number and by surnames, and what a chosen
// member leads to for each purpose, through the program's own registration.
#include "members/buscador.h"
#include "mesa_buscador.h"

#include "../shared/vista_pdf.h"
#include "access/usuarios_prueba.h"
#include "app/fcrystal.h"
#include "platform/db/consulta.h"
#include "platform/db/texto_sql.h"
#include "platform/vista/vista_previa.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

using prueba::MesaBuscador;

namespace {

QStringList filas(MesaBuscador &m) {
  return MesaBuscador::filas(m.buscador()->Flex);
}

} // namespace

TEST(BSocios, AbreConSusRotulosYLaRejillaVaciaYDeshabilitada) {
  MesaBuscador m;
  BSocios *b = m.abrir(Proposito::ModificarSocio, Edicion::Cambio);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->windowTitle(), "Buscar Socios");
  EXPECT_EQ(b->SSFrame1->title(), "Número de Socio o Apellidos");
  EXPECT_EQ(b->BtnAceptar->text(), "&Buscar");
  EXPECT_EQ(b->BtnSalir->text(), "Cerrar");
  EXPECT_EQ(b->Flex->horizontalHeaderItem(0)->text(), "Nº Soc");
  EXPECT_EQ(b->Flex->horizontalHeaderItem(1)->text(), "Apellidos");
  EXPECT_EQ(b->Flex->horizontalHeaderItem(2)->text(), "Nombre");
  EXPECT_FALSE(b->Flex->isEnabled());
  EXPECT_FALSE(b->BtnAceptar->isEnabled());
  EXPECT_FALSE(b->Combo1->isVisibleTo(b)) << "the order list is for the history only";
  EXPECT_FALSE(m.s.p->isEnabled());
  // Typing enables the search and makes it the default; emptying the box
  // takes the default away and leaves it enabled.
  prueba::teclear(b->Text1, "g");
  EXPECT_TRUE(b->BtnAceptar->isEnabled());
  EXPECT_TRUE(b->BtnAceptar->isDefault());
  b->Text1->clear();
  EXPECT_TRUE(b->BtnAceptar->isEnabled());
  EXPECT_FALSE(b->BtnAceptar->isDefault());
}

TEST(BSocios, BuscaPorNumeroOPorApellidosSegunElPrimerCaracter) {
  MesaBuscador m;
  BSocios *b = m.abrir(Proposito::PrestamosSocio);
  ASSERT_NE(b, nullptr);
  struct Caso {
    const char *texto;
    QStringList filas;
    bool noExiste;
  };
  const Caso casos[] = {
      // Every spelling of the surname, in the surname index's order, and no further.
      {"garcia", {"3|Garcia|Eva", "1|García López|Ana", "2|GARCIA ruiz|Luis"}, false},
      {"GARCÍA L", {"1|García López|Ana"}, false},
      {"ga",
       {"5|Gallego|Pilar", "3|Garcia|Eva", "1|García López|Ana", "2|GARCIA ruiz|Luis",
        "4|Garza|Mar"},
       false},
      // A leading 0 is a surname, not member 123.
      {"0123", {"7|0123 Club|Club"}, false},
      // A surname that sorts before others but that nobody has: an empty list, no message.
      {"Garcib", {}, false},
      // After every surname.
      {"zzz", {}, true},
      // A digit 1-9 first: a number, as far as it goes (PrestamosSocio of a member without loans:
      // 344).
      {"12abc", {"12|Ruiz Puig|Rosa"}, false},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.texto);
    m.s.cuadros.vistos.clear();
    m.buscar(QString::fromUtf8(k.texto));
    EXPECT_EQ(filas(m), k.filas);
    if (k.noExiste) {
      EXPECT_EQ(m.textos(), QStringList{"No existe el socio zzz"});
      EXPECT_EQ(m.s.cuadros.vistos.value(0).titulo, "Buscar Socios");
      EXPECT_EQ(m.s.cuadros.vistos.value(0).icono, ui::Icono::Exclamacion);
      EXPECT_FALSE(b->Flex->isEnabled());
    } else {
      EXPECT_TRUE(b->Flex->isEnabled());
    }
  }
  EXPECT_EQ(m.textos(), QStringList{"Ese socio no tiene préstamos"}) << "member 12 has no loans";

  // Enter runs the same search again; an empty box only focuses.
  m.buscar("garcia");
  QTest::keyClick(b->Text1, Qt::Key_Return);
  EXPECT_EQ(filas(m).size(), 3);
  QDir().mkpath(NORVI_CAPTURAS);
  EXPECT_TRUE(b->grab().save(NORVI_CAPTURAS "/BSocios_garcia.png"));
  EXPECT_EQ(b->Text1->text(), "garcia");
  // Coming back to the box selects what it holds, ready to be typed over.
  b->BtnSalir->setFocus();
  QApplication::setActiveWindow(b);
  b->Text1->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(b->Text1->selectedText(), "garcia");
  b->Text1->clear();
  b->BtnAceptar_Click();
  EXPECT_EQ(filas(m).size(), 3) << "the list keeps its rows";
  EXPECT_EQ(b->focusWidget(), b->Text1);
}

TEST(BSocios, LaBusquedaPorApellidosLeeElIndicePlegado) {
  MesaBuscador m;
  QStringList plan;
  db::Consulta q = m.app().conexion().consulta(
      "EXPLAIN QUERY PLAN SELECT NUSO FROM SOCIOS WHERE plegado(APEL) >= ?1 AND "
      "plegado(APEL) < ?1 || char(1114111)",
      QVariantList{db::plegado("garcia")});
  for (; !q.Eof(); q.MoveNext())
    plan << q.campo("detail").toString();
  EXPECT_TRUE(plan.join(' ').contains("SociosPlegados")) << plan.join(' ').toStdString();
  EXPECT_EQ(socios::porApellidos(m.app().conexion(), "GARCIA").size(), 3u);
  EXPECT_EQ(socios::numeroBuscado("99999999999999999999999"), 0);
  EXPECT_EQ(socios::numeroBuscado("12abc"), 12);
  EXPECT_EQ(socios::textoSocio("", "Ana"), "Ana");
  EXPECT_EQ(socios::textoSocio("Pérez", ""), "Pérez");
  EXPECT_EQ(socios::textoSocio("Pérez", "Ana"), "Pérez Ana");
}

// The finder lets go of the main window it held; on the loan road the list
// that opened the record card holds it on its own until the road ends
// (tests/main/reapertura_test.cpp).
TEST(BSocios, CerrarloSueltaLaVentanaPrincipalQueRetenia) {
  for (Proposito p : {Proposito::ModificarSocio, Proposito::PrestamosSocio, Proposito::CartaSocio,
                      Proposito::HistorialSocio, Proposito::Prestamo}) {
    SCOPED_TRACE(int(p));
    MesaBuscador m;
    BSocios *b = m.abrir(p);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(m.s.p->isEnabled());
    QTest::keyClick(b, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.buscador(), nullptr);
    EXPECT_TRUE(m.s.p->isEnabled());
    EXPECT_FALSE(m.app().ventanas().retenida("VerFicha"));
  }
}

// Each purpose, by a click on the member's row, by Enter on it (the finder
// answered only the mouse) and by the member's number.
TEST(BSocios, CadaPropositoLlevaASuVentanaPorFilaEnterYPorNumero) {
  struct Caso {
    Proposito proposito;
    const char *busqueda; // surnames, for the row click
    qint64 socio;
    const char *ventana; // open afterwards ("" none)
    QStringList textos;  // boxes shown
    bool buscadorAbierto;
    int aviso;
    int prestamosSocio;
  };
  const Caso casos[] = {
      {Proposito::Prestamo, "Libre", 20, "Prestar", {}, false, 0, 99},
      {Proposito::Prestamo, "Todo", 21, "MasDeDos", {}, false, 13, 4},
      {Proposito::ModificarSocio, "Libre", 20, "modisoci", {}, true, -1, 99},
      {Proposito::CartaSocio, "Todo", 21, "modelo1", {}, true, -1, 99},
      {Proposito::CartaSocio, "Sinlibros", 22, "", {"Ese socio no tiene préstamos"}, true, -1, 99},
      {Proposito::PrestamosSocio,
       "Sinlibros",
       22,
       "",
       {"Ese socio no tiene préstamos"},
       true,
       -1,
       99},
  };
  for (const std::string camino : {"row", "enter", "number"})
    for (const Caso &k : casos) {
      const bool porNumero = camino == "number";
      SCOPED_TRACE(std::to_string(int(k.proposito)) + " " + k.busqueda + " " + camino);
      MesaBuscador m;
      m.app().estado.PrestamosSocio = 99;
      m.app().estado.AvisoPrestamo = -1;
      m.app().estado.TipoOperacion = TipoOperacion::Prestar;
      ASSERT_NE(m.abrir(k.proposito, k.proposito == Proposito::ModificarSocio ? Edicion::Cambio
                                                                              : Edicion::Ninguna),
                nullptr);
      if (porNumero) {
        m.buscar(QString::number(k.socio));
      } else {
        m.buscar(k.busqueda);
        ASSERT_EQ(filas(m).size(), 1);
        if (camino == "enter") {
          QTableWidget *f = m.buscador()->Flex;
          f->setFocus();
          f->setCurrentCell(0, 1);
          QTest::keyClick(f, Qt::Key_Return);
        } else {
          m.clicFila(0);
        }
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(m.textos(), k.textos);
      // A member refused for want of loans becomes nobody's current member.
      EXPECT_EQ(m.app().estado.SocioActual, k.textos.isEmpty() ? k.socio : 0);
      EXPECT_EQ(m.buscador() != nullptr, k.buscadorAbierto);
      if (*k.ventana) {
        EXPECT_NE(m.abierta(k.ventana), nullptr) << k.ventana;
      }
      for (const char *otra : {"Prestar", "MasDeDos", "modisoci", "modelo1"}) {
        if (QString(otra) != k.ventana) {
          EXPECT_EQ(m.abierta(otra), nullptr) << otra;
        }
      }
      EXPECT_EQ(m.app().estado.AvisoPrestamo, k.aviso);
      EXPECT_EQ(m.app().estado.PrestamosSocio, k.prestamosSocio);
      // The shared cursor stands on the chosen member for the window opened.
      ASSERT_TRUE(m.app().tablas().SOCIOS.hayActual());
      EXPECT_EQ(m.app().tablas().SOCIOS.campo("NUSO").toLongLong(), k.socio);
      if (QString(k.ventana) == "modelo1") {
        auto *marco = m.abierta("modelo1")->findChild<QGroupBox *>("SSFrame1");
        EXPECT_EQ(marco->title(), "Enviar cartas a Sara Todo");
      }
      if (QString(k.ventana) == "modisoci") {
        ASSERT_EQ(m.editores.size(), 1);
        EXPECT_EQ(m.editores[0].ModoIntro, Edicion::Cambio);
        EXPECT_FALSE(m.editores[0].AltaDesdePrestamo);
      }
      if (k.proposito == Proposito::Prestamo) {
        // Handed over: the lend window or the warning holds the card now.
        EXPECT_TRUE(m.app().ventanas().retenida("VerFicha"));
      }
    }
}

TEST(BSocios, LosPrestamosDeUnSocioPorNumeroPonenSuNombreEImprimen) {
  MesaBuscador m;
  BSocios *b = m.abrir(Proposito::PrestamosSocio);
  m.buscar("24");
  ASSERT_EQ(m.informes.ejecuciones().size(), 1u);
  const EjecucionInforme &e = m.informes.ultima();
  EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "lSocio.rpt");
  EXPECT_EQ(e.peticion.seleccion, "{SOCIOS.NUSO} = 24");
  EXPECT_TRUE(b->Text1->text().isEmpty()) << "emptied after the report";
  EXPECT_EQ(filas(m), QStringList{"24|Solo|"});
  // A click on the row prints again; CartaSocio by number puts the surnames
  // and the name that are not empty into the box.
  m.clicFila(0);
  EXPECT_EQ(m.informes.ejecuciones().size(), 2u);
  b->close();
  b = m.abrir(Proposito::CartaSocio);
  m.buscar("24");
  EXPECT_EQ(b->Text1->text(), "Solo");
  EXPECT_NE(m.abierta("modelo1"), nullptr);
}

TEST(BSocios, UnNumeroQueNoExisteOfreceElAltaSoloAQuienPuedeDarla) {
  struct Caso {
    const char *nombre;
    bool derecho;
    ui::Respuesta respuesta;
    bool porFila;
  };
  const Caso casos[] = {
      {"sí", true, ui::Respuesta::Si, false},
      {"no", true, ui::Respuesta::No, false},
      {"fila, sí", true, ui::Respuesta::Si, true},
      {"sin derecho", false, ui::Respuesta::Si, false},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    MesaBuscador m;
    if (!k.derecho) {
      QSet<int> d = prueba::todosLosDerechos();
      d.remove(23 + 16); // mManten item 16: new members
      prueba::agregarUsuario(m.app(), "Luis", QVariant(), d, false, QDate(2030, 1, 1), true);
      m.app().estado.UsuarioActual = "Luis";
    }
    BSocios *b = m.abrir(Proposito::Prestamo);
    m.s.cuadros.responder(k.respuesta);
    if (k.porFila) {
      // A member deleted after the search.
      m.buscar("Libre");
      m.app().conexion().Execute("DELETE FROM SOCIOS WHERE NUSO = 20");
      m.clicFila(0);
    } else {
      m.buscar("777");
    }
    const QString pregunta = "No existe ese Socio, ¿desea darlo de alta?";
    if (!k.derecho) {
      EXPECT_EQ(m.textos(), QStringList{"No existe el socio 777"});
      EXPECT_TRUE(m.editores.isEmpty());
      continue;
    }
    ASSERT_EQ(m.textos(), QStringList{pregunta});
    EXPECT_EQ(m.s.cuadros.vistos[0].botones, ui::Botones::SiNo);
    EXPECT_EQ(m.s.cuadros.vistos[0].icono, ui::Icono::Pregunta);
    EXPECT_EQ(m.s.cuadros.vistos[0].titulo, "Buscar Socios");
    EXPECT_EQ(b->Text1->text().isEmpty(), !k.porFila);
    EXPECT_TRUE(b->Flex->isEnabledTo(b));
    if (k.respuesta == ui::Respuesta::No) {
      EXPECT_TRUE(m.editores.isEmpty());
      EXPECT_FALSE(m.app().estado.AltaDesdePrestamo);
      EXPECT_EQ(m.app().estado.ModoIntro, Edicion::Ninguna);
      continue;
    }
    ASSERT_EQ(m.editores.size(), 1);
    EXPECT_EQ(m.editores[0].ModoIntro, Edicion::Alta);
    EXPECT_TRUE(m.editores[0].AltaDesdePrestamo);
    // The finder does not disable itself: the real editor holds it
    // (tests/members/modisoci_test.cpp).
    EXPECT_TRUE(m.editores[0].buscadorHabilitado);
    EXPECT_NE(m.buscador(), nullptr);
  }
}

TEST(BSocios, ModificarUnSocioBorradoTrasLaBusquedaNoAbreNada) {
  MesaBuscador m;
  m.abrir(Proposito::ModificarSocio, Edicion::Cambio);
  m.buscar("Libre");
  m.app().conexion().Execute("DELETE FROM SOCIOS WHERE NUSO = 20");
  m.clicFila(0);
  EXPECT_EQ(m.textos(), QStringList{"No existe el socio 20"});
  EXPECT_TRUE(m.editores.isEmpty());
}

TEST(BSocios, UnaReservaSigueElMismoCaminoQueUnPrestamo) {
  MesaBuscador m;
  m.app().estado.TipoOperacion = TipoOperacion::Reservar;
  m.abrir(Proposito::Prestamo);
  m.buscar("21");
  EXPECT_EQ(m.app().estado.AvisoPrestamo, 13);
  EXPECT_NE(m.abierta("MasDeDos"), nullptr);
  EXPECT_EQ(m.pitidos, 1);
}

// The loan history: by number the row waits for a click; the click fills
// the work table and prints it in the chosen order.
TEST(BSocios, ElHistoricoEsperaElClicYSeImprimeEnElOrdenElegido) {
  MesaBuscador m;
  BSocios *b = m.abrir(Proposito::HistorialSocio);
  ASSERT_TRUE(b->Combo1->isVisibleTo(b));
  ASSERT_EQ(b->Combo1->count(), 17);
  EXPECT_EQ(b->Combo1->itemText(16), "Fecha de devolución");
  EXPECT_EQ(b->Combo1->currentIndex(), 0);
  EXPECT_EQ(b->Label1->text(), "Elija el campo");
  m.buscar("21");
  EXPECT_EQ(filas(m), QStringList{"21|Todo|Sara"});
  EXPECT_TRUE(m.informes.vacio()) << "by number the row waits for a click";
  struct Caso {
    int orden;
    QStringList campos;
  };
  const Caso casos[] = {
      {0, {"+{LIBROS.AUTO}", "+{LIBROS.TITU}"}},
      {5, {"+{LIBROS.TIT1}", "+{LIBROS.AUTO}"}},
      {9, {"+{LIBROS.ISBN}"}},
      {16, {"+{ESTPREST.SOLI}"}},
  };
  for (const Caso &k : casos) {
    b->Combo1->setCurrentIndex(k.orden);
    m.clicFila(0);
    const EjecucionInforme &e = m.informes.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "HisSocio.rpt");
    EXPECT_EQ(e.peticion.titulo, "Histórico de un Socio");
    EXPECT_TRUE(e.peticion.seleccion.isEmpty());
    QStringList orden = e.peticion.orden;
    orden.removeAll(QString());
    EXPECT_EQ(orden, k.campos) << k.orden;
    EXPECT_EQ(e.peticion.formulas,
              (QStringList{"centro='IES Río Miño'", "xcol2='Autor/Director/Artista/Compositor'",
                           "xcol3='Nº Reg.'", "xcol4='Prestado'", "xcol5='Título'",
                           "xcol6='Histórico de un Socio'", "prestamos='Préstamos'"}));
  }
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ESTPREST"), 4) << "three current loans, one returned";
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ESTPREST WHERE NULI = 104 AND SOLI = '2023-12-10'"), 1);
  EXPECT_NE(m.buscador(), nullptr) << "open for the next member";
}

TEST(BSocios, ElHistoricoDeDevueltosSinPrestamosYConFallo) {
  MesaBuscador m;
  BSocios *b = m.abrir(Proposito::HistorialSocio);
  // Only returned loans: printed from the history alone.
  m.buscar("Devuelve");
  m.clicFila(0);
  ASSERT_EQ(m.informes.ejecuciones().size(), 1u);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ESTPREST WHERE NUSO = 23"), 2);
  // No loans at all: 870, titled "Atención"; the table was emptied all the same.
  m.buscar("Sinlibros");
  m.clicFila(0);
  EXPECT_EQ(m.textos(), QStringList{"No hay préstamos"});
  EXPECT_EQ(m.s.cuadros.vistos.last().titulo, "Atención");
  EXPECT_EQ(m.informes.ejecuciones().size(), 1u);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ESTPREST"), 0);
  // A failure of the fill leaves the table as the last run left it.
  m.buscar("Devuelve");
  m.clicFila(0);
  ASSERT_EQ(m.cuenta("SELECT count(*) FROM ESTPREST"), 2);
  m.app().conexion().Execute("CREATE TEMP TRIGGER falla BEFORE INSERT ON ESTPREST WHEN "
                             "NEW.NULI = 103 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  m.s.cuadros.vistos.clear();
  m.buscar("Todo");
  m.clicFila(0);
  ASSERT_EQ(m.textos().size(), 1);
  EXPECT_TRUE(m.textos()[0].contains("disco lleno")) << m.textos()[0].toStdString();
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ESTPREST WHERE NUSO = 23"), 2);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ESTPREST"), 2);
  EXPECT_EQ(m.informes.ejecuciones().size(), 2u);
  EXPECT_NE(b, nullptr);
}

// The main window's commands open the program's own finder with their purpose.
TEST(BSocios, LosMenusAbrenElBuscadorDelPrograma) {
  struct Caso {
    const char *menu;
    int item;
    Proposito proposito;
    bool orden; // the history's order list
  };
  const Caso casos[] = {{"mManten", 17, Proposito::ModificarSocio, false},
                        {"mListados", 6, Proposito::PrestamosSocio, false},
                        {"mCorres", 4, Proposito::CartaSocio, false},
                        {"mEstad", 7, Proposito::HistorialSocio, true}};
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.menu);
    MesaBuscador m;
    m.app().conexion().Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO, PAR1, PAR2, FIRM, FECH) "
                               "VALUES (1, 'Aviso', 'D', 'a', 'b', 'c', 'S')");
    m.s.p->item(k.menu, k.item)->trigger();
    BSocios *b = m.buscador();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m.app().estado.Proposito, k.proposito);
    EXPECT_EQ(b->Combo1->isVisibleTo(b), k.orden);
    EXPECT_FALSE(m.s.p->isEnabled());
  }
}

namespace {

// The last preview saved as PDF: its text, blanks between columns collapsed.
QString pdfDeLaVista(MesaBuscador &m, const QString &nombre) {
  return prueba::pdfDeLaVista(m.app(), m.s.t.carpeta(), nombre);
}

} // namespace

TEST(BSocios, ElHistoricoImpresoEnDosOrdenesYEnGallego) {
  for (int idioma : {1, 3}) {
    SCOPED_TRACE(idioma);
    MesaBuscador m(idioma);
    BSocios *b = m.abrir(Proposito::HistorialSocio);
    m.buscar("21");
    // By title: Libro 101 .. 104; by the date: the returned loan of December first.
    b->Combo1->setCurrentIndex(1);
    m.clicFila(0);
    const QString porTitulo =
        pdfDeLaVista(m, idioma == 1 ? "HisSocio_titulo" : "HisSocio_titulo_gl");
    b->Combo1->setCurrentIndex(16);
    m.clicFila(0);
    const QString porFecha = pdfDeLaVista(m, idioma == 1 ? "HisSocio_fecha" : "HisSocio_fecha_gl");
    for (const QString &t : {porTitulo, porFecha}) {
      EXPECT_TRUE(t.contains("IES Río Miño")) << t.toStdString();
      EXPECT_TRUE(t.contains("Sara Todo (21)")) << t.toStdString();
      for (int n : {57, 800, 847, 88})
        EXPECT_TRUE(t.contains(m.app().TextoMensaje(n))) << n << " " << t.toStdString();
      EXPECT_TRUE(t.contains(m.app().TextoMensaje(59) + ": 4")) << t.toStdString();
    }
    EXPECT_LT(porTitulo.indexOf("Libro 101"), porTitulo.indexOf("Libro 104"));
    EXPECT_LT(porFecha.indexOf("Libro 104"), porFecha.indexOf("Libro 101")) << "10/12/2023 first";
    EXPECT_TRUE(porFecha.contains("104 Libro 104 Autor 3 10/12/2023")) << porFecha.toStdString();
    if (idioma == 3) {
      EXPECT_TRUE(porTitulo.contains("Histórico dun Socio")) << porTitulo.toStdString();
      EXPECT_TRUE(porTitulo.contains("Nº Rex.")) << porTitulo.toStdString();
    }
  }
}

TEST(BSocios, LosPrestamosDelSocioElegidoEnPdf) {
  MesaBuscador m;
  m.abrir(Proposito::PrestamosSocio);
  m.buscar("Todo");
  m.clicFila(0);
  const QString t = pdfDeLaVista(m, "lSocio_elegido");
  EXPECT_TRUE(t.contains("Sara Todo (21)")) << t.toStdString();
  for (const char *libro : {"Libro 101", "Libro 102", "Libro 103"})
    EXPECT_TRUE(t.contains(libro)) << libro;
  EXPECT_FALSE(t.contains("Libro 104")) << "lent to another member";
}

// The member editor's way back after it created the member: the number in
// the box and the member's row appended; choosing the row goes on to the
// refusal code and the lend window.
TEST(BSocios, ElSocioRecienCreadoSigueElCaminoDelPrestamo) {
  MesaBuscador m;
  m.app().estado.TipoOperacion = TipoOperacion::Prestar;
  BSocios *b = m.abrir(Proposito::Prestamo);
  m.s.cuadros.responder(ui::Respuesta::Si);
  m.buscar("777");
  ASSERT_EQ(m.editores.size(), 1);
  // What the editor does when it closes after saving member 777.
  m.app().conexion().Execute(
      "INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (777, 'Nuevo', 'Socio')");
  m.app().estado.AltaDesdePrestamo = false;
  m.app().estado.ModoIntro = Edicion::Ninguna;
  QMetaObject::invokeMethod(b, "agregarFila", Q_ARG(qint64, 777), Q_ARG(QString, "Socio"),
                            Q_ARG(QString, "Nuevo"));
  b->Text1->setText("777");
  EXPECT_EQ(filas(m), QStringList{"777|Socio|Nuevo"});
  m.clicFila(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m.app().estado.SocioActual, 777);
  EXPECT_EQ(m.app().estado.AvisoPrestamo, 0);
  EXPECT_NE(m.abierta("Prestar"), nullptr);
  EXPECT_EQ(m.buscador(), nullptr);
}

TEST(BSocios, UnEditorQueNoSeAbreNoDejaElAltaAMedias) {
  MesaBuscador m(1, false);
  m.app().ventanas().registrar("modisoci", [] { return nullptr; });
  BSocios *b = m.abrir(Proposito::Prestamo);
  m.buscar("Libre");
  m.app().conexion().Execute("DELETE FROM SOCIOS WHERE NUSO = 20");
  m.s.cuadros.responder(ui::Respuesta::Si);
  m.clicFila(0);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_FALSE(m.app().estado.AltaDesdePrestamo);
  EXPECT_EQ(m.app().estado.ModoIntro, Edicion::Ninguna);
}
