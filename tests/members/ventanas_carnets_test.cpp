// The card controls of the member editor and the window ImprimirCarnets, and
// the choices of the three list windows, in the whole program: the runs they
// record, the template chooser, the printer button.
#include "ventana.h"

#include "members/ImprimirCarnets.h"
#include "members/ListadoSocios.h"
#include "members/Ordenar.h"
#include "members/TipoDeListado.h"
#include "shared/ayuda.h"
#include "support/escribir.h"
#include "support/otro_puesto.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>

using prueba::InformesGrabados;
using prueba::visible;

namespace {

// Members 1, 4, 6 and 9 leave gaps, so a range such as 3 to 8 marks just 4 and 6.
struct VentanaCarnets : prueba::VentanaSocios {
  VentanaCarnets() {
    for (int n : {1, 4, 6, 9})
      socio(n, QStringLiteral("N%1").arg(n), QStringLiteral("A%1").arg(n));
  }
  // Runs before the base destructor closes the windows, so every fcrystal view is closed first.
  ~VentanaCarnets() override {
    for (auto *v : fcrystal(app()).vistas())
      v->close();
  }
  // A member counts as marked when CARN is nonzero; the list is sorted by NUSO so it compares
  // directly with QList literals.
  QList<int> marcados() {
    QList<int> r;
    for (const QVariantList &f :
         c().consulta("SELECT NUSO FROM SOCIOS WHERE CARN <> 0 ORDER BY NUSO").todas())
      r << f[0].toInt();
    return r;
  }
  // Reads the kImprimir file from disk into a fresh Ajustes, so it checks what was written rather
  // than app().ajustes in memory.
  QString imprimirRpt() {
    Ajustes a;
    archivos::leerImprimir(app().ruta(archivos::kImprimir), a);
    return a.InformeCarnets;
  }
  // Counts the dialogs seen so far that asked for a file.
  int dialogosDeArchivo() const {
    int n = 0;
    for (const ui::Cuadro &k : s.cuadros.vistos)
      n += k.pideArchivo;
    return n;
  }
  // Item 3 of menu mImpr opens the window; the result is null if no ImprimirCarnets is open.
  ImprimirCarnets *abrirCarnets() {
    s.p->item("mImpr", 3)->trigger();
    return qobject_cast<ImprimirCarnets *>(app().ventanas().abierta("ImprimirCarnets"));
  }
};

TEST_F(VentanaCarnets, ElCarnetDelEditorQuitaLaMarcaDeEseSocio) {
  // Every member is marked first, so the click can be seen to clear only member 4.
  c().Execute("UPDATE SOCIOS SET CARN = -1");
  buscador();
  modisoci *m = abrir(Edicion::Cambio, 4);
  ASSERT_TRUE(m);
  m->BtnImprimir->click();
  EXPECT_EQ(marcados(), (QList<int>{1, 6, 9}));
  ASSERT_EQ(grabados.ejecuciones().size(), 1u);
  EXPECT_EQ(InformesGrabados::plantilla(grabados.ultima()), "CntSocio.rpt");
  EXPECT_EQ(grabados.ultima().peticion.seleccion, "{SOCIOS.NUSO} = 4");
  EXPECT_EQ(grabados.ultima().destino, TrabajoInforme::Ventana);
  // In Cambio mode the print button stays visible after printing, unlike in Alta.
  EXPECT_TRUE(visible(m->BtnImprimir)); // changing keeps its card controls
}

// Two desks: the editor shows member 4 while the other desk deletes it, or
// deletes it and gives its number to a new member. The card printed an empty
// page without a word, or the new member's card under the name shown.
TEST_F(VentanaCarnets, ElCarnetDeUnSocioBorradoEnOtroPuestoSeRehusaYLoDice) {
  // otro holds the statements the other desk runs; imprime says whether the card must still print.
  const struct Caso {
    const char *nombre;
    QStringList otro;
    bool imprime;
  } casos[] = {
      {"borrado", {"DELETE FROM SOCIOS WHERE NUSO = 4"}, false},
      {"número vuelto a usar",
       {"DELETE FROM SOCIOS WHERE NUSO >= 4",
        "INSERT INTO SOCIOS (NUSO, NOMB, APEL, CARN) VALUES (4, 'Nuevo', 'De B', -1)"},
       false},
      {"otro dato cambiado", {"UPDATE SOCIOS SET TELE = '699' WHERE NUSO = 4"}, true},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    // A previous case may have deleted or replaced rows, so the table is rebuilt for each case.
    c().Execute("DELETE FROM SOCIOS");
    for (int n : {1, 4, 6, 9})
      socio(n, QStringLiteral("N%1").arg(n), QStringLiteral("A%1").arg(n));
    c().Execute("UPDATE SOCIOS SET CARN = -1");
    buscador();
    modisoci *m = abrir(Edicion::Cambio, 4);
    ASSERT_TRUE(m);
    // The statements go through b, not through c(), while the editor still shows member 4.
    prueba::OtroPuesto b(app());
    for (const QString &sql : k.otro)
      b.sql(sql);
    // Taken before the click so the refused cases can show that no mark changed.
    const QList<int> antes = marcados();
    // Runs and dialogs from opening the editor are cleared, so only the click is checked.
    grabados.limpiar();
    s.cuadros.vistos.clear();
    m->BtnImprimir->click();
    if (k.imprime) {
      EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
      ASSERT_EQ(grabados.ejecuciones().size(), 1u);
      EXPECT_EQ(grabados.ultima().peticion.seleccion, "{SOCIOS.NUSO} = 4");
      EXPECT_FALSE(marcados().contains(4));
    } else {
      // A refusal shows message 1238 alone, records no run and keeps the marks.
      EXPECT_EQ(textos(), QStringList{app().TextoMensaje(1238)});
      EXPECT_TRUE(grabados.vacio());
      EXPECT_EQ(marcados(), antes);
    }
    // No transaction may stay open, whichever way the click ended.
    EXPECT_EQ(c().nivelTransaccion(), 0);
    // Windows are closed and deferred deletes delivered, so the next case opens a fresh editor.
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(VentanaCarnets, EnIntroSeImprimeElSocioGuardadoAunqueNoSeaElMayor) {
  modisoci *m = abrir(Edicion::Alta);
  ASSERT_TRUE(m);
  // 5 is typed while 9 is the highest number, so the card must go to the member just saved, not
  // the highest.
  m->Text[0]->setText("5");
  m->Text[2]->setText("Sanz");
  ASSERT_TRUE(m->BtnAceptar_Click());
  ASSERT_TRUE(visible(m->BtnImprimir));
  m->BtnImprimir->click();
  EXPECT_EQ(grabados.ultima().peticion.seleccion, "{SOCIOS.NUSO} = 5");
  // In Alta mode, printing hides both the print button and the template chooser.
  EXPECT_FALSE(visible(m->BtnImprimir));
  EXPECT_FALSE(visible(m->Command2));
}

TEST_F(VentanaCarnets, ElegirPlantillaGuardaSoloSuNombre) {
  buscador();
  modisoci *m = abrir(Edicion::Cambio, 4);
  ASSERT_TRUE(m);
  // A path in another folder is typed into the next file dialog; only the file name is kept.
  s.cuadros.teclear("/otra/carpeta/CntGrande.rpt");
  m->Command2->click();
  EXPECT_EQ(app().ajustes.InformeCarnets, "CntGrande.rpt");
  EXPECT_EQ(imprimirRpt(), "CntGrande.rpt");
  // The button shows the name joined to the program folder with native separators, not the folder
  // that was typed.
  EXPECT_EQ(m->Command2->text(), QDir::toNativeSeparators(app().carpeta() + "/CntGrande.rpt"));
  const ui::Cuadro &d = s.cuadros.vistos.last();
  EXPECT_TRUE(d.pideArchivo);
  EXPECT_EQ(d.filtro, app().TextoMensaje(3));
  EXPECT_EQ(d.carpeta, app().carpeta());
  // datos.rpt is no card template: 772, and nothing changes.
  s.cuadros.teclear(app().ruta("datos.rpt"));
  m->Command2->click();
  EXPECT_EQ(textos().last(), app().TextoMensaje(772).arg("datos.rpt", "Cnt*.rpt"));
  EXPECT_EQ(app().ajustes.InformeCarnets, "CntGrande.rpt");
  // The card run opens the file of that name in the program folder: it is
  // missing, so the chooser is offered again.
  const int antes = dialogosDeArchivo();
  m->BtnImprimir->click();
  EXPECT_EQ(dialogosDeArchivo(), antes + 1);
  EXPECT_EQ(InformesGrabados::plantilla(grabados.ultima()), "CntGrande.rpt");
}

// With no template and no Imprimir file, opening the editor offers the chooser once. Even when
// nothing is chosen, the file is written with an empty name and the print button stays hidden.
TEST_F(VentanaCarnets, SinPlantillaElEditorOfreceElElectorYEscribeImprimirAunqueSeCancele) {
  app().ajustes.InformeCarnets.clear();
  QFile::remove(app().ruta(archivos::kImprimir));
  buscador();
  modisoci *m = abrir(Edicion::Cambio, 4);
  ASSERT_TRUE(m);
  EXPECT_EQ(dialogosDeArchivo(), 1);
  EXPECT_TRUE(QFile::exists(app().ruta(archivos::kImprimir)));
  EXPECT_EQ(imprimirRpt(), "");
  EXPECT_FALSE(visible(m->BtnImprimir));
}

TEST_F(VentanaCarnets, UnNombreMaloEnImprimirRptDa772YSeTomaPorNinguno) {
  // Socios.rpt does not match Cnt*.rpt, so message 772 names both and the template is taken as
  // none.
  app().ajustes.InformeCarnets = "Socios.rpt";
  ImprimirCarnets *w = abrirCarnets();
  ASSERT_TRUE(w);
  EXPECT_EQ(textos().value(0), app().TextoMensaje(772).arg("Socios.rpt", "Cnt*.rpt"));
  EXPECT_EQ(dialogosDeArchivo(), 1);
  // Without a template the print button is disabled, and the chooser has been offered once.
  EXPECT_FALSE(w->BtnImprimir->isEnabled());
}

// The range starts at 1 and 9, the lowest and highest numbers added. Accepting 3 to 8 marks 4 and
// 6, and printing selects on CARN, leaving the marks as they were.
TEST_F(VentanaCarnets, ImprimirCarnetsMarcaElTramoEImprimeLosMarcados) {
  ImprimirCarnets *w = abrirCarnets();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Imprimir Carnets");
  EXPECT_EQ(w->Text1->text(), "1");
  EXPECT_EQ(w->Text2->text(), "9");
  EXPECT_FALSE(visible(w->BtnImprimir));
  EXPECT_FALSE(visible(w->Command2));
  EXPECT_TRUE(w->BtnImprimir->isEnabled());
  w->Text1->setText("3");
  w->Text2->setText("8");
  w->BtnAceptar->click();
  EXPECT_EQ(marcados(), (QList<int>{4, 6}));
  EXPECT_TRUE(visible(w->BtnImprimir));
  EXPECT_TRUE(visible(w->Command2));
  // Also saves a screenshot of the window with its buttons shown.
  EXPECT_TRUE(w->grab().save(prueba::carpetaCapturas() + "/ImprimirCarnets.png"));
  w->BtnImprimir->click();
  EXPECT_EQ(grabados.ultima().peticion.seleccion, "{SOCIOS.CARN}");
  EXPECT_FALSE(visible(w->BtnImprimir));
  EXPECT_EQ(marcados(), (QList<int>{4, 6}));
}

// For each printer list the windows are closed and reopened so they read the new list. Command1
// shows only when there is more than one printer.
TEST_F(VentanaCarnets, ConUnaImpresoraNoHayBotonDeImpresora) {
  buscador();
  for (const QStringList &impresoras : {QStringList{"Una"}, QStringList{"Una", "Otra"}}) {
    SCOPED_TRACE(impresoras.size());
    ui::fijarImpresorasPrueba(impresoras);
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    buscador();
    modisoci *m = abrir(Edicion::Cambio, 4);
    ImprimirCarnets *w = abrirCarnets();
    ASSERT_TRUE(m && w);
    const bool varias = impresoras.size() > 1;
    EXPECT_EQ(visible(m->Command1), varias);
    EXPECT_EQ(visible(w->Command1), varias);
    if (varias) {
      // The next dialog gets "Otra", and the button then shows the chosen printer.
      s.cuadros.teclear("Otra");
      w->Command1->click();
      EXPECT_EQ(w->Command1->text(), "Otra");
    }
  }
}

// Item 2 of menu mSocios opens Ordenar; accepting at once orders by BAJA descending.
TEST_F(VentanaCarnets, OrdenarPasaElOrdenYElTipoElegidos) {
  s.p->item("mSocios", 2)->trigger();
  auto *w = qobject_cast<Ordenar *>(app().ventanas().abierta("Ordenar"));
  ASSERT_TRUE(w);
  w->BtnAceptar->click();
  EXPECT_EQ(grabados.ultima().peticion.orden.value(0), "-{SOCIOS.BAJA}");
  const struct {
    int opcion;
    const char *orden, *seleccion;
  } pasos[] = {
      {2, "+{SOCIOS.NUSO}", "{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today))"},
      {4, "+{SOCIOS.NUSO}",
       "{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today)) "
       "and {@EdadBuena} >=18"},
      {1, "+{SOCIOS.APEL}",
       "{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today)) "
       "and {@EdadBuena} >=18"},
      {0, "-{SOCIOS.BAJA}",
       "{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today)) "
       "and {@EdadBuena} >=18"},
  };
  // Set before the loop so the age filter reads >=18.
  app().ajustes.EdadAdulto = 18;
  for (const auto &p : pasos) {
    SCOPED_TRACE(p.opcion);
    w->Option1[p.opcion]->click();
    w->BtnAceptar->click();
    EXPECT_EQ(grabados.ultima().peticion.orden.value(0), p.orden);
    EXPECT_EQ(grabados.ultima().peticion.seleccion, p.seleccion);
  }
  // Each frame is its own group.
  EXPECT_TRUE(w->Option1[0]->isChecked());
  // Options 0 and 4 are both checked at once, which is only possible because they sit in separate
  // groups.
  EXPECT_TRUE(w->Option1[4]->isChecked());
}

TEST_F(VentanaCarnets, TipoDeListadoTodosNoPasaSeleccionYListadoSociosPasaLoEscrito) {
  // A loan for member 4, so the lists have a loan row to work with.
  c().Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (4, 9, ?, ?, '')",
              {QDate(2024, 3, 1), QDate(2024, 3, 20)});
  s.p->item("mSocios", 1)->trigger();
  auto *t = qobject_cast<TipoDeListado *>(app().ventanas().abierta("TipoDeListado"));
  ASSERT_TRUE(t);
  // Option 2 is checked by default; it runs SociosLi.rpt with an empty selection.
  EXPECT_TRUE(t->Option1[2]->isChecked());
  t->Print_Report->click();
  EXPECT_EQ(InformesGrabados::plantilla(grabados.ultima()), "SociosLi.rpt");
  EXPECT_EQ(grabados.ultima().peticion.seleccion, "");
  t->close();

  s.p->item("mSocios", 0)->trigger();
  auto *l = qobject_cast<ListadoSocios *>(app().ventanas().abierta("ListadoSocios"));
  ASSERT_TRUE(l);
  // The list window opens with 1 in Text3 and Check1 unchecked.
  EXPECT_EQ(l->Text3->text(), "1");
  EXPECT_FALSE(l->Check1->isChecked());
  prueba::teclear(l->Text1, "A1");
  prueba::teclear(l->Text2, "A6");
  l->Text3->setText("3");
  QTest::keyClick(l->Text2, Qt::Key_Return); // Enter runs the list
  EXPECT_EQ(InformesGrabados::plantilla(grabados.ultima()), "Socios.rpt");
  // Text1 and Text2 bound the APEL range; with 3 in Text3 the test expects xcol8=2 among the
  // formulas.
  EXPECT_EQ(grabados.ultima().peticion.seleccion, "{SOCIOS.APEL} in 'A1' to 'A6'");
  EXPECT_TRUE(grabados.ultima().peticion.formulas.contains("xcol8=2"));
  // Without a printer the list says so and runs nothing; the window stays.
  ui::fijarImpresorasPrueba(QStringList{});
  grabados.limpiar();
  l->Print_Report->click();
  EXPECT_TRUE(grabados.vacio());
  EXPECT_EQ(textos().last(), app().TextoMensaje(844));
  // The window stays open after the no-printer message, so the user can try again.
  EXPECT_TRUE(l->isVisible());
}

} // namespace
