// The quick desk window, opened from the main menu through the program's
// registration, driven by typing into its boxes. Its transition table is run
// row by row; the rules and saves behind it are tested in rapido_test.cpp.
#include "circulation/Rapido.h"
#include "circulation/avisos.h"
#include "members/socios.h"
#include "mostrador.h"
#include "support/capturas.h"
#include "support/escribir.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using prueba::captura;
using prueba::dia;
using prueba::Mostrador;
using Paso = rapido::Estado;
using rapido::Evento;

namespace {

bool visto(QWidget *w) {
  return w && !w->isHidden();
}

// Eva (25) holds 31, three days late, which Luis (8) reserved; 30 and 33 are
// free, 32 may not be lent; Iker (7) is sanctioned until tomorrow.
struct Mesa : Mostrador {
  QPointer<Rapido> r;
  explicit Mesa(int idioma = 1) : Mostrador(idioma) {
    socio(25, "Eva", "Ruiz");
    socio(8, "Luis", "Soto");
    socio(7, "Iker", "Sanz", {}, dia(11));
    libro(30, "La Regenta", "Clarín");
    libro(31, "Fortunata y Jacinta", "Pérez Galdós, Benito");
    libro(32, "Viejo", "", "", "Baja");
    libro(33, "Niebla", "Unamuno, Miguel de");
    prestamo(31, 25, dia(23, 3), dia(7));
    reserva(31, 8, "");
    p->despacho().mGestion_Click(6);
    r = abierta<Rapido>("Rapido");
  }
  // Typing replaces the box's text, as the selection on entering it does.
  void escribir(QLineEdit *c, const QString &t) {
    c->selectAll();
    if (t.isEmpty())
      QTest::keyClick(c, Qt::Key_Backspace);
    else
      prueba::teclear(c, t);
  }
  void intro(QLineEdit *c) { QTest::keyClick(c, Qt::Key_Return); }
  void numero(const QString &t) {
    escribir(r->nLibro, t);
    intro(r->nLibro);
  }
  void socio_(const QString &t) {
    escribir(r->nSocio, t);
    intro(r->nSocio);
  }
};

TEST(RapidoVentana, SeAbreDesdeElMenuConSusTextos) {
  Mesa s;
  ASSERT_TRUE(s.r) << "Rapido no está registrada";
  EXPECT_EQ(s.r->windowTitle(), s.msg(72));
  EXPECT_EQ(s.r->Frame1->title(), s.msg(72));
  EXPECT_EQ(s.r->Label1->text(), s.msg(98));
  EXPECT_EQ(s.r->Label3->text(), s.msg(355));
  EXPECT_EQ(s.r->nLibro->text(), "0");
  EXPECT_EQ(s.r->nSocio->text(), "0");
  EXPECT_FALSE(visto(s.r->nSocio));
  EXPECT_FALSE(visto(s.r->BtnPrestar));
  EXPECT_FALSE(visto(s.r->BtnRenovar));
  EXPECT_FALSE(s.p->isEnabled());
  EXPECT_EQ(s.r->focusWidget(), s.r->nLibro);
}

// Every row of the table: the window brought to the row's state, the event
// made by typing or clicking, the state it ends in.
TEST(RapidoVentana, CadaTransicionDeLaTabla) {
  const std::map<Paso, std::function<void(Mesa &)>> llevarA = {
      {Paso::Esperando, [](Mesa &) {}},
      {Paso::PrestamoVisto, [](Mesa &s) { s.numero("31"); }},
      {Paso::PasoSocio, [](Mesa &s) { s.numero("30"); }},
  };
  // Enter in nLibro during a member step comes without an edit (an edit
  // ends the step), so its number is put in the box as the program puts it.
  auto introLibro = [](const char *n) {
    return [n](Mesa &s) {
      s.r->nLibro->setText(n);
      s.intro(s.r->nLibro);
    };
  };
  const std::map<Evento, std::function<void(Mesa &)>> provocar = {
      {Evento::IntroLibroCero, introLibro("0")},
      {Evento::IntroLibroPrestado, introLibro("31")},
      {Evento::IntroLibroLibre, introLibro("33")},
      {Evento::IntroLibroRehusado, introLibro("32")},
      {Evento::Devolver, [](Mesa &s) { s.intro(s.r->nLibro); }},
      {Evento::Renovar, [](Mesa &s) { s.r->BtnRenovar->click(); }},
      {Evento::LibroVaciado, [](Mesa &s) { s.escribir(s.r->nLibro, ""); }},
      {Evento::LibroEditado,
       [](Mesa &s) {
         s.r->nLibro->end(false);
         QTest::keyClick(s.r->nLibro, '3');
       }},
      {Evento::IntroSocioNada, [](Mesa &s) { s.socio_("0"); }},
      {Evento::IntroSocioNoExiste, [](Mesa &s) { s.socio_("999"); }},
      {Evento::IntroSocioPrestar, [](Mesa &s) { s.socio_("25"); }},
      {Evento::IntroSocioNegado,
       [](Mesa &s) {
         s.cuadros.responder(ui::Respuesta::No);
         s.socio_("7");
       }},
      {Evento::EscSocio, [](Mesa &s) { QTest::keyClick(s.r->nSocio, Qt::Key_Escape); }},
      {Evento::Salir, [](Mesa &s) { QTest::keyClick(s.r->nLibro, Qt::Key_Escape); }},
  };
  for (const rapido::Transicion &t : rapido::transiciones()) {
    SCOPED_TRACE(testing::Message() << "fila " << int(t.desde) << " " << int(t.evento));
    Mesa s;
    ASSERT_TRUE(s.r);
    llevarA.at(t.desde)(s);
    ASSERT_EQ(s.r->estado(), t.desde);
    provocar.at(t.evento)(s);
    s.borrarPendientes();
    if (t.hacia == Paso::Cerrada) {
      EXPECT_FALSE(s.r);
      EXPECT_TRUE(s.p->isEnabled());
      continue;
    }
    ASSERT_TRUE(s.r);
    EXPECT_EQ(s.r->estado(), t.hacia);
    // What each state shows.
    EXPECT_EQ(visto(s.r->BtnPrestar), t.hacia == Paso::PrestamoVisto);
    EXPECT_EQ(visto(s.r->BtnRenovar), t.hacia == Paso::PrestamoVisto);
    EXPECT_EQ(visto(s.r->nSocio), t.hacia == Paso::PasoSocio);
    EXPECT_EQ(visto(s.r->Label3), t.hacia == Paso::PasoSocio);
    EXPECT_FALSE(s.p->isEnabled());
  }
}

TEST(RapidoVentana, IntroDosVecesDevuelveYElSocioPasaAlSiguientePrestamo) {
  Mesa s;
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  s.numero("31");
  EXPECT_EQ(s.r->Label2->text(), "Fortunata y Jacinta\nPérez Galdós, Benito");
  EXPECT_EQ(s.r->Label4->text(),
            "Eva Ruiz\n" + s.msg(66) + ": 7/4/2024\n" + s.msg(166) + "1,5 euros");
  EXPECT_TRUE(s.r->BtnPrestar->isDefault());
  QLocale::setDefault(QLocale::c());
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  s.intro(s.r->nLibro);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 31"), 0);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ARCHPRES WHERE NULI = 31 AND NUSO = 25"), 1);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ARCHPRES"), 1);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM RESERVAS WHERE NULI = 31"), 1)
      << "las reservas se quedan";
  EXPECT_FALSE(s.abierta<QWidget>("Reservas"));
  EXPECT_EQ(s.r->nLibro->text(), "31");
  EXPECT_EQ(s.r->Label2->text(), "");
  EXPECT_EQ(s.r->Label4->text(), "");
  EXPECT_FALSE(visto(s.r->BtnPrestar));

  // The returned loan's member is proposed, selected, for the next free one.
  s.numero("33");
  ASSERT_TRUE(visto(s.r->nSocio));
  EXPECT_EQ(s.r->nSocio->text(), "25");
  QTest::qWait(10);
  EXPECT_EQ(s.r->nSocio->selectedText(), "25");
  s.intro(s.r->nSocio);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 33 AND NUSO = 25 AND CURS = ''"),
            1);
  EXPECT_EQ(s.r->nLibro->text(), "0");
  EXPECT_FALSE(visto(s.r->nSocio));
  // And after a loan, the member just served.
  s.numero("30");
  EXPECT_EQ(s.r->nSocio->text(), "25");
}

TEST(RapidoVentana, LasPreguntasConSusTextosYUnNoNoEscribeNada) {
  struct Caso {
    int codigo;
    QDate baja, sanc;
    int prestamos;
  };
  const Caso casos[] = {
      {1, {}, {}, 3},           {2, dia(9), {}, 0},   {3, dia(9), {}, 3},
      {10, {}, dia(11), 0},     {11, {}, dia(11), 3}, {12, dia(9), dia(11), 0},
      {13, dia(9), dia(11), 3},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.codigo);
    Mesa s;
    s.socio(50, "Ane", "Mújika", k.baja, k.sanc);
    for (int i = 0; i < k.prestamos; ++i) {
      s.libro(60 + i, "Otro");
      s.prestamo(60 + i, 50, dia(1), dia(16));
    }
    s.numero("30");
    s.cuadros.responder(ui::Respuesta::No);
    s.socio_("50");
    ASSERT_EQ(s.cuadros.vistos.size(), 1);
    const ui::Cuadro &q = s.cuadros.vistos[0];
    const auto socio = socios::leer(s.c, 50);
    EXPECT_EQ(q.texto, circulacion::preguntaRapido(s.app(), k.codigo, *socio, k.prestamos));
    EXPECT_TRUE(q.texto.endsWith(s.msg(883)));
    EXPECT_EQ(q.titulo, s.msg(72));
    EXPECT_EQ(q.icono, ui::Icono::Pregunta);
    EXPECT_EQ(q.botones, ui::Botones::SiNo);
    // No: nothing written, the member box "0" and hidden, the document kept.
    EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 30"), 0);
    EXPECT_EQ(s.r->nSocio->text(), "0");
    EXPECT_FALSE(visto(s.r->nSocio));
    EXPECT_EQ(s.r->Label2->text(), "La Regenta Clarín");
    EXPECT_EQ(s.r->focusWidget(), s.r->nLibro);
  }
  // Yes lends.
  Mesa s;
  s.numero("30");
  s.cuadros.responder(ui::Respuesta::Si);
  s.socio_("7");
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 30 AND NUSO = 7"), 1);
}

TEST(RapidoVentana, UnaEdicionDeNLibroTerminaLoQueMostraba) {
  {
    // A loan shown, another number typed: Enter looks that number up and
    // returns nothing.
    Mesa s;
    s.numero("31");
    s.numero("33");
    EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 31"), 1);
    EXPECT_EQ(s.r->estado(), Paso::PasoSocio);
    EXPECT_EQ(s.r->Label2->text(), "Niebla Unamuno, Miguel de");
  }
  {
    // A member step, nLibro changed to a lent number: nothing is lent.
    Mesa s;
    s.numero("30");
    s.escribir(s.r->nLibro, "31");
    EXPECT_FALSE(visto(s.r->nSocio));
    EXPECT_EQ(s.r->Label2->text(), "");
    s.intro(s.r->nSocio);
    EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS"), 1);
    EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 30"), 0);
  }
}

TEST(RapidoVentana, RehusadosYSociosQueNoExisten) {
  Mesa s;
  for (const auto &[n, m] : {std::pair{"99", 60}, {"32", 73}}) {
    s.cuadros.vistos.clear();
    s.numero(n);
    ASSERT_EQ(s.cuadros.vistos.size(), 1) << n;
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(m));
    EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(112));
    EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Critico);
    EXPECT_EQ(s.r->nLibro->text(), "");
  }
  s.numero("30");
  s.cuadros.vistos.clear();
  s.socio_("999");
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(346));
  EXPECT_EQ(s.r->nSocio->text(), "");
  EXPECT_EQ(s.r->focusWidget(), s.r->nSocio);
}

TEST(RapidoVentana, RenovarMueveVencimientoYFechaDePrestamo) {
  Mesa s;
  s.numero("31");
  s.r->BtnRenovar->click();
  EXPECT_EQ(s.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 31"), dia(25));
  EXPECT_EQ(s.fechaDe("SELECT FEPE FROM ALUMNOS WHERE NULI = 31"), dia(10));
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  EXPECT_EQ(s.r->Label4->text(), "");
}

TEST(RapidoVentana, UnPrestamoSinDocumentoNiSocioSeMuestraYSeDevuelve) {
  Mesa s;
  s.c.Execute("DELETE FROM LIBROS WHERE NULI = 31");
  s.c.Execute("DELETE FROM SOCIOS WHERE NUSO = 25");
  s.numero("31");
  EXPECT_EQ(s.r->Label2->text(), s.msg(753));
  EXPECT_TRUE(s.r->Label4->text().startsWith(s.msg(753) + "\n" + s.msg(66)));
  s.intro(s.r->nLibro);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ARCHPRES WHERE NULI = 31"), 1);
}

TEST(RapidoVentana, UnGuardadoQueFallaDejaLaVentanaComoEstaba) {
  Mesa s;
  s.numero("31");
  // Returned at another desk meanwhile: the engine refuses the return.
  s.c.Execute("DELETE FROM ALUMNOS WHERE NULI = 31");
  const QString prestamo = s.r->Label4->text();
  s.cuadros.vistos.clear();
  s.intro(s.r->nLibro);
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Critico);
  EXPECT_EQ(s.cuenta("SELECT COUNT(*) FROM ARCHPRES"), 0);
  EXPECT_EQ(s.r->estado(), Paso::PrestamoVisto);
  EXPECT_EQ(s.r->Label4->text(), prestamo);
  EXPECT_TRUE(visto(s.r->BtnPrestar));

  // A member step whose document was lent elsewhere meanwhile: nothing lent.
  Mesa t;
  t.numero("30");
  t.prestamo(30, 8, dia(10), dia(25));
  t.cuadros.vistos.clear();
  t.socio_("25");
  ASSERT_EQ(t.cuadros.vistos.size(), 1);
  EXPECT_EQ(t.cuadros.vistos[0].texto, t.msg(752));
  EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM ALUMNOS WHERE NULI = 30 AND NUSO = 25"), 0);
  EXPECT_EQ(t.r->estado(), Paso::PasoSocio);
  EXPECT_TRUE(visto(t.r->nSocio));
}

TEST(RapidoVentana, CapturaConUnPrestamoVisto) {
  for (int idioma : {1, 2, 3}) {
    Mesa s(idioma);
    ASSERT_TRUE(s.r);
    s.numero("31");
    QTest::qWait(20);
    const char *sufijo[] = {"", "es", "ca", "gl"};
    EXPECT_TRUE(s.r->grab().save(captura(QString("rapido_%1.png").arg(sufijo[idioma]))));
  }
}

} // namespace

// A stored title or name with markup in it was rendered by the quick desk's
// labels and could load a local file: they show it as typed.
TEST(RapidoVentana, TextoGuardadoConMarcasSeMuestraTalCual) {
  Mesa s;
  ASSERT_TRUE(s.r);
  s.c.Execute("UPDATE LIBROS SET TITU = '<b>Hola</b> <img src=\"x.png\">' WHERE NULI = 31");
  s.c.Execute("UPDATE SOCIOS SET NOMB = '<i>Eva</i>' WHERE NUSO = 25");
  s.numero("31");
  EXPECT_TRUE(s.r->Label2->text().startsWith("<b>Hola</b> <img src=\"x.png\">"));
  EXPECT_TRUE(s.r->Label4->text().startsWith("<i>Eva</i> Ruiz"));
  for (QLabel *l : s.r->findChildren<QLabel *>())
    EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
}
