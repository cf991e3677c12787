// The member editor as the librarian uses it: its openers through the
// program's registration, what each mode shows, saving, browsing, deleting,
// closing, the photo, and the hand-back to the member finder on the loan road.
#include "ventana.h"

#include "members/ImprimirCarnets.h"
#include "members/ListadoSocios.h"
#include "members/Ordenar.h"
#include "members/TipoDeListado.h"
#include "platform/db/consulta.h"
#include "shared/Calendar2.h"
#include "shared/ayuda.h"
#include "support/escribir.h"
#include "support/otro_puesto.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>

using prueba::visible;

namespace {

using Editor = prueba::VentanaSocios;

TEST_F(Editor, CadaAbridorAbreSuVentanaRegistrada) {
  socio(1, "Ana", "Azcona");
  c().Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (1, 9, ?, ?, '')",
              {QDate(2024, 3, 1), QDate(2024, 3, 20)});
  struct Caso {
    const char *arreglo;
    int indice;
    const char *ventana;
  } casos[] = {{"mManten", 16, "modisoci"},     {"AltasS", -1, "modisoci"},
               {"mImpr", 3, "ImprimirCarnets"}, {"mSocios", 0, "ListadoSocios"},
               {"mSocios", 1, "TipoDeListado"}, {"mSocios", 2, "Ordenar"}};
  for (const Caso &k : casos) {
    SCOPED_TRACE(QStringLiteral("%1(%2)").arg(k.arreglo).arg(k.indice).toStdString());
    s.cerrarVentanas();
    if (k.indice < 0)
      s.p->boton(QString::fromLatin1(k.arreglo))->trigger();
    else
      s.p->item(QString::fromLatin1(k.arreglo), k.indice)->trigger();
    QWidget *w = app().ventanas().abierta(QString::fromLatin1(k.ventana));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->objectName(), k.ventana);
    EXPECT_FALSE(s.p->isEnabled()); // the main window waits
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.p->isEnabled());
  }
  s.p->item("mManten", 16)->trigger();
  auto *m = qobject_cast<modisoci *>(app().ventanas().abierta("modisoci"));
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->intro());
}

TEST_F(Editor, IntroConLaTablaVaciaPropone1) {
  app().ajustes.PeriodoSocio = "365";
  modisoci *m = abrir(Edicion::Alta);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->windowTitle(), "Altas de Socios");
  EXPECT_EQ(m->Text[0]->text(), "1");
  EXPECT_TRUE(m->Text[1]->text().isEmpty());
  EXPECT_EQ(m->Text[7]->text(), "10/3/2024");
  EXPECT_EQ(m->Text[8]->text(), "10/3/2025");
  EXPECT_EQ(m->Text[9]->text(), "10/3/2024");
  for (QWidget *w : {(QWidget *)m->BtnOtroSocio, (QWidget *)m->BtnImprimir, (QWidget *)m->Command2,
                     (QWidget *)m->BtnEliminar, (QWidget *)m->BtnAnterior,
                     (QWidget *)m->BtnSiguiente, (QWidget *)m->Command1})
    EXPECT_FALSE(visible(w)) << w->objectName().toStdString();
  EXPECT_TRUE(visible(m->BtnAceptar));
  EXPECT_TRUE(visible(m->BtnSalir));
  EXPECT_FALSE(m->Text[0]->isReadOnly());
  EXPECT_FALSE(m->Text[8]->isReadOnly()) << "a date can be typed as well as picked";
}

TEST_F(Editor, IntroNumeroEnUsoProponeElMayorYLaSiguienteVezGuarda) {
  socio(3, "Ana", "Azcona");
  socio(10, "Luis", "Bravo");
  modisoci *m = abrir(Edicion::Alta);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Text[0]->text(), "11");
  EXPECT_EQ(m->Text[2]->text(), "Bravo"); // a copy of the highest member
  m->Text[0]->setText("3");
  m->Text[2]->setText("Castro");
  EXPECT_FALSE(m->BtnAceptar_Click());
  EXPECT_EQ(textos().last(), app().TextoMensaje(359) + "\n" + app().TextoMensaje(329));
  EXPECT_EQ(m->Text[0]->text(), "11");
  EXPECT_FALSE(visible(m->BtnImprimir)); // no row was written
  EXPECT_TRUE(m->BtnAceptar_Click());
  EXPECT_EQ(cuenta("SELECT count(*) FROM SOCIOS WHERE NUSO = 11 AND APEL = 'Castro'"), 1);
  EXPECT_FALSE(visible(m->BtnAceptar));
  EXPECT_TRUE(visible(m->BtnOtroSocio));
  EXPECT_TRUE(visible(m->BtnImprimir));
  EXPECT_TRUE(visible(m->Command2));
  // The next member starts from the one just saved.
  m->BtnOtroSocio_Click();
  EXPECT_EQ(m->Text[0]->text(), "12");
  EXPECT_EQ(m->Text[2]->text(), "Castro");
  EXPECT_TRUE(visible(m->BtnAceptar));
  EXPECT_FALSE(visible(m->BtnImprimir));
  for (const char *malo : {"12a", "0"}) {
    m->Text[0]->setText(malo);
    EXPECT_FALSE(m->BtnAceptar_Click());
    EXPECT_EQ(textos().last(), app().TextoMensaje(770)) << malo;
  }
}

TEST_F(Editor, ModifMuestraElSocioYNoDejaCambiarSuNumero) {
  socio(4, "Ana", "Azcona");
  QWidget *b = buscador();
  modisoci *m = abrir(Edicion::Cambio, 4);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->windowTitle(), "Modificar datos de un Socio");
  EXPECT_EQ(m->Text[0]->text(), "4");
  EXPECT_TRUE(m->Text[0]->isReadOnly());
  EXPECT_EQ(m->Text[1]->text(), "Ana");
  EXPECT_EQ(m->Text[7]->text(), "1/1/2020");
  EXPECT_FALSE(b->isEnabled());
  for (QWidget *w : {(QWidget *)m->BtnAceptar, (QWidget *)m->BtnEliminar, (QWidget *)m->BtnAnterior,
                     (QWidget *)m->BtnSiguiente, (QWidget *)m->BtnImprimir, (QWidget *)m->Command2})
    EXPECT_TRUE(visible(w)) << w->objectName().toStdString();
  EXPECT_FALSE(visible(m->BtnOtroSocio));
  m->BtnSalir_Click();
  EXPECT_TRUE(b->isEnabled());
}

TEST_F(Editor, HojearSoloGuardaUnCambioYNoSeMueveSiSeRehusa) {
  for (int n : {2, 5, 9})
    socio(n, QStringLiteral("N%1").arg(n), QStringLiteral("A%1").arg(n));
  auto fila = [&](int n) {
    return c().consulta("SELECT * FROM SOCIOS WHERE NUSO = ?", {n}).todas();
  };
  const auto antes = fila(5);
  buscador();
  modisoci *m = abrir(Edicion::Cambio, 5);
  ASSERT_TRUE(m);
  // Without a change the row stays identical.
  m->BtnSiguiente_Click();
  EXPECT_EQ(m->Text[0]->text(), "9");
  EXPECT_EQ(fila(5), antes);
  // Past the end: a beep, 291, the member stays.
  m->BtnSiguiente_Click();
  EXPECT_EQ(pitidos, 1);
  EXPECT_EQ(textos().last(), app().TextoMensaje(291));
  EXPECT_EQ(s.cuadros.vistos.last().icono, ui::Icono::Critico);
  EXPECT_EQ(m->Text[0]->text(), "9");
  // A change is saved, then the move.
  m->Text[1]->setText("Nueve");
  m->BtnAnterior_Click();
  EXPECT_EQ(m->Text[0]->text(), "5");
  EXPECT_EQ(c().escalar("SELECT NOMB FROM SOCIOS WHERE NUSO = 9").toString(), "Nueve");
  // A refused save does not move.
  m->Text[8]->setText("no es fecha");
  m->BtnAnterior_Click();
  EXPECT_EQ(m->Text[0]->text(), "5");
  EXPECT_EQ(textos().last(), app().TextoMensaje(155) + "no es fecha");
  EXPECT_EQ(app().tablas().SOCIOS.campo("NUSO").toInt(), 5);
  // The birth date a month does not have is named as every other box does.
  m->Text[8]->setText("1/1/2030");
  m->Text[9]->setText("31/04/2010");
  m->BtnAnterior_Click();
  EXPECT_EQ(m->Text[0]->text(), "5");
  EXPECT_EQ(textos().last(), app().TextoMensaje(155) + "31/04/2010");
  m->Text[9]->setText("30/4/2010");
  m->BtnAnterior_Click();
  EXPECT_EQ(m->Text[0]->text(), "2");
  m->BtnAnterior_Click();
  EXPECT_EQ(pitidos, 2);
  EXPECT_EQ(m->Text[0]->text(), "2");
}

TEST_F(Editor, UnaFechaElegidaHaceQueCerrarPregunte) {
  socio(4, "Ana", "Azcona");
  buscador();
  modisoci *m = abrir(Edicion::Cambio, 4);
  ASSERT_TRUE(m);
  QTimer::singleShot(0, [] {
    auto *cal = qobject_cast<Calendar2 *>(QApplication::activeModalWidget());
    ASSERT_TRUE(cal);
    for (QLabel *l : cal->findChildren<QLabel *>())
      if (l->objectName().startsWith("LabelDay(") && l->text() == "15") {
        QTest::mouseClick(l, Qt::LeftButton);
        return;
      }
  });
  QTest::mouseClick(m->Text[9], Qt::LeftButton);
  EXPECT_EQ(m->Text[9]->text(), "15/2/2010");
  EXPECT_EQ(app().estado.CajaFecha, 3);
  // "No" drops the picked date; the window closes.
  s.cuadros.responder(ui::Respuesta::No);
  QPointer<modisoci> vigilada(m);
  m->BtnSalir_Click();
  EXPECT_EQ(textos().last(), app().TextoMensaje(898));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(vigilada);
  EXPECT_EQ(db::fecha(c().escalar("SELECT NCTO FROM SOCIOS WHERE NUSO = 4")), QDate(2010, 2, 3));
  EXPECT_EQ(app().estado.CajaFecha, 0);
}

TEST_F(Editor, CerrarConSiYUnGuardadoRehusadoNoPierdeNada) {
  modisoci *m = abrir(Edicion::Alta);
  ASSERT_TRUE(m);
  m->Text[1]->clear();
  m->Text[2]->clear();
  m->Text[3]->setText("Calle Nueva");
  s.cuadros.responder(ui::Respuesta::Si);
  m->BtnSalir_Click();
  EXPECT_EQ(textos().mid(textos().size() - 2),
            (QStringList{app().TextoMensaje(898), app().TextoMensaje(358)}));
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(m->Text[3]->text(), "Calle Nueva");
  // Esc closes at once, without asking.
  const int vistos = s.cuadros.vistos.size();
  QPointer<modisoci> vigilada(m);
  QTest::keyClick(m->Text[3], Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(vigilada);
  EXPECT_EQ(s.cuadros.vistos.size(), vistos);
}

TEST_F(Editor, EnterPasaALaCajaSiguienteSalvoEnElNumero) {
  modisoci *m = abrir(Edicion::Alta);
  ASSERT_TRUE(m);
  m->Text[1]->setFocus();
  QTest::keyClick(m->Text[1], Qt::Key_Return);
  EXPECT_EQ(m->focusWidget(), m->Text[2]);
  m->Text[0]->setFocus();
  QTest::keyClick(m->Text[0], Qt::Key_Escape);
  EXPECT_TRUE(m->isVisible());
}

TEST_F(Editor, BorrarElUnicoSocioCierraElEditorYElBuscador) {
  socio(4, "Ana", "Azcona");
  QPointer<QWidget> b = buscador();
  modisoci *m = abrir(Edicion::Cambio, 4);
  ASSERT_TRUE(m);
  QPointer<modisoci> vigilado(m);
  s.cuadros.responder(ui::Respuesta::Si);
  m->BtnEliminar_Click();
  EXPECT_EQ(s.cuadros.vistos.last().texto, app().TextoMensaje(372) + "ANA AZCONA?");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(vigilado);
  EXPECT_FALSE(b);
  EXPECT_EQ(cuenta("SELECT count(*) FROM SOCIOS"), 0);
}

TEST_F(Editor, BorrarUnSocioConPrestamoDa771YBorrarOtroPasaAlSiguiente) {
  for (int n : {2, 5, 9})
    socio(n, QStringLiteral("N%1").arg(n), QStringLiteral("A%1").arg(n));
  c().Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (5, 9, ?, ?, '')",
              {QDate(2024, 3, 1), QDate(2024, 3, 20)});
  buscador();
  modisoci *m = abrir(Edicion::Cambio, 5);
  ASSERT_TRUE(m);
  s.cuadros.responder(ui::Respuesta::Si);
  m->BtnEliminar_Click();
  EXPECT_EQ(textos().last(), app().TextoMensaje(771).arg(1));
  EXPECT_EQ(cuenta("SELECT count(*) FROM SOCIOS"), 3);
  m->BtnSiguiente_Click();
  s.cuadros.responder(ui::Respuesta::Si);
  m->BtnEliminar_Click(); // member 9, the last: the editor goes back to 5
  EXPECT_EQ(m->Text[0]->text(), "5");
  s.cuadros.responder(ui::Respuesta::No);
  m->BtnEliminar_Click();
  EXPECT_EQ(cuenta("SELECT count(*) FROM SOCIOS"), 2);
}

// Members 2, 5 and 9, the editor on 5, and another desk on the folder that
// runs `otro` (statements split by "; ") while the editor shows 5.
struct EditorYOtroPuesto : Editor {
  modisoci *abrir5(const char *otro) {
    c().Execute("DELETE FROM SOCIOS");
    for (int n : {2, 5, 9})
      socio(n, QStringLiteral("N%1").arg(n), QStringLiteral("A%1").arg(n));
    buscador();
    modisoci *m = abrir(Edicion::Cambio, 5);
    otro_.emplace(app());
    for (const QString &sql : QString::fromUtf8(otro).split("; "))
      otro_->sql(sql);
    return m;
  }
  std::optional<prueba::OtroPuesto> otro_;
};

// Two desks on one folder: the editor deletes only the member it loaded, and
// one changed at the other desk is shown again before it can be deleted.
TEST_F(EditorYOtroPuesto, BorrarSoloElSocioQueElEditorCargo) {
  const struct Caso {
    const char *nombre;
    const char *otro; // what desk B does while the editor shows member 5
    int mensaje;      // 0: deleted
    const char *nombreVisto;
  } casos[] = {
      {"borrado", "DELETE FROM SOCIOS WHERE NUSO = 5", 1205, "N5"},
      {"número vuelto a usar",
       "DELETE FROM SOCIOS WHERE NUSO = 5; "
       "INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (5, 'Nuevo', 'De B')",
       1205, "N5"},
      // 5 and 9 deleted: the new 5 is the table's newest row and still
      // another one.
      {"número vuelto a usar tras borrar el más reciente",
       "DELETE FROM SOCIOS WHERE NUSO >= 5; "
       "INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (5, 'Nuevo', 'De B')",
       1205, "N5"},
      // The new member is written under the deleted one's rowid (member 5's
      // row follows 2's), which only a rowid given outright does: it is told
      // apart by what it holds.
      {"número y fila vueltos a usar",
       "DELETE FROM SOCIOS WHERE NUSO = 5; "
       "INSERT INTO SOCIOS (rowid, NUSO, NOMB, APEL) "
       "SELECT rowid + 1, 5, 'Nuevo', 'De B' FROM SOCIOS WHERE NUSO = 2",
       1201, "Nuevo"},
      {"otro dato cambiado", "UPDATE SOCIOS SET TELE = '699' WHERE NUSO = 5", 1201, "N5"},
      {"nada", "UPDATE SOCIOS SET TELE = TELE WHERE NUSO = 5", 0, nullptr},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    modisoci *m = abrir5(k.otro);
    ASSERT_TRUE(m);
    prueba::OtroPuesto &b = *otro_;
    const auto antes = b.c.consulta("SELECT rowid, * FROM SOCIOS ORDER BY NUSO").todas();
    s.cuadros.vistos.clear();
    s.cuadros.responder(ui::Respuesta::Si);
    m->BtnEliminar_Click();
    if (!k.mensaje) {
      EXPECT_EQ(cuenta("SELECT count(*) FROM SOCIOS WHERE NUSO = 5"), 0);
    } else {
      EXPECT_EQ(b.c.consulta("SELECT rowid, * FROM SOCIOS ORDER BY NUSO").todas(), antes);
      EXPECT_EQ(textos().last(), app().TextoMensaje(k.mensaje));
      EXPECT_EQ(m->Text[1]->text(), QString::fromUtf8(k.nombreVisto));
      if (k.mensaje == 1201) {
        s.cuadros.responder(ui::Respuesta::Si);
        m->BtnEliminar_Click();
        EXPECT_EQ(cuenta("SELECT count(*) FROM SOCIOS WHERE NUSO = 5"), 0);
      }
    }
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Desk A's editor shows member 5 and changes its surname; desk B does
// something else to member 5 meanwhile; then A saves.
TEST_F(EditorYOtroPuesto, GuardarSoloEscribeLoQueCambioYNuncaSobreOtroSocio) {
  const struct Caso {
    const char *nombre;
    const char *otro;
    ui::Respuesta respuesta = ui::Respuesta::Si; // to 1203, when asked
    int mensaje = 0;                             // the refusal shown
    bool pregunta = false;
    const char *apellido = "Apellido de A"; // APEL of member 5 afterwards
    const char *nombreFinal = "N5";         // NOMB afterwards
  } casos[] = {
      {"borrado", "DELETE FROM SOCIOS WHERE NUSO = 5", ui::Respuesta::Si, 753, false, nullptr,
       nullptr},
      {"número vuelto a usar",
       "DELETE FROM SOCIOS WHERE NUSO = 5; "
       "INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (5, 'Nuevo', 'De B')",
       ui::Respuesta::Si, 753, false, "De B", "Nuevo"},
      // 5 and 9 deleted: the new 5 is the table's newest row, where the engine
      // would give it 5's own rowid.
      {"número vuelto a usar tras borrar el más reciente",
       "DELETE FROM SOCIOS WHERE NUSO >= 5; "
       "INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (5, 'Nuevo', 'De B')",
       ui::Respuesta::Si, 753, false, "De B", "Nuevo"},
      {"otro dato cambiado", "UPDATE SOCIOS SET NOMB = 'Nombre de B' WHERE NUSO = 5",
       ui::Respuesta::Si, 0, false, "Apellido de A", "Nombre de B"},
      {"el mismo dato, Sí", "UPDATE SOCIOS SET APEL = 'Apellido de B' WHERE NUSO = 5",
       ui::Respuesta::Si, 0, true},
      {"el mismo dato, No", "UPDATE SOCIOS SET APEL = 'Apellido de B' WHERE NUSO = 5",
       ui::Respuesta::No, 0, true, "Apellido de B"},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    modisoci *m = abrir5(k.otro);
    ASSERT_TRUE(m);
    m->Text[2]->setText("Apellido de A");
    s.cuadros.vistos.clear();
    if (k.pregunta)
      s.cuadros.responder(k.respuesta);
    m->BtnAceptar->click();
    const QStringList vistos = textos();
    if (k.pregunta) {
      EXPECT_EQ(vistos, QStringList{app().TextoMensaje(1203)});
    } else if (k.mensaje) {
      EXPECT_EQ(vistos, QStringList{app().TextoMensaje(k.mensaje)});
    } else {
      EXPECT_TRUE(vistos.isEmpty()) << vistos.join('\n').toStdString();
    }
    EXPECT_EQ(c().escalar("SELECT APEL FROM SOCIOS WHERE NUSO = 5").toString(),
              QString::fromUtf8(k.apellido));
    EXPECT_EQ(c().escalar("SELECT NOMB FROM SOCIOS WHERE NUSO = 5").toString(),
              QString::fromUtf8(k.nombreFinal));
    // What the other desk saved in another field is shown too.
    if (!k.mensaje && k.respuesta == ui::Respuesta::Si) {
      EXPECT_EQ(m->Text[1]->text(), QString::fromUtf8(k.nombreFinal));
    }
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void foto(const QString &ruta, Qt::GlobalColor color) {
  QImage i(60, 80, QImage::Format_RGB32);
  i.fill(color);
  // A GIF name may hold any picture the reader recognises.
  ASSERT_TRUE(i.save(ruta, ruta.endsWith("GIF") ? "PNG" : "JPG"));
}

TEST_F(Editor, ConLasDosFotosMuestraLaJpg) {
  socio(4, "Ana", "Azcona");
  socio(6, "Luis", "Bravo");
  QDir().mkpath(app().ruta("Socios"));
  foto(app().ruta("Socios/00000004.GIF"), Qt::red);
  foto(app().ruta("Socios/4.JPG"), Qt::blue);
  foto(app().ruta("Socios/00000006.GIF"), Qt::green);
  foto(app().ruta("Socios/00000007.GIF"), Qt::yellow); // the number a new member is offered
  buscador();
  modisoci *m = abrir(Edicion::Cambio, 4);
  ASSERT_TRUE(m);
  EXPECT_TRUE(visible(m->Image1));
  EXPECT_FALSE(visible(m->Picture1));
  m->BtnSiguiente_Click();
  EXPECT_FALSE(visible(m->Image1));
  EXPECT_TRUE(visible(m->Picture1));
  m->BtnAnterior_Click();
  EXPECT_TRUE(m->grab().save(prueba::carpetaCapturas() + "/modisoci_modif.png"));
  m->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  modisoci *n = abrir(Edicion::Alta);
  ASSERT_TRUE(n);
  EXPECT_TRUE(visible(n->Picture1));
  EXPECT_TRUE(n->grab().save(prueba::carpetaCapturas() + "/modisoci_intro.png"));
  // Deleting the member removes both photos.
  n->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m = abrir(Edicion::Cambio, 4);
  ASSERT_TRUE(m);
  s.cuadros.responder(ui::Respuesta::Si);
  m->BtnEliminar_Click();
  EXPECT_FALSE(QFile::exists(app().ruta("Socios/00000004.GIF")));
  EXPECT_FALSE(QFile::exists(app().ruta("Socios/4.JPG")));
  EXPECT_TRUE(QFile::exists(app().ruta("Socios/00000006.GIF")));
}

// The date boxes took only the picker's clicks. A typed date is checked on
// leaving the box, with the message of a bad date elsewhere.
TEST_F(Editor, UnaFechaTecleadaSeCompruebaAlSalirDeLaCaja) {
  modisoci *m = abrir(Edicion::Alta);
  ASSERT_TRUE(m);
  const struct {
    int caja;
    const char *texto;
    bool aviso;
  } casos[] = {{7, "31/2/2024", true},
               {8, "5/6/2026", false},
               {9, "manana", true},
               {9, "", false},
               {9, "1/12/2010", false}};
  for (const auto &k : casos) {
    SCOPED_TRACE(std::to_string(k.caja) + " " + k.texto);
    s.cuadros.vistos.clear();
    QLineEdit *caja = m->Text[k.caja];
    caja->setFocus();
    caja->clear();
    prueba::teclear(caja, QString::fromUtf8(k.texto));
    QTest::keyClick(caja, Qt::Key_Return);
    if (k.aviso) {
      ASSERT_EQ(s.cuadros.vistos.size(), 1);
      EXPECT_EQ(s.cuadros.ultimoTexto(), app().TextoMensaje(155) + k.texto);
      EXPECT_EQ(m->focusWidget(), caja) << "the box keeps the focus";
    } else {
      EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << s.cuadros.ultimoTexto().toStdString();
      EXPECT_NE(m->focusWidget(), caja);
    }
    EXPECT_EQ(caja->text(), k.texto);
  }
}

// A member without a photo showed an empty place: it names the files the
// editor looks for, since the program attaches none itself.
TEST_F(Editor, SinFotoDiceQueArchivoBusca) {
  socio(9, "Eva", "Cano");
  modisoci *m = abrir(Edicion::Cambio, 9);
  ASSERT_TRUE(m);
  ASSERT_TRUE(visible(m->Picture1));
  EXPECT_FALSE(visible(m->Image1));
  const QString texto = m->Picture1->text().remove(QChar(0x200B));
  EXPECT_EQ(texto, app().TextoMensaje(731).arg("Socios/00000009.GIF", "Socios/9.JPG"));
  EXPECT_EQ(m->Picture1->textFormat(), Qt::PlainText);
  EXPECT_GE(m->Picture1->height(), m->Picture1->heightForWidth(m->Picture1->width()));
  // The name ran into the frame's line: every piece that cannot break fits
  // inside the frame and its margin.
  const QLabel *l = m->Picture1;
  EXPECT_GT(l->margin(), 0);
  const int ancho = l->contentsRect().width() - 2 * l->margin();
  const QFontMetrics fm(l->font());
  for (const QString &trozo :
       l->text().split(QRegularExpression(QStringLiteral("[ \\x{200B}]")), Qt::SkipEmptyParts))
    EXPECT_LE(fm.horizontalAdvance(trozo), ancho) << trozo.toStdString();
  EXPECT_TRUE(m->grab().save(prueba::carpetaCapturas() + "/modisoci_sin_foto.png"));
}

TEST_F(Editor, CaminoDelPrestamoDevuelveSoloUnSocioEscrito) {
  socio(10, "Luis", "Bravo");
  struct Caso {
    const char *que;
    bool guardar, rehusar;
    const char *caja;
    int filas;
  } casos[] = {{"guardado", true, false, "11", 1},
               {"guardado rehusado", false, true, "", 0},
               {"cerrado sin guardar", false, false, "", 0}};
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.que);
    s.cerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The finder of the loan road asked for a new member.
    app().estado.Proposito = Proposito::Prestamo;
    QWidget *b = app().ventanas().mostrar(QStringLiteral("BSocios"));
    b->findChild<QLineEdit *>("Text1")->setText("77");
    app().estado.AltaDesdePrestamo = true;
    modisoci *m = abrir(Edicion::Alta);
    ASSERT_TRUE(m);
    EXPECT_FALSE(b->isEnabled()) << "the finder waits for the editor";
    EXPECT_EQ(m->Text[0]->text(), "11"); // not the number typed in the finder
    m->Text[1]->setText("Eva");
    m->Text[2]->setText("Sanz");
    if (k.guardar) {
      EXPECT_TRUE(m->BtnAceptar_Click());
    }
    if (k.rehusar) {
      m->Text[0]->setText("10");
      EXPECT_FALSE(m->BtnAceptar_Click());
    }
    m->close();
    EXPECT_FALSE(app().estado.AltaDesdePrestamo);
    EXPECT_EQ(app().estado.ModoIntro, Edicion::Ninguna);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->findChild<QLineEdit *>("Text1")->text(), k.caja);
    auto *flex = b->findChild<QTableWidget *>("Flex");
    ASSERT_EQ(flex->rowCount(), k.filas);
    if (k.filas) {
      EXPECT_EQ(flex->item(0, 0)->text(), "11");
      EXPECT_EQ(flex->item(0, 1)->text(), "Sanz");
      EXPECT_EQ(flex->item(0, 2)->text(), "Eva");
    }
    c().Execute("DELETE FROM SOCIOS WHERE NUSO <> 10");
  }
}

} // namespace
