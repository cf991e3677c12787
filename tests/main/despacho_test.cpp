/*
 * Checks how the main window dispatches its menu items and buttons: each command sets some of the
 * application state's ModoIntro, Proposito, Contexto, ModoEstadistica and ModoUsuario and opens
 * one window, which the session records in aperturas instead of showing. preparar sets those
 * fields to a value no command writes and clears the records, so comprobar can tell a field a
 * command left alone from one it set, and can require exactly one opening and no box. Other tests
 * cover the conditions that refuse a command with a critical message, the access-key prompt,
 * errors raised while opening a window, the toolbar toggle, the printer choice, the support page
 * and the demo-removal item.
 */
#include "access/Clave.h"
#include "app/contrasenas.h"
#include "main/sesion_prueba.h"
#include "support/escribir.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using prueba::Apertura;
using prueba::Sesion;

// A value no command sets: a command that must leave a value alone leaves it so.
template <typename T> constexpr T kIntacto = static_cast<T>(-1);
// Short names for the untouched value of each of the four enums that preparar resets, to keep the
// table of cases narrow.
constexpr Edicion xE = kIntacto<Edicion>;
constexpr Proposito xP = kIntacto<Proposito>;
constexpr Contexto xC = kIntacto<Contexto>;
constexpr ModoEstadistica xM = kIntacto<ModoEstadistica>;

using E = Edicion;
using P = Proposito;
using C = Contexto;

// One command and what it must leave in the state; the statistics mode and user mode default to
// untouched because most commands do not set them.
struct Esperado {
  const char *arreglo;
  int indice;
  const char *ventana;
  Edicion modoIntro;
  Proposito proposito;
  Contexto contexto;
  ModoEstadistica estadistica = xM;
  Edicion usuario = xE;
};

void comprobar(Sesion &s, const Esperado &c, const char *origen) {
  // Failures are labelled with how the command ran and which item, such as "menú mGestión(3)".
  SCOPED_TRACE(QStringLiteral("%1 %2(%3)").arg(origen, c.arreglo).arg(c.indice).toStdString());
  ASSERT_EQ(s.aperturas.size(), 1) << s.textosVistos().join(" | ").toStdString();
  const Apertura &a = s.aperturas[0];
  EXPECT_EQ(a.ventana, QString::fromUtf8(c.ventana));
  EXPECT_EQ(a.ModoIntro, c.modoIntro);
  EXPECT_EQ(a.Proposito, c.proposito);
  EXPECT_EQ(a.Contexto, c.contexto);
  EXPECT_EQ(a.ModoEstadistica, c.estadistica);
  EXPECT_EQ(a.ModoUsuario, c.usuario);
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.textosVistos().join(" | ").toStdString();
}

// Closes the previous window and resets the state, so an earlier command's opening or values
// cannot satisfy the next check.
void preparar(Sesion &s) {
  s.aperturas.clear();
  s.cuadros.vistos.clear();
  s.cerrarVentanas();
  Estado &e = s.app().estado;
  e.ModoIntro = e.ModoUsuario = xE;
  e.Proposito = xP;
  e.Contexto = xC;
  e.ModoEstadistica = xM;
}

// One letter model and one reservation, so the conditions on models and reservations hold.
void conModelosYReservas(Aplicacion &app) {
  app.conexion().Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO) VALUES (1, 'Carta', 'D')");
  app.conexion().Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (1, 6, ?, '')",
                         {QDate(2024, 3, 1)});
}

TEST(Despacho, CadaItemPoneSusValoresYAbreSuVentana) {
  Sesion s;
  s.simularVentanas(prueba::ventanasDeOtros());
  s.simularOrdenes(prueba::ordenesDeOtros());
  conModelosYReservas(s.app());
  // With "N" the loan items open without asking for the access key.
  s.app().ajustes.ClaveRenovacion = "N";
  // Makes the school-only items available.
  s.app().ajustes.EsColegio = "S";
  const Esperado casos[] = {
      {"mGestión", 0, "Consultas", E::Ninguna, P::Ninguno, C::Ninguno},
      {"mGestión", 1, "BuscaLenta", E::Ninguna, P::Ninguno, C::Ninguno},
      {"mGestión", 3, "nLibros", E::Ninguna, P::Devolucion, C::Ninguno},
      {"mGestión", 4, "nLibros", E::Ninguna, P::Renovacion, C::Ninguno},
      {"mGestión", 6, "Rapido", xE, P::Devolucion, xC},
      {"mListados", 0, "ListadoPrestamosAula", E::Ninguna, P::Ninguno, C::Ninguno},
      {"mListados", 1, "clmaslee", E::Ninguna, P::PrestamosPorFecha, C::PrestamosPorFecha},
      {"mListados", 3, "Impres1", xE, xP, xC},
      {"mListados", 5, "LAutor", E::Ninguna, P::Ninguno, xC},
      {"mListados", 6, "BSocios", E::Ninguna, P::PrestamosSocio, xC},
      {"mListados", 7, "clmaslee", E::Ninguna, P::Incorporaciones, C::Ninguno},
      {"mListados", 8, "ListadoReservas", E::Ninguna, P::Ninguno, C::Ninguno},
      {"mListados", 9, "ListadoDesiderata", E::Ninguna, P::Ninguno, C::Ninguno},
      {"MnuCDUCDU", 1, "ListadoCDU", E::Ninguna, xP, xC},
      {"mSocios", 0, "ListadoSocios", E::Ninguna, P::Ninguno, C::Ninguno},
      {"mSocios", 1, "TipoDeListado", xE, xP, xC},
      {"mSocios", 2, "Ordenar", E::Ninguna, P::Ninguno, C::SociosARenovar},
      {"mSocios", 3, "Datos", xE, xP, xC, ModoEstadistica::Cumpleanos},
      {"mManten", 0, "IntroLibros", E::Alta, P::Ninguno, C::Ninguno},
      {"mManten", 1, "nLibros", E::Cambio, P::ModificarDocumento, C::Ninguno},
      {"mManten", 3, "CineGene", E::Ninguna, P::Ninguno, C::Referencias},
      {"mManten", 5, "CineGene", E::Ninguna, P::Ninguno, C::Cursos},
      {"mManten", 7, "CineGene", E::Ninguna, P::Ninguno, C::GenerosCine},
      {"mManten", 8, "CineGene", E::Ninguna, P::Ninguno, C::GenerosLiterarios},
      {"mManten", 9, "CineGene", E::Ninguna, P::Ninguno, C::GenerosMusicales},
      {"mManten", 11, "CineGene", E::Ninguna, xP, C::Formatos},
      {"mManten", 12, "CineGene", E::Ninguna, xP, C::Idiomas},
      {"mManten", 13, "CineGene", E::Ninguna, P::Ninguno, C::Periodicidades},
      {"mManten", 14, "CineGene", E::Ninguna, P::Ninguno, C::Calificaciones},
      {"mManten", 16, "modisoci", E::Alta, P::Ninguno, C::Ninguno},
      {"mManten", 17, "BSocios", E::Cambio, P::ModificarSocio, C::Ninguno},
      {"mManten", 19, "CineGene", E::Ninguna, P::Ninguno, C::CDU},
      {"mImpr", 0, "MLAutor", xE, xP, xC},
      {"mImpr", 1, "ModFicha", xE, xP, xC},
      {"mImpr", 2, "Tejuelos", xE, xP, xC},
      {"mImpr", 3, "ImprimirCarnets", xE, xP, xC},
      {"mImpr", 4, "Barcodes", xE, xP, xC},
      {"mImpr", 5, "InfoMarc", E::Ninguna, P::Ninguno, C::Ninguno},
      {"mImpr", 6, "ImprimirMarcados", E::Ninguna, P::Ninguno, C::Ninguno},
      {"mEstad", 0, "clmaslee", E::Ninguna, P::DocumentosMasLeidos, C::Ninguno},
      {"mEstad", 1, "clmaslee", E::Ninguna, P::SociosMasLectores, C::Ninguno},
      {"mEstad", 2, "clmaslee", E::Ninguna, P::CursosMasLectores, C::Ninguno},
      {"mEstad", 4, "Datos", xE, xP, xC, ModoEstadistica::Anual},
      {"mEstad", 5, "Datos", xE, xP, xC, ModoEstadistica::Mensual},
      {"mEstad", 7, "BSocios", E::Ninguna, P::HistorialSocio, xC},
      {"mEstad", 8, "Consultas", E::Ninguna, P::HistorialDocumento, C::Ninguno},
      {"mCorres", 1, "AppeCartas", E::Alta, P::Ninguno, C::Ninguno},
      {"mCorres", 2, "modelo1", E::Cambio, P::EditarModelos, C::Ninguno},
      {"mCorres", 4, "BSocios", E::Ninguna, P::CartaSocio, C::Ninguno},
      {"mCorres", 5, "modelo1", E::Ninguna, P::CartasTodos, C::Ninguno},
      {"mCorres", 6, "CorCursos", E::Ninguna, P::Ninguno, C::Ninguno},
      {"mCorres", 7, "modelo1", E::Ninguna, P::CartasTodosCursos, C::Ninguno},
      {"mHerr", 9, "Usuario", xE, xP, xC, xM, E::Alta},
      {"mHerr", 10, "VerUsuarios", xE, xP, xC, xM, E::Cambio},
      {"mAyud", 5, "Informacion", xE, xP, xC},
  };
  // Each case runs twice, through despacho().ejecutar and through the menu's QAction, and both
  // must give the same opening and values.
  for (const Esperado &c : casos) {
    preparar(s);
    s.p->despacho().ejecutar(QString::fromUtf8(c.arreglo), c.indice);
    comprobar(s, c, "menú");
    // The menu's own action runs the same command.
    preparar(s);
    s.p->item(QString::fromUtf8(c.arreglo), c.indice)->trigger();
    comprobar(s, c, "acción");
  }
  preparar(s);
  // The item index is passed to the window as its argument.
  s.p->despacho().MnuCDUCDU_Click(2);
  ASSERT_EQ(s.aperturas.size(), 1);
  EXPECT_EQ(s.aperturas[0].argumento, 2);
}

TEST(Despacho, LosBotonesVacianLosValoresYLlamanASuItem) {
  Sesion s;
  s.simularVentanas(prueba::ventanasDeOtros());
  s.app().ajustes.ClaveRenovacion = "N";
  const Esperado casos[] = {
      {"Consulta", 0, "Consultas", E::Ninguna, P::Ninguno, C::Ninguno},
      {"Renovar", 0, "nLibros", E::Ninguna, P::Renovacion, C::Ninguno},
      {"Prestar", 0, "nLibros", E::Ninguna, P::Devolucion, C::Ninguno},
      {"AltasL", 0, "IntroLibros", E::Alta, P::Ninguno, C::Ninguno},
      {"ModificarL", 0, "nLibros", E::Cambio, P::ModificarDocumento, C::Ninguno},
      {"AltasS", 0, "modisoci", E::Alta, P::Ninguno, C::Ninguno},
      {"ModificarS", 0, "BSocios", E::Cambio, P::ModificarSocio, C::Ninguno},
      {"LibrosS", 0, "BSocios", E::Ninguna, P::PrestamosSocio, C::Ninguno},
      {"Fichas", 0, "ModFicha", E::Ninguna, P::Ninguno, C::Ninguno},
  };
  for (const Esperado &c : casos) {
    preparar(s);
    s.p->boton(QString::fromUtf8(c.arreglo))->trigger();
    comprobar(s, c, "botón");
  }
  preparar(s);
  // Help is not among the simulated windows; it opens a real VentanaAyuda.
  s.p->boton("Ayuda")->trigger();
  EXPECT_TRUE(s.app().ventanas().abierta("VentanaAyuda"));
}

// The printing menu dropped every error raised while its item opened a
// window: the user saw nothing happen. The error now reaches the boundary.
TEST(Despacho, UnErrorAlAbrirUnaVentanaDeImprimirSeMuestra) {
  // Renaming the table that an item's condition reads makes that condition fail with a database
  // error.
  const struct {
    int indice;
    const char *tabla; // the table its condition reads
  } casos[] = {{1, "LIBROS"}, {3, "SOCIOS"}};
  for (const auto &k : casos) {
    SCOPED_TRACE(k.indice);
    Sesion s;
    s.simularVentanas(prueba::ventanasDeOtros());
    // A printer is set so the printer check passes and the table error is what surfaces.
    ui::fijarImpresorasPrueba(QStringList{"Impresora"});
    preparar(s);
    const QString tabla = QString::fromUtf8(k.tabla);
    s.app().conexion().Execute(QStringLiteral("ALTER TABLE %1 RENAME TO OTRA").arg(tabla));
    // Queued, as a menu click arrives: through the application's event boundary.
    QMetaObject::invokeMethod(
        s.p, [&s, &k] { s.p->despacho().mImpr_Click(k.indice); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.aperturas.isEmpty());
    const QStringList vistos = s.textosVistos();
    ASSERT_EQ(vistos.size(), 1);
    // Text 700 followed by the error, which names the missing table.
    EXPECT_TRUE(vistos[0].startsWith(s.app().TextoMensaje(700))) << vistos[0].toStdString();
    EXPECT_TRUE(vistos[0].contains(tabla)) << vistos[0].toStdString();
    s.app().conexion().Execute(QStringLiteral("ALTER TABLE OTRA RENAME TO %1").arg(tabla));
  }
}

TEST(Despacho, LasCondicionesFallanConSuMensajeYNoAbrenNada) {
  Sesion s;
  s.simularVentanas(prueba::ventanasDeOtros());
  s.simularOrdenes(prueba::ordenesDeOtros());
  Aplicacion &app = s.app();
  app.ajustes.ClaveRenovacion = "N";
  // Expects no opening and a single critical box with the given message; a non-null titulo only
  // chooses text 112 as the expected title instead of the window's title.
  auto falla = [&](const char *arreglo, int i, int mensaje, const char *titulo = nullptr) {
    preparar(s);
    s.p->despacho().ejecutar(QString::fromUtf8(arreglo), i);
    EXPECT_TRUE(s.aperturas.isEmpty()) << arreglo << "(" << i << ")";
    ASSERT_EQ(s.textosVistos(), QStringList{app.TextoMensaje(mensaje)})
        << arreglo << "(" << i << ")";
    EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Critico);
    EXPECT_EQ(s.cuadros.vistos[0].titulo, titulo ? app.TextoMensaje(112) : s.p->windowTitle());
  };
  // No models, no reservations, a library that is not a school.
  app.ajustes.EsColegio = "N";
  // Text 65 is for items that need a school, 64 for missing reservations and 871 for missing
  // letter models.
  falla("mManten", 5, 65);
  falla("mListados", 0, 65);
  falla("mListados", 8, 64);
  falla("mCorres", 2, 871);
  falla("mCorres", 4, 871);
  app.conexion().Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO) VALUES (1, 'Carta', 'D')");
  // With a model present these two still fail: they also need a school.
  falla("mCorres", 6, 65);
  falla("mCorres", 7, 65);
  // Any value of EsColegio other than "N" is a school.
  app.ajustes.EsColegio = "";
  preparar(s);
  s.p->despacho().mManten_Click(5);
  EXPECT_EQ(s.aperturas.size(), 1);

  // No printer: every statistics item says so before anything else.
  ui::fijarImpresorasPrueba(QStringList{});
  // Emptying the loans shows that the printer check comes first, and lets message 870 appear once
  // a printer is back.
  app.conexion().Execute("DELETE FROM ALUMNOS");
  for (int i : {0, 1, 2, 4, 5, 7, 8})
    falla("mEstad", i, 844, "Atención");
  falla("mImpr", 2, 844, "Atención");
  falla("MnuCDUCDU", 1, 844, "Atención");
  ui::fijarImpresorasPrueba(QStringList{"Impresora"});
  falla("mEstad", 0, 870); // no loans and no loan history
  falla("mListados", 1, 870);
  falla("mGestión", 3, 870);
  falla("mCorres", 5, 870);
  // Loan history alone lets the statistics through, not the current loans' items.
  app.conexion().Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (6, 1, '', "
                         "'2024-01-02', '2024-01-10')");
  preparar(s);
  // The annual statistics open with loan history alone, while the members' loans listing still
  // refuses.
  s.p->despacho().mEstad_Click(4);
  EXPECT_EQ(s.aperturas.size(), 1);
  falla("mListados", 6, 870);
  // The quick desk needs no loans.
  preparar(s);
  // The quick desk opens with no loans.
  s.p->despacho().mGestion_Click(6);
  EXPECT_EQ(s.aperturas.size(), 1);

  // An empty catalogue: the documents check comes before the printer check.
  app.conexion().Execute("DELETE FROM LIBROS");
  ui::fijarImpresorasPrueba(QStringList{});
  // The catalogue message 299 wins even with no printer.
  for (int i : {3, 5, 7, 9})
    falla("mListados", i, 299);
  falla("mGestión", 0, 299);
  falla("mGestión", 1, 299);
  falla("mManten", 1, 299);
  falla("mManten", 3, 299);
  preparar(s);
  s.p->despacho().mManten_Click(7); // the other authority tables need no catalogue
  EXPECT_EQ(s.aperturas.size(), 1);
  preparar(s);
  s.p->boton("Consulta")->trigger(); // the button opens the consultation at once
  ASSERT_EQ(s.aperturas.size(), 1);
  EXPECT_EQ(s.aperturas[0].ventana, "Consultas");
  // Adding letter models needs nothing at all.
  app.conexion().Execute("DELETE FROM SOCIOS");
  app.conexion().Execute("DELETE FROM MODELOS");
  preparar(s);
  s.p->despacho().mCorres_Click(1);
  EXPECT_EQ(s.aperturas.size(), 1);
  // Editing members needs members: message 305.
  falla("mManten", 17, 305);
}

TEST(Despacho, LaClaveDeAccesoGuardaDevolucionesYParametros) {
  Sesion s;
  s.simularVentanas(prueba::ventanasDeOtros());
  Aplicacion &app = s.app();
  // The stored key is a hash of the capitals "LLAVE".
  app.ajustes.ClaveAcceso = contrasena::hash("LLAVE");
  app.ajustes.ClaveRenovacion = "S";
  // Sets up the answer for the next key prompt: a key is typed and accepted with Command1, a null
  // key cancels with Command2.
  auto responder = [](const char *clave) {
    prueba::alAbrirModal([clave](QWidget *m) {
      auto *c = qobject_cast<Clave *>(m);
      ASSERT_TRUE(c);
      if (clave) {
        prueba::teclear(c->Text2, QString::fromUtf8(clave));
        c->Command1->click();
      } else {
        c->Command2->click();
      }
    });
  };
  preparar(s);
  responder(nullptr);
  s.p->despacho().mGestion_Click(3);
  EXPECT_TRUE(s.aperturas.isEmpty());
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  EXPECT_EQ(app.estado.Proposito, xP);               // set only after the key
  EXPECT_EQ(app.estado.ModoIntro, Edicion::Ninguna); // set before it

  preparar(s);
  // Typed in small letters, the key is still accepted against the hash of "LLAVE".
  responder("llave");
  s.p->despacho().mGestion_Click(4);
  ASSERT_EQ(s.aperturas.size(), 1);
  EXPECT_EQ(s.aperturas[0].Proposito, Proposito::Renovacion);

  // Settings: the key is asked even when ClaveRenovacion is "N"; the window
  // fills its boxes from the settings itself.
  app.ajustes.ClaveRenovacion = "N";
  // A plain QWidget for Parámetros that is deleted when it closes.
  app.ventanas().registrar("Parámetros", [] {
    auto *w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  preparar(s);
  responder(nullptr);
  s.p->despacho().mHerr_Click(7);
  EXPECT_FALSE(app.ventanas().abierta("Parámetros"));
  EXPECT_EQ(app.estado.Contexto, Contexto::Ninguno); // emptied before the key
  responder("LLAVE");
  s.p->despacho().mHerr_Click(7);
  EXPECT_TRUE(app.ventanas().abierta("Parámetros"));

  // E-mail to all members: with the key right but no mail server, nothing.
  app.ajustes.ServidorSmtp.clear();
  app.ajustes.EmailBibliotecario = "b@example.org";
  preparar(s);
  responder("LLAVE");
  // Item 12 needs both the key and a mail server: without the server nothing opens and no box is
  // shown.
  s.p->despacho().mHerr_Click(12);
  EXPECT_TRUE(s.aperturas.isEmpty());
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  app.ajustes.ServidorSmtp = "smtp.example.org";
  responder("LLAVE");
  s.p->despacho().mHerr_Click(12);
  ASSERT_EQ(s.aperturas.size(), 1);
  EXPECT_EQ(s.aperturas[0].ventana, "Emilios");
}

TEST(Despacho, LaBarraDeBotonesSeAlternaYLaImpresoraSeElige) {
  Sesion s;
  // The first tools item is checkable and mirrors whether the toolbar is visible.
  QAction *barra = s.p->item("mHerr", 0);
  EXPECT_TRUE(barra->isChecked());
  EXPECT_TRUE(s.p->Toolbar1->isVisible());
  barra->trigger();
  EXPECT_FALSE(barra->isChecked());
  EXPECT_FALSE(s.p->Toolbar1->isVisible());
  // The click handler toggles the bar back, like the action.
  s.p->despacho().mHerr_Click(0);
  EXPECT_TRUE(barra->isChecked());
  EXPECT_TRUE(s.p->Toolbar1->isVisible());

  ui::fijarImpresorasPrueba(QStringList{"A", "B"});
  // Choosing "B" in the printer box sets it as the chosen printer.
  s.cuadros.responder(ui::Respuesta::Aceptar, "B");
  s.p->boton("Impresora")->trigger();
  EXPECT_EQ(ui::impresoraElegida(), "B");
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_TRUE(s.cuadros.vistos[0].eligeImpresora);
  // Cancelling the box keeps the printer chosen before.
  s.cuadros.responder(ui::Respuesta::Cancelar);
  s.p->despacho().mHerr_Click(2);
  EXPECT_EQ(ui::impresoraElegida(), "B");
}

TEST(Despacho, LaWebDeSoporteSoloSiEsUnaDireccionWeb) {
  Sesion s;
  s.app().instalacion.webSoporte = "https://norvi32.example.org/soporte";
  s.p->despacho().mAyud_Click(1);
  // A file URL is ignored without any box; only the https page reaches paginas.
  s.app().instalacion.webSoporte = "file:///etc/passwd";
  s.p->despacho().mAyud_Click(1);
  ASSERT_EQ(s.paginas.size(), 1);
  EXPECT_EQ(s.paginas[0].toString(), "https://norvi32.example.org/soporte");
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
}

TEST(Despacho, SuprimirDemoPreguntaAntesYEtiquetaDespues) {
  Sesion s;
  int suprimidas = 0;
  // Replaces the removal with a counter that sets the flag as a completed removal would.
  s.app().ventanas().registrarOrden("SuprimirDatosDemo", [&](int) {
    ++suprimidas;
    s.app().ajustes.HayDatosDemo = 'N';
  });
  s.app().ajustes.HayDatosDemo = ' ';
  s.p->EtiquetasMenu();
  ASSERT_TRUE(s.p->mnuDEMO->isVisible());
  // Answering No to question 704 runs nothing.
  s.cuadros.responder(ui::Respuesta::No);
  s.p->mnuDEMO->trigger();
  EXPECT_EQ(suprimidas, 0);
  EXPECT_EQ(s.textosVistos(), QStringList{s.app().TextoMensaje(704)});
  EXPECT_EQ(s.cuadros.vistos[0].botones, ui::Botones::SiNo);
  s.cuadros.responder(ui::Respuesta::Si);
  s.p->mnuDEMO->trigger();
  EXPECT_EQ(suprimidas, 1);
  // Once the flag is 'N' the item is hidden.
  EXPECT_FALSE(s.p->mnuDEMO->isVisible());
}

} // namespace
