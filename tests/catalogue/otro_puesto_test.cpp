// The catalogue editor beside another desk on the same folder: what the
// other desk saved, deleted or renamed while the editor showed a document is
// never undone or overwritten unseen.
#include "editor.h"

#include "support/otro_puesto.h"

using prueba::Editor;

namespace {

IntroLibros *modificar(Editor &s, qint64 nuli) {
  if (!s.abrirPrompt())
    return nullptr;
  s.pedir(QString::number(nuli));
  return s.editor();
}

QVariant campo(Editor &s, const char *c, qint64 nuli = 7) {
  return s.c().escalar(QStringLiteral("SELECT %1 FROM LIBROS WHERE NULI = ?1").arg(c), {nuli});
}

// Desk A shows document 7 ("La casa de Bernarda Alba": a genre, a language
// and an audience) and changes its location; desk B does something else to
// it meanwhile; then A saves.
TEST(EditorOtroPuesto, GuardarSoloEscribeLoQueCambioYNuncaSobreOtroDocumento) {
  const struct Caso {
    const char *nombre;
    const char *otro;                 // desk B's statements; %G %I %P are 7's codes as loaded
    const char *ubicacionB = nullptr; // B's own location for 7, when it set one
    ui::Respuesta respuesta = ui::Respuesta::Si; // to 1203, when asked
    int mensaje = 0;                             // the refusal shown (0: saved)
    bool pregunta = false;                       // 1203 asked
    const char *ubicacion = "Sala A";            // UBIC of 7 afterwards (nullptr: no 7)
    const char *nota = nullptr;                  // NOTA of 7 afterwards, when B set one
    qint64 genero = -1;                          // GENE afterwards (-1: as loaded)
  } casos[] = {
      {"borrado", "DELETE FROM LIBROS WHERE NULI = 7", nullptr, ui::Respuesta::Si, 1110, false,
       nullptr},
      {"renumerado", "UPDATE LIBROS SET NULI = 900 WHERE NULI = 7", nullptr, ui::Respuesta::Si,
       1110, false, nullptr},
      {"número vuelto a usar",
       "DELETE FROM LIBROS WHERE NULI = 7; "
       "INSERT INTO LIBROS (NULI, TITU, UBIC) VALUES (7, 'Documento nuevo de B', 'Sala B')",
       nullptr, ui::Respuesta::Si, 1110, false, "Sala B"},
      // 7 and the documents catalogued after it deleted: the new 7 is the
      // table's newest row, where the engine would give it 7's own rowid.
      {"número vuelto a usar tras borrar el más reciente",
       "DELETE FROM LIBROS WHERE rowid >= (SELECT rowid FROM LIBROS WHERE NULI = 7); "
       "INSERT INTO LIBROS (NULI, TITU) VALUES (7, 'Documento nuevo de B')",
       nullptr, ui::Respuesta::Si, 1110, false, ""},
      {"entradas renombradas", "UPDATE GENECINE SET NOMB = NOMB || ' clásico' WHERE NUGE = %G; "
                               "UPDATE IDIOMAS SET NOMB = NOMB || ' de España' WHERE NUID = %I; "
                               "UPDATE CALIFICACION SET NOMB = NOMB || ' (12-16)' WHERE NUCA = %P"},
      {"género borrado: sus documentos pasan al 27",
       "UPDATE LIBROS SET GENE = 27 WHERE GENE = %G; DELETE FROM GENECINE WHERE NUGE = %G", nullptr,
       ui::Respuesta::Si, 0, false, "Sala A", nullptr, 27},
      {"otro dato cambiado", "UPDATE LIBROS SET NOTA = 'Nota de B' WHERE NULI = 7", nullptr,
       ui::Respuesta::Si, 0, false, "Sala A", "Nota de B"},
      {"el mismo dato, Sí", "UPDATE LIBROS SET UBIC = 'Sala B' WHERE NULI = 7", "Sala B",
       ui::Respuesta::Si, 0, true, "Sala A"},
      {"el mismo dato, No", "UPDATE LIBROS SET UBIC = 'Sala B' WHERE NULI = 7", "Sala B",
       ui::Respuesta::No, 0, true, "Sala B"},
      {"el mismo dato, el mismo valor", "UPDATE LIBROS SET UBIC = 'Sala A' WHERE NULI = 7",
       "Sala A"},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    Editor s;
    const QString g = campo(s, "GENE").toString(), i = campo(s, "IDIO").toString(),
                  p = campo(s, "PUBL").toString();
    ASSERT_NE(g, "0");
    ASSERT_NE(i, "0");
    ASSERT_NE(p, "0");
    IntroLibros *e = modificar(s, 7);
    ASSERT_TRUE(e);
    prueba::OtroPuesto b(s.app());
    for (QString sql : QString::fromUtf8(k.otro).split("; "))
      b.sql(sql.replace("%G", g).replace("%I", i).replace("%P", p));
    e->ponerTexto(24, "Sala A");
    if (k.pregunta)
      s.cuadros.responder(k.respuesta);
    e->BtnAceptar->click();
    QStringList vistos = s.textosVistos();
    if (k.pregunta) {
      EXPECT_EQ(vistos.value(0), s.msg(1203));
    } else if (k.mensaje) {
      EXPECT_EQ(vistos.value(0), s.msg(k.mensaje));
    } else {
      EXPECT_TRUE(vistos.isEmpty()) << vistos.join('\n').toStdString();
    }
    EXPECT_EQ(s.c().nivelTransaccion(), 0);
    if (!k.ubicacion) {
      EXPECT_TRUE(campo(s, "UBIC").isNull());
    } else {
      EXPECT_EQ(campo(s, "UBIC").toString(), QString::fromUtf8(k.ubicacion));
    }
    if (k.mensaje == 1110) {
      // Whatever holds the number or the document now is as desk B left it.
      EXPECT_EQ(campo(s, "UBIC", 900).toString(),
                QString::fromUtf8(k.otro).contains("900") ? "Estantería 3" : "");
      e->close();
      continue;
    }
    EXPECT_EQ(campo(s, "TITU").toString(), "La casa de Bernarda Alba");
    EXPECT_EQ(campo(s, "GENE").toLongLong(), k.genero >= 0 ? k.genero : g.toLongLong());
    EXPECT_EQ(campo(s, "IDIO").toString(), i);
    EXPECT_EQ(campo(s, "PUBL").toString(), p);
    if (k.nota) {
      EXPECT_EQ(campo(s, "NOTA").toString(), QString::fromUtf8(k.nota));
      // The editor shows what the other desk saved too.
      EXPECT_EQ(e->texto(25), QString::fromUtf8(k.nota));
    }
    e->close();
  }
}

// An entry chosen in a combo and deleted at the other desk before the save
// is refused by name, never stored as no entry.
TEST(EditorOtroPuesto, UnaEntradaElegidaQueOtroPuestoBorroSeRehusa) {
  Editor s;
  const qint64 antes = campo(s, "IDIO").toLongLong();
  IntroLibros *e = modificar(s, 7);
  ASSERT_TRUE(e);
  int otra = -1;
  for (int n = 1; n < e->Idioma->count() && otra < 0; ++n)
    if (e->Idioma->currentIndex() != n)
      otra = n;
  ASSERT_GT(otra, 0);
  const QString nombre = e->Idioma->itemText(otra);
  e->Idioma->setCurrentIndex(otra);
  prueba::OtroPuesto b(s.app());
  b.sql("DELETE FROM IDIOMAS WHERE NOMB = ?1", {nombre});
  e->BtnAceptar->click();
  EXPECT_EQ(s.textosVistos(), QStringList{s.msg(1202).arg(nombre)});
  EXPECT_EQ(campo(s, "IDIO").toLongLong(), antes);
  EXPECT_EQ(s.c().nivelTransaccion(), 0);
  e->close();
}

} // namespace
