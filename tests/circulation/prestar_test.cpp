// The lend and reserve window: its layout by mode and by school, the course
// key it composes, the due date, its saves through the engine (refused,
// failed, done) and what it leaves behind: the result row marked, the card
// enabled again.
#include "circulation/Prestar.h"
#include "mostrador.h"
#include "search/BuscaLenta.h"
#include "search/Consultas.h"

#include "access/usuarios_prueba.h"
#include "platform/ui/colocacion.h"
#include "support/escribir.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using prueba::dia;

namespace {

// Each test builds its own fixture, so no state carries over between loop iterations. It seeds
// member 7 with every address field and member 8 with a NULL address. Book 10 has a subtitle, an
// original title and a second author; book 11 has only a title and an author. Three courses carry
// SIN values 'S', 'N' and NULL.
struct MesaPrestar : prueba::Mostrador {
  MesaPrestar() {
    socio(7, "Ana", "Ruiz Puig");
    // Four filled fields make the four-line address block checked later; member 8 below has a NULL
    // address and an empty OBSE.
    c.Execute("UPDATE SOCIOS SET DIRE = 'C/ Mayor 1', CODI = '28001', TELE = '600', "
              "OBSE = 'Delegada' WHERE NUSO = 7");
    socio(8, "Berta", "Sanz");
    c.Execute("UPDATE SOCIOS SET DIRE = NULL, CODI = '15001', TELE = '981', OBSE = '' "
              "WHERE NUSO = 8");
    libro(10, "Cien años de soledad", "García Márquez, Gabriel", "Novela");
    c.Execute("UPDATE LIBROS SET TORI = 'Original', AUT1 = 'Otro' WHERE NULI = 10");
    libro(11, "Rayuela", "Cortázar, Julio");
    // Courses are cleared first so the combo holds exactly these three, with "1 ESO" first as the
    // school tests expect.
    c.Execute("DELETE FROM CURSOS");
    c.Execute("INSERT INTO CURSOS (OCUP, SIN) VALUES ('1 ESO', 'S')");
    c.Execute("INSERT INTO CURSOS (OCUP, SIN) VALUES ('Profesorado', 'N')");
    c.Execute("INSERT INTO CURSOS (OCUP, SIN) VALUES ('Taller', NULL)");
  }
  // The window as the finder or the warning opens it.
  Prestar *abrir(qint64 nuli = 10, qint64 nuso = 7, TipoOperacion tipo = TipoOperacion::Prestar,
                 const char *colegio = "N") {
    // The window reads document, member and mode from the shared state when it is built, so they
    // and the school flag must be set before ventana<Prestar> runs.
    Estado &e = app().estado;
    e.DocumentoActual = nuli;
    e.SocioActual = nuso;
    e.TipoOperacion = tipo;
    app().ajustes.EsColegio = QLatin1String(colegio);
    // This can return null, which every caller checks with ASSERT_NE before using the window.
    auto *p = app().ventanas().ventana<Prestar>("Prestar");
    if (p)
      p->show();
    return p;
  }
  // Finds the window only while it is open; after close plus borrarPendientes it is nullptr.
  Prestar *ventana() { return abierta<Prestar>("Prestar"); }
  // Loans are rows of ALUMNOS and reservations rows of RESERVAS; the tests count both to prove a
  // refused save wrote nothing.
  int prestamos() { return cuenta("SELECT count(*) FROM ALUMNOS"); }
  int reservas() { return cuenta("SELECT count(*) FROM RESERVAS"); }
  // Sets the index and then emits activated by hand, because Qt emits activated only for user
  // interaction and not for setCurrentIndex; a name the combo lacks gives index -1.
  static void curso(Prestar *p, const QString &nombre) {
    const int i = p->Combo1_0->findText(nombre);
    p->Combo1_0->setCurrentIndex(i);
    emit p->Combo1_0->activated(i);
  }
  // Clicks inside the button 6 px from its left edge at mid-height, as a user would.
  static void pulsar(QAbstractButton *b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  // Ready means the date field and one action button are visible to the window; isVisibleTo
  // ignores whether the window itself is on screen.
  static bool listo(Prestar *p) {
    return p->TextDevolucion->isVisibleTo(p) &&
           (p->BtnPrestar->isVisibleTo(p) || p->BtnReservar->isVisibleTo(p));
  }
};

} // namespace

// Outside a school the course combo and both group boxes stay hidden, the due date is proposed,
// and each mode saves with an empty course key.
TEST(VentanaPrestar, FueraDeUnColegioEstaListoEnCadaModo) {
  for (TipoOperacion tipo : {TipoOperacion::Prestar, TipoOperacion::Reservar}) {
    SCOPED_TRACE(int(tipo));
    MesaPrestar m;
    if (tipo == TipoOperacion::Reservar)
      m.prestamo(10, 8, dia(9), dia(24)); // a reservation waits for a loan
    Prestar *p = m.abrir(10, 7, tipo);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "Préstamo");
    EXPECT_EQ(p->SSFrame3->title(), "Documento");
    EXPECT_EQ(p->SSFrame4->title(), "Socio");
    EXPECT_FALSE(p->Combo1_0->isVisibleTo(p));
    EXPECT_FALSE(p->SSFrame1->isVisibleTo(p));
    EXPECT_FALSE(p->SSFrame2->isVisibleTo(p));
    // The proposal is fifteen days after the loan day, which the save below stores in FEPE as day
    // 10.
    EXPECT_EQ(p->TextDevolucion->text(), "25/4/2024");
    EXPECT_EQ(p->BtnPrestar->isVisibleTo(p), tipo == TipoOperacion::Prestar);
    EXPECT_EQ(p->BtnReservar->isVisibleTo(p), tipo == TipoOperacion::Reservar);
    EXPECT_EQ(p->claveCurso(), "");
    // In lend mode Return saves and closes the window. In reserve mode it does not, so the button
    // is clicked afterwards.
    QTest::keyClick(p->TextDevolucion,
                    Qt::Key_Return); // Enter lends; a reservation needs its button
    if (tipo == TipoOperacion::Reservar)
      p->BtnReservar->click();
    // Flushes pending deletions so the closed window is gone before ventana() looks for it.
    prueba::Mostrador::borrarPendientes();
    EXPECT_EQ(m.ventana(), nullptr);
    if (tipo == TipoOperacion::Prestar) {
      EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS WHERE NUSO = 7 AND NULI = 10 AND "
                         "FEPE = '2024-04-10' AND FEDE = '2024-04-25' AND CURS = ''"),
                1);
      EXPECT_EQ(m.reservas(), 0);
    } else {
      EXPECT_EQ(m.cuenta("SELECT count(*) FROM RESERVAS WHERE NUSO = 7 AND NULI = 10 AND "
                         "FEDE = '2024-04-25' AND CURS = ''"),
                1);
      // The one loan is the seeded one for member 8; the reservation added none.
      EXPECT_EQ(m.prestamos(), 1) << "only the loan it waits for";
    }
  }
}

// A school: the course, then for a course with groups a group and a shift,
// before the action button shows; the key holds the last pair picked.
TEST(VentanaPrestar, EnUnColegioLaClaveDelCursoSigueLasElecciones) {
  // Each step gives an action, the readiness expected after it and the key expected after it. An
  // empty key skips the check, but the last step's key must equal the saved CURS.
  struct Paso {
    const char *accion; // "c:<course>", "g:<0-7>", "t:<0-2>"
    bool listo;
    const char *clave;
  };
  struct Caso {
    const char *nombre;
    QList<Paso> pasos;
  };
  // Traced: group index 2 gives "C" and index 7 gives "H"; shift 1 gives "T", shift 2 gives "N"
  // and shift 0 adds nothing. So 1 ESO, group 2, shift 1 gives "1 ESO C T". A 'N' course drops the
  // codes, and Taller with a NULL SIN keeps the earlier pair.
  const Caso casos[] = {
      {"grupo C de noche",
       {{"c:1 ESO", false, "1 ESO"}, {"g:2", false, "1 ESO C"}, {"t:2", true, "1 ESO C N"}}},
      {"solo cuenta el último par",
       {{"c:1 ESO", false, ""},
        {"g:0", false, ""},
        {"g:2", false, ""},
        {"t:1", true, "1 ESO C T"},
        {"t:0", true, "1 ESO C"}}},
      {"un curso sin grupos vacía los códigos",
       {{"c:1 ESO", false, ""},
        {"g:1", false, ""},
        {"t:2", true, "1 ESO B N"},
        {"c:Profesorado", true, "Profesorado"}}},
      {"otro curso con grupos oculta el botón",
       {{"c:Profesorado", true, "Profesorado"},
        {"c:1 ESO", false, ""},
        {"g:7", false, ""},
        {"t:0", true, "1 ESO H"}}},
      {"un SIN desconocido no cambia nada",
       {{"c:1 ESO", false, ""},
        {"g:3", false, ""},
        {"t:1", true, "1 ESO D T"},
        {"c:Taller", true, "Taller D T"}}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    MesaPrestar m;
    // "S" turns the school layout on.
    Prestar *p = m.abrir(10, 7, TipoOperacion::Prestar, "S");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Combo1_0->isVisibleTo(p));
    EXPECT_EQ(p->Combo1_0->count(), 3);
    EXPECT_EQ(p->Combo1_0->currentText(), "1 ESO");
    EXPECT_FALSE(MesaPrestar::listo(p)) << "waits for a course";
    // Focus starts on the course combo, the first choice the user must make.
    EXPECT_EQ(p->focusWidget(), p->Combo1_0);
    for (const Paso &s : k.pasos) {
      SCOPED_TRACE(s.accion);
      const QString a = QString::fromUtf8(s.accion);
      if (a.startsWith("c:"))
        MesaPrestar::curso(p, a.mid(2));
      else if (a.startsWith("g:"))
        MesaPrestar::pulsar(p->Option1[a.mid(2).toInt()]);
      else
        MesaPrestar::pulsar(p->Option2[a.mid(2).toInt()]);
      EXPECT_EQ(MesaPrestar::listo(p), s.listo);
      // A first character that is not the terminator means a key is expected.
      if (*s.clave) {
        EXPECT_EQ(p->claveCurso(), QString::fromUtf8(s.clave));
      }
    }
    // Only this case saves a screenshot, into the NORVI_CAPTURAS folder.
    if (QString(k.nombre) == "grupo C de noche") {
      QDir().mkpath(NORVI_CAPTURAS);
      EXPECT_TRUE(p->grab().save(NORVI_CAPTURAS "/Prestar_colegio.png"));
    }
    // Every case ends ready, so the click saves and CURS must hold the last step's key.
    p->BtnPrestar->click();
    EXPECT_EQ(m.c.escalar("SELECT CURS FROM ALUMNOS WHERE NULI = 10").toString(),
              QString::fromUtf8(k.pasos.last().clave));
  }
}

// Activating a course puts the proposed date back even over a date the picker wrote, so a course
// picked after a date discards that date.
TEST(VentanaPrestar, ElegirUnCursoDevuelveLaFechaPropuesta) {
  MesaPrestar m;
  Prestar *p = m.abrir(10, 7, TipoOperacion::Prestar, "S");
  MesaPrestar::curso(p, "Profesorado");
  EXPECT_EQ(p->TextDevolucion->text(), "25/4/2024");
  p->TextDevolucion->setText("2/5/2024"); // as the date picker writes it
  MesaPrestar::curso(p, "Profesorado");
  EXPECT_EQ(p->TextDevolucion->text(), "25/4/2024");
}

// A due date before today is refused in a critical box titled after the window, with focus back on
// the date field and the window left open. Today itself is accepted.
TEST(VentanaPrestar, UnaFechaAnteriorAHoyNoSeGuardaYHoySi) {
  MesaPrestar m;
  Prestar *p = m.abrir();
  p->TextDevolucion->setText("9/4/2024");
  p->BtnPrestar->click();
  ASSERT_EQ(m.cuadros.vistos.size(), 1);
  EXPECT_EQ(m.cuadros.vistos[0].texto, "La fecha debe ser posterior al 10/4/2024");
  EXPECT_EQ(m.cuadros.vistos[0].icono, ui::Icono::Critico);
  EXPECT_EQ(m.cuadros.vistos[0].titulo, "Préstamo");
  EXPECT_EQ(p->focusWidget(), p->TextDevolucion);
  EXPECT_EQ(m.prestamos(), 0);
  ASSERT_NE(m.ventana(), nullptr);
  p->TextDevolucion->setText("10/4/2024");
  p->BtnPrestar->click();
  EXPECT_EQ(m.fechaDe("SELECT FEDE FROM ALUMNOS WHERE NULI = 10"), dia(10));
}

// Reservations skip the past-date check: day 1 is stored unchanged and no box appears.
TEST(VentanaPrestar, UnaReservaConFechaPasadaSeGuardaConEsaFecha) {
  MesaPrestar m;
  m.prestamo(10, 7, dia(9), dia(24));
  Prestar *p = m.abrir(10, 8, TipoOperacion::Reservar);
  p->TextDevolucion->setText("1/4/2024");
  p->BtnReservar->click();
  EXPECT_TRUE(m.cuadros.vistos.isEmpty());
  EXPECT_EQ(m.fechaDe("SELECT FEDE FROM RESERVAS WHERE NULI = 10 AND NUSO = 8"), dia(1));
}

// What stops a save: the engine failing once, the document lent meanwhile,
// the lend right withdrawn. Each writes nothing and leaves the window open.
TEST(VentanaPrestar, UnGuardadoQueFallaNoEscribeNadaYSePuedeRepetir) {
  {
    MesaPrestar m;
    Prestar *p = m.abrir();
    // An engine error that is not a refused key (which the engine reads as
    // the document being lent).
    m.c.Execute("CREATE TEMP TRIGGER falla BEFORE INSERT ON main.ALUMNOS "
                "BEGIN SELECT abs(-9223372036854775807 - 1); END");
    p->BtnPrestar->click();
    ASSERT_EQ(m.cuadros.vistos.size(), 1);
    EXPECT_TRUE(m.cuadros.vistos[0].texto.contains("integer overflow"))
        << m.cuadros.vistos[0].texto.toStdString();
    // A generic engine error shows no icon and the application title, unlike the critical date
    // box.
    EXPECT_EQ(m.cuadros.vistos[0].icono, ui::Icono::Ninguno);
    EXPECT_EQ(m.cuadros.vistos[0].titulo, "Norvi32");
    EXPECT_EQ(m.prestamos(), 0);
    ASSERT_NE(m.ventana(), nullptr);
    m.c.Execute("DROP TRIGGER falla");
    p->BtnPrestar->click();
    prueba::Mostrador::borrarPendientes();
    EXPECT_EQ(m.prestamos(), 1);
    EXPECT_EQ(m.ventana(), nullptr);
  }
  {
    MesaPrestar m;
    Prestar *p = m.abrir();
    // The loan is added after the window opened, so the refusal can only come from the check made
    // at save time.
    m.prestamo(10, 8, dia(9), dia(24)); // lent at another desk meanwhile
    p->BtnPrestar->click();
    EXPECT_EQ(m.textosVistos(), QStringList{"Ese documento ya está prestado"});
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM ALUMNOS WHERE NUSO = 7"), 0);
    EXPECT_NE(m.ventana(), nullptr);
  }
  for (TipoOperacion tipo : {TipoOperacion::Prestar, TipoOperacion::Reservar}) {
    SCOPED_TRACE(int(tipo));
    MesaPrestar m;
    prueba::agregarUsuario(m.app(), "Luis", QVariant(), prueba::todosLosDerechos());
    if (tipo == TipoOperacion::Reservar)
      m.prestamo(10, 8, dia(9), dia(24));
    // Loans and reservations are summed so that neither table may grow.
    const int antes = m.prestamos() + m.reservas();
    Prestar *p = m.abrir(10, 7, tipo);
    // The current user is switched after opening, so the right is checked at save time.
    m.app().estado.UsuarioActual = "Luis"; // without CampoPrestar
    (tipo == TipoOperacion::Prestar ? p->BtnPrestar : p->BtnReservar)->click();
    EXPECT_EQ(m.textosVistos(), QStringList{"Lo siento, pero no tiene acceso"});
    EXPECT_EQ(m.prestamos() + m.reservas(), antes);
    EXPECT_NE(m.ventana(), nullptr);
  }
}

// After a loan the row of the list that opened the card gets its "P", through
// the card; a reservation marks nothing.
TEST(VentanaPrestar, LaPDelPrestamoVaALaListaDeLaFicha) {
  // For each card origin and mode, these are the expected column-0 texts in row 1 of the Consultas
  // and BuscaLenta lists.
  struct Caso {
    OrigenFicha origen;
    TipoOperacion tipo;
    const char *consultas, *busqueda; // column 0 of row 1 afterwards
  };
  constexpr auto C = OrigenFicha::Consultas, B = OrigenFicha::BuscaLenta;
  constexpr auto P = TipoOperacion::Prestar, R = TipoOperacion::Reservar;
  const Caso casos[] = {
      {C, P, "P", ""}, {B, P, "", "P"}, {OrigenFicha::Ninguno, P, "", ""}, {C, R, "", ""}};
  for (const Caso &k : casos) {
    SCOPED_TRACE(QString("%1 %2").arg(int(k.origen)).arg(int(k.tipo)).toStdString());
    MesaPrestar m;
    if (k.tipo == TipoOperacion::Reservar)
      m.prestamo(10, 8, dia(9), dia(24));
    // Both lists get three rows that each hold document 10 in column 4, with row 1 current. Row 0
    // must stay empty, so the mark goes only to the current row.
    QMap<QString, QTableWidget *> listas;
    for (const char *nombre : {"Consultas", "BuscaLenta"}) {
      QWidget *w = m.app().ventanas().mostrar(nombre);
      ASSERT_NE(w, nullptr);
      auto *c = qobject_cast<Consultas *>(w);
      QTableWidget *f = c ? c->Flex : qobject_cast<BuscaLenta *>(w)->Flex;
      f->setRowCount(3);
      for (int r = 0; r < 3; ++r) {
        f->setItem(r, 0, new QTableWidgetItem(""));
        f->setItem(r, 4, new QTableWidgetItem("10"));
      }
      f->setCurrentCell(1, 3);
      listas[nombre] = f;
    }
    // Tells VerFicha which list opened it; it is set before the card is shown, which is the path
    // the "P" travels.
    m.app().estado.OrigenFicha = k.origen;
    m.app().estado.DocumentoActual = 10;
    ASSERT_NE(m.app().ventanas().mostrar("VerFicha"), nullptr);
    Prestar *p = m.abrir(10, 7, k.tipo);
    (k.tipo == TipoOperacion::Prestar ? p->BtnPrestar : p->BtnReservar)->click();
    EXPECT_EQ(listas["Consultas"]->item(1, 0)->text(), k.consultas);
    EXPECT_EQ(listas["BuscaLenta"]->item(1, 0)->text(), k.busqueda);
    EXPECT_EQ(listas["Consultas"]->item(0, 0)->text(), "");
  }
}

TEST(VentanaPrestar, ElBloqueDelDocumentoYElDelSocio) {
  MesaPrestar m;
  Prestar *p = m.abrir(10, 7);
  EXPECT_EQ(p->LTitulo->text(), "Cien años de soledad");
  EXPECT_EQ(p->LSubtitulo->text(), "Novela");
  EXPECT_EQ(p->LTOriginal->text(), "Original");
  EXPECT_EQ(p->LAutores->text(), "García Márquez, Gabriel. Otro. ");
  // Authors sit one pixel under the original title when there is one, and directly under the title
  // when there is not.
  EXPECT_EQ(p->LAutores->y(), p->LTOriginal->geometry().bottom() + 1);
  EXPECT_EQ(p->LNSocio->text(), "7");
  EXPECT_EQ(p->LSocio->text(), "Ana Ruiz Puig");
  // The member name starts 100 scaled pixels right of the number label.
  EXPECT_EQ(p->LSocio->x(), p->LNSocio->geometry().right() + 1 + ui::px(100));
  EXPECT_EQ(p->LDireccion->y(), p->LSocio->geometry().bottom() + 1);
  EXPECT_EQ(p->LDireccion->text(), "C/ Mayor 1\n28001\n600\nDelegada");
  // The name was the UTF-8 bytes read as Latin-1 ("LDirecciÃ³n").
  EXPECT_EQ(p->LDireccion->objectName(), QString::fromUtf8("LDirección"));
  EXPECT_EQ(p->findChild<QLabel *>(QString::fromUtf8("LDirección")), p->LDireccion);
  p->close();
  prueba::Mostrador::borrarPendientes();

  // No subtitle nor original title: the authors right under the title; a
  // Null address: the block starts at the postcode.
  p = m.abrir(11, 8);
  EXPECT_FALSE(p->LSubtitulo->isVisibleTo(p));
  EXPECT_FALSE(p->LTOriginal->isVisibleTo(p));
  EXPECT_EQ(p->LAutores->y(), p->LTitulo->geometry().bottom() + 1);
  // The NULL address is left out, and the empty OBSE still ends the text with a newline.
  EXPECT_EQ(p->LDireccion->text(), "15001\n981\n");
}

// The GIF-named file holds PNG bytes, so reading goes by content. Expected: the GIF wins over the
// JPG; an unreadable GIF shows nothing even with a JPG present; a nine-digit member shows nothing
// though both files exist.
TEST(VentanaPrestar, LaFotoDelSocioEsElGifSiLoHay) {
  // The picture's content, not its name, decides how it is read: the GIF
  // name holds a 20 x 20 picture, the JPG a 30 x 40 one.
  QByteArray gif;
  {
    QBuffer b(&gif);
    b.open(QIODevice::WriteOnly);
    QImage i(20, 20, QImage::Format_RGB32);
    i.fill(Qt::red);
    i.save(&b, "PNG");
  }
  struct Caso {
    const char *nombre;
    bool conGif, conJpg, gifRoto;
    qint64 socio;
    const char *vista; // "gif", "jpg" or "" (the place empty)
  };
  const Caso casos[] = {
      {"ambas", true, true, false, 7, "gif"},
      {"solo jpg", false, true, false, 7, "jpg"},
      {"ninguna", false, false, false, 7, ""},
      {"gif ilegible", true, true, true, 7, ""},
      {"nueve cifras", true, true, false, 123456789, ""},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    MesaPrestar m;
    if (k.socio != 7)
      m.socio(k.socio, "Largo", "Número");
    QDir().mkpath(m.app().ruta("Socios"));
    const QString base = m.app().ruta("Socios/") + QString::number(k.socio);
    if (k.conGif) {
      // The GIF name is the number padded to eight digits, so member 7 gives 00000007.GIF.
      // rightJustified never cuts, so a longer number stays whole. The JPG name is the bare
      // number.
      QFile f(m.app().ruta("Socios/") + QString::number(k.socio).rightJustified(8, '0') + ".GIF");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(k.gifRoto ? QByteArray("no es una imagen") : gif);
    }
    if (k.conJpg) {
      QImage jpg(30, 40, QImage::Format_RGB32);
      jpg.fill(Qt::blue);
      ASSERT_TRUE(jpg.save(base + ".JPG", "JPG"));
    }
    Prestar *p = m.abrir(10, k.socio);
    const QString vista = k.vista;
    EXPECT_EQ(p->Picture1->isVisibleTo(p) && !p->Picture1->pixmap().isNull(), vista == "gif");
    EXPECT_EQ(p->Image1->isVisibleTo(p) && !p->Image1->pixmap().isNull(), vista == "jpg");
    if (vista == "gif") {
      EXPECT_EQ(p->Picture1->pixmap().size(), QSize(20, 20));
    }
  }
}

TEST(VentanaPrestar, UnGifDeVerdadSeVe) {
  MesaPrestar m;
  QDir().mkpath(m.app().ruta("Socios"));
  // A real GIF from the program folder, not PNG bytes under a GIF name.
  ASSERT_TRUE(QFile::copy(QStringLiteral(NORVI_CARPETA_PROGRAMA "/Portadas/Norvi32r.GIF"),
                          m.app().ruta("Socios/00000007.GIF")));
  Prestar *p = m.abrir(10, 7);
  EXPECT_TRUE(p->Picture1->isVisibleTo(p));
  EXPECT_FALSE(p->Picture1->pixmap().isNull());
}

// Escape closes the window without writing a loan.
TEST(VentanaPrestar, CerrarNoGuardaNada) {
  MesaPrestar m;
  Prestar *p = m.abrir();
  QTest::keyClick(p, Qt::Key_Escape);
  prueba::Mostrador::borrarPendientes();
  EXPECT_EQ(m.ventana(), nullptr);
  EXPECT_EQ(m.prestamos(), 0);
}
