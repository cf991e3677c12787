// The editor's commands: browsing, another document, closing and the keys
// the window takes before its boxes.
#include "editor.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableWidget>

#include "authority/CineGene.h"
#include "platform/ui/cambios.h"
#include "platform/ui/pitido.h"

using prueba::Editor;
using prueba::visto;

namespace {

void borrarPendientes() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every row of the catalogue's tables, to see that nothing was written.
QList<QVariantList> filasCatalogo(Editor &s) {
  QList<QVariantList> filas;
  for (const char *sql :
       {"SELECT * FROM LIBROS ORDER BY NULI", "SELECT * FROM CONTENIDO ORDER BY NULI",
        "SELECT * FROM ADAPTACIONES ORDER BY NULI", "SELECT * FROM CL_REFE ORDER BY NULI, NURE"})
    filas += s.c().consulta(QString::fromUtf8(sql)).todas();
  return filas;
}

// Hears the beep while it lives.
struct Oido {
  int pitidos = 0;
  Oido() {
    ui::fijarPitido([this] { ++pitidos; });
  }
  ~Oido() { ui::fijarPitido({}); }
};

IntroLibros *modificar(Editor &s, qint64 nuli) {
  if (!s.abrirPrompt())
    return nullptr;
  s.pedir(QString::number(nuli));
  return s.editor();
}

qint64 nuliActual(Editor &s) {
  return s.app().tablas().LIBROS.campo("NULI").toLongLong();
}

} // namespace

TEST(Cambios, SonLaDiferenciaConLoFijadoNoLaEscritura) {
  QWidget w;
  auto *t = new QLineEdit(&w);
  auto *c = new QComboBox(&w);
  c->addItems({"a", "b"});
  auto *ch = new QCheckBox(&w);
  ui::Cambios cambios;
  cambios.vigilar({t, c, ch});
  t->setText("uno");
  cambios.fijar();
  EXPECT_FALSE(cambios.hay());
  const struct {
    const char *caso;
    std::function<void()> hacer, deshacer;
  } casos[] = {
      {"caja", [&] { t->setText("unos"); }, [&] { t->setText("uno"); }},
      {"lista", [&] { c->setCurrentIndex(1); }, [&] { c->setCurrentIndex(0); }},
      {"casilla", [&] { ch->setChecked(true); }, [&] { ch->setChecked(false); }},
  };
  for (const auto &k : casos) {
    k.hacer();
    EXPECT_TRUE(cambios.hay()) << k.caso;
    k.deshacer();
    EXPECT_FALSE(cambios.hay()) << k.caso << ": vuelto a lo cargado";
  }
  t->setText("otro");
  cambios.fijar();
  EXPECT_FALSE(cambios.hay()) << "lo guardado es lo nuevo cargado";
}

// At either end of the catalogue the browse buttons beep, say 402 and keep
// the document, and the cursor stays on it.
TEST(EditorOrdenes, EnLosExtremosPitaAvisaYSeQueda) {
  Editor s;
  const qint64 menor = s.codigo("SELECT MIN(NULI) FROM LIBROS");
  const qint64 mayor = s.codigo("SELECT MAX(NULI) FROM LIBROS");
  const struct {
    const char *caso;
    qint64 nuli;
    bool siguiente;
  } casos[] = {{"siguiente en el mayor", mayor, true}, {"anterior en el menor", menor, false}};
  for (const auto &k : casos) {
    IntroLibros *e = modificar(s, k.nuli);
    ASSERT_TRUE(e) << k.caso;
    EXPECT_TRUE(visto(e->BtnAnterior) && visto(e->BtnSiguiente)) << k.caso;
    const auto antes = filasCatalogo(s);
    s.cuadros.vistos.clear();
    Oido oido;
    (k.siguiente ? e->BtnSiguiente : e->BtnAnterior)->click();
    EXPECT_EQ(oido.pitidos, 1) << k.caso;
    ASSERT_EQ(s.cuadros.vistos.size(), 1) << k.caso;
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(402)) << k.caso;
    EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Critico) << k.caso;
    EXPECT_EQ(s.cuadros.vistos[0].titulo, e->windowTitle()) << k.caso;
    EXPECT_EQ(e->texto(0), QString::number(k.nuli)) << k.caso;
    EXPECT_EQ(nuliActual(s), k.nuli) << k.caso;
    EXPECT_EQ(filasCatalogo(s), antes) << k.caso << ": un documento sin cambios no se reescribe";
    e->close();
    borrarPendientes();
    s.prompt()->close();
    borrarPendientes();
  }
}

// Walking the whole sample catalogue forward and back shows every document
// in number order and writes nothing.
TEST(EditorOrdenes, RecorrerElCatalogoEnteroNoCambiaNingunaTabla) {
  Editor s;
  QList<qint64> numeros;
  for (const QVariantList &f : s.c().consulta("SELECT NULI FROM LIBROS ORDER BY NULI").todas())
    numeros << f[0].toLongLong();
  ASSERT_GT(numeros.size(), 2);
  const auto antes = filasCatalogo(s);
  IntroLibros *e = modificar(s, numeros.first());
  ASSERT_TRUE(e);
  Oido oido;
  for (const bool siguiente : {true, false}) {
    QList<qint64> vistos{e->texto(0).toLongLong()};
    s.cuadros.vistos.clear();
    while (s.cuadros.vistos.isEmpty() && vistos.size() <= numeros.size()) {
      (siguiente ? e->BtnSiguiente : e->BtnAnterior)->click();
      if (s.cuadros.vistos.isEmpty())
        vistos << e->texto(0).toLongLong();
    }
    if (!siguiente)
      std::reverse(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, numeros) << (siguiente ? "adelante" : "atrás");
    ASSERT_EQ(s.cuadros.vistos.size(), 1);
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(402));
    EXPECT_FALSE(e->HayCambios()) << "mostrar un documento no es cambiarlo";
  }
  EXPECT_EQ(oido.pitidos, 2);
  EXPECT_EQ(filasCatalogo(s), antes);
  EXPECT_EQ(s.c().nivelTransaccion(), 0);
}

// A change made only in a list or the check box is a change: next stores
// it, and closing asks first.
TEST(EditorOrdenes, CambioSoloDeListaOCasillaSeGuardaYSePregunta) {
  Editor s;
  const qint64 n = s.codigo("SELECT MIN(NULI) FROM LIBROS");
  const struct {
    const char *caso;
    const char *sql; // the stored value that must change
    std::function<void(IntroLibros *)> cambiar;
  } casos[] = {
      {"casilla", "SELECT DESI FROM LIBROS WHERE NULI = ?1",
       [](IntroLibros *e) { e->ChDesi->setChecked(!e->ChDesi->isChecked()); }},
      {"lista de públicos", "SELECT PUBL FROM LIBROS WHERE NULI = ?1",
       [](IntroLibros *e) {
         ASSERT_GT(e->Publico->count(), 2);
         e->Publico->setCurrentIndex(e->Publico->currentIndex() == 1 ? 2 : 1);
       }},
  };
  for (const auto &k : casos) {
    const QVariant antes = s.c().escalar(QString::fromUtf8(k.sql), {n});
    IntroLibros *e = modificar(s, n);
    ASSERT_TRUE(e) << k.caso;
    k.cambiar(e);
    EXPECT_TRUE(e->HayCambios()) << k.caso;
    s.cuadros.vistos.clear();
    e->BtnSiguiente->click();
    EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << k.caso << ": browsing saves without asking";
    EXPECT_NE(s.c().escalar(QString::fromUtf8(k.sql), {n}), antes) << k.caso;
    EXPECT_GT(e->texto(0).toLongLong(), n) << k.caso;

    // The same change on the next document, then close: 898, and No
    // closes without storing.
    const qint64 siguiente = e->texto(0).toLongLong();
    const QVariant suyo = s.c().escalar(QString::fromUtf8(k.sql), {siguiente});
    k.cambiar(e);
    s.cuadros.responder(ui::Respuesta::No);
    e->BtnSalir->click();
    borrarPendientes();
    ASSERT_EQ(s.cuadros.vistos.size(), 1) << k.caso;
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(898)) << k.caso;
    EXPECT_EQ(s.cuadros.vistos[0].botones, ui::Botones::SiNo) << k.caso;
    EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Pregunta) << k.caso;
    EXPECT_FALSE(s.editor()) << k.caso;
    EXPECT_EQ(s.c().escalar(QString::fromUtf8(k.sql), {siguiente}), suyo) << k.caso;
    s.prompt()->close();
    borrarPendientes();
  }
}

// Closing an unchanged document asks nothing; a save refused by its checks
// keeps the document and what was typed, whether by next or by Yes to 898.
TEST(EditorOrdenes, GuardadoRechazadoNoMueveNiCierra) {
  Editor s;
  const qint64 n = s.codigo("SELECT MIN(NULI) FROM LIBROS");
  IntroLibros *e = modificar(s, n);
  ASSERT_TRUE(e);
  const QString titulo = s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = ?1", {n}).toString();
  const struct {
    const char *caso;
    std::function<void()> pulsar;
  } casos[] = {
      {"siguiente", [&] { e->BtnSiguiente->click(); }},
      {"sí a 898 al cerrar",
       [&] {
         s.cuadros.responder(ui::Respuesta::Si);
         e->BtnSalir->click();
       }},
      {"sí a 898 en otro",
       [&] {
         s.cuadros.responder(ui::Respuesta::Si);
         e->BtnOtroLibro->click();
       }},
  };
  for (const auto &k : casos) {
    e->ponerTexto(1, "Tecleado");
    e->ponerTexto(10, "31/2/2004");
    s.cuadros.vistos.clear();
    k.pulsar();
    borrarPendientes();
    ASSERT_EQ(s.editor(), e) << k.caso;
    EXPECT_TRUE(s.cuadros.ultimoTexto().contains(s.msg(155))) << k.caso;
    EXPECT_EQ(e->texto(0), QString::number(n)) << k.caso;
    EXPECT_EQ(nuliActual(s), n) << k.caso;
    EXPECT_EQ(e->texto(1), "Tecleado") << k.caso;
    EXPECT_EQ(s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = ?1", {n}).toString(), titulo)
        << k.caso;
    EXPECT_EQ(s.c().nivelTransaccion(), 0) << k.caso;
  }
}

// In entry mode, after document n is stored, another document starts n + 1
// with the typed boxes as its template but no adaptation and no contents.
TEST(EditorOrdenes, OtroEnAltaPreparaElSiguienteConLaPlantilla) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->BtnOtroLibro->isEnabled());
  const qint64 n = e->texto(0).toLongLong();
  e->ponerTexto(1, "Primero");
  e->ponerTexto(3, "Autora");
  e->ponerTexto(16, "Editora");
  e->ponerTexto(26, "Contenido");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  ASSERT_EQ(s.codigo("SELECT count(*) FROM LIBROS WHERE TITU = 'Primero'"), 1);
  ASSERT_TRUE(e->BtnOtroLibro->isEnabled());
  s.cuadros.vistos.clear();
  e->BtnOtroLibro->click();
  EXPECT_TRUE(s.cuadros.vistos.isEmpty()) << "nada que preguntar tras guardar";
  EXPECT_EQ(e->texto(0).toLongLong(), n + 1);
  EXPECT_EQ(e->texto(7), "N");
  EXPECT_EQ(e->texto(26), "");
  for (const auto &[caja, texto] : {std::pair{1, "Primero"}, {3, "Autora"}, {16, "Editora"}})
    EXPECT_EQ(e->texto(caja), texto) << caja;
  EXPECT_TRUE(e->BtnAceptar->isEnabled());
  EXPECT_FALSE(e->BtnOtroLibro->isEnabled());
  EXPECT_FALSE(e->BtnReferenciar->isEnabled());
  EXPECT_TRUE(e->TabStrip1->isEnabled() && e->Frame1[0]->isEnabled() && e->Text[1]->isEnabled());
  EXPECT_EQ(e->TabStrip1->currentIndex(), 0);
  EXPECT_EQ(e->focusWidget(), e->Text[1]);

  // The template saves as the next document.
  e->ponerTexto(1, "Segundo");
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnAceptar->click();
  EXPECT_EQ(s.c().escalar("SELECT TITU FROM LIBROS WHERE NULI = ?1", {n + 1}).toString(),
            "Segundo");
  EXPECT_EQ(s.codigo("SELECT count(*) FROM CONTENIDO WHERE NULI = (SELECT MAX(NULI) FROM LIBROS)"),
            0);
}

// In modify mode another document asks 898 about typed changes, then hands
// back to the number prompt with its number selected.
TEST(EditorOrdenes, OtroEnModificarPreguntaYVuelveAlNumero) {
  Editor s;
  const qint64 n = s.codigo("SELECT MIN(NULI) FROM LIBROS");
  IntroLibros *e = modificar(s, n);
  ASSERT_TRUE(e);
  e->ponerTexto(2, "Subtítulo tecleado");
  s.cuadros.vistos.clear();
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnOtroLibro->click();
  borrarPendientes();
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(898));
  EXPECT_FALSE(s.editor());
  EXPECT_EQ(s.c().escalar("SELECT TIT1 FROM LIBROS WHERE NULI = ?1", {n}).toString(),
            "Subtítulo tecleado");
  ASSERT_TRUE(s.prompt());
  EXPECT_TRUE(s.prompt()->isEnabled());
  EXPECT_EQ(s.prompt()->Text1->selectedText(), QString::number(n));
}

// Enter moves on from every box but the valuation, the contents and the
// language, which keep it; Esc closes at once without asking, except there.
TEST(EditorOrdenes, IntroAvanzaYEscCierraSalvoEnValoracionContenidoEIdioma) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  e->activateWindow();
  const struct {
    const char *caso;
    int caja; // Text(i); -1 the language list
    int pestana;
    bool ventana; // the window takes the keys
  } casos[] = {{"título", 1, 0, true},
               {"autor", 3, 0, true},
               {"valoración", 14, 0, false},
               {"contenido", 26, 2, false},
               {"idioma", -1, 1, false}};
  for (const auto &k : casos) {
    QWidget *w = k.caja < 0     ? static_cast<QWidget *>(e->Idioma)
                 : k.caja == 26 ? static_cast<QWidget *>(e->Text26)
                                : static_cast<QWidget *>(e->Text[k.caja]);
    e->TabStrip1->setCurrentIndex(k.pestana);
    w->setFocus();
    ASSERT_EQ(e->focusWidget(), w) << k.caso;
    const QString antes = k.caja >= 0 ? e->texto(k.caja) : QString();
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(e->focusWidget() != w, k.ventana) << k.caso;
    if (k.caja >= 0) {
      EXPECT_EQ(e->texto(k.caja), k.caja == 26 ? antes + "\n" : antes) << k.caso;
    }
    QTest::keyClick(w, Qt::Key_Escape);
    borrarPendientes();
    EXPECT_EQ(s.editor() == nullptr, k.ventana) << k.caso;
    if (!s.editor()) {
      e = s.abrirIntro();
      ASSERT_TRUE(e);
    }
  }

  // A whole document typed, then Esc: closed, nothing asked, nothing stored.
  const qint64 filas = s.codigo("SELECT count(*) FROM LIBROS");
  QTest::keyClicks(e->Text[1], "Escrito");
  QTest::keyClicks(e->Text[3], "Alguien");
  s.cuadros.vistos.clear();
  e->TabStrip1->setCurrentIndex(0);
  e->Text[3]->setFocus();
  QTest::keyClick(e->Text[3], Qt::Key_Escape);
  borrarPendientes();
  EXPECT_FALSE(s.editor());
  EXPECT_TRUE(s.cuadros.vistos.isEmpty());
  EXPECT_EQ(s.codigo("SELECT count(*) FROM LIBROS"), filas);
}

// On the references tab the enabled look-up button is the window's default:
// Enter runs it instead of moving on. Browsing hides the unlink button.
TEST(EditorOrdenes, IntroEnReferenciasBuscaYMoverOcultaDesvincular) {
  Editor s;
  const qint64 n = s.codigo("SELECT MIN(NULI) FROM LIBROS");
  IntroLibros *e = modificar(s, n);
  ASSERT_TRUE(e);
  e->TabStrip1->setCurrentIndex(3);
  ASSERT_TRUE(visto(e->BtnBuscar));
  e->Text1->setFocus();
  QSignalSpy buscar(e->BtnBuscar, &QPushButton::clicked);
  e->BtnBuscar->setEnabled(false);
  QTest::keyClick(e->Text1, Qt::Key_Return);
  EXPECT_TRUE(buscar.isEmpty()) << "disabled: Enter moves on";
  EXPECT_NE(e->focusWidget(), e->Text1);
  e->Text1->setFocus();
  e->BtnBuscar->setEnabled(true);
  QTest::keyClick(e->Text1, Qt::Key_Return);
  EXPECT_EQ(buscar.size(), 1);
  EXPECT_EQ(e->focusWidget(), e->Text1);

  for (QPushButton *b : {e->BtnSiguiente, e->BtnAnterior}) {
    e->BtnEliminarR->show();
    b->click();
    EXPECT_FALSE(visto(e->BtnEliminarR)) << b->objectName().toStdString();
  }
}

// The class the registered CDU picker writes back counts as a change, so the
// next document is not reached before it is stored.
TEST(EditorOrdenes, ClaseDelSelectorSeGuardaAlPasarAlSiguiente) {
  Editor s;
  const qint64 menor = s.codigo("SELECT MIN(NULI) FROM LIBROS");
  IntroLibros *e = modificar(s, menor);
  ASSERT_TRUE(e);
  const QString antes = e->texto(12);
  QTest::keyClick(e->Text[12], Qt::Key_F2);
  auto *cdu = qobject_cast<CineGene *>(s.app().ventanas().abierta("CineGene"));
  ASSERT_TRUE(cdu) << "CineGene no está registrada";
  cdu->Text1->clear();
  QTest::keyClicks(cdu->Text1, "L");
  QTest::keyClick(cdu->Text1, Qt::Key_Return);
  int fila = -1;
  for (int f = cdu->Flex->rowCount() - 1; f >= 0 && fila < 0; --f) {
    bool suya = false;
    for (int k = 0; k < cdu->Flex->columnCount(); ++k)
      if (QTableWidgetItem *it = cdu->Flex->item(f, k);
          it && it->text().trimmed() == antes.trimmed())
        suya = true;
    if (!suya)
      fila = f;
  }
  ASSERT_GE(fila, 0) << "el selector no lista ninguna otra clase";
  cdu->Flex_Click(fila);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QString clase = e->texto(12);
  ASSERT_NE(clase, antes);
  EXPECT_TRUE(e->isEnabled());
  EXPECT_TRUE(e->HayCambios());
  e->BtnSiguiente->click();
  EXPECT_EQ(s.c().escalar("SELECT NUCO FROM LIBROS WHERE NULI = ?", {menor}).toString(), clase);
}
