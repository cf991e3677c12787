/*
 * Drives the settings window as a user would, through its boxes, keys and buttons, and checks what
 * reaches datos.rpt, the members table and the main window. Each test builds a Ventana, which
 * opens a temporary application and registers a PrincipalFalsa under "Principal". It then opens
 * Parametros on settings formatted for the Spanish locale, with its guardado signal connected to
 * PrincipalFalsa::EtiquetasMenu. Text goes in through poner, and saving is started with Return in
 * a box or the save button. Closing is detected by flushing deferred deletes until the QPointer is
 * null, and archivo then reads the written file back. Messages are caught by prueba::Cuadros and
 * compared with the application's message texts in each interface language.
 */
#include "app/contrasenas.h"
#include "platform/db/consulta.h"
#include "settings/Parametros.h"
#include "shared/valores.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/escribir.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Stands for the main window: counts the relabellings and notes the language
// the messages were in when it was asked.
class PrincipalFalsa : public QWidget {
  Q_OBJECT
public:
  // Holds the application by reference, so EtiquetasMenu reads message text in whatever language
  // is active at the moment of the call rather than at construction.
  explicit PrincipalFalsa(Aplicacion &app) : app_(app) {}
  // Connected to Parametros::guardado in Ventana::abrir. llamadas counts the notifications and
  // cerrar keeps the text of message 19 as read then, so a test can tell whether the language had
  // already switched.
  void EtiquetasMenu() {
    ++llamadas;
    cerrar = app_.TextoMensaje(19);
  }
  int llamadas = 0;
  QString cerrar;

private:
  Aplicacion &app_;
};

// Members are destroyed in reverse order, so the temporary application in t outlives cuadros and
// the window that the destructor deletes first.
struct Ventana {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  PrincipalFalsa *principal;
  // Goes null once the window is deleted, which cerrada relies on. abrir reassigns it, and the
  // tests call it again only after the previous window has closed.
  QPointer<Parametros> w;

  // The main window is registered before abrir so the settings window can find it; the tests
  // expect it disabled while settings are open and enabled after closing.
  explicit Ventana(int idioma = 1) : t(prueba::OpcionesApp{idioma}) {
    principal = new PrincipalFalsa(t.app());
    t->ventanas().anotar("Principal", principal);
    abrir();
  }
  // fijarLocale runs before rellenar, so numbers are formatted for Spain; a fine of 0.25 appears
  // as "0,25". The guardado connection is made before anything can save.
  void abrir() {
    w = new Parametros(t.app());
    QObject::connect(w, &Parametros::guardado, principal, &PrincipalFalsa::EtiquetasMenu);
    w->fijarLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    w->rellenar(parametros::desdeAjustes(t->ajustes, QLocale(QLocale::Spanish, QLocale::Spain)));
    w->show();
  }
  // Deleting through data() is a no-op when the window has already deleted itself and the pointer
  // is null.
  ~Ventana() { delete w.data(); }

  // A missing child records a failure carrying the object name, and null is still returned.
  template <typename T = QLineEdit> T *c(const char *nombre) {
    T *x = w->findChild<T *>(QString::fromUtf8(nombre));
    EXPECT_TRUE(x) << nombre;
    return x;
  }
  // Clears with select-all and Delete, then types key by key, so validators and input filters see
  // the text exactly as a user's typing rather than as setText.
  void poner(const char *nombre, const QString &texto) {
    QLineEdit *e = c(nombre);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    prueba::teclear(e, texto);
  }
  // Delivers pending deferred deletes, so a window that scheduled its own deletion on saving or
  // Escape is really gone before the QPointer is checked.
  bool cerrada() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull();
  }
  // Reads datos.rpt from disk instead of t->ajustes, so assertions see what was written; a failed
  // read is recorded as a test failure.
  Ajustes archivo() {
    Ajustes a;
    EXPECT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), a).estado, EstadoDatos::Correcto);
    return a;
  }
};

// Raw bytes for byte-for-byte before/after comparisons; an unopened file yields an empty array.
QByteArray leer(const QString &ruta) {
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

} // namespace

// Runs the full cycle in each of three languages: labels, every box filled, saved with Return, the
// file read back, the window reopened, and saved again with an empty key box.
TEST(ParametrosVentana, CadaAjusteVaYVuelvePorLaVentanaEnCadaIdioma) {
  for (int idioma : {1, 2, 3}) {
    Ventana v(idioma);
    // The snapshot covers fields that have no box (Reservado1, Reservado2, HayDatosDemo), which
    // must pass through unchanged.
    const Ajustes antes = v.t->ajustes;
    EXPECT_FALSE(v.principal->isEnabled());
    EXPECT_EQ(v.w->windowTitle(), v.t->TextoMensaje(125));
    // Label12 joins two message texts with a slash, and so must match in every language.
    EXPECT_EQ(v.c<QLabel>("Label12")->text(), v.t->TextoMensaje(138) + "/" + v.t->TextoMensaje(16));
    EXPECT_EQ(v.c<QRadioButton>("OpCatalán")->text(), v.t->TextoMensaje(143));
    EXPECT_EQ(v.c<QToolButton>("BtnGuardar")->text(), v.t->TextoMensaje(146));
    EXPECT_EQ(v.c("TCentro")->text(), "IES Prueba");
    // The key box opens empty even though a key is stored.
    EXPECT_TRUE(v.c("TClave")->text().isEmpty());

    // Several values are typed in lower case to show the boxes turn them into capitals.
    v.poner("TAdulto", "16");
    v.poner("TClave", "clave1");
    v.poner("TPrestamo", "s");
    v.poner("TRenovacion", "s");
    v.poner("TColegio", "n");
    v.poner("TDiasPrestamo", "21");
    // The comma is the decimal separator of the Spanish locale fixed in abrir; it is saved as
    // 0.25.
    v.poner("TMulta", "0,25");
    v.poner("TDiasSocio", "180");
    v.poner("TLibrosPrestan", "4");
    // These two unchecked boxes appear below as the two "N" label flags, while the label flags
    // left alone stay "S".
    v.c<QCheckBox>("ChNC")->setChecked(false);
    v.c<QCheckBox>("ChReg")->setChecked(false);
    // This is longer than the box takes: only the first 13 characters remain, both in the file and
    // on reopening.
    v.poner("TTejuelo", QString::fromUtf8("Biblioteca Àgora"));
    v.c<QRadioButton>("Pesetas(0)")->setChecked(true);
    v.poner("TMoneda", QString::fromUtf8("€"));
    v.poner("TSmtp", "smtp.example.org");
    v.poner("TUser", QString::fromUtf8("Núria Puig"));
    v.poner("TEmail", "nuria@example.org");
    QTest::keyClick(v.c("TEmail"), Qt::Key_Return); // Enter in a box saves
    // On failure, prints the last message shown, so a refusal that kept the window open is
    // visible.
    ASSERT_TRUE(v.cerrada()) << v.cuadros.ultimoTexto().toStdString();
    EXPECT_TRUE(v.principal->isEnabled());
    // One save gives exactly one guardado notification.
    EXPECT_EQ(v.principal->llamadas, 1);

    const Ajustes a = v.archivo();
    EXPECT_EQ(a.EdadAdulto, 16);
    // The stored key is checked through contrasena::verificar, not compared as text.
    EXPECT_TRUE(contrasena::verificar("CLAVE1", a.ClaveAcceso)); // typed letters are capitals
    EXPECT_EQ(a.ClavePrestamo, "S");
    EXPECT_EQ(a.ClaveRenovacion, "S");
    EXPECT_EQ(a.EsColegio, "N");
    EXPECT_EQ(a.DiasPrestamo, 21);
    EXPECT_FLOAT_EQ(a.MultaDiaria, 0.25f);
    EXPECT_EQ(a.PeriodoSocio, "180");
    EXPECT_EQ(a.LibrosPrestan, 4);
    EXPECT_EQ(a.TejueloCentro, "N");
    EXPECT_EQ(a.TejueloCDU, "S");
    EXPECT_EQ(a.TejueloAutor, "S");
    EXPECT_EQ(a.TejueloTitulo, "S");
    EXPECT_EQ(a.TejueloRegistro, "N");
    EXPECT_EQ(a.TextoTejuelo, QString::fromUtf8("Biblioteca Àg")); // 13 characters
    EXPECT_EQ(a.NombreCentro, "IES Prueba");
    EXPECT_EQ(a.Reservado1, antes.Reservado1);
    EXPECT_EQ(a.Reservado2, antes.Reservado2);
    // No language option was touched, so the language the fixture started with is kept.
    EXPECT_EQ(a.IdiomaInterfaz, idioma);
    EXPECT_EQ(a.MultaEnDinero, "S");
    EXPECT_EQ(a.HayDatosDemo, antes.HayDatosDemo);
    EXPECT_EQ(a.Moneda, QString::fromUtf8("€"));
    EXPECT_EQ(a.ServidorSmtp, "smtp.example.org");
    EXPECT_EQ(a.NombreBibliotecario, QString::fromUtf8("Núria Puig"));
    EXPECT_EQ(a.EmailBibliotecario, "nuria@example.org");

    // And back into the window.
    v.abrir();
    // abrir fills the new window from t->ajustes, so these values show the save reached the
    // in-memory settings as well as the file.
    EXPECT_EQ(v.c("TAdulto")->text(), "16");
    EXPECT_EQ(v.c("TPrestamo")->text(), "S");
    EXPECT_EQ(v.c("TColegio")->text(), "N");
    EXPECT_EQ(v.c("TMulta")->text(), "0,25");
    EXPECT_TRUE(v.c<QRadioButton>("Pesetas(0)")->isChecked());
    EXPECT_FALSE(v.c<QCheckBox>("ChNC")->isChecked());
    EXPECT_TRUE(v.c<QCheckBox>("ChCDU")->isChecked());
    EXPECT_EQ(v.c("TTejuelo")->text(), QString::fromUtf8("Biblioteca Àg"));
    EXPECT_EQ(v.c("TUser")->text(), QString::fromUtf8("Núria Puig"));
    EXPECT_TRUE(v.c("TClave")->text().isEmpty());
    // An empty key box keeps the key.
    QTest::keyClick(v.c("TAdulto"), Qt::Key_Return);
    ASSERT_TRUE(v.cerrada());
    EXPECT_TRUE(contrasena::verificar("CLAVE1", v.archivo().ClaveAcceso));
  }
}

// After switching to Catalan, guardado arrives with the language already changed, and the CDU
// table is reloaded under its Catalan name.
TEST(ParametrosVentana, OtroIdiomaRotulaLaPrincipalEnSeguida) {
  Ventana v(1);
  v.c<QRadioButton>("OpCatalán")->setChecked(true);
  QTest::keyClick(v.c("TAdulto"), Qt::Key_Return);
  ASSERT_TRUE(v.cerrada());
  EXPECT_EQ(v.principal->llamadas, 1);
  EXPECT_EQ(v.principal->cerrar, "Tancar"); // already Catalan when it relabels
  EXPECT_EQ(v.archivo().IdiomaInterfaz, 2);
  EXPECT_EQ(v.t->tablas().CDU->nombre().toLower(), "catalan");
}

// Escape discards the edit: the file is byte-identical, the in-memory days stay at the fixture's
// 15, the main window is re-enabled and no guardado is sent.
TEST(ParametrosVentana, EscapeCierraSinGuardar) {
  Ventana v;
  const QByteArray antes = leer(v.t->ruta("datos.rpt"));
  v.poner("TDiasPrestamo", "30");
  QTest::keyClick(v.c("TDiasPrestamo"), Qt::Key_Escape);
  ASSERT_TRUE(v.cerrada());
  EXPECT_EQ(leer(v.t->ruta("datos.rpt")), antes);
  EXPECT_EQ(v.t->ajustes.DiasPrestamo, 15);
  EXPECT_TRUE(v.principal->isEnabled());
  EXPECT_EQ(v.principal->llamadas, 0);
}

// The S/N boxes refuse an empty value or a letter other than S/N silently, by focus alone.
// Out-of-range numbers, such as 0 days or 40000 books, also show one message titled with text 112;
// in every case nothing is written.
TEST(ParametrosVentana, UnaCajaMalLlevaElFocoYUnNumeroFueraDeRangoLoDice) {
  struct Caso {
    const char *caja, *texto;
    int avisos;
  } casos[] = {
      {"TPrestamo", "", 0},           {"TRenovacion", "x", 0}, {"TDiasPrestamo", "0", 1},
      {"TLibrosPrestan", "40000", 1}, {"TMulta", "99999", 1},
  };
  for (const Caso &c : casos) {
    Ventana v;
    const QByteArray antes = leer(v.t->ruta("datos.rpt"));
    v.poner(c.caja, QString::fromUtf8(c.texto));
    // Focus is moved away first, so the focusWidget check proves the window put focus back on the
    // offending box.
    v.c("TAdulto")->setFocus();
    // Clicking the button exercises the second save path besides Return.
    v.c<QToolButton>("BtnGuardar")->click();
    EXPECT_FALSE(v.cerrada()) << c.caja;
    EXPECT_EQ(v.w->focusWidget(), v.c(c.caja)) << c.caja;
    EXPECT_EQ(v.cuadros.vistos.size(), c.avisos) << c.caja;
    if (c.avisos) {
      EXPECT_EQ(v.cuadros.vistos[0].titulo, v.t->TextoMensaje(112));
    }
    EXPECT_EQ(leer(v.t->ruta("datos.rpt")), antes) << c.caja;
  }
}

TEST(ParametrosVentana, LoQueSeTecleaEnLasCajas) {
  Ventana v;
  v.poner("TPrestamo", "s");
  EXPECT_EQ(v.c("TPrestamo")->text(), "S");
  v.poner("TClave", QString::fromUtf8("añb1"));
  EXPECT_EQ(v.c("TClave")->text(), QString::fromUtf8("AñB1")); // only a to z
  EXPECT_EQ(v.c("TClave")->echoMode(), QLineEdit::Password);
  // A quote or a line end would break datos.rpt.
  v.poner("TUser", "Ana \"B\"");
  EXPECT_EQ(v.c("TUser")->text(), "Ana B");
  // insert bypasses key events as a paste does; the double quote must still be dropped.
  v.c("TSmtp")->setText("");
  v.c("TSmtp")->insert("a\"b\nc");
  EXPECT_FALSE(v.c("TSmtp")->text().contains('"'));
  // Seventeen digits are cut to the 13 the label box holds.
  v.poner("TTejuelo", "12345678901234567");
  EXPECT_EQ(v.c("TTejuelo")->text(), "1234567890123");

  // The fine is shown again in the system's number format when left.
  v.poner("TMulta", "1.5");
  // A focus-out event sent directly reformats the fine without moving focus anywhere.
  QFocusEvent fuera(QEvent::FocusOut);
  QCoreApplication::sendEvent(v.c("TMulta"), &fuera);
  // "1.5" is read as one and a half and redisplayed with the Spanish comma.
  EXPECT_EQ(v.c("TMulta")->text(), "1,5");
  v.poner("TMulta", "0,5");
  QCoreApplication::sendEvent(v.c("TMulta"), &fuera);
  EXPECT_EQ(v.c("TMulta")->text(), "0,5");
  QTest::keyClick(v.c("TMulta"), Qt::Key_Return);
  ASSERT_TRUE(v.cerrada());
  EXPECT_FLOAT_EQ(v.archivo().MultaDiaria, 0.5f);
}

// Where the system's decimal point is "." the fine box was built on a pattern
// the engine refuses: it took nothing, became "0" when left and the fine was
// saved as 0. Under every locale the box takes "," and "." as typed.
TEST(ParametrosVentana, LaMultaSeTecleaYSeGuardaEnCadaLocale) {
  // The C locale uses "." as its decimal point and the three Spanish-region locales use ",", so
  // both separator conventions are covered.
  const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Spanish, QLocale::Spain),
                             QLocale(QLocale::Catalan, QLocale::Spain),
                             QLocale(QLocale::Galician, QLocale::Spain)};
  for (const QLocale &l : locales) {
    for (const char *tecleado : {"1,5", "1.5"}) {
      // Labels any failure with the locale name and the typed text.
      SCOPED_TRACE(l.name().toStdString() + " " + tecleado);
      Ventana v;
      // Replaces the Spanish locale set by abrir and refills, so the fine box is built and shown
      // for l.
      v.w->fijarLocale(l);
      v.w->rellenar(parametros::desdeAjustes(v.t->ajustes, l));
      QLineEdit *e = v.c("TMulta");
      const auto *val = qobject_cast<const QRegularExpressionValidator *>(e->validator());
      ASSERT_TRUE(val);
      // The fine box's pattern must compile; otherwise the validator accepts nothing.
      EXPECT_TRUE(val->regularExpression().isValid())
          << val->regularExpression().errorString().toStdString();
      e->setFocus();
      v.poner("TMulta", QString::fromUtf8(tecleado));
      EXPECT_EQ(e->text(), QString::fromUtf8(tecleado));
      QFocusEvent fuera(QEvent::FocusOut);
      QCoreApplication::sendEvent(e, &fuera);
      // On leaving, the value is redisplayed by textoMulta in l's format: "1.5" under C, "1,5" in
      // the others.
      EXPECT_EQ(e->text(), textoMulta(1.5, l));
      QTest::keyClick(e, Qt::Key_Return);
      ASSERT_TRUE(v.cerrada()) << v.cuadros.ultimoTexto().toStdString();
      EXPECT_FLOAT_EQ(v.archivo().MultaDiaria, 1.5f);
    }
  }
}

// A 13-character key was saved as its first 10 and then refused when typed
// whole: the box takes no more than the prompt compares.
TEST(ParametrosVentana, UnaClaveDe13CaracteresSeGuardaComoSeTeclea) {
  Ventana v;
  v.poner("TClave", "abcdefghijklm");
  // Typing 13 letters keeps the first 10, in capitals, because maxLength is 10.
  EXPECT_EQ(v.c("TClave")->text(), "ABCDEFGHIJ");
  EXPECT_EQ(v.c("TClave")->maxLength(), 10);
  QTest::keyClick(v.c("TAdulto"), Qt::Key_Return);
  ASSERT_TRUE(v.cerrada()) << v.cuadros.ultimoTexto().toStdString();
  EXPECT_TRUE(contrasena::verificar("ABCDEFGHIJ", v.archivo().ClaveAcceso, true));
}

// datos.rpt holds one line of Windows-1252 without double quotes: anything
// else is refused as it is typed or pasted, and said, so a setting is stored
// exactly as its box shows it.
TEST(ParametrosVentana, LoQueLosAjustesNoGuardanSeRechazaAlEscribirloYSeDice) {
  // pegado chooses insert (a paste) or key-by-key typing. queda is the box text expected
  // afterwards, and rechazado is what message 703 should name.
  struct Caso {
    const char *caja;
    bool pegado;
    const char *texto, *queda, *rechazado; // rechazado: null when nothing is
  } casos[] = {
      {"TUser", false, "Ana 😀 Ωμέγα", "Ana  ", "😀"}, // the first refusal is said, once
      {"TUser", true, "Ana 😀 Ωμέγα", "", "😀Ωμέγα"},  // a paste is refused whole
      {"TTejuelo", true, "Àgora “Sud”", "Àgora “Sud”", nullptr},
      {"TMoneda", false, "€ ₹", "€ ", "₹"},
      {"TSmtp", true, "smtp.\"x\".org", "", "\""},
      {"TEmail", false, "ana@exemple.cat", "ana@exemple.cat", nullptr},
  };
  for (const Caso &c : casos) {
    Ventana v;
    QLineEdit *e = v.c(c.caja);
    e->setFocus();
    e->setText("");
    if (c.pegado)
      e->insert(QString::fromUtf8(c.texto));
    else
      prueba::teclear(e, QString::fromUtf8(c.texto));
    // Runs pending events, so anything the box posted in reaction has happened before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(e->text(), QString::fromUtf8(c.queda)) << c.caja << " " << c.texto;
    if (c.rechazado) {
      ASSERT_EQ(v.cuadros.vistos.size(), 1) << c.caja << " " << c.texto;
      // The message is part 0 of text 703 with the refused characters filled in.
      EXPECT_EQ(v.cuadros.vistos[0].texto,
                v.t->TextoParte(703, 0).arg(QString::fromUtf8(c.rechazado)));
      EXPECT_EQ(v.w->focusWidget(), e) << c.caja; // back in the box after the message
    } else {
      EXPECT_TRUE(v.cuadros.vistos.isEmpty())
          << c.caja << " " << v.cuadros.ultimoTexto().toStdString();
    }
  }

  // What is saved is what the box showed.
  Ventana v;
  // Same input as the first case; the save must store the two trailing spaces the box showed.
  v.poner("TUser", QString::fromUtf8("Ana 😀 Ωμέγα"));
  QTest::keyClick(v.c("TUser"), Qt::Key_Return);
  ASSERT_TRUE(v.cerrada()) << v.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(v.archivo().NombreBibliotecario, "Ana  ");
}

// Typing drops each character a number cannot hold: "-1,5.2x" keeps "1", the first separator, "5"
// and "2". A paste with any foreign character, such as "18 años" or "1e5", is dropped whole.
// TDiasSocio also accepts a date, with its slashes.
TEST(ParametrosVentana, LasCajasDeNumerosSoloTomanLoQueUnNumeroPuedeSer) {
  struct Caso {
    const char *caja;
    bool pegado;
    const char *texto, *queda;
  } casos[] = {
      {"TDiasPrestamo", false, "1a5 d-", "15"},
      {"TLibrosPrestan", false, "-3", "3"},
      {"TAdulto", false, "1.8", "18"},
      {"TAdulto", true, "18 años", ""},
      {"TMulta", false, "-1,5.2x", "1,52"}, // one decimal point
      {"TMulta", false, "0.25", "0.25"},    // "." as well as the system's separator
      {"TMulta", true, "1e5", ""},
      {"TDiasSocio", false, "31/12/2005", "31/12/2005"}, // a date is a membership period too
      {"TDiasSocio", false, "30 días", "30"},
  };
  for (const Caso &c : casos) {
    Ventana v;
    QLineEdit *e = v.c(c.caja);
    e->setFocus();
    e->setText("");
    if (c.pegado)
      e->insert(QString::fromUtf8(c.texto));
    else
      prueba::teclear(e, QString::fromUtf8(c.texto));
    QCoreApplication::processEvents();
    EXPECT_EQ(e->text(), QString::fromUtf8(c.queda)) << c.caja << " " << c.texto;
  }
}

// Writing must fail: the window stays open and shows one message, beginning with text 671 followed
// by text 669 carrying the path in native separators.
TEST(ParametrosVentana, UnArchivoQueNoSePuedeEscribirSeDiceEnElIdiomaDelUsuario) {
  for (int idioma : {1, 2, 3}) {
    Ventana v(idioma);
    // A folder in the place of the file: the rename over it fails.
    const QString ruta = v.t->ruta("datos.rpt");
    QFile::remove(ruta);
    QDir().mkdir(ruta);
    QTest::keyClick(v.c("TAdulto"), Qt::Key_Return);
    EXPECT_FALSE(v.cerrada());
    ASSERT_EQ(v.cuadros.vistos.size(), 1) << idioma;
    const QString visto = v.cuadros.vistos[0].texto;
    // Checked with startsWith, so further text after the path does not fail the test.
    EXPECT_TRUE(visto.startsWith(v.t->TextoMensaje(671) +
                                 v.t->TextoMensaje(669).arg(QDir::toNativeSeparators(ruta))))
        << idioma << ": " << visto.toStdString();
  }
}

// "31/02/2005" was kept as the membership period, which the member editor
// then read as today: a new member's membership ended the day they joined.
// "30/06/30" was read as 1930 and, on Yes, ended every membership then.
TEST(ParametrosVentana, UnPeriodoDeSocioQueNoSeLeeSeRechazaDiciendoPorQue) {
  // The three periods are refused in every language with text 1100. Neither datos.rpt nor any
  // member's BAJA value changes.
  for (int idioma : {1, 2, 3})
    for (const char *periodo : {"31/02/2005", "30/06/30", "1-1-30"}) {
      Ventana v(idioma);
      const QByteArray antes = leer(v.t->ruta("datos.rpt"));
      // Every member's BAJA joined into one value, as a snapshot to compare after the refused
      // save.
      const QVariant bajas = v.t->conexion().escalar("SELECT group_concat(BAJA) FROM SOCIOS");
      v.poner("TDiasSocio", periodo);
      QTest::keyClick(v.c("TDiasSocio"), Qt::Key_Return);
      EXPECT_FALSE(v.cerrada());
      ASSERT_EQ(v.cuadros.vistos.size(), 1) << idioma;
      EXPECT_EQ(v.cuadros.vistos[0].texto,
                v.t->TextoMensaje(1100).arg(v.t->TextoMensaje(135)).arg(32767));
      EXPECT_EQ(leer(v.t->ruta("datos.rpt")), antes);
      EXPECT_EQ(v.t->conexion().escalar("SELECT group_concat(BAJA) FROM SOCIOS"), bajas);
    }
}

// Saving a date as the period asks once, with Yes/No, whether to apply it. Yes sets every member's
// BAJA to that date, No leaves them, and the period is saved either way.
TEST(ParametrosVentana, FechaDeBajaPreguntadaEnCadaGuardado) {
  for (ui::Respuesta r : {ui::Respuesta::Si, ui::Respuesta::No}) {
    Ventana v;
    // Sets the answer the next question will receive.
    v.cuadros.responder(r);
    v.poner("TDiasSocio", "31/12/2005");
    QTest::keyClick(v.c("TDiasSocio"), Qt::Key_Return);
    ASSERT_TRUE(v.cerrada());
    ASSERT_EQ(v.cuadros.vistos.size(), 1);
    EXPECT_EQ(v.cuadros.vistos[0].texto, v.t->TextoMensaje(899) + "31/12/2005?");
    EXPECT_EQ(v.cuadros.vistos[0].botones, ui::Botones::SiNo);
    // The distinct BAJA values across SOCIOS after the save.
    const QStringList bajas = [&] {
      QStringList b;
      for (const QVariantList &f :
           v.t->conexion().consulta("SELECT DISTINCT BAJA FROM SOCIOS").todas())
        b << f.value(0).toString();
      return b;
    }();
    if (r == ui::Respuesta::Si) {
      // A single distinct value means every member now has that date.
      EXPECT_EQ(bajas, QStringList{"2005-12-31"});
    } else {
      EXPECT_FALSE(bajas.contains("2005-12-31"));
    }
    EXPECT_EQ(v.archivo().PeriodoSocio, "31/12/2005"); // saved either way
  }
}

// Language 4 has no visible option: none of the three radios is checked, OpVasco is hidden, and a
// save must keep 4 rather than fall back to a visible language.
TEST(ParametrosVentana, ElIdioma4SeConservaSinOpcionVisible) {
  prueba::AppTemporal t;
  t->ajustes.IdiomaInterfaz = 4;
  // Written to the file as well as to memory before the window is built.
  archivos::escribirDatos(t->ruta("datos.rpt"), t->ajustes);
  auto *w = new Parametros(t.app());
  QPointer<Parametros> p(w);
  for (const char *op : {"OpCastellano", "OpCatalán", "OpGallego"})
    EXPECT_FALSE(w->findChild<QRadioButton *>(QString::fromUtf8(op))->isChecked()) << op;
  EXPECT_TRUE(w->findChild<QRadioButton *>("OpVasco")->isHidden());
  // The slot is called directly, without showing the window, and the window is expected to delete
  // itself afterwards.
  w->BtnGuardar_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(p.isNull());
  Ajustes a;
  archivos::leerDatos(t->ruta("datos.rpt"), a);
  EXPECT_EQ(a.IdiomaInterfaz, 4);
  // A no-op when the window has already deleted itself.
  delete p.data();
}

// Saves a picture of the window in languages 1 and 2 for a person to look at, and checks that each
// visible control lies inside the window's rectangle.
TEST(ParametrosVentana, Capturas) {
  QDir().mkpath(QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas"));
  for (int idioma : {1, 2}) {
    Ventana v(idioma);
    const QString ruta =
        QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas/Parametros_%1.png").arg(idioma);
    EXPECT_TRUE(v.w->grab().save(ruta));
    // Every control fits the window.
    for (QWidget *c : v.w->findChildren<QWidget *>()) {
      if (!c->isVisible())
        continue;
      // The child's rectangle in window coordinates, built from its mapped origin and size.
      const QRect r(c->mapTo(v.w, QPoint(0, 0)), c->size());
      EXPECT_TRUE(v.w->rect().contains(r)) << c->objectName().toStdString();
    }
  }
}

#include "parametros_test.moc"
