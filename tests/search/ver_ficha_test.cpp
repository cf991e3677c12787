/*
 * Tests the record card window against a throwaway installation. Each test inserts LIBROS rows,
 * sets the LIBROS table cursor on one row through its "Registro" index and calls VerDatos. It then
 * checks which labels show, how they stack, with twips turned into pixels by ui::px, the band
 * colours, the lend button, the reference list and the cover picture. Ficha bundles the
 * installation, its lookup rows and a shown card, and ver must follow documento for the same
 * number. Capturas saves a picture of each type and language and checks that no label runs past
 * the frame.
 */
#include "search/VerFicha.h"

#include "access/usuarios_prueba.h"
#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "support/app_temporal.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Codes of our own lookup rows, far from those of the sample data.
constexpr int kGenero = 901, kIdioma = 902, kFormato = 903, kPublico = 904;

// One installation with one card window, shared by the steps of a single test or case.
struct Ficha {
  prueba::AppTemporal t;
  VerFicha *v = nullptr;

  // Adds one row to each lookup table under the codes above, so documents can point GENE, IDIO,
  // FORM and PUBL at them. The card is shown because isVisible is false for any child of a hidden
  // window, and the visibility checks depend on that.
  explicit Ficha(int idioma = 1) : t(prueba::OpcionesApp{idioma}) {
    auto &c = t->conexion();
    c.Execute(QStringLiteral("INSERT INTO GENECINE (NUGE, NOMB) VALUES (?, 'Novela')"), {kGenero});
    c.Execute(QStringLiteral("INSERT INTO IDIOMAS (NUID, NOMB) VALUES (?, 'Castellano')"),
              {kIdioma});
    c.Execute(QStringLiteral("INSERT INTO FORMATOS (NUFO, NOMB) VALUES (?, 'DVD')"), {kFormato});
    c.Execute(QStringLiteral("INSERT INTO CALIFICACION (NUCA, NOMB) VALUES (?, 'Juvenil')"),
              {kPublico});
    v = new VerFicha(t.app());
    v->show();
  }
  // The destructor body runs before the members are destroyed, so the card is deleted while its
  // installation still exists.
  ~Ficha() { delete v; }

  // The column list and the values both come from the map in its sorted key order, so each
  // placeholder lines up with its column. For example, TIPO and TITU plus the added NULI give
  // "(NULI,TIPO,TITU)".
  void documento(int nuli, QVariantMap campos) {
    campos[QStringLiteral("NULI")] = nuli;
    QStringList marcas(campos.size(), QStringLiteral("?"));
    t->conexion().Execute(QStringLiteral("INSERT INTO LIBROS (%1) VALUES (%2)")
                              .arg(campos.keys().join(','), marcas.join(',')),
                          campos.values());
  }
  // A picture of the built program folder, into this installation.
  void copiar(const QString &archivo) {
    // Creates the folder first, because the file may live in a subfolder such as Portadas.
    QDir().mkpath(QFileInfo(t->ruta(archivo)).path());
    t.copiarDelPrograma(archivo);
  }
  // A missing row fails the test, and the ASSERT returns from this helper before VerDatos runs.
  void ver(int nuli) {
    db::Tabla &l = t->tablas().LIBROS;
    l.setIndex(QStringLiteral("Registro"));
    l.Seek(QStringLiteral("="), nuli);
    ASSERT_FALSE(l.NoMatch()) << nuli;
    v->VerDatos();
  }
};

// The pixel row just below a label, where the next stacked label is expected to start.
int abajo(const QLabel *l) {
  return l->y() + l->height();
}

// The running position, in twips, after lines of these heights (pixels) from 40.
int tras(int desde, std::initializer_list<const QLabel *> lineas) {
  // Each pixel counts as 15 twips. For example, from 40 past one label 20 px high gives 40 + 300 =
  // 340 twips.
  int p = desde;
  for (const QLabel *l : lineas)
    p += l->height() * 15;
  return p;
}

// subtitulo and original are the expected visibilities of those two lines, and hueco says whether
// a 50-twip gap comes before the authors.
struct CasoTitulos {
  const char *que;
  int tipo;
  const char *tit1;
  const char *tori;
  bool subtitulo, original, hueco;
};

TEST(VerFicha, LineasDelTituloApiladasConSuHueco) {
  // Type 20 without an original title is the only case that loses the gap. Type 2 without an
  // original keeps it.
  const CasoTitulos casos[] = {
      {"título, subtítulo y original", 0, "Segunda parte", "Don Quixote", true, true, true},
      {"sin subtítulo", 0, "", "Don Quixote", false, true, true},
      {"sin original el hueco sigue", 2, "Segunda parte", "", true, false, true},
      {"música clásica sin original ni hueco", 20, "Sinfonía 9", "Mutter", true, false, false},
      {"película", 10, "", "Welcome Mr. Marshall", false, true, true},
  };
  for (const CasoTitulos &c : casos) {
    // A fresh card per case, so nothing laid out by an earlier case can carry over.
    Ficha f;
    f.documento(1000, {{"TIPO", c.tipo},
                       {"TITU", "El ingenioso hidalgo"},
                       {"TIT1", c.tit1},
                       {"TORI", c.tori},
                       {"AUTO", "Cervantes"}});
    f.ver(1000);
    VerFicha &v = *f.v;
    SCOPED_TRACE(c.que);
    ASSERT_TRUE(v.LTitulo->isVisible());
    EXPECT_EQ(v.LTitulo->y(), ui::px(40));
    EXPECT_EQ(v.LSubtitulo->isVisible(), c.subtitulo);
    EXPECT_EQ(v.LTOriginal->isVisible(), c.original);
    std::initializer_list<const QLabel *> todas{v.LTitulo, v.LSubtitulo, v.LTOriginal};
    QList<const QLabel *> vistas;
    for (const QLabel *l : todas)
      if (l->isVisible())
        vistas << l;
    // Only visible lines chain, and each one starts at the bottom of the one before it.
    for (int i = 1; i < vistas.size(); ++i)
      EXPECT_EQ(vistas[i]->y(), abajo(vistas[i - 1])) << vistas[i]->objectName().toStdString();
    // Same sum as tras. A 20 px title and a 20 px subtitle give 40 + 300 + 300 = 640 twips, or 690
    // with the gap.
    int p = 40;
    for (const QLabel *l : vistas)
      p += l->height() * 15;
    ASSERT_TRUE(v.LAutores->isVisible());
    EXPECT_EQ(v.LAutores->y(), ui::px(p + (c.hueco ? 50 : 0)));
    // The body follows the authors with no gap.
    EXPECT_EQ(v.LCuerpo->y(), abajo(v.LAutores));
  }
}

TEST(VerFicha, TituloEnBlancoOcultoYLaEtiquetaDeReferenciasLoMuestra) {
  Ficha f;
  // The title is only blanks while the subtitle has text.
  f.documento(1000, {{"TIPO", 0}, {"TITU", "   "}, {"TIT1", "Sub"}});
  f.ver(1000);
  EXPECT_FALSE(f.v->LTitulo->isVisible());
  // The hidden title's raw blanks still reach Label7 unchanged.
  EXPECT_EQ(f.v->Label7->text(), QStringLiteral("   "));
  // With the title hidden, the subtitle takes its place at 40 twips.
  EXPECT_EQ(f.v->LSubtitulo->y(), ui::px(40));
}

TEST(VerFicha, CuerpoVacioOcupaSuSitioYLosAutoresSeOcultanYVuelven) {
  Ficha f;
  f.documento(1000, {{"TIPO", 30},
                     {"TITU", "Con autores"},
                     {"AUTO", "Ortiz"},
                     {"IDIO", kIdioma},
                     {"COLE", "Kodak"},
                     {"NOTA", "Buen estado"}});
  // The second document has no authors, collection or notes, and language code 0.
  f.documento(1001, {{"TIPO", 30}, {"TITU", "Sin nada"}, {"IDIO", 0}, {"OBSE", "Rota"}});
  f.ver(1000);
  EXPECT_TRUE(f.v->LAutores->isVisible());
  EXPECT_TRUE(f.v->LCuerpo->text().contains(QStringLiteral("Idioma: Castellano. ")));
  EXPECT_TRUE(f.v->LColeccion->isVisible());
  EXPECT_EQ(f.v->LNotas->y(), abajo(f.v->LColeccion));

  // Viewing 1001 straight after 1000 checks that labels filled for 1000 are hidden again and their
  // text is cleared.
  f.ver(1001);
  EXPECT_FALSE(f.v->LAutores->isVisible());
  EXPECT_FALSE(f.v->LColeccion->isVisible());
  EXPECT_FALSE(f.v->LNotas->isVisible());
  EXPECT_TRUE(f.v->LCuerpo->isVisible());
  EXPECT_EQ(f.v->LCuerpo->text(), QString()); // no language carried over
  EXPECT_GT(f.v->LCuerpo->height(), 0);
  // The empty body keeps a height and sits where the authors would start: after the title, plus
  // the 50-twip gap.
  EXPECT_EQ(f.v->LCuerpo->y(), ui::px(tras(40, {f.v->LTitulo}) + 50));
  EXPECT_EQ(f.v->LObservaciones->y(), abajo(f.v->LCuerpo));

  // Going back to 1000 brings the authors back above the body.
  f.ver(1000);
  EXPECT_TRUE(f.v->LAutores->isVisible());
  EXPECT_EQ(f.v->LCuerpo->y(), abajo(f.v->LAutores));
}

TEST(VerFicha, BandaYRegistroConElMismoColorDeTexto) {
  Ficha f;
  // Three call-number shapes, each expected to give its own band colour.
  f.documento(1000, {{"TIPO", 0}, {"NUCO", "5"}, {"SIGL", "GAR"}, {"LETI", "cie"}});
  f.documento(1001, {{"TIPO", 0}, {"NUCO", "(=60)"}});
  f.documento(1002, {{"TIPO", 0}, {"NUCO", "821.134.2"}});
  const QColor textoBoton = f.v->palette().color(QPalette::ButtonText);
  struct {
    int nuli;
    QColor fondo, texto;
  } pasos[] = {{1000, QColor(0, 0, 192), Qt::white},
               {1001, QColor(192, 192, 192), textoBoton},
               {1002, QColor(255, 255, 192), textoBoton},
               {1000, QColor(0, 0, 192), Qt::white}};
  // The final step returns to 1000, so its blue band and white text must be set again after the
  // grey and yellow ones.
  for (const auto &p : pasos) {
    f.ver(p.nuli);
    EXPECT_EQ(f.v->LSiglas->palette().color(QPalette::Window), p.fondo) << p.nuli;
    EXPECT_EQ(f.v->LSiglas->palette().color(QPalette::WindowText), p.texto) << p.nuli;
    EXPECT_EQ(f.v->LRegistro->palette().color(QPalette::WindowText), p.texto) << p.nuli;
    EXPECT_EQ(f.v->LRegistro->text(), QString::number(p.nuli));
    EXPECT_TRUE(f.v->LRegistro->isVisible());
    // The registration label must be wide enough for its whole number.
    EXPECT_GE(f.v->LRegistro->contentsRect().width(),
              f.v->LRegistro->fontMetrics().horizontalAdvance(f.v->LRegistro->text()))
        << "the registration number is clipped";
  }
  f.ver(1000);
  // The band text is a line break, a carriage return, three spaces, then siglas, call number and
  // letters, joined by two spaces each.
  EXPECT_EQ(f.v->LSiglas->text(), QStringLiteral("\n\r   GAR  5  cie"));
}

struct CasoPrestar {
  const char *que;
  QVariantMap campos;
  QVariant campoPrestar; // of the signed-in user; null for a missing value
  bool mostrado;
};

// In the expected results, the button shows only when the signed-in user's CampoPrestar is -1,
// DESI is 0, and the note is none of "Baja", "no se presta" or "Nota de compra".
TEST(VerFicha, BotonDePrestarPorElUsuarioQueEntroNoPorElCursor) {
  const CasoPrestar casos[] = {
      {"prestable y con derecho", {{"DESI", 0}}, -1, true},
      {"prestable sin derecho", {{"DESI", 0}}, 0, false},
      {"prestable, derecho ausente", {{"DESI", 0}}, QVariant(), false},
      {"desiderata", {{"DESI", 1}}, -1, false},
      {"desiderata -1", {{"DESI", -1}}, -1, false},
      {"Baja", {{"NOTA", "Baja"}}, -1, false},
      {"no se presta", {{"NOTA", "no se presta"}}, -1, false},
      {"Nota de compra", {{"NOTA", "Nota de compra"}}, -1, false},
      {"Buen estado", {{"NOTA", "Buen estado"}}, -1, true},
      {"nota vacía", {{"NOTA", ""}}, -1, true},
  };
  for (const CasoPrestar &c : casos) {
    // A fresh installation per case, so each case starts from the same users.
    prueba::AppTemporal t;
    prueba::agregarUsuario(t.app(), QStringLiteral("ana"), QVariant(), {}, false, QDate(2030, 1, 1),
                           true);
    prueba::agregarUsuario(t.app(), QStringLiteral("luis"), QVariant(), {}, false,
                           QDate(2030, 1, 1), false);
    // Only luis gets the case's value. ana keeps whatever agregarUsuario gave her.
    t->conexion().Execute(
        QStringLiteral("UPDATE usuarios.USUARIOS SET CampoPrestar = ? WHERE Usuario = 'luis'"),
        {c.campoPrestar});
    // luis is the signed-in user, while the USUARIOS cursor is moved to ana below.
    t->estado.UsuarioActual = QStringLiteral("luis");
    // The shared cursor stands on another user, who may lend.
    db::Tabla &u = t->tablas().USUARIOS;
    u.setIndex(QStringLiteral("Usuario"));
    u.Seek(QStringLiteral("="), QStringLiteral("ana"));
    ASSERT_FALSE(u.NoMatch());
    QVariantMap campos = c.campos;
    campos[QStringLiteral("NULI")] = 1000;
    QStringList marcas(campos.size(), QStringLiteral("?"));
    t->conexion().Execute(QStringLiteral("INSERT INTO LIBROS (%1) VALUES (%2)")
                              .arg(campos.keys().join(','), marcas.join(',')),
                          campos.values());
    VerFicha v(t.app());
    v.show();
    db::Tabla &l = t->tablas().LIBROS;
    l.setIndex(QStringLiteral("Registro"));
    l.Seek(QStringLiteral("="), 1000);
    v.VerDatos();
    EXPECT_EQ(v.Command1->isVisible(), c.mostrado) << c.que;
    // In every case the check button stays disabled.
    EXPECT_FALSE(v.BtnComprobar->isEnabled()) << c.que;
  }
}

TEST(VerFicha, ReferenciasEnElOrdenDeLosEnlacesSinLasBorradas) {
  Ficha f;
  auto &c = f.t->conexion();
  // Two references, deliberately not in alphabetical order.
  c.Execute(QStringLiteral(
      "INSERT INTO REFERENC (NURE, REFE) VALUES (9001, 'Zoología'), (9002, 'Arte')"));
  // Link 9999 has no REFERENC row. The link for document 1001 belongs to another document and must
  // not appear.
  c.Execute(QStringLiteral(
      "INSERT INTO CL_REFE (NULI, NURE) VALUES (1000, 9001), (1000, 9999), (1000, 9002), "
      "(1001, 9002)"));
  f.documento(1000, {{"TIPO", 0}, {"TITU", "Con referencias"}});
  f.ver(1000);
  // The expected list is Zoología then Arte, which is the order the links were inserted, not
  // alphabetical order.
  ASSERT_EQ(f.v->List1->count(), 2);
  EXPECT_EQ(f.v->List1->item(0)->text(), QStringLiteral("Zoología"));
  EXPECT_EQ(f.v->List1->item(1)->text(), QStringLiteral("Arte"));
}

void escribir(const QString &ruta, const QByteArray &b) {
  QDir().mkpath(QFileInfo(ruta).path());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Encodes a solid image of the given size in the given format into memory, to be written under any
// file name.
QByteArray imagen(const char *formato, QSize s) {
  QImage i(s, QImage::Format_RGB32);
  i.fill(Qt::darkCyan);
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  i.save(&buf, formato);
  return b;
}

// A PNG saved under a .gif name shows at its own 40×60 size. A JPG shows stretched to the fixed
// cover box. An unreadable file gives an empty picture, and a document with no file shows the
// default cover.
TEST(VerFicha, PortadaGifASuTamanoJpgEstiradaOLaDeSerie) {
  Ficha f;
  f.copiar(QStringLiteral("Portadas/Norvi32r.GIF"));
  const QString portadas = f.t->ruta(QStringLiteral("Portadas"));
  escribir(QDir(portadas).filePath("00001000.gif"),
           imagen("PNG", QSize(40, 60))); // content, not name, decides
  escribir(QDir(portadas).filePath("1001.JPG"), imagen("JPG", QSize(10, 10)));
  // Text saved as an image file, to check that a damaged file still lets the card draw.
  escribir(QDir(portadas).filePath("00001002.GIF"), "no es una imagen");
  for (int n : {1000, 1001, 1002, 1003})
    f.documento(n, {{"TIPO", 0}, {"TITU", "Portada"}});

  f.ver(1000);
  EXPECT_TRUE(f.v->Picture2->isVisible());
  EXPECT_FALSE(f.v->Image1->isVisible());
  EXPECT_EQ(f.v->Picture2->size(), QSize(40, 60));

  f.ver(1001);
  EXPECT_TRUE(f.v->Image1->isVisible());
  EXPECT_FALSE(f.v->Picture2->isVisible());
  EXPECT_EQ(f.v->Image1->size(),
            ui::cajaTwips(0, 0, VerFicha::kAnchoPortada, VerFicha::kAltoPortada).size());

  f.ver(1002); // damaged: an empty box, the card drawn all the same
  EXPECT_TRUE(f.v->Picture2->pixmap().isNull());
  EXPECT_TRUE(f.v->LTitulo->isVisible());

  // Document 1003 has no cover file, so the copied Norvi32r.GIF default at 96×128 is expected.
  f.ver(1003);
  EXPECT_TRUE(f.v->Picture2->isVisible());
  EXPECT_EQ(f.v->Picture2->size(), QSize(96, 128));
}

// The first tab of every type, filled and nearly empty, for looking at.
TEST(VerFicha, Capturas) {
  // NORVI_CAPTURAS is a folder path given at build time, and it is created if it is missing.
  QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
  for (int idioma : {1, 2, 3}) {
    Ficha f(idioma);
    for (const char *a : {"Lite.gif", "perio.gif", "Otros.gif", "multi.gif", "Cine.gif",
                          "CLASICA.gif", "POP.GIF", "Diapo.gif", "Portadas/Norvi32r.GIF"})
      f.copiar(QString::fromLatin1(a));
    // The first language covers all ten types, and the other two cover three types.
    const QList<int> tipos =
        idioma == 1 ? QList<int>{0, 1, 2, 40, 10, 20, 21, 30, 31, 32} : QList<int>{0, 10, 20};
    for (int tipo : tipos) {
      // The offsets keep every number distinct. For example, type 21 gives 2021 for the filled row
      // and 3021 for the sparse one.
      const int lleno = 2000 + tipo, poco = 3000 + tipo;
      f.documento(lleno, {{"TIPO", tipo},
                          {"TITU", "Historia de la música y del cine en las bibliotecas escolares"},
                          {"TIT1", "Segunda edición revisada"},
                          {"TORI", "A history of music"},
                          {"AUTO", "García Márquez, Gabriel"},
                          {"AUT1", "Rico, Francisco"},
                          {"AUT2", "Gil, Ana"},
                          {"TRAD", "Luis Sanz"},
                          {"CIUD", "Madrid"},
                          {"EDIT", "Cátedra"},
                          {"ANOP", "1998"},
                          {"EDIC", "3ª ed"},
                          {"VOLU", "2 v"},
                          {"PAGI", "36"},
                          {"TAMA", "21 cm"},
                          {"ISBN", "84-376-0494-7"},
                          {"SOLI", "2004-03-05"},
                          {"GENE", kGenero},
                          {"PUBL", kPublico},
                          {"IDIO", kIdioma},
                          {"FORM", kFormato},
                          {"VALO", "3"},
                          {"COLE", "Letras hispánicas"},
                          {"FOTO", "Color"},
                          {"OBSE", "Ejemplar dedicado"},
                          {"UBIC", "Sala 2, estante B"},
                          {"NOTA", "Buen estado"},
                          {"NUCO", "821.134.2"},
                          {"SIGL", "GAR"},
                          {"LETI", "his"}});
      f.documento(
          poco,
          {{"TIPO", tipo}, {"TITU", "Breve"}, {"NUCO", "5"}, {"SIGL", "ABC"}, {"LETI", "bre"}});
      for (int n : {lleno, poco}) {
        f.ver(n);
        const QString nombre = QStringLiteral("VerFicha_%1_%2_%3.png")
                                   .arg(tipo)
                                   .arg(n == lleno ? "lleno" : "poco")
                                   .arg(QStringList{"es", "ca", "gl"}[idioma - 1]);
        EXPECT_TRUE(f.v->grab().save(QStringLiteral(NORVI_CAPTURAS "/") + nombre));
        // Nothing runs off the bottom of the card.
        for (const QLabel *l : f.v->Frame1_0->findChildren<QLabel *>())
          if (l->isVisible()) {
            // Every visible label inside Frame1_0 must end within the frame's height.
            EXPECT_LE(abajo(l), f.v->Frame1_0->height())
                << l->objectName().toStdString() << " " << nombre.toStdString();
          }
      }
    }
  }
}

} // namespace
