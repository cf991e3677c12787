/*
 * Tests how the catalogue editor fills its boxes when it shows a stored document. The fixture adds
 * documents 101 to 106 to the sample catalogue, each with a type and field values chosen so that
 * the type hides or empties some fields and its codes are known, missing or absent. A test opens
 * the editor once through the prompt with abrir, then places each document with situar and loads
 * it with AsignarLibro before comparing the boxes, combos, genre groups and reference header with
 * the stored values. volcado turns ten tables into text, so that loading every document can be
 * shown to write nothing. normalizarGenero is tested on its own against a temporary database.
 */
#include "editor.h"

#include "catalogue/ficha.h"

using prueba::Editor;
using prueba::visto;

namespace {

using prueba::documento;

// Every row of every table, to see that nothing was written.
QString volcado(db::Conexion &c) {
  // Each row becomes tab-separated values on its own line, in rowid order, so that two dumps match
  // only when no row was added, removed or changed.
  QString r;
  for (const char *t : {"LIBROS", "CONTENIDO", "ADAPTACIONES", "CL_REFE", "REFERENC", "GENECINE",
                        "FORMATOS", "IDIOMAS", "CALIFICACION", "ALUMNOS"}) {
    db::Consulta q = c.consulta(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
    for (; !q.Eof(); q.MoveNext()) {
      for (int i = 0; i < q.numCampos(); ++i)
        r += q.campo(i).toString() + '\t';
      r += '\n';
    }
  }
  return r;
}

// The fixture: the sample catalogue, plus documents whose fields every type
// hides or empties, with known, missing and absent codes.
struct Carga : ::testing::Test {
  // Each code is read with the same filter and order as its name, so the two refer to the same
  // row, taken from the highest code of its table.
  Editor s;
  qint64 formato = 0, formatoMenor = 0, publico = 0, idioma = 0, generoCine = 0, generoMusica = 0;
  QString nFormato, nPublico, nIdioma, nGeneroCine, nGeneroMusica;

  void SetUp() override {
    formato = s.codigo("SELECT NUFO FROM FORMATOS ORDER BY NUFO DESC");
    nFormato = s.nombre("SELECT NOMB FROM FORMATOS ORDER BY NUFO DESC");
    publico = s.codigo("SELECT NUCA FROM CALIFICACION ORDER BY NUCA DESC");
    nPublico = s.nombre("SELECT NOMB FROM CALIFICACION ORDER BY NUCA DESC");
    idioma = s.codigo("SELECT NUID FROM IDIOMAS ORDER BY NUID DESC");
    nIdioma = s.nombre("SELECT NOMB FROM IDIOMAS ORDER BY NUID DESC");
    // A film genre whose code no literary genre has.
    generoCine = s.codigo("SELECT NUGE FROM GENECINE WHERE TIPO = 1 AND NUGE NOT IN "
                          "(SELECT NUGE FROM GENECINE WHERE TIPO = 2) ORDER BY NOMB");
    nGeneroCine = s.nombre("SELECT NOMB FROM GENECINE WHERE TIPO = 1 AND NUGE NOT IN "
                           "(SELECT NUGE FROM GENECINE WHERE TIPO = 2) ORDER BY NOMB");
    generoMusica = s.codigo("SELECT NUGE FROM GENECINE WHERE TIPO = 3 ORDER BY NOMB DESC");
    nGeneroMusica = s.nombre("SELECT NOMB FROM GENECINE WHERE TIPO = 3 ORDER BY NOMB DESC");
    ASSERT_GT(generoCine, 0);
    // Gives values to every common field, so that a box left empty by a type shows the type's rule
    // rather than missing data.
    const QString todo = "TITU=T|TIT1=S|AUTO=A|AUT1=B|AUT2=C|TORI=O|TRAD=R|ISBN=I|EDIC=E|VOLU=V|"
                         "TAMA=Z|PAGI=P|SOLI=2020-05-07|DESI=1";
    db::Conexion &c = s.c();
    documento(c, 101, 10,
              todo + QStringLiteral("|ADAP=S|FOTO=Color|FORM=%1|GENE=%2|PUBL=%3|IDIO=%4")
                         .arg(formato)
                         .arg(generoCine)
                         .arg(publico)
                         .arg(idioma));
    c.Execute("INSERT INTO ADAPTACIONES (NULI, TITU, AUTO) VALUES (101, 'Novela', 'Autora')");
    // Document 102 has an empty FOTO and format 0. Document 103 has format and audience 9999,
    // which match no row, and genre 0.
    documento(c, 102, 20, todo + QStringLiteral("|FOTO=|FORM=0|GENE=%1").arg(generoMusica));
    documento(c, 103, 21, QStringLiteral("TITU=Pop|FOTO=Estèreo|FORM=9999|PUBL=9999|GENE=0"));
    documento(c, 104, 0, todo + QStringLiteral("|GENE=%1|IDIO=%2").arg(generoCine).arg(idioma));
    documento(c, 105, 31, todo + QStringLiteral("|FORM=%1|FOTO=Mono").arg(formato));
    // An ADAP value of "s" with an adaptation row: the row must not be loaded (checked in the
    // first test).
    documento(c, 106, 10, QStringLiteral("TITU=Otra|ADAP=s"));
    c.Execute("INSERT INTO ADAPTACIONES (NULI, TITU, AUTO) VALUES (106, 'No', 'Cargar')");
    c.Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (104, 'Índice')");
  }

  // Opens the prompt, and through the number the editor. The EXPECT reports a missing registration
  // without ending the test, and null is returned.
  IntroLibros *abrir(qint64 nuli) {
    nLibros *p = s.abrirPrompt();
    EXPECT_TRUE(p) << "nLibros no está registrada";
    if (!p)
      return nullptr;
    s.pedir(QString::number(nuli));
    return s.editor();
  }
};

// soporte and subtipo are indexes of Combo1 and Combo2, and subtipo -1 means Combo2 is hidden.
// grupo is the one visible genre combo, from 1 to 4, or 0 for none. vacias and llenas are box
// indexes separated by spaces.
struct CasoCarga {
  qint64 nuli;
  int tipo, soporte, subtipo, grupo;
  const char *vacias;  // boxes emptied whatever the field holds
  const char *llenas;  // boxes shown from their field
  const char *foto;    // the colour or sound box; nullptr: hidden
  const char *formato; // "-" hidden, "" empty entry, "F" the document's format
  const char *genero;  // "" empty entry, "C" / "M" the document's genre
};

TEST_F(Carga, CadaTipoMuestraSusCamposYSusCodigosSinElegirNadaPorElDocumento) {
  const CasoCarga casos[] = {
      {101, 10, 1, -1, 1, "5 18 19 21", "1 2 3 4 6 8 9 20", "Color", "F", "C"},
      {102, 20, 2, 0, 3, "9 18 21", "1 2 3 4 5 6 8 19 20", "", "", "M"},
      {103, 21, 2, 1, 3, "9 18 21", "", "Estèreo", "", ""},
      {104, 0, 0, 0, 2, "", "1 2 3 4 5 6 8 9 18 19 20 21", nullptr, "-", ""},
      {105, 31, 3, 1, 0, "9", "1 2 3 4 5 6 8 18 19 20 21", nullptr, "F", "-"},
  };
  IntroLibros *e = abrir(101);
  ASSERT_TRUE(e);
  // What the fixture's rows hold in each box's field.
  auto campo = [](int i) {
    const QMap<int, QString> m{{1, "T"}, {2, "S"}, {3, "A"},  {4, "B"},  {5, "C"},  {6, "O"},
                               {8, "R"}, {9, "I"}, {18, "E"}, {19, "V"}, {20, "P"}, {21, "Z"}};
    return m.value(i);
  };
  for (const CasoCarga &c : casos) {
    SCOPED_TRACE(c.nuli);
    // Tab 1 is chosen before each load, and the check after AsignarLibro shows that loading does
    // not change it.
    e->TabStrip1->setCurrentIndex(1); // the tab stays chosen
    s.situar(c.nuli);
    e->AsignarLibro();
    EXPECT_EQ(e->TabStrip1->currentIndex(), 1);
    EXPECT_EQ(e->texto(0), QString::number(c.nuli));
    EXPECT_TRUE(e->Text[0]->isReadOnly());
    EXPECT_EQ(e->TipoActual, c.tipo);
    EXPECT_EQ(e->Combo1->currentIndex(), c.soporte);
    if (c.subtipo >= 0) {
      EXPECT_EQ(e->Combo2->currentIndex(), c.subtipo);
    } else
      EXPECT_FALSE(visto(e->Combo2));
    // For 101 (type 10), boxes 5, 18, 19 and 21 are empty although the row holds C, E, V and Z,
    // while box 1 shows "T".
    for (const QString &i : QString(c.vacias).split(' ', Qt::SkipEmptyParts)) {
      EXPECT_EQ(e->texto(i.toInt()), "") << "Text(" << i.toStdString() << ")";
    }
    for (const QString &i : QString(c.llenas).split(' ', Qt::SkipEmptyParts)) {
      EXPECT_EQ(e->texto(i.toInt()), campo(i.toInt())) << "Text(" << i.toStdString() << ")";
    }
    // Type 10 uses the colour box; every other type uses the sound box.
    QComboBox *foto = c.tipo == 10 ? e->Fotografia : e->Sonido;
    if (c.foto) {
      EXPECT_TRUE(visto(foto));
      EXPECT_EQ(foto->currentText(), QString::fromUtf8(c.foto)) << "FOTO as stored";
    } else {
      EXPECT_FALSE(visto(e->Fotografia));
      EXPECT_FALSE(visto(e->Sonido));
    }
    if (QString(c.formato) == "-") {
      EXPECT_FALSE(visto(e->Formato));
    } else {
      EXPECT_TRUE(visto(e->Formato));
      EXPECT_EQ(e->Formato->currentText(), QString(c.formato) == "F" ? nFormato : "");
    }
    if (c.grupo) {
      EXPECT_EQ(e->GeneroActivo, c.grupo);
    }
    // Exactly the group's genre combo is visible, and none at all when grupo is 0, as for 105.
    for (int g = 1; g <= 4; ++g) {
      EXPECT_EQ(visto(e->Genero[g]), g == c.grupo) << g;
    }
    if (c.grupo) {
      const QString g(c.genero);
      EXPECT_EQ(e->Genero[c.grupo]->currentText(), g == "C"   ? nGeneroCine
                                                   : g == "M" ? nGeneroMusica
                                                              : "");
    }
    EXPECT_TRUE(visto(e->BtnAceptar)) << "un código vacío no esconde el botón de guardar";
    // Label10 repeats the title box, and Label13 shows the document number.
    EXPECT_EQ(e->Label10->text(), e->texto(1));
    EXPECT_EQ(e->Label13->text(), QString::number(c.nuli));
  }
  // Codes of lists that are not the type's own.
  s.situar(101);
  e->AsignarLibro();
  EXPECT_EQ(e->Publico->currentText(), nPublico);
  EXPECT_EQ(e->Idioma->currentText(), nIdioma);
  EXPECT_TRUE(e->ChDesi->isChecked());
  // SOLI 2020-05-07 is shown day/month/year without leading zeros.
  EXPECT_EQ(e->texto(10), "7/5/2020");
  EXPECT_EQ(s.adaptacion()->Text1->text(), "Novela");
  EXPECT_EQ(s.adaptacion()->Text2->text(), "Autora");
  // "s" is no adaptation: the boxes are emptied, so that no save gives this
  // film the previous one's.
  s.situar(106);
  e->AsignarLibro();
  EXPECT_EQ(e->texto(7), "s");
  EXPECT_EQ(s.adaptacion()->Text1->text(), "");
  EXPECT_EQ(s.adaptacion()->Text2->text(), "");
  s.situar(103);
  e->AsignarLibro();
  // Audience code 9999 has no row in CALIFICACION, so the combo sits on index 0 with empty text.
  EXPECT_EQ(e->Publico->currentText(), "") << "un código que no existe se muestra vacío";
  EXPECT_EQ(e->Publico->currentIndex(), 0);
  s.situar(104);
  e->AsignarLibro();
  EXPECT_EQ(e->texto(26), "Índice");
  EXPECT_TRUE(e->ChDesi->isChecked());
  e->close();
}

TEST_F(Carga, MostrarCadaDocumentoNoCambiaNingunaTabla) {
  // The dump is taken again after close, so a write made on closing would also be caught.
  const QString antes = volcado(s.c());
  IntroLibros *e = abrir(6);
  ASSERT_TRUE(e);
  for (db::Consulta q = s.c().consulta("SELECT NULI FROM LIBROS ORDER BY NULI"); !q.Eof();
       q.MoveNext()) {
    s.situar(q.campo(0).toLongLong());
    e->AsignarLibro();
  }
  e->close();
  EXPECT_EQ(volcado(s.c()), antes);
}

TEST_F(Carga, UnGeneroVaciadoAlEscribirEscondeGuardarYElegirloLoMuestra) {
  IntroLibros *e = abrir(104);
  ASSERT_TRUE(e);
  QComboBox *g = e->Genero[2];
  g->setCurrentIndex(1);
  g->lineEdit()->selectAll();
  // Deleting the selected text leaves the editable genre box empty, and that empty text hides the
  // save button.
  QTest::keyClick(g->lineEdit(), Qt::Key_Delete);
  EXPECT_FALSE(visto(e->BtnAceptar));
  emit g->activated(0); // the empty entry chosen from the list
  EXPECT_TRUE(visto(e->BtnAceptar));
  e->close();
}

TEST(NormalizarGenero, NombreDelGrupoOTextoDeOtroGrupoOPrimeraEntrada) {
  prueba::AppTemporal t;
  db::Conexion &c = t->conexion();
  c.Execute("INSERT INTO GENECINE (TIPO, NUGE, NOMB) VALUES (1, 900, 'Solo Cine')");
  c.Execute("INSERT INTO GENECINE (TIPO, NUGE, NOMB) VALUES (1, 901, 'Compartido')");
  c.Execute("INSERT INTO GENECINE (TIPO, NUGE, NOMB) VALUES (2, 902, 'Compartido')");
  const struct {
    const char *texto, *esperado;
  } casos[] = {
      {"compartido", "Compartido"}, // the group's name as stored
      {"COMPARTIDO", "Compartido"},
      {"Solo Cine", "Solo Cine"}, // only another group's: kept
      {"solo cine", "solo cine"},
      {"Nada de esto", "PRIMERA"}, // no genre at all: the first entry
      {"", "PRIMERA"},
  };
  // "COMPARTIDO" matches group 2's 902 regardless of case and comes back with the stored case.
  // "Solo Cine" exists only in group 1, so it is kept exactly as typed. Unknown or empty text
  // gives the fallback argument.
  for (const auto &k : casos)
    EXPECT_EQ(catalogo::normalizarGenero(c, 2, QString::fromUtf8(k.texto), "PRIMERA"),
              QString::fromUtf8(k.esperado))
        << k.texto;
  // Group 1 also holds "Compartido" (901), so the stored case is returned for that group too.
  EXPECT_EQ(catalogo::normalizarGenero(c, 1, "compartido", "P"), "Compartido");
}

TEST_F(Carga, CabeceraDeReferenciasSinSubtituloNiOriginalNiAutoresYSinEnlacesRotos) {
  db::Conexion &c = s.c();
  c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (9001, 'Zeta'), (9002, 'Alfa')");
  // Link 9999 has no REFERENC row. Only 9001 and 9002 are expected, and Zeta is listed before
  // Alfa, so this list is not put in name order.
  c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (106, 9001), (106, 9999), (106, 9002)");
  IntroLibros *e = abrir(104);
  ASSERT_TRUE(e);
  // A full header: stacked title, subtitle, original title, authors.
  EXPECT_EQ(e->LTitulo->text(), "T");
  EXPECT_TRUE(visto(e->LSubtitulo));
  EXPECT_EQ(e->LAutores->text(), "A. B. C. ");
  // Here LRegistro holds only the number, without the message prefix the references window adds.
  EXPECT_EQ(e->LRegistro->text(), "104");
  EXPECT_EQ(e->List3->count(), 0);
  // The subtitle's position is kept, so that the original title can later be shown to take that
  // place.
  const int ySubtitulo = e->LSubtitulo->y();

  s.situar(106); // a title only, with a dangling link between two
  e->AsignarLibro();
  EXPECT_FALSE(visto(e->LSubtitulo));
  EXPECT_FALSE(visto(e->LTOriginal));
  EXPECT_FALSE(visto(e->LAutores));
  ASSERT_EQ(e->List3->count(), 2);
  EXPECT_EQ(e->List3->item(0)->text(), "Zeta");
  EXPECT_EQ(e->List3->item(1)->text(), "Alfa");
  EXPECT_EQ(e->List4->item(0)->text(), "9001");
  EXPECT_EQ(e->List4->item(1)->text(), "9002");

  // Without subtitle the original title takes its place.
  c.Execute("UPDATE LIBROS SET TIT1 = '', TORI = 'Original', AUTO = 'Solo' WHERE NULI = 106");
  s.situar(106);
  e->AsignarLibro();
  EXPECT_EQ(e->LTOriginal->y(), ySubtitulo);
  EXPECT_EQ(e->LAutores->text(), "Solo. ");
  e->close();
}

} // namespace
