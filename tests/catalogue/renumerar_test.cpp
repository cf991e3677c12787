// Giving the document shown in the catalogue editor another registration
// number, through the window its button opens.
#include "editor.h"

#include "catalogue/CambiarRegistro.h"
#include "catalogue/documentos.h"
#include "platform/ui/pitido.h"
#include "support/otro_puesto.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPointer>

using prueba::Editor;

namespace {

void borrarPendientes() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

constexpr const char *kTablas[] = {"LIBROS",  "ALUMNOS",   "ARCHPRES", "ADAPTACIONES",
                                   "CL_REFE", "CONTENIDO", "RESERVAS"};

// Document 42 with a loan, a reservation, history, links, contents, an
// adaptation and both covers; 41 and 43 around it; history left by a deleted
// document 50.
struct Renumerar : Editor {
  QString portadas;
  Renumerar() : Editor(prueba::sesion(false)) {
    for (int n : {41, 42, 43})
      prueba::documento(c(), n, 0, QStringLiteral("TITU=Título %1|SOLI=2020-01-02").arg(n));
    c().Execute("INSERT INTO ALUMNOS (NUSO, NULI) VALUES (1, 42)");
    c().Execute("INSERT INTO RESERVAS (NUSO, NULI) VALUES (2, 42)");
    c().Execute("INSERT INTO ARCHPRES (NULI, NUSO) VALUES (42, 1), (42, 3), (50, 1)");
    c().Execute("INSERT INTO ADAPTACIONES (NULI, TITU) VALUES (42, 'Obra')");
    c().Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (1, 'Mar'), (2, 'Río')");
    c().Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (42, 1), (42, 2), (41, 1)");
    c().Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (42, 'Índice')");
    portadas = app().ruta("Portadas");
    QDir().mkpath(portadas);
    for (const char *f : {"00000042.GIF", "42.jpg"})
      crear(f);
  }
  void crear(const QString &nombre) {
    QFile f(QDir(portadas).filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(nombre.toUtf8());
  }
  QStringList archivos() { return QDir(portadas).entryList(QDir::Files, QDir::Name); }
  // How many rows of each of the seven tables hold the number.
  QList<qint64> cuentas(qint64 nuli) {
    QList<qint64> r;
    for (const char *t : kTablas)
      r << c().escalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NULI = ?1").arg(t), {nuli})
               .toLongLong();
    return r;
  }
  // The editor on 42 through the prompt, and the window from its button.
  CambiarRegistro *abrir() {
    abrirPrompt();
    pedir("42");
    if (!editor())
      return nullptr;
    editor()->BtnRegistro->click();
    return qobject_cast<CambiarRegistro *>(app().ventanas().abierta("CambiarRegistro"));
  }
};

const QList<qint64> kTodas{1, 1, 2, 1, 2, 1, 1};
const QList<qint64> kNinguna{0, 0, 0, 0, 0, 0, 0};

struct Oido {
  int pitidos = 0;
  Oido() {
    ui::fijarPitido([this] { ++pitidos; });
  }
  ~Oido() { ui::fijarPitido({}); }
};

TEST(CambiarRegistro, ElDocumentoYTodoLoSuyoPasanAlNumeroNuevo) {
  Renumerar s;
  ASSERT_EQ(s.cuentas(42), kTodas);
  CambiarRegistro *w = s.abrir();
  ASSERT_TRUE(w) << "CambiarRegistro no está registrada";
  IntroLibros *e = s.editor();
  EXPECT_EQ(w->Text1->text(), "42");
  EXPECT_TRUE(w->Text1->isReadOnly());
  const QString titulo = s.msg(842) + " " + s.msg(98).toLower();
  EXPECT_EQ(w->windowTitle(), titulo);
  EXPECT_EQ(w->Frame1->title(), titulo);
  EXPECT_EQ(w->Label1->text(), titulo);
  EXPECT_EQ(w->Label2->text(), s.msg(894));
  EXPECT_FALSE(e->isEnabled());
  EXPECT_FALSE(prueba::visto(w->Command1));

  w->Text2->setFocus();
  QTest::keyClicks(w->Text2, "77");
  EXPECT_TRUE(prueba::visto(w->Command1));
  EXPECT_TRUE(w->Command1->isDefault());
  QPointer<CambiarRegistro> ventana = w;
  QTest::keyClick(w->Text2, Qt::Key_Return);
  borrarPendientes();

  EXPECT_EQ(s.cuentas(42), kNinguna);
  EXPECT_EQ(s.cuentas(77), kTodas);
  EXPECT_EQ(s.cuentas(41), (QList<qint64>{1, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(s.archivos(), (QStringList{"00000077.GIF", "77.JPG"}));
  ASSERT_FALSE(s.cuadros.vistos.isEmpty());
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(896) + "42" + s.msg(897) + "77");
  EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(160));
  EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Informacion);
  EXPECT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_FALSE(ventana);
  EXPECT_TRUE(e->isEnabled());
  EXPECT_EQ(e->texto(0), "77");
  EXPECT_EQ(e->LRegistro->text(), s.msg(98) + ": 77");
  EXPECT_EQ(e->LPortada->text().remove(QChar(0x200B)),
            s.app().TextoParte(732, 1).arg("Portadas/77.JPG"));
  EXPECT_FALSE(e->HayCambios());
  EXPECT_EQ(s.app().tablas().LIBROS.campo("NULI").toLongLong(), 77);

  // The editor's next save writes the same document under its new number.
  e->ponerTexto(1, "Cambiado");
  EXPECT_TRUE(e->BtnAceptar_Click());
  EXPECT_EQ(s.nombre("SELECT TITU FROM LIBROS WHERE NULI = 77"), "Cambiado");
  EXPECT_EQ(s.codigo("SELECT count(*) FROM LIBROS"), 3);

  e->close();
  borrarPendientes();
  EXPECT_TRUE(s.prompt()->Label1->text().endsWith(s.msg(301) + "77."));
  s.prompt()->close();
}

TEST(CambiarRegistro, UnNumeroRechazadoNoCambiaNada) {
  const struct Caso {
    const char *nuevo;
    int mensaje;
  } casos[] = {
      {"42", 895}, {"41", 895}, {"50", 687},         {"12a", 688},
      {"0", 688},  {"", 688},   {"2147483648", 688}, {"-5", 688},
  };
  for (const Caso &k : casos) {
    Renumerar s;
    // Any statement run would fail and show the engine's text instead.
    s.c().Execute("CREATE TRIGGER t BEFORE UPDATE ON LIBROS BEGIN SELECT RAISE(ABORT, 'x'); END");
    CambiarRegistro *w = s.abrir();
    ASSERT_TRUE(w);
    // As pasted: the box takes it whole.
    w->Text2->setText(QString::fromUtf8(k.nuevo));
    w->Command1_Click();
    ASSERT_EQ(s.cuadros.vistos.size(), 1) << k.nuevo;
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(k.mensaje)) << k.nuevo;
    EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Critico);
    EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(112));
    EXPECT_EQ(s.cuentas(42), kTodas) << k.nuevo;
    EXPECT_EQ(s.archivos(), (QStringList{"00000042.GIF", "42.jpg"}));
    EXPECT_TRUE(w->isVisible()) << k.nuevo;
    EXPECT_EQ(s.app().tablas().LIBROS.campo("NULI").toLongLong(), 42) << k.nuevo;
    EXPECT_EQ(s.editor()->texto(0), "42");
    w->close();
    EXPECT_TRUE(s.editor()->isEnabled());
    s.editor()->close();
  }
}

// Desk B's change commits while desk A's renumbering of 42 to 77 waits for
// its lock: A had checked before its transaction, and got the engine's
// "UNIQUE constraint failed" for a number B had given, took over a deleted
// document's history, or moved the rows of a document B had deleted.
TEST(CambiarRegistro, LoQueOtraMesaHaceMientrasSeEsperaSeRehusa) {
  const struct Caso {
    const char *que;
    const char *otro; // desk B's statement
    int mensaje;
    QList<qint64> cuenta42; // what 42 holds afterwards, as B left it
  } casos[] = {
      {"otro documento toma el número", "UPDATE LIBROS SET NULI = 77 WHERE NULI = 41", 895, kTodas},
      {"historial de un documento borrado con el número",
       "INSERT INTO ARCHPRES (NULI, NUSO) VALUES (77, 1)", 687, kTodas},
      {"el documento borrado", "DELETE FROM LIBROS WHERE NULI = 42", 1110, {0, 1, 2, 1, 2, 1, 1}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.que);
    Renumerar s;
    prueba::OtroPuesto b(s.app());
    b.c.BeginTrans();
    b.sql(QString::fromUtf8(k.otro));
    catalogo::Renumeracion r;
    {
      prueba::AlEsperar espera(s.c(), [&] { b.c.CommitTrans(); });
      r = catalogo::renumerar(s.app(), 42, "77");
      EXPECT_TRUE(espera.esperado());
    }
    EXPECT_EQ(r.estado, catalogo::Renumeracion::Rechazado) << r.texto.toStdString();
    EXPECT_EQ(r.mensaje, k.mensaje);
    EXPECT_EQ(s.cuentas(42), k.cuenta42);
    EXPECT_EQ(s.archivos(), (QStringList{"00000042.GIF", "42.jpg"}));
    EXPECT_EQ(s.c().nivelTransaccion(), 0);
  }
}

TEST(CambiarRegistro, UnFalloEnLaQuintaSentenciaDejaElNumeroViejoEnTodas) {
  Renumerar s;
  s.c().Execute(
      "CREATE TRIGGER t BEFORE UPDATE ON CL_REFE BEGIN SELECT RAISE(ABORT, 'enlaces rotos'); END");
  CambiarRegistro *w = s.abrir();
  ASSERT_TRUE(w);
  w->Text2->setText("77");
  w->Command1->click();
  EXPECT_EQ(s.cuentas(42), kTodas);
  EXPECT_EQ(s.cuentas(77), kNinguna);
  EXPECT_EQ(s.archivos(), (QStringList{"00000042.GIF", "42.jpg"}));
  // A failure the program has no words for keeps the engine's code and text.
  EXPECT_EQ(s.textosVistos(), QStringList{s.msg(700) + "\n19 enlaces rotos"});
  EXPECT_EQ(s.c().nivelTransaccion(), 0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(s.app().tablas().LIBROS.campo("NULI").toLongLong(), 42);
  w->close();
  s.editor()->close();
}

TEST(CambiarRegistro, SoloSeTecleanCifras) {
  Renumerar s;
  Oido oido;
  CambiarRegistro *w = s.abrir();
  ASSERT_TRUE(w);
  w->Text2->setFocus();
  for (char tecla : {'7', 'a', ' ', '.', ',', '-', '3'})
    QTest::keyClick(w->Text2, tecla);
  EXPECT_EQ(w->Text2->text(), "73");
  EXPECT_EQ(oido.pitidos, 5);
  QTest::keyClick(w->Text2, Qt::Key_Backspace);
  EXPECT_EQ(w->Text2->text(), "7");
  QTest::keyClick(w->Text2, Qt::Key_Backspace);
  EXPECT_FALSE(prueba::visto(w->Command1));
  // With the box empty Enter only moves on.
  QTest::keyClick(w->Text2, Qt::Key_Return);
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  EXPECT_EQ(s.cuentas(42), kTodas);
  QTest::keyClick(w, Qt::Key_Escape);
  borrarPendientes();
  EXPECT_FALSE(s.app().ventanas().abierta("CambiarRegistro"));
  EXPECT_TRUE(s.editor()->isEnabled());
  s.editor()->close();
}

TEST(CambiarRegistro, UnaPortadaConElNombreOcupadoSeNombraYElNumeroNuevoSeQueda) {
  Renumerar s;
  s.crear("00000077.gif"); // a stray picture under the new number
  CambiarRegistro *w = s.abrir();
  ASSERT_TRUE(w);
  w->Text2->setText("77");
  w->Command1->click();
  EXPECT_EQ(s.cuentas(77), kTodas);
  ASSERT_EQ(s.cuadros.vistos.size(), 2);
  EXPECT_EQ(s.cuadros.vistos[1].texto, s.msg(690) + "00000042.GIF");
  EXPECT_EQ(s.archivos(), (QStringList{"00000042.GIF", "00000077.gif", "77.JPG"}));
  QFile f(QDir(s.portadas).filePath("00000077.gif"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "00000077.gif") << "never overwritten";
  EXPECT_EQ(s.editor()->texto(0), "77");
  s.editor()->close();
}

} // namespace
