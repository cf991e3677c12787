// The references of a document: the shared look-up, creation, linking and
// unlinking, through the editor's references tab.
#include "editor.h"

#include "catalogue/AppeRefe.h"
#include "catalogue/referencias.h"
#include "support/escribir.h"
#include "support/otro_puesto.h"

using prueba::Editor;
using prueba::visto;

namespace {

// Documents 41 and 42 and five references; 42 is linked to 5 and then 3, in
// that order, and 41 to 3.
struct Referencias : Editor {
  // NURE is the array index plus one, so AVENTURAS is 1, Animales 3, Aníbal 4 and Zoología 5. The
  // links to 42 go in as 5 then 3, and the editor's List3 later shows Zoología before Animales,
  // which shows that list follows link order, not the alphabet.
  Referencias() : Editor(prueba::sesion(false)) {
    prueba::documento(c(), 41, 0, "TITU=Otro|AUTO=Nadie");
    prueba::documento(c(), 42, 0, "TITU=El puerto|AUTO=Vidal, Ana");
    const char *refes[] = {"AVENTURAS", "Aventuras en el mar", "Animales", "Aníbal", "Zoología"};
    for (int i = 0; i < 5; ++i)
      c().Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (?1, ?2)",
                  {i + 1, QString::fromUtf8(refes[i])});
    for (auto [nuli, nure] : {std::pair{42, 5}, {42, 3}, {41, 3}})
      c().Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (?1, ?2)", {nuli, nure});
  }
  // The editor on document 42, on its references tab.
  IntroLibros *abrir(qint64 nuli = 42) {
    // The mode and the current document are set before the window is fetched, so the editor it
    // builds loads document nuli for change and not as a new entry.
    app().estado.ModoIntro = Edicion::Cambio;
    situar(nuli);
    auto *e = qobject_cast<IntroLibros *>(app().ventanas().ventana("IntroLibros"));
    if (e) {
      e->show();
      e->TabStrip1->setCurrentIndex(3);
    }
    return e;
  }
  // Every row of the query as a list of values, so a test can compare a table's exact contents.
  QList<QVariantList> filas(const char *sql) {
    return c().consulta(QString::fromUtf8(sql)).todas();
  }
  // Every link, "NULI:NURE" in order.
  QStringList enlaces() {
    QStringList r;
    // The ORDER BY makes the result independent of insertion order, so the expected lists are
    // written sorted.
    for (const QVariantList &f : filas("SELECT NULI, NURE FROM CL_REFE ORDER BY NULI, NURE"))
      r << f.value(0).toString() + ':' + f.value(1).toString();
    return r;
  }
};

// The references panel of either window, as the user reaches it.
struct Panel {
  // Gives the same case table one set of roles for either window: IntroLibros or AppeRefe fill the
  // fields with their own widgets.
  QWidget *ventana;
  QLineEdit *texto;
  QAbstractButton *buscar, *quitar;
  // halladas receives the search results and propias holds the references linked to the document.
  QListWidget *halladas, *propias;
};

// Item texts in row order, so list order is part of each comparison.
QStringList textos(QListWidget *l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i)
    r << l->item(i)->text();
  return r;
}

// Blanks around the text are trimmed and the rest is cut to 33 characters: forty x's keep 33.
TEST(ReferenciasTexto, SinBlancosAlrededorYCortadoAlTamanoDelCampo) {
  EXPECT_EQ(catalogo::textoReferencia("  Aventuras "), "Aventuras");
  EXPECT_EQ(catalogo::textoReferencia("   "), "");
  EXPECT_EQ(catalogo::textoReferencia(QString(40, 'x')), QString(33, 'x'));
}

// Matching seen here ignores case and accents: "aven" and "aventurás" list both Aventuras entries,
// and "ani" orders Aníbal before Animales as if the accent were absent. The question is skipped
// only when the trimmed text equals an existing reference ignoring case, as for "aventuras" and
// "Aventuras "; "aventurás" still asks.
TEST(ReferenciasPestana, BuscarPreguntaListaOCreaSegunLoTecleado) {
  using R = ui::Respuesta;
  const struct Caso {
    const char *tecleado;
    std::optional<R> respuesta; // the answer to the question; none: no question
    QStringList lista;          // List1 afterwards
    bool botonSigue;            // BtnBuscar still enabled
    const char *creada;         // the reference created and linked
  } casos[] = {
      {"aven", R::No, {"AVENTURAS", "Aventuras en el mar"}, false, nullptr},
      {"aven", R::Si, {}, false, "aven"},
      {"aventuras", std::nullopt, {"AVENTURAS", "Aventuras en el mar"}, false, nullptr},
      {"Aventuras ", std::nullopt, {"AVENTURAS", "Aventuras en el mar"}, false, nullptr},
      {"aventurás", R::No, {"AVENTURAS", "Aventuras en el mar"}, false, nullptr},
      {"ani", R::No, {"Aníbal", "Animales"}, false, nullptr},
      {"zoo", R::No, {"Zoología"}, true, nullptr},
      {"xyz", R::No, {}, false, nullptr},
  };
  for (const Caso &k : casos) {
    const QString t = QString::fromUtf8(k.tecleado);
    // A fresh fixture per case, so a reference created in one case never shows in the next.
    Referencias s;
    IntroLibros *e = s.abrir();
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->BtnBuscar->isEnabled()) << t.toStdString();
    e->Text1->setFocus();
    // Typed a key at a time so the button's enabling follows real typing; it starts disabled with
    // the box empty.
    prueba::teclear(e->Text1, t);
    EXPECT_TRUE(e->BtnBuscar->isEnabled()) << t.toStdString();
    if (k.respuesta)
      s.cuadros.responder(*k.respuesta);
    // Return in Text1 starts the same search as the button.
    QTest::keyClick(e->Text1, Qt::Key_Return);

    if (k.respuesta) {
      ASSERT_EQ(s.cuadros.vistos.size(), 1) << t.toStdString();
      // The question quotes the typed text trimmed and upper-cased: "Aventuras " would be
      // "AVENTURAS", "aven" becomes "AVEN".
      const QString T = t.trimmed().toUpper();
      EXPECT_EQ(s.cuadros.vistos[0].texto,
                s.msg(122) + T + " " + s.msg(425) + ". " + s.msg(123) + T + " " + s.msg(314) + ".");
      EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(112));
      EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Pregunta);
    } else {
      EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << t.toStdString();
    }
    EXPECT_EQ(textos(e->List1), k.lista) << t.toStdString();
    // List2 is kept parallel to List1, one row for each listed reference.
    EXPECT_EQ(e->List2->count(), e->List1->count());
    EXPECT_EQ(e->BtnBuscar->isEnabled(), k.botonSigue) << t.toStdString();
    if (k.creada) {
      EXPECT_EQ(s.filas("SELECT NURE, REFE FROM REFERENC WHERE NURE > 5"),
                (QList<QVariantList>{{6, k.creada}}));
      EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42 AND NURE = 6"), 1);
      // The created reference gets number 6, one past the highest, keeps the typed case "aven",
      // and is appended after 42's earlier links; List4 holds the numbers in the same order.
      EXPECT_EQ(textos(e->List3), (QStringList{"Zoología", "Animales", "aven"}));
      EXPECT_EQ(textos(e->List4), (QStringList{"5", "3", "6"}));
      // The box is emptied and keeps the focus, ready for the next reference.
      EXPECT_EQ(e->Text1->text(), "");
      EXPECT_EQ(e->focusWidget(), e->Text1);
    } else {
      // With No or no question, nothing is created and no link is added.
      EXPECT_EQ(s.codigo("SELECT count(*) FROM REFERENC"), 5) << t.toStdString();
      EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE"), 3) << t.toStdString();
    }
    e->close();
  }
}

TEST(ReferenciasPestana, UnTextoEnBlancoNoSeBuscaNiSeCrea) {
  Referencias s;
  IntroLibros *e = s.abrir();
  ASSERT_TRUE(e);
  e->Text1->setFocus();
  QTest::keyClicks(e->Text1, "ab");
  EXPECT_TRUE(e->BtnBuscar->isEnabled());
  // Blanks only disable the button again; neither Return nor a direct BtnBuscar_Click then shows a
  // box or writes a row.
  e->Text1->setText("   ");
  EXPECT_FALSE(e->BtnBuscar->isEnabled());
  QTest::keyClick(e->Text1, Qt::Key_Return);
  e->BtnBuscar_Click();
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  EXPECT_EQ(s.codigo("SELECT count(*) FROM REFERENC"), 5);
  e->close();
}

TEST(ReferenciasPestana, LaPrimeraReferenciaDeUnaTablaVaciaEsLaUno) {
  Referencias s;
  // Links go first so no link is left pointing at a deleted reference.
  s.c().Execute("DELETE FROM CL_REFE");
  s.c().Execute("DELETE FROM REFERENC");
  IntroLibros *e = s.abrir();
  ASSERT_TRUE(e);
  e->Text1->setText("Mar");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnBuscar->click();
  // With the table empty the first number is 1, not one past some earlier maximum.
  EXPECT_EQ(s.filas("SELECT NURE, REFE FROM REFERENC"), (QList<QVariantList>{{1, "Mar"}}));
  EXPECT_EQ(s.filas("SELECT NULI, NURE FROM CL_REFE"), (QList<QVariantList>{{42, 1}}));
  e->close();
}

TEST(ReferenciasPestana, ElegirEnlazaUnaVezYAvisaSiYaEstaba) {
  Referencias s;
  IntroLibros *e = s.abrir();
  ASSERT_TRUE(e);
  // "a" matches every reference starting with a; No refuses creating it, leaving only the listed
  // matches.
  e->Text1->setText("a");
  s.cuadros.responder(ui::Respuesta::No);
  e->BtnBuscar->click();
  ASSERT_EQ(textos(e->List1).first(), "Aníbal");
  s.cuadros.vistos.clear();

  // Already linked: a warning naming the document, nothing written, the list kept.
  const int animales = textos(e->List1).indexOf("Animales");
  ASSERT_GE(animales, 0);
  // Animales (3) is already linked to 42, so the warning names 42's title and author between
  // messages 320, 321 and 322 and gives the reference upper-cased; no row is written and the list
  // stays for another choice.
  e->List1_Click(animales);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto,
            s.msg(320) + "El puerto" + s.msg(321) + "Vidal, Ana" + s.msg(322) + "ANIMALES");
  EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Exclamacion);
  EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(112));
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42"), 2);
  EXPECT_EQ(e->Text1->text(), "");
  EXPECT_GT(e->List1->count(), 0);

  // Not linked yet: linked, and the search emptied.
  e->List1_Click(0);
  EXPECT_EQ(s.app().estado.DocumentoActual, 42);
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42 AND NURE = 4"), 1);
  EXPECT_EQ(textos(e->List3), (QStringList{"Zoología", "Animales", "Aníbal"}));
  EXPECT_EQ(textos(e->List4), (QStringList{"5", "3", "4"}));
  EXPECT_EQ(e->List1->count(), 0);
  EXPECT_EQ(e->List2->count(), 0);

  // A listed reference deleted meanwhile does nothing.
  e->Text1->setText("zoo");
  s.cuadros.responder(ui::Respuesta::No);
  e->BtnBuscar->click();
  // Only the reference row goes; 42's link to 5 stays, which is why the count below is still 3 and
  // not 4.
  s.c().Execute("DELETE FROM REFERENC WHERE NURE = 5");
  s.cuadros.vistos.clear();
  e->List1_Click(0);
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42"), 3);
  e->close();
}

// A click, not only the window's handler, links: the document shown becomes
// the current one, as the handler makes it.
TEST(ReferenciasPestana, UnClicEnUnaHalladaLaEnlazaComoElDocumentoActual) {
  Referencias s;
  IntroLibros *e = s.abrir();
  ASSERT_TRUE(e);
  // Cleared first, so the check at the end proves the click itself sets the document.
  s.app().estado.DocumentoActual = 0;
  e->Text1->setText("ani");
  s.cuadros.responder(ui::Respuesta::No);
  e->BtnBuscar->click();
  ASSERT_EQ(textos(e->List1), (QStringList{"Aníbal", "Animales"}));
  // A real click on the item's centre, so the list's own signal, not a direct handler call, has to
  // do the linking.
  QTest::mouseClick(e->List1->viewport(), Qt::LeftButton, {},
                    e->List1->visualItemRect(e->List1->item(0)).center());
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42 AND NURE = 4"), 1);
  EXPECT_EQ(textos(e->List3), (QStringList{"Zoología", "Animales", "Aníbal"}));
  EXPECT_EQ(s.app().estado.DocumentoActual, 42);
  e->close();
}

TEST(ReferenciasPestana, QuitarUnaDeVariasDejaLasDemasEnSuOrden) {
  Referencias s;
  // Appended after 5 and 3, so List3 starts in link order 5, 3, 1, 2.
  s.c().Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (42, 1), (42, 2)");
  IntroLibros *e = s.abrir();
  ASSERT_TRUE(e);
  ASSERT_EQ(textos(e->List3),
            (QStringList{"Zoología", "Animales", "AVENTURAS", "Aventuras en el mar"}));
  EXPECT_FALSE(visto(e->BtnEliminarR));
  // BtnEliminarR is shown only while a row of List3 is selected.
  e->List3->setCurrentRow(1);
  EXPECT_TRUE(visto(e->BtnEliminarR));

  // Any answer but Yes keeps it.
  s.cuadros.responder(ui::Respuesta::No);
  e->BtnEliminarR->click();
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  // The question gives the selected reference upper-cased after message 124 and uses the editor's
  // title.
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(124) + "ANIMALES?");
  EXPECT_EQ(s.cuadros.vistos[0].titulo, e->windowTitle());
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE WHERE NULI = 42"), 4);

  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnEliminarR->click();
  // Only link 42:3 goes; the other rows keep their order, the button hides again, and 41:3 and
  // reference 3 itself remain.
  EXPECT_EQ(textos(e->List3), (QStringList{"Zoología", "AVENTURAS", "Aventuras en el mar"}));
  EXPECT_EQ(textos(e->List4), (QStringList{"5", "1", "2"}));
  EXPECT_FALSE(visto(e->BtnEliminarR));
  EXPECT_EQ(s.filas("SELECT NULI, NURE FROM CL_REFE WHERE NURE = 3"),
            (QList<QVariantList>{{41, 3}}))
      << "the other document keeps its link";
  EXPECT_EQ(s.codigo("SELECT count(*) FROM REFERENC WHERE NURE = 3"), 1);
  e->close();
}

TEST(ReferenciasPestana, TrasGuardarUnDocumentoNuevoReferenciarLlevaASuPestana) {
  Referencias s;
  // A new entry takes the next number, 43, one past the fixture's highest document.
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  ASSERT_EQ(e->texto(0), "43");
  EXPECT_FALSE(e->BtnReferenciar->isEnabled());
  e->ponerTexto(1, "Nuevo");
  s.cuadros.responder(ui::Respuesta::Si);
  // BtnAceptar_Click asks first; Yes saves and returns true, after which the tabs are disabled and
  // only BtnReferenciar leads on.
  ASSERT_TRUE(e->BtnAceptar_Click());
  EXPECT_FALSE(e->TabStrip1->isEnabled());
  ASSERT_TRUE(e->BtnReferenciar->isEnabled());

  // Referenciar opens tab 3, enables the tabs and BtnOtroLibro, disables BtnAceptar and itself,
  // and shows the saved title in LTitulo.
  e->BtnReferenciar->click();
  EXPECT_TRUE(e->TabStrip1->isEnabled());
  EXPECT_EQ(e->TabStrip1->currentIndex(), 3);
  EXPECT_TRUE(visto(e->Frame1[3]));
  EXPECT_FALSE(e->BtnReferenciar->isEnabled());
  EXPECT_TRUE(e->BtnOtroLibro->isEnabled());
  EXPECT_FALSE(e->BtnAceptar->isEnabled());
  EXPECT_TRUE(visto(e->BtnBuscar));
  EXPECT_EQ(e->List3->count(), 0);
  EXPECT_EQ(e->LTitulo->text(), "Nuevo");

  e->Text1->setText("Mar");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnBuscar->click();
  EXPECT_EQ(s.filas("SELECT NULI, NURE FROM CL_REFE WHERE NURE = 6"),
            (QList<QVariantList>{{43, 6}}));
  EXPECT_EQ(textos(e->List3), QStringList{"Mar"});

  // From the keyboard: Enter on a listed reference links it.
  e->Text1->setText("ani");
  s.cuadros.responder(ui::Respuesta::No);
  e->BtnBuscar->click();
  e->List1->setFocus();
  e->List1->setCurrentRow(1);
  // Row 1 of the "ani" results is Animales; Return on it links it after Mar.
  QTest::keyClick(e->List1, Qt::Key_Return);
  EXPECT_EQ(textos(e->List3), (QStringList{"Mar", "Animales"}));
  e->close();
}

TEST(ReferenciasCrear, UnFalloEntreLaReferenciaYSuEnlaceNoDejaNinguna) {
  Referencias s;
  // The trigger aborts every insert into CL_REFE, so the reference row goes in but its link fails.
  s.c().Execute(
      "CREATE TRIGGER t BEFORE INSERT ON CL_REFE BEGIN SELECT RAISE(ABORT, 'enlace'); END");
  // Creation and link share one transaction: the failure throws db::Error, the new reference is
  // rolled back and no transaction stays open.
  EXPECT_THROW(catalogo::crearYEnlazar(s.c(), catalogo::documentoDe(s.c(), 42), "Mar"), db::Error);
  EXPECT_EQ(s.codigo("SELECT count(*) FROM REFERENC"), 5);
  EXPECT_EQ(s.c().nivelTransaccion(), 0);
}

// Desk A shows document 42's references, in the catalogue editor or in the
// references window; desk B changes 42 meanwhile; then A links a listed
// reference, creates one or unlinks one. Only the document A loaded gets the
// write: one B deleted, renumbered or replaced by a new document under its
// number gets nothing, and A is told so.
TEST(ReferenciasOtroPuesto, SoloSeEscribenEnElDocumentoQueLaVentanaCargo) {
  enum Accion { Enlazar, Crear, Quitar };
  // Links are deleted before the document, leaving none of 42's rows behind.
  const char *borrar = "DELETE FROM CL_REFE WHERE NULI = 42; DELETE FROM LIBROS WHERE NULI = 42";
  // Moves the document and its links to 44 together, so the rows A loaded still exist under
  // another number.
  const QString renumerar = "UPDATE LIBROS SET NULI = 44 WHERE NULI = 42; "
                            "UPDATE CL_REFE SET NULI = 44 WHERE NULI = 42";
  // B's new 42 carries reference 3 of its own, which A's unlinking must not take.
  const QString otroNuevo = QString(borrar) +
                            "; INSERT INTO LIBROS (NULI, TITU) VALUES (42, 'Nuevo de B')"
                            "; INSERT INTO CL_REFE (NULI, NURE) VALUES (42, 3)";
  const struct Caso {
    const char *nombre;
    Accion accion;
    QString otro;      // desk B's statements
    int mensaje;       // the box A sees (0: none)
    QStringList luego; // every link afterwards (41:3, 42:3 and 42:5 before)
    int referencias;   // REFERENC's rows afterwards
  } casos[] = {
      {"otro dato, enlazar",
       Enlazar,
       "UPDATE LIBROS SET TITU = 'De B' WHERE NULI = 42",
       0,
       {"41:3", "42:3", "42:4", "42:5"},
       5},
      {"otro dato, crear",
       Crear,
       "UPDATE LIBROS SET TITU = 'De B' WHERE NULI = 42",
       0,
       {"41:3", "42:3", "42:5", "42:6"},
       6},
      {"otro dato, quitar",
       Quitar,
       "UPDATE LIBROS SET TITU = 'De B' WHERE NULI = 42",
       0,
       {"41:3", "42:5"},
       5},
      {"la misma referencia, enlazar",
       Enlazar,
       "INSERT INTO CL_REFE (NULI, NURE) VALUES (42, 4)",
       320,
       {"41:3", "42:3", "42:4", "42:5"},
       5},
      {"la misma referencia, quitar",
       Quitar,
       "DELETE FROM CL_REFE WHERE NULI = 42 AND NURE = 3",
       0,
       {"41:3", "42:5"},
       5},
      {"borrado, enlazar", Enlazar, borrar, 1110, {"41:3"}, 5},
      {"borrado, crear", Crear, borrar, 1110, {"41:3"}, 5},
      {"borrado, quitar", Quitar, borrar, 1110, {"41:3"}, 5},
      {"renumerado, enlazar", Enlazar, renumerar, 1110, {"41:3", "44:3", "44:5"}, 5},
      {"renumerado, crear", Crear, renumerar, 1110, {"41:3", "44:3", "44:5"}, 5},
      {"renumerado, quitar", Quitar, renumerar, 1110, {"41:3", "44:3", "44:5"}, 5},
      {"otro documento con el número, enlazar", Enlazar, otroNuevo, 1110, {"41:3", "42:3"}, 5},
      {"otro documento con el número, crear", Crear, otroNuevo, 1110, {"41:3", "42:3"}, 5},
      {"otro documento con el número, quitar", Quitar, otroNuevo, 1110, {"41:3", "42:3"}, 5},
  };
  // Every case runs once in the editor and once in the references window reached through the
  // prompt with Proposito set to Referencias.
  for (const bool editor : {true, false}) {
    for (const Caso &k : casos) {
      SCOPED_TRACE(std::string(k.nombre) + (editor ? " (IntroLibros)" : " (AppeRefe)"));
      Referencias s;
      Panel p;
      if (editor) {
        IntroLibros *e = s.abrir();
        ASSERT_TRUE(e);
        p = {e, e->Text1, e->BtnBuscar, e->BtnEliminarR, e->List1, e->List3};
      } else {
        s.app().estado.Proposito = Proposito::Referencias;
        s.app().ventanas().ventana<nLibros>("nLibros")->show();
        s.pedir("42");
        auto *w = qobject_cast<AppeRefe *>(s.app().ventanas().abierta("AppeRefe"));
        ASSERT_TRUE(w);
        p = {w, w->Text1, w->SSCommand1, w->BtnEliminar, w->List1, w->List3};
      }
      // Both windows start with 42's two links, 5 and 3.
      ASSERT_EQ(textos(p.propias).size(), 2);
      // A's window is readied before B acts: a search already listed for linking, or Animales
      // selected for unlinking.
      if (k.accion == Enlazar) {
        p.texto->setText("ani");
        s.cuadros.responder(ui::Respuesta::No);
        p.buscar->click();
        ASSERT_EQ(textos(p.halladas).value(0), "Aníbal");
      } else if (k.accion == Quitar) {
        p.propias->setCurrentRow(textos(p.propias).indexOf("Animales"));
        ASSERT_TRUE(p.quitar->isEnabled() && !p.quitar->isHidden());
      }
      // Cleared so only boxes shown after B's change are counted.
      s.cuadros.vistos.clear();

      // B's statements run only after A's window has loaded document 42.
      prueba::OtroPuesto b(s.app());
      for (const QString &sql : k.otro.split("; "))
        b.sql(sql);

      if (k.accion == Enlazar) {
        QTest::mouseClick(p.halladas->viewport(), Qt::LeftButton, {},
                          p.halladas->visualItemRect(p.halladas->item(0)).center());
      } else if (k.accion == Crear) {
        p.texto->setText("Mar");
        s.cuadros.responder(ui::Respuesta::Si);
        p.buscar->click();
      } else {
        s.cuadros.responder(ui::Respuesta::Si);
        p.quitar->click();
      }
      QStringList vistos;
      for (const auto &v : s.cuadros.vistos)
        vistos << v.texto;
      // The questions A answered before the write.
      if (k.accion != Enlazar && !vistos.isEmpty())
        vistos.removeFirst();
      // Creating and unlinking each ask first and the answer is dropped above, so any box left is
      // the one about the write; linking asks nothing at this point.
      if (k.mensaje == 0) {
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join('\n').toStdString();
      } else {
        ASSERT_EQ(vistos.size(), 1);
        // Only the start is compared, as message 320 is followed by the document and reference
        // names.
        EXPECT_TRUE(vistos[0].startsWith(s.msg(k.mensaje))) << vistos[0].toStdString();
      }
      // For example "la misma referencia, enlazar": B linked 42:4 first, A sees message 320 and no
      // second row appears; with renumerar the links stay under 44 untouched.
      EXPECT_EQ(s.enlaces(), k.luego);
      EXPECT_EQ(s.codigo("SELECT count(*) FROM REFERENC"), k.referencias);
      EXPECT_EQ(s.c().nivelTransaccion(), 0);
      p.ventana->close();
    }
  }
}

// A new document catalogued in the entry editor and removed at the other
// desk before its references are given: they go nowhere.
TEST(ReferenciasOtroPuesto, UnDocumentoNuevoQueOtroPuestoQuitoNoRecibeReferencias) {
  // A new document 43 is saved, its references tab opened and a search listed before B acts; only
  // when 43 is still the document A saved does the chosen reference link.
  const struct Caso {
    const char *nombre, *otro;
    QStringList luego;
  } casos[] = {
      {"sin cambios", "", {"41:3", "42:3", "42:5", "43:3"}},
      {"borrado", "DELETE FROM LIBROS WHERE NULI = 43", {"41:3", "42:3", "42:5"}},
      {"otro documento con el número",
       "DELETE FROM LIBROS WHERE NULI = 43; INSERT INTO LIBROS (NULI, TITU) VALUES (43, 'De B')",
       {"41:3", "42:3", "42:5"}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    Referencias s;
    IntroLibros *e = s.abrirIntro();
    ASSERT_TRUE(e);
    ASSERT_EQ(e->texto(0), "43");
    e->ponerTexto(1, "Nuevo");
    s.cuadros.responder(ui::Respuesta::Si);
    ASSERT_TRUE(e->BtnAceptar_Click());
    e->BtnReferenciar->click();
    e->Text1->setText("ani");
    s.cuadros.responder(ui::Respuesta::No);
    e->BtnBuscar->click();
    s.cuadros.vistos.clear();
    prueba::OtroPuesto b(s.app());
    // SkipEmptyParts keeps the empty "sin cambios" case from running an empty statement.
    for (const QString &sql : QString::fromUtf8(k.otro).split("; ", Qt::SkipEmptyParts))
      b.sql(sql);
    e->List1_Click(textos(e->List1).indexOf("Animales"));
    EXPECT_EQ(s.enlaces(), k.luego);
    // A link that could not go anywhere is reported with message 1110; a successful one shows no
    // box.
    EXPECT_EQ(s.textosVistos(),
              k.luego.contains("43:3") ? QStringList{} : QStringList{s.msg(1110)});
    e->close();
  }
}

} // namespace
