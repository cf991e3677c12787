// The authority window: opening by mode, the search, a row click, the CDU
// picker and the closing.
#include "ventana.h"

using namespace autoridad;

namespace {

// The expected captions of one mode. It holds message numbers for the title, the frame and the
// first column header, and the fixed header text used when cabecera is 0. It also holds the print
// button's message and whether the list has rows on opening.
struct Rotulos {
  const char *ctx;
  int titulo, marco, cabecera; // cabecera 0: the fixed text
  const char *fija;
  int imprimir;
  bool lista; // filled at opening
};

// MRe and CDU open with an empty list even though CDU has classes; their rows appear only after a
// search. FVi and FId keep the fixed headers "Formato" and "Idioma" in every language.
const Rotulos kRotulos[] = {
    {"MRe", 380, 381, 116, nullptr, 224, false}, {"CDU", 336, 336, 237, nullptr, 229, false},
    {"MCu", 167, 167, 315, nullptr, 228, true},  {"GCi", 524, 524, 518, nullptr, 611, true},
    {"GLi", 521, 521, 518, nullptr, 609, true},  {"GMu", 520, 520, 518, nullptr, 610, true},
    {"PPe", 522, 523, 519, nullptr, 519, true},  {"FVi", 525, 525, 0, "Formato", 534, true},
    {"FId", 526, 526, 0, "Idioma", 535, true},   {"FCa", 528, 528, 527, nullptr, 536, true},
};

} // namespace

using AutoridadVentana = prueba::VentanaAutoridad;

// Opens every mode in each of the three languages. It checks captions, button fit, box lengths and
// which controls start hidden, then closes the window and expects the main window enabled again.
TEST_F(AutoridadVentana, CadaModoAbreConSusRotulosEnCadaIdioma) {
  for (int idioma : {1, 2, 3}) {
    preparar(idioma);
    for (const Rotulos &r : kRotulos) {
      SCOPED_TRACE(std::string(r.ctx) + " idioma " + std::to_string(idioma));
      CineGene *w = abrir(r.ctx);
      EXPECT_EQ(w->windowTitle(), msg(r.titulo));
      EXPECT_EQ(w->SSFrame1->title(), msg(r.marco));
      const QTableWidgetItem *cab = w->Flex->horizontalHeaderItem(0);
      EXPECT_EQ(cab->text(), r.fija ? QString(r.fija) : msg(r.cabecera));
      EXPECT_TRUE(cab->font().bold());
      // The print caption may be split over two lines; newlines become spaces before it is
      // compared with the message.
      EXPECT_EQ(w->BtnImprimir->text().replace('\n', ' '), msg(r.imprimir));
      // No caption is cut: each line fits its button, under the picture when
      // it takes two lines; no button loses its picture to its caption.
      for (QToolButton *b : w->findChildren<QToolButton *>()) {
        // Ampersands mark a mnemonic and are not drawn, so they are removed before measuring. Each
        // line must fit within the button's width less 6 pixels.
        for (QString linea : b->text().split('\n'))
          EXPECT_LE(b->fontMetrics().horizontalAdvance(linea.remove('&')), b->width() - 6)
              << b->objectName().toStdString() << ": " << linea.toStdString();
        EXPECT_LE(b->sizeHint().height(), b->height()) << b->objectName().toStdString();
        if (!b->icon().isNull()) {
          EXPECT_NE(b->toolButtonStyle(), Qt::ToolButtonTextOnly)
              << b->objectName().toStdString() << ": " << b->text().toStdString();
        }
      }
      EXPECT_EQ(w->BtnSalir->text(), msg(19));
      // Each replace button is shown only in its own mode.
      EXPECT_EQ(visto(w->BtnCambiarReferencias), QLatin1String(r.ctx) == "MRe");
      EXPECT_EQ(visto(w->BtnCambiarCDU), QLatin1String(r.ctx) == "CDU");
      // The code (a course's number) lies beyond the visible width.
      const int codigo = QLatin1String(r.ctx) == "MCu" ? 2 : 1;
      // A column position at or past the viewport width means the code column starts off screen.
      // In MCu the group flag takes column 1, which pushes the code to column 2.
      EXPECT_GE(w->Flex->columnViewportPosition(codigo), w->Flex->viewport()->width());
      // Rows on opening and an enabled table go together: an empty list is disabled.
      EXPECT_EQ(w->Flex->rowCount() > 0, r.lista);
      EXPECT_EQ(w->Flex->isEnabled(), r.lista);
      // Each box takes what its field stores: a new course keeps 17
      // characters, a reference 33, a course's letter 1, a CDU class 33.
      const QLatin1String ctx(r.ctx);
      // Every box not named in the comment above allows 80 characters.
      EXPECT_EQ(w->Text1->maxLength(), ctx == "MCu" ? 17 : ctx == "MRe" ? 33 : 80);
      EXPECT_EQ(w->Text2->maxLength(), ctx == "MRe" ? 33 : 80);
      if (ctx == "MCu" || ctx == "CDU") {
        EXPECT_EQ(w->Text4->maxLength(), ctx == "MCu" ? 1 : 33);
      }
      if (ctx == "CDU") {
        EXPECT_EQ(w->Text3->maxLength(), 33);
      }
      EXPECT_TRUE(visto(w->Text1));
      // Only Text1 starts visible. The other boxes and the add, search, modify and delete buttons
      // appear later, as the user types or picks a row.
      for (QWidget *oculto :
           {(QWidget *)w->Text2, (QWidget *)w->Text3, (QWidget *)w->Text4, (QWidget *)w->BtnAnadir,
            (QWidget *)w->BtnBuscar, (QWidget *)w->BtnModificar, (QWidget *)w->BtnEliminar})
        EXPECT_FALSE(visto(oculto)) << oculto->objectName().toStdString();
      EXPECT_FALSE(principal->isEnabled());
      capturar(w, QStringLiteral("CineGene_%1_%2").arg(r.ctx).arg(idioma));
      w->close();
      asentar();
      EXPECT_TRUE(principal->isEnabled());
    }
  }
  // The course list shows its group flag under its own bold header.
  CineGene *w = abrir("MCu");
  EXPECT_EQ(w->Flex->horizontalHeaderItem(1)->text(), msg(316));
  // The course number shown in column 2 equals the number stored under Qt::UserRole on the row's
  // first item.
  EXPECT_EQ(w->Flex->item(0, 2)->text().toLongLong(), w->Flex->item(0, 0)->data(Qt::UserRole));
}

// In Catalan the title is translated, but FVi's header stays the fixed "Formato".
TEST_F(AutoridadVentana, FormatoEnCatalanConservaSuCabecera) {
  preparar(2);
  CineGene *w = abrir("FVi");
  EXPECT_EQ(w->windowTitle(), QString("Manteniment de formats"));
  EXPECT_EQ(w->Flex->horizontalHeaderItem(0)->text(), QString("Formato"));
  capturar(w, "CineGene_FVi_ca");
}

// With every TIPO 3 row of GENECINE deleted, GMu opens empty. The list is disabled, adding is
// offered, and the header reads "Género".
TEST_F(AutoridadVentana, SinGenerosMusicalesLaListaQuedaInactivaYSeOfreceAnadir) {
  preparar();
  app().conexion().Execute("DELETE FROM GENECINE WHERE TIPO = 3");
  CineGene *w = abrir("GMu");
  EXPECT_EQ(w->Flex->rowCount(), 0);
  EXPECT_FALSE(w->Flex->isEnabled());
  EXPECT_TRUE(visto(w->BtnAnadir));
  EXPECT_EQ(w->Flex->horizontalHeaderItem(0)->text(), QString::fromUtf8("Género"));
}

// Each search replaces the list with the run of subjects that start with the typed text,
// regardless of case. The classes fill column 1 in step.
TEST_F(AutoridadVentana, CadaBusquedaMuestraSoloSuTirada) {
  preparar();
  prueba::clasesCDU(app(), "CDU",
                    {{"91", "Geografía"},
                     {"55", "Geología"},
                     {"551", "Géyser"},
                     {"93", "Historia"},
                     {"94", "historia universal"}});
  CineGene *w = abrir("CDU");
  buscar("ge"); // accents do not end the run: the list's order ignores them
  EXPECT_EQ(columna(), QStringList({"Geografía", "Geología", "Géyser"}));
  EXPECT_EQ(columna(1), QStringList({"91", "55", "551"}));
  EXPECT_TRUE(w->Flex->isEnabled());
  // The search button hides once a search has run.
  EXPECT_FALSE(visto(w->BtnBuscar));
  // Ready to add a new subject, with its class typed beside it.
  EXPECT_TRUE(visto(w->BtnAnadir));
  EXPECT_TRUE(visto(w->Text3));
  EXPECT_TRUE(w->Text3->isEnabled());
  EXPECT_TRUE(w->Text3->text().isEmpty());
  // Uppercase "HI" finds both "Historia" and "historia universal".
  buscar("HI");
  EXPECT_EQ(columna(), QStringList({"Historia", "historia universal"}));
  capturar(w, "CineGene_CDU_es");
}

// A class that sorts after the last one finds nothing: "Añadir" must be the
// button on top in its place, or the class could never be added.
TEST_F(AutoridadVentana, UnaClaseQueVaDetrasDeLaUltimaSeAnadeDesdeLaVentana) {
  preparar();
  CineGene *w = abrir("CDU");
  buscar("zzz");
  EXPECT_EQ(w->Flex->rowCount(), 0);
  EXPECT_FALSE(w->Flex->isEnabled());
  EXPECT_TRUE(visto(w->BtnAnadir));
  EXPECT_TRUE(visto(w->Text3));
  EXPECT_TRUE(w->Text3->isEnabled());
  EXPECT_FALSE(visto(w->BtnBuscar));
  EXPECT_TRUE(cuadros.vistos.isEmpty());

  prueba::teclear(w->Text3, "999.9");
  // childAt at the button's centre returns the widget drawn on top there; any widget covering
  // Añadir would take the click instead.
  QWidget *arriba = w->childAt(w->BtnAnadir->geometry().center());
  ASSERT_EQ(arriba, w->BtnAnadir) << (arriba ? arriba->objectName().toStdString() : "none");
  QTest::mouseClick(arriba, Qt::LeftButton);
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
  // The searched text becomes the subject (MATE) and Text3's text its class (NUCO), with no box
  // shown; the list then shows the new subject.
  EXPECT_EQ(app().conexion().escalar("SELECT NUCO FROM CDU WHERE MATE = 'zzz'").toString(),
            "999.9");
  EXPECT_EQ(columna(), QStringList{"zzz"});
}

// Enter in the empty box searches for an empty text, which lists every reference, sorted without
// regard to case. In FId, already filled on opening, Enter keeps the row count and still offers
// adding.
TEST_F(AutoridadVentana, IntroEnLaCajaVaciaListaTodasLasReferencias_EnListasOfreceAnadir) {
  preparar();
  prueba::referencia(app(), 1, "Zoología");
  prueba::referencia(app(), 2, "Arte");
  prueba::referencia(app(), 3, "música");
  CineGene *w = abrir("MRe");
  QTest::keyClick(w->Text1, Qt::Key_Return);
  EXPECT_EQ(columna(), QStringList({"Arte", "música", "Zoología"}));
  EXPECT_TRUE(visto(w->BtnAnadir));
  EXPECT_FALSE(visto(w->Text3)); // a reference's number is never typed
  w->close();
  asentar();
  w = abrir("FId");
  const int filas = w->Flex->rowCount();
  QTest::keyClick(w->Text1, Qt::Key_Return);
  EXPECT_TRUE(visto(w->BtnAnadir));
  EXPECT_EQ(w->Flex->rowCount(), filas);
}

// Typing a new name offers Añadir, not Modificar, and clearing the box hides every action button.
// In MCu, typing also shows Text4 prefilled with "N".
TEST_F(AutoridadVentana, EscribirUnNombreOfreceAnadir_VaciarloLoRetira) {
  preparar();
  CineGene *w = abrir("GLi");
  prueba::teclear(w->Text1, "Epistolar");
  EXPECT_TRUE(visto(w->BtnAnadir));
  EXPECT_FALSE(visto(w->BtnModificar));
  w->Text1->clear();
  for (QToolButton *b : {w->BtnAnadir, w->BtnModificar, w->BtnEliminar, w->BtnAceptar})
    EXPECT_FALSE(visto(b)) << b->objectName().toStdString();
  w->close();
  asentar();
  w = abrir("MCu");
  prueba::teclear(w->Text1, "Aula");
  EXPECT_TRUE(visto(w->Text4));
  EXPECT_EQ(w->Text4->text(), "N");
  EXPECT_TRUE(visto(w->BtnAnadir));
}

// Clicking a row stores its index in FilaElegida; Historia sorts second, so the index is 1. Text1
// gives way to a disabled Text2 with the name, Text3 gets the reference number 1, and modify,
// cancel and delete appear. Cancel brings back the empty search box.
TEST_F(AutoridadVentana, PulsarUnaFilaLaEligeConSusCajasYBotones) {
  preparar();
  prueba::referencia(app(), 1, "Historia");
  prueba::referencia(app(), 2, "Arte");
  CineGene *w = abrir("MRe");
  buscar("");
  pulsarFila(fila("Historia"));
  EXPECT_EQ(w->FilaElegida, 1);
  EXPECT_FALSE(visto(w->Text1));
  EXPECT_TRUE(visto(w->Text2));
  EXPECT_FALSE(w->Text2->isEnabled());
  EXPECT_EQ(w->Text2->text(), "Historia");
  EXPECT_EQ(w->Text3->text(), "1");
  for (QToolButton *b : {w->BtnModificar, w->BtnCancelar, w->BtnEliminar})
    EXPECT_TRUE(visto(b)) << b->objectName().toStdString();
  for (QToolButton *b : {w->BtnBuscar, w->BtnAnadir})
    EXPECT_FALSE(visto(b)) << b->objectName().toStdString();
  w->BtnCancelar_Click();
  EXPECT_TRUE(visto(w->Text1));
  EXPECT_TRUE(w->Text1->isEnabled());
  EXPECT_TRUE(w->Text1->text().isEmpty());
  EXPECT_FALSE(visto(w->Text2));
  EXPECT_FALSE(visto(w->BtnEliminar));
  EXPECT_FALSE(visto(w->BtnCancelar));
}

// With an editor registered as IntroLibros and the window opened with Edicion::Cambio, the window
// works as a picker. It shows the picker captions, never offers adding, and keeps the search
// button after a search that finds nothing.
TEST_F(AutoridadVentana, ElSelectorEscribeLaClaseEnElEditorYCierra) {
  preparar();
  // The catalogue editor as the picker sees it: the class it takes, and
  // disabled while the picker is open.
  struct EditorPrueba : QWidget, autoridad::selector::Destino {
    QLineEdit *caja = new QLineEdit(this);
    void ponerCDU(const QString &codigo) override { caja->setText(codigo); }
  };
  auto *editor = new EditorPrueba;
  QLineEdit *caja = editor->caja;
  app().ventanas().anotar("IntroLibros", editor);
  editor->setEnabled(false);
  principal->setEnabled(false);

  CineGene *w = abrir("CDU", Edicion::Cambio);
  EXPECT_TRUE(w->enSelector());
  EXPECT_EQ(w->windowTitle(), msg(412));
  EXPECT_EQ(w->SSFrame1->title(), msg(413));
  EXPECT_TRUE(visto(w->BtnCambiarCDU));
  buscar("zz");
  EXPECT_FALSE(visto(w->BtnAnadir));
  EXPECT_TRUE(visto(w->BtnBuscar));
  buscar("eu");
  ASSERT_EQ(columna(), QStringList{"Europa"});
  EXPECT_FALSE(visto(w->BtnAnadir));
  EXPECT_FALSE(visto(w->Text3));
  // Clicking the row hands the class to the editor through ponerCDU and closes the picker. The
  // editor is enabled again, while the main window stays disabled and the context stays CDU.
  pulsarFila(0);
  asentar();
  EXPECT_TRUE(ventana.isNull());
  EXPECT_EQ(caja->text(), "(4)");
  EXPECT_TRUE(editor->isEnabled());
  EXPECT_FALSE(principal->isEnabled());
  EXPECT_EQ(app().estado.Contexto, Contexto::CDU);
}

// Opened from the menu, the same mode is not a picker. Adding Astronomía with class 52 stores the
// row, and clicking it selects the row for modifying instead of closing the window.
TEST_F(AutoridadVentana, DesdeElMenuLaMismaModalidadMantieneLasClases) {
  preparar();
  CineGene *w = abrir("CDU");
  EXPECT_FALSE(w->enSelector());
  buscar("Astronomía");
  w->Text3->setText("52");
  w->BtnAnadir_Click();
  ASSERT_EQ(columna(), QStringList{"Astronomía"});
  EXPECT_EQ(prueba::textos(app(), "SELECT NUCO FROM CDU WHERE MATE = 'Astronomía'"),
            QStringList{"52"});
  pulsarFila(0);
  asentar();
  EXPECT_FALSE(ventana.isNull()); // no editor: the click chooses the class
  EXPECT_TRUE(visto(w->BtnModificar));
}

// Escape clears the context and also a purpose set before opening. A window opened afterwards
// starts with no row chosen (-1).
TEST_F(AutoridadVentana, CerrarDesdeElMenuVaciaElModoYActivaLaPrincipal) {
  preparar();
  app().estado.Proposito = Proposito::Prestamo; // as a road left it
  CineGene *w = abrir("GCi");
  EXPECT_FALSE(principal->isEnabled());
  QTest::keyClick(w->Text1, Qt::Key_Escape);
  asentar();
  EXPECT_TRUE(ventana.isNull());
  EXPECT_EQ(app().estado.Contexto, Contexto::Ninguno);
  EXPECT_EQ(app().estado.Proposito, Proposito::Ninguno);
  EXPECT_TRUE(principal->isEnabled());
  // Opened again, it starts anew.
  w = abrir("GCi");
  EXPECT_EQ(w->FilaElegida, -1);
}

// Each replace button closes the authority window and opens CambiarReferencias in the matching
// mode. The main window stays disabled until that window closes.
TEST_F(AutoridadVentana, LosBotonesDeCambiarAbrenElReemplazoEnSuModo) {
  preparar();
  prueba::referencia(app(), 1, "Historia");
  for (const char *ctx : {"MRe", "CDU"}) {
    CineGene *w = abrir(ctx);
    if (QLatin1String(ctx) == "MRe")
      w->BtnCambiarReferencias->click();
    else
      w->BtnCambiarCDU->click();
    asentar();
    EXPECT_TRUE(ventana.isNull());
    auto *c = qobject_cast<CambiarReferencias *>(app().ventanas().abierta("CambiarReferencias"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->windowTitle(), QLatin1String(ctx) == "MRe" ? msg(842) + ' ' + msg(225) : msg(705));
    EXPECT_FALSE(principal->isEnabled());
    c->close();
    asentar();
    EXPECT_TRUE(principal->isEnabled());
  }
}
