// The number prompt for returns and renewals and the return window, opened
// as the main window opens them, through the program's registration.
#include "circulation/Devolver.h"
#include "circulation/nLibros.h"
#include "mostrador.h"
#include "support/capturas.h"
#include "support/escribir.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using prueba::captura;
using prueba::dia;
using prueba::Mostrador;

namespace {

// A null widget counts as not shown. isHidden reads the widget's own hidden flag, so a child that
// was never hidden counts as shown even when its window is not on screen.
bool visto(QWidget *w) {
  return w && !w->isHidden();
}

// Ana (1) holds 10 (late 3 days) and 11 (due today); Luis (2) holds 12.
struct Prestamos : Mostrador {
  // The language number is passed on to Mostrador. Document 13 is catalogued but never lent, so it
  // is the top of the number range and is refused as not lent.
  explicit Prestamos(int idioma = 1) : Mostrador(idioma) {
    socio(1, "Ana", "Pérez Gil");
    socio(2, "Luis", "Soto");
    libro(10, "El camino", "Delibes, Miguel", "Novela");
    libro(11, "Nada", "Laforet, Carmen");
    libro(12, "Marianela", "Pérez Galdós, Benito");
    libro(13, "Libre");
    prestamo(10, 1, dia(23, 3), dia(7));
    prestamo(11, 1, dia(26, 3), dia(10));
    prestamo(12, 2, dia(1), dia(16));
  }
  // Both helpers return the window open under that registry name, or null, which the tests use to
  // check whether a window is gone.
  nLibros *prompt() { return abierta<nLibros>("nLibros"); }
  Devolver *devolver() { return abierta<Devolver>("Devolver"); }
  // The number goes into the prompt's box and Return is pressed, which is how the prompt accepts a
  // number.
  void pedir(const QString &numero) {
    prompt()->Text1->setText(numero);
    QTest::keyClick(prompt()->Text1, Qt::Key_Return);
  }
  Devolver *abrir(const char *proposito, qint64 nuli) {
    // Menu item 3 is used for "D" and item 4 for any other purpose.
    p->despacho().mGestion_Click(QLatin1String(proposito) == QLatin1String("D") ? 3 : 4);
    // The helper returns null when the prompt did not open, so callers fail on their ASSERT and
    // never use a missing window.
    if (!prompt())
      return nullptr;
    pedir(QString::number(nuli));
    return devolver();
  }
};

// Each way of opening the prompt gets a fresh desk: both menu items and the "Prestar" and
// "Renovar" toolbar buttons. The label joins message 300, the lowest number 10, message 301 and
// the highest number 13.
TEST(nLibrosPrestamos, MenuYBarraAbrenElPromptQueRehusaLoQueNoEstaPrestado) {
  const std::function<void(Principal *)> aperturas[] = {
      [](Principal *p) { p->despacho().mGestion_Click(3); },
      [](Principal *p) { p->despacho().mGestion_Click(4); },
      [](Principal *p) { p->despacho().Toolbar1_ButtonClick("Prestar"); },
      [](Principal *p) { p->despacho().Toolbar1_ButtonClick("Renovar"); },
  };
  for (const auto &abrir : aperturas) {
    Prestamos s;
    abrir(s.p);
    nLibros *n = s.prompt();
    ASSERT_TRUE(n) << "nLibros no está registrada";
    EXPECT_EQ(n->windowTitle(), s.msg(296));
    EXPECT_EQ(n->Label1->text(), s.msg(300) + "10" + s.msg(301) + "13.");
    // The main window stays disabled while the prompt is open.
    EXPECT_FALSE(s.p->isEnabled());
    const struct {
      const char *texto;
      int mensaje;
    } rechazos[] = {{"13", 303}, {"9", 302}, {"", 302}, {"abc", 302}};
    for (const auto &r : rechazos) {
      s.cuadros.vistos.clear();
      s.pedir(r.texto);
      ASSERT_EQ(s.cuadros.vistos.size(), 1) << r.texto;
      EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(r.mensaje)) << r.texto;
      EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(296));
      EXPECT_EQ(n->Text1->text(), "") << r.texto;
      EXPECT_FALSE(s.devolver()) << r.texto;
    }
    // "12abc" is accepted, and the return window opens for loan 12.
    s.pedir("12abc");
    ASSERT_TRUE(s.devolver());
    // The prompt stays disabled while the return window is in front of it.
    EXPECT_FALSE(n->isEnabled()) << "el prompt espera detrás";
    s.devolver()->close();
    s.borrarPendientes();
    n->close();
    s.borrarPendientes();
    EXPECT_FALSE(s.prompt());
    // Closing the prompt sets Proposito and ModoIntro back to none and enables the main window
    // again.
    EXPECT_EQ(s.app().estado.Proposito, Proposito::Ninguno);
    EXPECT_EQ(s.app().estado.ModoIntro, Edicion::Ninguna);
    EXPECT_TRUE(s.p->isEnabled());
  }
}

// Loan 12 is deleted first, so Ana's two loans are the only ones. Returning 10 moves its row from
// ALUMNOS to ARCHPRES and re-enables the prompt with "10" selected in its box.
TEST(nLibrosPrestamos, DevolucionesUnaTrasOtraYLaUltimaCierraElPrompt) {
  Prestamos s;
  s.c.Execute("DELETE FROM ALUMNOS WHERE NULI = 12");
  s.p->despacho().mGestion_Click(3);
  QPointer<nLibros> n = s.prompt();
  ASSERT_TRUE(n);
  s.pedir("10");
  Devolver *d = s.devolver();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowTitle(), s.msg(158));
  d->BtnDevolver->click();
  s.borrarPendientes();
  EXPECT_FALSE(s.devolver());
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 10"), 0);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ARCHPRES WHERE NULI = 10"), 1);
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->isEnabled());
  EXPECT_EQ(n->focusWidget(), n->Text1);
  EXPECT_EQ(n->Text1->selectedText(), "10") << "el número, listo para el siguiente";

  s.pedir("11");
  ASSERT_TRUE(s.devolver());
  s.devolver()->BtnDevolver->click();
  s.borrarPendientes();
  // The QPointer is null, so returning the last loan deleted the prompt.
  EXPECT_FALSE(n) << "sin préstamos no queda nada que devolver";
  EXPECT_TRUE(s.p->isEnabled());
  EXPECT_EQ(s.app().estado.Proposito, Proposito::Ninguno);
}

// With 12 and 13 deleted the range shown is 10 to 11; with the whole catalogue deleted the label
// is message 766. In both cases loan 12 still opens without a message, shows message 753 as its
// title, and can be returned.
TEST(nLibrosPrestamos, UnPrestamoFueraDelRangoOSinCatalogoSeDevuelve) {
  for (bool vaciar : {false, true}) {
    Prestamos s;
    // Document 12 was deleted from the top of the catalogue; or every one was.
    s.c.Execute(vaciar ? "DELETE FROM LIBROS" : "DELETE FROM LIBROS WHERE NULI >= 12");
    s.p->despacho().mGestion_Click(3);
    nLibros *n = s.prompt();
    ASSERT_TRUE(n);
    if (vaciar) {
      EXPECT_EQ(n->Label1->text(), s.msg(766));
    } else {
      EXPECT_EQ(n->Label1->text(), s.msg(300) + "10" + s.msg(301) + "11.");
    }
    s.cuadros.vistos.clear();
    s.pedir("12");
    Devolver *d = s.devolver();
    ASSERT_TRUE(d) << vaciar;
    EXPECT_TRUE(s.cuadros.vistos.isEmpty());
    EXPECT_EQ(d->LTitulo->text(), s.msg(753));
    EXPECT_EQ(d->LAlumnoConLibro->text(), "Luis Soto");
    d->BtnDevolver->click();
    s.borrarPendientes();
    EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 12"), 0) << vaciar;
    // 14 has no loan and is past the top of the range, so it is refused with 302.
    s.pedir("14");
    ASSERT_EQ(s.cuadros.vistos.size(), 1);
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(302)) << "un número sin préstamo, fuera del rango";
  }
}

TEST(Devolver, MuestraElPrestamoSegunModoYBiblioteca) {
  struct Caso {
    const char *modo;
    const char *colegio;
    const char *multaEnDinero;
    float multaDiaria;
    qint64 nuli;
    int titulo;
    const char *multa;
    bool curso;
  };
  // Loan 10 is three days late on 10 April. With money fines at 0.5 a day it shows "1,5 euros"; as
  // a sanction at 2 a day it shows 6 days. Loan 11 is due today and shows no fine. The title is
  // message 158 for returns and 164 for renewals.
  const Caso casos[] = {
      {"D", "N", "S", 0.5f, 10, 158, "Debe Abonar 1,5 euros", false},
      {"D", "N", "N", 2.0f, 10, 158, "Le corresponde una sanción de 6 Días", false},
      {"R", "S", "S", 0.5f, 10, 164, "Debe Abonar 1,5 euros", true},
      {"D", "S", "S", 0.5f, 11, 158, "", true},
  };
  for (const Caso &k : casos) {
    // The trace joins the case's fields, such as "DNS10", to name the failing case.
    SCOPED_TRACE(std::string(k.modo) + k.colegio + k.multaEnDinero + std::to_string(k.nuli));
    Prestamos s;
    // The Spanish locale gives the decimal comma in the fine. The locale is set back to C at the
    // end of each case.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Ana's loans are given a course, so the course label has text to show when the library is a
    // school.
    s.c.Execute("UPDATE ALUMNOS SET CURS = '2º ESO A' WHERE NUSO = 1");
    s.app().ajustes.EsColegio = k.colegio;
    s.app().ajustes.MultaEnDinero = k.multaEnDinero;
    s.app().ajustes.MultaDiaria = k.multaDiaria;
    Devolver *d = s.abrir(k.modo, k.nuli);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), s.msg(k.titulo));
    const bool renovar = QLatin1String(k.modo) == QLatin1String("R");
    // Renewing shows the renew button, the date box and its label; returning shows only the return
    // button.
    EXPECT_EQ(visto(d->BtnRenovar), renovar);
    EXPECT_EQ(visto(d->BtnDevolver), !renovar);
    EXPECT_EQ(visto(d->Text1), renovar);
    EXPECT_EQ(visto(d->Label1), renovar);
    EXPECT_EQ(d->LNSocio->text(), "1");
    EXPECT_EQ(d->LAlumnoConLibro->text(), "Ana Pérez Gil");
    EXPECT_GT(d->LAlumnoConLibro->x(), d->LNSocio->geometry().right());
    EXPECT_EQ(visto(d->LAlumnoCurso), k.curso);
    if (k.curso) {
      EXPECT_EQ(d->LAlumnoCurso->text(), "2º ESO A");
    }
    EXPECT_EQ(d->LDevolver->text(),
              s.msg(165) + ": " + (k.nuli == 10 ? QString("7/4/2024") : QString("10/4/2024")));
    EXPECT_EQ(d->LMulta->text(), QString::fromUtf8(k.multa));
    EXPECT_EQ(s.app().estado.SocioActual, 1);
    // The document block, stacked: title, subtitle (only when there is one),
    // authors, number.
    if (k.nuli == 10) {
      EXPECT_EQ(d->LTitulo->text(), "El camino");
      EXPECT_TRUE(visto(d->LSubtitulo));
      // geometry().bottom() is y plus height minus 1, so "+1" means each label starts on the row
      // just below the one above, with no gap and no overlap.
      EXPECT_EQ(d->LSubtitulo->y(), d->LTitulo->geometry().bottom() + 1);
      EXPECT_EQ(d->LAutores->y(), d->LSubtitulo->geometry().bottom() + 1);
    } else {
      EXPECT_FALSE(visto(d->LSubtitulo));
      EXPECT_EQ(d->LAutores->y(), d->LTitulo->geometry().bottom() + 1);
    }
    EXPECT_FALSE(visto(d->LTOriginal));
    EXPECT_EQ(d->LAutores->text(), k.nuli == 10 ? "Delibes, Miguel. " : "Laforet, Carmen. ");
    EXPECT_EQ(d->LRegistro->text(), s.msg(331) + ": " + QString::number(k.nuli));
    EXPECT_EQ(d->LRegistro->y(), d->LAutores->geometry().bottom() + 1);
    if (renovar) {
      // The proposed renewal date is 25 April, fifteen days after 10 April, and the focus is
      // placed in the date box.
      EXPECT_EQ(d->Text1->text(), "25/4/2024");
      EXPECT_EQ(d->focusWidget(), d->Text1);
    }
    QLocale::setDefault(QLocale::c());
  }
}

TEST(Devolver, RenovarProponeEligeYRehusaAyer) {
  Prestamos s;
  Devolver *d = s.abrir("R", 10);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Text1->text(), "25/4/2024");

  // A click opens the picker on the date shown; the day picked fills the box.
  QTimer::singleShot(0, [] {
    auto *c = QApplication::activeModalWidget();
    ASSERT_TRUE(c);
    // April 2024 starts on a Monday: the 30th is in cell 30.
    QTest::mouseClick(c->findChild<QLabel *>("LabelDay(30)"), Qt::LeftButton);
  });
  QTest::mouseClick(d->Text1, Qt::LeftButton);
  EXPECT_EQ(d->Text1->text(), "30/4/2024");

  // Yesterday is refused, the focus back in the box; nothing written.
  d->Text1->setText("9/4/2024");
  s.cuadros.vistos.clear();
  QTest::keyClick(d->Text1, Qt::Key_Return);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  // The message is 530 followed by today's date, with title 164 and a critical icon. The focus
  // returns to the box and FEDE stays at 7 April.
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(530) + "10/4/2024");
  EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(164));
  EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Critico);
  EXPECT_EQ(d->focusWidget(), d->Text1);
  EXPECT_EQ(s.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 10"), dia(7));

  // Enter renews to the date shown; only FEDE changes.
  d->Text1->setText("30/4/2024");
  // Enter renews to the date shown and closes the window. Only FEDE changes, nothing is archived,
  // and the prompt is enabled again for the next number.
  QTest::keyClick(d->Text1, Qt::Key_Return);
  s.borrarPendientes();
  EXPECT_FALSE(s.devolver());
  EXPECT_EQ(s.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 10"), dia(30));
  EXPECT_EQ(s.fechaDe("SELECT FEPE FROM ALUMNOS WHERE NULI = 10"), dia(23, 3));
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ARCHPRES"), 0);
  ASSERT_TRUE(s.prompt());
  EXPECT_TRUE(s.prompt()->isEnabled());
}

// The new due date took only the picker's clicks: it is typed as well, and an
// impossible date is refused with its message, nothing renewed.
TEST(Devolver, LaNuevaFechaSeTecleaYUnaImposibleSeRechaza) {
  Prestamos s;
  Devolver *d = s.abrir("R", 10);
  ASSERT_TRUE(d);
  // The box is not read-only, and the date is typed key by key.
  EXPECT_FALSE(d->Text1->isReadOnly());
  d->Text1->selectAll();
  prueba::teclear(d->Text1, "31/4/2024");
  s.cuadros.vistos.clear();
  QTest::keyClick(d->Text1, Qt::Key_Return);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  // 31 April does not exist, so it gets message 155 followed by the text as typed. The window
  // stays open and FEDE is unchanged.
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(155) + "31/4/2024");
  EXPECT_EQ(d->focusWidget(), d->Text1);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(s.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 10"), dia(7));

  d->Text1->selectAll();
  // A valid typed date renews with no message, moving FEDE to 2 May.
  prueba::teclear(d->Text1, "2/5/2024");
  s.cuadros.vistos.clear();
  QTest::keyClick(d->Text1, Qt::Key_Return);
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.cuadros.ultimoTexto().toStdString();
  s.borrarPendientes();
  EXPECT_EQ(s.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 10"), dia(2, 5));
}

// Loan 12 has a null due date. Opening shows 16 April, fifteen days after 1 April. Escape cancels
// the return, but that date stays in the row and all three loans remain.
TEST(Devolver, CancelarTrasRepararElVencimientoLoConserva) {
  Prestamos s;
  s.c.Execute("UPDATE ALUMNOS SET FEDE = NULL WHERE NULI = 12");
  Devolver *d = s.abrir("D", 12);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->LDevolver->text(), s.msg(165) + ": 16/4/2024");
  QTest::keyClick(d, Qt::Key_Escape);
  s.borrarPendientes();
  EXPECT_FALSE(s.devolver());
  EXPECT_EQ(s.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 12"), dia(16));
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS"), 3);
  ASSERT_TRUE(s.prompt());
  EXPECT_TRUE(s.prompt()->isEnabled());
}

// With member 1 deleted, the name shows message 753 and the number is empty, while the document,
// date and fine still show. Renewing still writes 25 April, and returning archives the row with
// member number 1.
TEST(Devolver, ElPrestatarioQueYaNoExisteDejaDocumentoFechasYPropuesta) {
  for (const char *modo : {"D", "R"}) {
    Prestamos s;
    s.c.Execute("DELETE FROM SOCIOS WHERE NUSO = 1");
    Devolver *d = s.abrir(modo, 10);
    ASSERT_TRUE(d) << modo;
    EXPECT_EQ(d->LAlumnoConLibro->text(), s.msg(753));
    EXPECT_EQ(d->LNSocio->text(), "");
    EXPECT_EQ(d->LTitulo->text(), "El camino");
    EXPECT_EQ(d->LDevolver->text(), s.msg(165) + ": 7/4/2024");
    EXPECT_FALSE(d->LMulta->text().isEmpty());
    if (QLatin1String(modo) == QLatin1String("R")) {
      EXPECT_EQ(d->Text1->text(), "25/4/2024");
      d->BtnRenovar->click();
      EXPECT_EQ(s.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 10"), dia(25));
    } else {
      d->BtnDevolver->click();
      EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ARCHPRES WHERE NULI = 10 AND NUSO = 1"), 1);
    }
    s.borrarPendientes();
  }
}

// The loan row is deleted after the window opened. The click then shows one box titled 158,
// archives nothing, and leaves the window open with its texts.
TEST(Devolver, UnaDevolucionQueFallaDejaLaVentanaComoEstaba) {
  Prestamos s;
  Devolver *d = s.abrir("D", 10);
  ASSERT_TRUE(d);
  // Returned meanwhile elsewhere: the engine refuses, the window stays.
  s.c.Execute("DELETE FROM ALUMNOS WHERE NULI = 10");
  s.cuadros.vistos.clear();
  d->BtnDevolver->click();
  s.borrarPendientes();
  ASSERT_TRUE(s.devolver());
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(158));
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ARCHPRES"), 0);
  EXPECT_EQ(d->LTitulo->text(), "El camino");
}

TEST(Devolver, CapturasDeUnPrestamoConRetraso) {
  const struct {
    int idioma;
    const char *multaEnDinero, *nombre;
  } casos[] = {{1, "S", "devolver_dinero_es.png"},
               {2, "N", "devolver_sancion_ca.png"},
               {3, "S", "devolver_dinero_gl.png"}};
  for (const auto &k : casos) {
    Prestamos s(k.idioma);
    s.app().ajustes.MultaEnDinero = k.multaEnDinero;
    Devolver *d = s.abrir("D", 10);
    ASSERT_TRUE(d);
    // Waiting 20 ms processes pending events before the grab.
    QTest::qWait(20);
    EXPECT_TRUE(d->grab().save(captura(k.nombre)));
  }
}

} // namespace

namespace {

// The labels of a window that show text with markup in it and would render it.
QStringList conMarcasInterpretadas(QWidget *w) {
  // A label counts when its text has '<' and its format is not PlainText, since AutoText may
  // detect rich text and RichText renders it. The result lists the labels' object names.
  QStringList r;
  for (QLabel *l : w->findChildren<QLabel *>())
    if (l->text().contains('<') && l->textFormat() != Qt::PlainText)
      r << l->objectName();
  return r;
}

} // namespace

// A title such as "<b>Hola</b> <img src=...>" was rendered by the document
// block and the member's name label, and could load a local file: every label
// of the window shows it as typed.
TEST(Devolver, TextoGuardadoConMarcasSeMuestraTalCual) {
  // Markup is stored in the title, subtitle, author and member name. Every label must show it as
  // typed.
  Prestamos s;
  const QString titulo = QStringLiteral("<b>Hola</b> <img src=\"x.png\">");
  s.c.Execute("UPDATE LIBROS SET TITU = ?1, TIT1 = '<i>sub</i>', AUTO = '<u>Autor</u>' "
              "WHERE NULI = 10",
              {titulo});
  s.c.Execute("UPDATE SOCIOS SET NOMB = '<i>Ana</i>' WHERE NUSO = 1");
  for (const char *modo : {"D", "R"}) {
    SCOPED_TRACE(modo);
    Devolver *d = s.abrir(modo, 10);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->LTitulo->text(), titulo);
    EXPECT_TRUE(d->LAlumnoConLibro->text().startsWith("<i>Ana</i>"));
    EXPECT_EQ(conMarcasInterpretadas(d), QStringList{});
    for (QLabel *l : d->findChildren<QLabel *>())
      EXPECT_NE(l->textFormat(), Qt::AutoText) << l->objectName().toStdString();
    // The windows are closed before the next mode opens its own.
    s.cerrarVentanas();
  }
}
