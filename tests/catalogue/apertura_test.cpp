/*
 * Tests how the catalogue editor IntroLibros opens. They cover the values it proposes in an empty
 * catalogue and when copying the last document, the type boxes for supports with no second type,
 * its placement and size on screen, its captions and genre boxes, and the cover caption on its
 * second tab. Each test builds an Editor session, opens the editor through it and closes it at the
 * end.
 */
#include "editor.h"

#include "platform/ui/colocacion.h"
#include "support/capturas.h"

#include <QDir>
#include <QFile>

#include <QScreen>

using prueba::Editor;
using prueba::visto;

namespace {

using prueba::documento;

TEST(AbrirEditor, CatalogoVacioProponeElUnoHoyYLiteratura) {
  // sesion(false) starts with no documents, which the RecordCount check confirms.
  Editor s(prueba::sesion(false));
  ASSERT_EQ(s.app().tablas().LIBROS.RecordCount(), 0);
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e) << "IntroLibros no está registrada";
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->windowTitle(), s.msg(86));
  EXPECT_EQ(e->texto(0), "1");
  EXPECT_EQ(e->texto(10), "10/3/2024");
  for (int i = 1; i <= 26; ++i)
    if (i != 10 && i != 7) {
      EXPECT_EQ(e->texto(i), "") << i;
    }
  EXPECT_EQ(e->Combo1->currentIndex(), 0);
  EXPECT_EQ(e->Combo2->currentIndex(), 0);
  EXPECT_EQ(e->TipoActual, 0);
  EXPECT_EQ(e->GeneroActivo, 2);
  EXPECT_TRUE(visto(e->Genero[2]));
  EXPECT_EQ(e->Combo1->count(), 5);
  EXPECT_EQ(e->Combo1->itemText(3), s.msg(582));
  // The commands of a new document.
  EXPECT_TRUE(visto(e->BtnAceptar));
  EXPECT_FALSE(e->BtnOtroLibro->isEnabled());
  EXPECT_FALSE(e->BtnReferenciar->isEnabled());
  for (QWidget *w : {e->BtnAnterior, e->BtnSiguiente, e->BtnEliminar, e->BtnRegistro}) {
    EXPECT_FALSE(visto(w)) << w->objectName().toStdString();
  }
  // The entry date is typed as well as picked.
  EXPECT_FALSE(e->Text[10]->isReadOnly());
  EXPECT_FALSE(e->Text[0]->isReadOnly());
  // The main window waits; the adaptation window is there, hidden.
  EXPECT_FALSE(s.p->isEnabled());
  ASSERT_TRUE(s.adaptacion());
  EXPECT_FALSE(s.adaptacion()->isVisible());

  // With an empty catalogue choosing a film or music preselects no colour,
  // sound or format.
  e->Combo1->setCurrentIndex(1);
  e->Combo1_Click();
  EXPECT_EQ(e->Fotografia->currentText(), "");
  EXPECT_EQ(e->Formato->currentText(), "");
  e->Combo1->setCurrentIndex(2);
  e->Combo1_Click();
  EXPECT_EQ(e->Sonido->currentText(), "");
  // Combo1 index 2 gives TipoActual 20.
  EXPECT_EQ(e->TipoActual, 20);

  e->close();
  EXPECT_TRUE(s.p->isEnabled());
  // Posted deferred deletes are processed so that the editor and its adaptation window are really
  // destroyed before the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(s.editor());
  EXPECT_FALSE(s.adaptacion()) << "la ventana de adaptación se cierra con el editor";
}

TEST(AbrirEditor, UnNuevoDocumentoCopiaElUltimoSinSusCodigos) {
  Editor s;
  db::Conexion &c = s.c();
  const qint64 ultimo = s.codigo("SELECT max(NULI) FROM LIBROS");
  // The last number is max(NULI) plus 5, so the proposed number must be that plus one, n + 1, not
  // the count of documents plus one.
  const qint64 n = ultimo + 5; // numbers need not follow one another
  // The genre and audience are the last by name, so they differ from the first names the new
  // document must show.
  const qint64 genero = s.codigo("SELECT NUGE FROM GENECINE WHERE TIPO = 3 ORDER BY NOMB DESC");
  const qint64 publico = s.codigo("SELECT NUCA FROM CALIFICACION ORDER BY NOMB DESC");
  documento(c, n, 21,
            QStringLiteral("TITU=Abbey Road|TIT1=Remaster|AUTO=The Beatles|AUT1=Martin|AUT2=Lennon|"
                           "TORI=Orig|ADAP=S|TRAD=Emerick|ISBN=123|SIGL=THE|NUCO=78|LETI=abb|"
                           "VALO=20|CIUD=Londres|EDIT=Apple|ANOP=1969|EDIC=2|VOLU=1|PAGI=47 min|"
                           "TAMA=12|COLE=C|OBSE=O|UBIC=U|NOTA=N|DESI=1|FOTO=Mono|SOLI=2001-02-03|"
                           "GENE=%1|PUBL=%2")
                .arg(genero)
                .arg(publico));
  c.Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (?1, 'Cara A')", {n});
  c.Execute("INSERT INTO ADAPTACIONES (NULI, TITU, AUTO) VALUES (?1, 'T', 'A')", {n});

  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->texto(0), QString::number(n + 1));
  // Text index and expected value pairs: every field except the number is copied. Text 26 shows
  // the CONTENIDO memo. Text 10 keeps the same date as in an empty catalogue rather than the
  // stored 2001-02-03.
  const char *esperados[][2] = {
      {"1", "Abbey Road"}, {"2", "Remaster"},  {"3", "The Beatles"}, {"4", "Martin"},
      {"5", "Lennon"},     {"6", "Orig"},      {"7", "S"},           {"8", "Emerick"},
      {"9", "123"},        {"11", "THE"},      {"12", "78"},         {"13", "abb"},
      {"14", "20"},        {"15", "Londres"},  {"16", "Apple"},      {"17", "1969"},
      {"18", "2"},         {"19", "1"},        {"20", "47 min"},     {"21", "12"},
      {"22", "C"},         {"23", "O"},        {"24", "U"},          {"25", "N"},
      {"26", "Cara A"},    {"10", "10/3/2024"}};
  for (const auto &[i, v] : esperados) {
    EXPECT_EQ(e->texto(QString(i).toInt()), QString::fromUtf8(v)) << "Text(" << i << ")";
  }
  EXPECT_TRUE(e->ChDesi->isChecked());
  // Type 21 shows as Combo1 index 2, Combo2 index 1 and genre group 3.
  EXPECT_EQ(e->Combo1->currentIndex(), 2);
  EXPECT_EQ(e->Combo2->currentIndex(), 1);
  EXPECT_EQ(e->TipoActual, 21);
  EXPECT_EQ(e->GeneroActivo, 3);
  // Codes are not copied: each list shows its first name.
  const QStringList musica = catalogo::nombresGenero(c, 3);
  EXPECT_EQ(e->Genero[3]->currentText(), musica.first());
  EXPECT_EQ(e->Publico->currentText(), catalogo::nombres(c, catalogo::Lista::Publicos).first());
  EXPECT_EQ(e->Sonido->currentText(), s.msg(544));
  EXPECT_EQ(s.adaptacion()->Text1->text(), "") << "los datos de la adaptación no se copian";
  e->close();
}

TEST(AbrirEditor, PeliculaYMultimediaEligenSoloElSoporte) {
  // For types 10 and 40, Combo1 goes to tipo / 10, that is 1 and 4. Combo2 and its label are
  // hidden and emptied, and the title box moves to the long left position.
  for (int tipo : {10, 40}) {
    SCOPED_TRACE(tipo);
    Editor s;
    documento(s.c(), 100, tipo, "TITU=X");
    IntroLibros *e = s.abrirIntro();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Combo1->currentIndex(), tipo / 10);
    EXPECT_FALSE(visto(e->Combo2));
    EXPECT_FALSE(visto(e->Label3));
    EXPECT_EQ(e->Combo2->count(), 0);
    EXPECT_EQ(e->TipoActual, tipo);
    EXPECT_EQ(e->Text[1]->x(), ui::px(catalogo::sitio::kTituloIzquierdaLargo));
    e->close();
  }
}

TEST(AbrirEditor, SeColocaPorLaReglaDeLos12000Twips) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  QScreen *p = e->screen();
  // The expected position comes from ui::posicion, with the screen width converted to twips at the
  // screen's horizontal logical dpi.
  const QPoint esperado = ui::posicion(p->availableGeometry(), e->size(),
                                       ui::twips(p->geometry().width(), p->logicalDotsPerInchX()));
  EXPECT_EQ(e->pos(), esperado);
  // It fits the smallest screen the library uses.
  EXPECT_LE(e->frameGeometry().width(), 1366);
  EXPECT_LE(e->frameGeometry().height(), 768 - 40);
  e->close();
}

TEST(AbrirEditor, RotulosFijosYGenerosPorGrupo) {
  Editor s;
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Label1[7]->text(), s.msg(676));
  EXPECT_EQ(e->Label1[27]->text(), s.msg(87));
  EXPECT_EQ(e->TabStrip1->tabText(3), s.msg(169));
  EXPECT_EQ(e->BtnAceptar->text(), s.msg(18));
  EXPECT_EQ(e->BtnAnterior->toolTip(), s.msg(287));
  EXPECT_EQ(e->TabStrip1->currentIndex(), 0);
  // Each genre box: the empty entry, then its group's names in name order.
  for (int g = 1; g <= 4; ++g) {
    QStringList items;
    for (int i = 1; i < e->Genero[g]->count(); ++i)
      items << e->Genero[g]->itemText(i);
    EXPECT_EQ(e->Genero[g]->itemText(0), "") << g;
    EXPECT_EQ(items, catalogo::nombresGenero(s.c(), g)) << g;
  }
  e->close();
}

} // namespace

namespace {

// The cover place was empty whatever lay in Portadas: the editor names the
// files it looks for, or the one the card shows, as the typed number changes.
TEST(AbrirEditor, SinPortadaDiceQueArchivoBusca) {
  Editor s(prueba::sesion(false));
  const QString carpeta = s.app().ruta("Portadas");
  QDir().mkpath(carpeta);
  // These create empty files. Number 7 has only a lowercase GIF, 8 has both a JPG and a GIF, and 1
  // has none. So for 1 the caption names both files looked for: the number padded to eight digits
  // with .GIF, and the bare number with .JPG.
  for (const char *f : {"00000007.gif", "8.JPG", "00000008.GIF"}) {
    QFile a(QDir(carpeta).filePath(f));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
  }
  IntroLibros *e = s.abrirIntro();
  ASSERT_TRUE(e);
  const QString busca = s.app().TextoParte(732, 0);
  const QString hay = s.app().TextoParte(732, 1);
  const struct {
    const char *numero;
    QString texto;
  } casos[] = {{"1", busca.arg("Portadas/00000001.GIF", "Portadas/1.JPG")},
               {"7", hay.arg("Portadas/00000007.gif")},
               {"8", hay.arg("Portadas/8.JPG")}, // the card shows the JPG
               {"", {}}};
  e->TabStrip1->setCurrentIndex(1);
  for (const auto &k : casos) {
    SCOPED_TRACE(k.numero);
    e->Text[0]->setText(k.numero);
    // An empty number hides the caption.
    EXPECT_EQ(visto(e->LPortada), !k.texto.isEmpty());
    if (!k.texto.isEmpty()) {
      // The caption may contain zero-width spaces (U+200B), which are removed before comparing.
      EXPECT_EQ(e->LPortada->text().remove(QChar(0x200B)), k.texto);
    }
  }
  EXPECT_EQ(e->LPortada->textFormat(), Qt::PlainText);
  // A long eight-digit number makes the caption wrap, and its height must be at least
  // heightForWidth at its width so no line is cut.
  e->Text[0]->setText("12345678");
  EXPECT_GE(e->LPortada->height(), e->LPortada->heightForWidth(e->LPortada->width()));
  EXPECT_TRUE(e->grab().save(prueba::captura("IntroLibros_sin_portada.png")));
  e->close();
}

} // namespace
