// The save of a document without its window: what it writes, what it refuses
// and that a refusal or an engine error leaves the catalogue as it was.
#include "catalogue/guardar.h"
#include "shared/textos.h"

#include "app/aplicacion.h"
#include "platform/db/consulta.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"

#include <functional>
#include <gtest/gtest.h>

using catalogo::Guardado;
using catalogo::Valores;

namespace {

// A sample catalogue with two documents of known rows: 901, a film that
// adapts a novel and has contents; 902, a book with a literary genre.
struct Banco {
  // Each Banco gets its own prueba::AppTemporal, and the constructor adds documents 901 and 902 to
  // it. The table test builds a new Banco for every case, so no case sees another case's writes.
  prueba::AppTemporal t;
  // The save must show no message box of its own; several cases check that cuadros.vistos stays
  // empty.
  prueba::Cuadros cuadros;
  // guardar's callback appends every question the save asks here and answers each one with
  // respuesta. Setting respuesta to false makes the save end as refused.
  QStringList preguntas;
  bool respuesta = true;
  // Names the constructor reads from the lookup tables. The n fields hold the matching codes, so
  // cases can check that a name was stored as its code.
  QString idioma, formato, publico, generoCine, generoLiterario, soloCine;
  qint64 nIdioma = 0, nFormato = 0, nPublico = 0, nGeneroCine = 0, nGeneroLiterario = 0;

  Banco() {
    db::Conexion &k = c();
    // Only the first row of each query is read: column 0 is the name and column 1 the code. The
    // ORDER BY decides which row that is, for example the language with the highest NUID.
    auto nombreCodigo = [&](const char *sql, QString &nombre, qint64 &codigo) {
      db::Consulta q = k.consulta(QString::fromUtf8(sql));
      nombre = q.campo(0).toString();
      codigo = q.campo(1).toLongLong();
    };
    // Formats and ratings are picked the same way by highest code. Genres are picked by name
    // within TIPO 1 (film) or TIPO 2 (literary).
    nombreCodigo("SELECT NOMB, NUID FROM IDIOMAS ORDER BY NUID DESC", idioma, nIdioma);
    nombreCodigo("SELECT NOMB, NUFO FROM FORMATOS ORDER BY NUFO DESC", formato, nFormato);
    nombreCodigo("SELECT NOMB, NUCA FROM CALIFICACION ORDER BY NUCA DESC", publico, nPublico);
    nombreCodigo("SELECT NOMB, NUGE FROM GENECINE WHERE TIPO = 1 ORDER BY NOMB", generoCine,
                 nGeneroCine);
    nombreCodigo("SELECT NOMB, NUGE FROM GENECINE WHERE TIPO = 2 ORDER BY NOMB", generoLiterario,
                 nGeneroLiterario);
    // A film genre's name that no literary genre has.
    soloCine = k.escalar("SELECT NOMB FROM GENECINE WHERE TIPO = 1 AND NOMB NOT IN "
                         "(SELECT NOMB FROM GENECINE WHERE TIPO = 2) ORDER BY NOMB")
                   .toString();
    // Document 901 is a type 10 film with ADAP 'S', a colour, a film genre and FICH 0. Together
    // with the adaptation and contents rows below, it is the fixture for modifying a film.
    k.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, ADAP, FOTO, SOLI, FICH, GENE) "
              "VALUES (901, 10, 'Film', 'Dir', 'S', 'Color', '2020-05-07', 0, ?1)",
              {nGeneroCine});
    k.Execute("INSERT INTO ADAPTACIONES (NULI, TITU, AUTO) VALUES (901, 'Novela', 'Autora')");
    k.Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (901, 'Sinopsis')");
    // Document 902 is a type 0 book with ADAP 'N', no FOTO, a literary genre, and no adaptation or
    // contents row.
    k.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, ADAP, SOLI, FICH, GENE) "
              "VALUES (902, 0, 'Libro', 'Autor', 'N', '2021-01-02', 0, ?1)",
              {nGeneroLiterario});
  }
  Aplicacion &app() { return t.app(); }
  db::Conexion &c() { return app().conexion(); }

  // With 901 and 902 added, this is 902, so every new document the cases build is numbered 903.
  qint64 ultimo() { return c().escalar("SELECT max(NULI) FROM LIBROS").toLongLong(); }
  // Entry mode, the cursor on its index as the editor leaves it.
  void nuevo() {
    // Entry mode leaves the cursor on the Registro index without a seek.
    app().estado.ModoIntro = Edicion::Alta;
    app().tablas().LIBROS.setIndex("Registro");
  }
  // Modify mode puts the LIBROS cursor on nuli. ASSERT_FALSE returns only from this function, so a
  // missing row fails the test while the caller still runs.
  void modificar(qint64 nuli) {
    app().estado.ModoIntro = Edicion::Cambio;
    db::Tabla &l = app().tablas().LIBROS;
    l.setIndex("Registro");
    l.Seek("=", nuli);
    ASSERT_FALSE(l.NoMatch());
  }
  // Every box filled with a text of its own, the combos on known names.
  Valores valores(int tipo, qint64 nuli) {
    // Fills every box so the save has something to store in each field.
    Valores v;
    v.tipo = tipo;
    // The group follows from the type: 10 gives 1, 20 or 21 give 3, 1 gives 4, and any other type
    // (0, 31, 40) gives 2.
    v.grupo = tipo == 10 ? 1 : (tipo == 20 || tipo == 21) ? 3 : tipo == 1 ? 4 : 2;
    // Each text is padded with blanks so trimming shows in the stored values. Box 1 holds " t1 ",
    // and TITU is later read back as "t1".
    for (int i = 1; i <= 25; ++i)
      v.texto[i] = QStringLiteral(" t%1 ").arg(i);
    v.texto[0] = QString::number(nuli);
    v.texto[7] = "N";
    // Day/month/year input. Other cases read SOLI back as "2021-06-05".
    v.texto[10] = "5/6/2021";
    // The letter cases are mixed on purpose: "gar" is read back as SIGL "GAR", and "CIE" as LETI
    // "cie".
    v.texto[11] = "gar";
    v.texto[13] = "CIE";
    v.texto[26] = "Contenido";
    v.idioma = idioma;
    v.formato = formato;
    v.publico = publico;
    // Type 10 takes a film genre name; every other type takes a literary one.
    v.genero = tipo == 10 ? generoCine : generoLiterario;
    v.fotografia = "Color";
    v.sonido = "Mono";
    return v;
  }
  Guardado guardar(const Valores &v) {
    // The real save, with this bank's question callback in place of a dialog.
    return catalogo::guardar(app(), v, [this](const QString &p) {
      preguntas << p;
      return respuesta;
    });
  }
  QVariant campo(qint64 nuli, const char *f) {
    // The field name is put into the SQL text. Only names written in the tests reach it.
    return c().escalar(QStringLiteral("SELECT %1 FROM LIBROS WHERE NULI = ?1").arg(f), {nuli});
  }
  QString adaptacion(qint64 nuli) {
    db::Consulta q = c().consulta("SELECT TITU, AUTO FROM ADAPTACIONES WHERE NULI = ?1", {nuli});
    // Returns "-" when no adaptation row exists, else "title/author". So "/" means a row whose
    // title and author are both empty.
    return q.Eof() ? QStringLiteral("-") : q.campo(0).toString() + '/' + q.campo(1).toString();
  }
  QVariant contenido(qint64 nuli) {
    // Null both when there is no contents row and when its memo is null.
    return c().escalar("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = ?1", {nuli});
  }
  // Every row of the catalogue tables, to see that nothing was written.
  QString volcado() {
    // Dumps LIBROS, CONTENIDO and ADAPTACIONES row by row, in rowid order, with tab-separated
    // fields. Comparing two dumps shows whether the save wrote anything to those tables.
    QString r;
    for (const char *t : {"LIBROS", "CONTENIDO", "ADAPTACIONES"}) {
      db::Consulta q = c().consulta(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
      for (; !q.Eof(); q.MoveNext()) {
        for (int i = 0; i < q.numCampos(); ++i)
          r += q.campo(i).toString() + '\t';
        r += '\n';
      }
    }
    return r;
  }
};

// One row of the table test: how to prepare the values, and what the save must return and leave
// behind.
struct Caso {
  const char *nombre;
  // Sets the mode and returns the values to save.
  std::function<Valores(Banco &)> preparar;
  // fin and mensaje are the expected result; mensaje 0 expects no message number. escribe chooses
  // whether the dump must differ afterwards or stay equal.
  Resultado::Fin fin;
  int mensaje;
  bool escribe; // whether the catalogue tables may change
  // An optional extra check, run after the common ones with the bank and the result.
  std::function<void(Banco &, const Guardado &)> comprobar;
};

// Entry mode with the number after the highest one, which is 903 on this bank.
Valores nuevoDe(Banco &b, int tipo) {
  b.nuevo();
  return b.valores(tipo, b.ultimo() + 1);
}
// For a film, the adaptation letter and boxes are set to what row 901 already stores. A case then
// differs from the file only in what it changes.
Valores modificado(Banco &b, qint64 nuli, int tipo) {
  b.modificar(nuli);
  Valores v = b.valores(tipo, nuli);
  if (tipo == 10) {
    v.texto[7] = "S";
    v.adaptacionTitulo = "Novela";
    v.adaptacionAutor = "Autora";
  }
  return v;
}

const QList<Caso> &casos() {
  using E = Resultado::Fin;
  // Built once and shared. Each lambda takes the Banco it is run on, so the list holds no state of
  // its own.
  static const QList<Caso> c{
      {"title and author empty",
       [](Banco &b) {
         // Both title and author missing.
         Valores v = nuevoDe(b, 0);
         v.texto[1].clear();
         v.texto[3].clear();
         return v;
       },
       E::Rehusado, 813, false,
       [](Banco &b, const Guardado &r) {
         // Focus goes back to box 1, and the text is message 813 wrapped in ¿ and ?. The check
         // fails before any question is asked.
         EXPECT_EQ(r.foco, 1);
         EXPECT_EQ(r.resultado.texto, "¿" + b.app().TextoMensaje(813) + "?");
         EXPECT_TRUE(b.preguntas.isEmpty());
       }},
      {"blank title and no author",
       [](Banco &b) {
         Valores v = nuevoDe(b, 0);
         // A title of blanks counts as empty.
         v.texto[1] = "   ";
         v.texto[3].clear();
         return v;
       },
       E::Rehusado,
       813,
       false,
       {}},
      {"KESTOR without a class",
       [](Banco &b) {
         // Under the centre name KESTOR a blank class (box 12) is refused. The result has no
         // message number and shows no box; focus goes to box 12.
         b.app().ajustes.NombreCentro = "KESTOR";
         Valores v = nuevoDe(b, 0);
         v.texto[12] = "  ";
         return v;
       },
       E::Rehusado, 0, false,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.foco, 12);
         EXPECT_TRUE(b.cuadros.vistos.isEmpty());
         EXPECT_TRUE(b.preguntas.isEmpty());
       }},
      {"No to the question",
       [](Banco &b) {
         // The question is message 113 followed by the title in upper case and "?". Answering No
         // refuses and writes nothing.
         b.respuesta = false;
         Valores v = nuevoDe(b, 0);
         v.texto[1] = "la casa";
         return v;
       },
       E::Rehusado, 0, false,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.preguntas, QStringList{b.app().TextoMensaje(113) + "LA CASA?"});
       }},
      {"number in use",
       [](Banco &b) {
         Valores v = nuevoDe(b, 0);
         // 901 is taken. The refusal proposes 903 in r.numero, returns the in-use text instead of
         // showing it, and leaves RegistroPropuesto at 1.
         v.texto[0] = "901";
         return v;
       },
       E::Rehusado, 110, false,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.numero, 903);
         // The editor shows the refusal; the save, inside its transaction, does not.
         EXPECT_TRUE(b.cuadros.vistos.isEmpty());
         EXPECT_EQ(r.resultado.texto, TextoRegistroEnUso(b.app()));
         EXPECT_EQ(b.app().estado.RegistroPropuesto, 1);
       }},
      {"a number beyond the whole-number key",
       [](Banco &b) {
         Valores v = nuevoDe(b, 0);
         // 2147483648 is one past 2147483647, the largest 32-bit signed integer. The text is
         // message 1101 with that limit, then '\r' and message 111, and the proposal is still 903.
         v.texto[0] = "2147483648";
         return v;
       },
       // Said as such: the number is not in use.
       E::Rehusado, 1101, false,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.numero, 903);
         EXPECT_EQ(r.resultado.texto,
                   b.app().TextoMensaje(1101).arg(2147483647) + '\r' + b.app().TextoMensaje(111));
       }},
      {"entry without a date",
       [](Banco &b) {
         Valores v = nuevoDe(b, 0);
         // A new document may have no date: SOLI is stored as null, and the title is trimmed.
         v.texto[10].clear();
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.numero, 903);
         EXPECT_TRUE(b.campo(903, "SOLI").isNull());
         EXPECT_EQ(b.campo(903, "TITU").toString(), "t1"); // trimmed
       }},
      {"modify with an empty date",
       [](Banco &b) {
         // A modified document needs a date. The refusal returns focus to box 10 and leaves the
         // cursor on 902.
         Valores v = modificado(b, 902, 0);
         v.texto[10].clear();
         return v;
       },
       E::Rehusado, 155, false,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.foco, 10);
         EXPECT_EQ(b.app().tablas().LIBROS.campo("NULI").toLongLong(), 902);
       }},
      {"modify with an invalid date",
       [](Banco &b) {
         Valores v = modificado(b, 902, 0);
         // 31 February does not exist, so this is refused like an empty date.
         v.texto[10] = "31/2/2021";
         return v;
       },
       E::Rehusado,
       155,
       false,
       {}},
      // A name no longer on file is never stored as no entry.
      {"unknown language, rating and format names",
       [](Banco &b) {
         Valores v = nuevoDe(b, 10);
         // Any unknown lookup name refuses the whole save, and message 1202 is filled in with that
         // name.
         v.idioma = v.publico = v.formato = "No existe";
         return v;
       },
       E::Rehusado, 1202, false,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.resultado.texto, b.app().TextoMensaje(1202).arg("No existe"));
       }},
      {"known names give their codes", [](Banco &b) { return nuevoDe(b, 10); }, E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.campo(903, "IDIO").toLongLong(), b.nIdioma);
         EXPECT_EQ(b.campo(903, "PUBL").toLongLong(), b.nPublico);
         EXPECT_EQ(b.campo(903, "FORM").toLongLong(), b.nFormato);
         EXPECT_EQ(b.campo(903, "GENE").toLongLong(), b.nGeneroCine);
       }},
      {"format of a printed document and of multimedia",
       [](Banco &b) {
         // Saving 901 as type 0 stores FORM 0. The check then saves 902 as type 40 and expects
         // FORM 0 and GENE 0 as well.
         Valores v = modificado(b, 901, 0);
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.campo(901, "FORM").toLongLong(), 0);
         b.modificar(902);
         Valores v = b.valores(40, 902);
         ASSERT_EQ(b.guardar(v).resultado.fin, Resultado::Fin::Hecho);
         EXPECT_EQ(b.campo(902, "FORM").toLongLong(), 0);
         EXPECT_EQ(b.campo(902, "GENE").toLongLong(), 0);
       }},
      {"new document, genre only in another group",
       [](Banco &b) {
         // A genre name found only among film genres is stored as 0 for a new book.
         Valores v = nuevoDe(b, 0);
         v.genero = b.soloCine;
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) { EXPECT_EQ(b.campo(903, "GENE").toLongLong(), 0); }},
      {"modified document, genre only in another group",
       [](Banco &b) {
         // For a modified book the same unknown name leaves its stored literary genre in place.
         Valores v = modificado(b, 902, 0);
         v.genero = b.soloCine;
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.campo(902, "GENE").toLongLong(), b.nGeneroLiterario);
       }},
      {"new film S with empty adaptation boxes",
       [](Banco &b) {
         Valores v = nuevoDe(b, 10);
         // A small "s" on a new film is stored as "S", with an adaptation row whose title and
         // author are empty.
         v.texto[7] = "s";
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.campo(903, "ADAP").toString(), "S");
         EXPECT_EQ(b.adaptacion(903), "/");
       }},
      {"new book with S leaves no adaptation",
       [](Banco &b) {
         Valores v = nuevoDe(b, 0);
         // A type 0 document takes no adaptation: "S" is stored as "N" and no row is made, even
         // with a title typed.
         v.texto[7] = "S";
         v.adaptacionTitulo = "X";
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.campo(903, "ADAP").toString(), "N");
         EXPECT_EQ(b.adaptacion(903), "-");
       }},
      {"modify S changes the adaptation row",
       [](Banco &b) {
         // Only the title changes; the stored author stays, and the result reports "S".
         Valores v = modificado(b, 901, 10);
         v.adaptacionTitulo = "Otra novela";
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(b.adaptacion(901), "Otra novela/Autora");
         EXPECT_EQ(r.adaptacion, "S");
       }},
      {"modify S adds the adaptation row",
       [](Banco &b) {
         // With the row gone beforehand, an "S" save has to insert it.
         b.c().Execute("DELETE FROM ADAPTACIONES");
         return modificado(b, 901, 10);
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) { EXPECT_EQ(b.adaptacion(901), "Novela/Autora"); }},
      {"modify N deletes the adaptation row",
       [](Banco &b) {
         Valores v = modificado(b, 901, 10);
         v.texto[7] = "N";
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.adaptacion(901), "-");
         EXPECT_EQ(b.campo(901, "ADAP").toString(), "N");
       }},
      {"film turned into a book",
       [](Banco &b) {
         // Changing the film into a type 0 book drops its adaptation row, stores ADAP "N" and
         // empties FOTO.
         Valores v = modificado(b, 901, 10);
         v.tipo = 0;
         v.grupo = 2;
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.adaptacion(901), "-");
         EXPECT_EQ(b.campo(901, "ADAP").toString(), "N");
         EXPECT_EQ(b.campo(901, "FOTO").toString(), "");
       }},
      {"modify with both adaptation boxes empty",
       [](Banco &b) {
         // "S" with nothing in either box is stored as "N", and the row is deleted.
         Valores v = modificado(b, 901, 10);
         v.adaptacionTitulo.clear();
         v.adaptacionAutor.clear();
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.adaptacion, "N");
         EXPECT_EQ(b.campo(901, "ADAP").toString(), "N");
         EXPECT_EQ(b.adaptacion(901), "-");
       }},
      {"modify keeps a small s and its adaptation row, stale boxes or none",
       [](Banco &b) {
         // A stored small "s" is kept as it is, and the adaptation row is left untouched whatever
         // the boxes hold.
         b.c().Execute("UPDATE LIBROS SET ADAP = 's' WHERE NULI = 901");
         Valores v = modificado(b, 901, 10);
         v.texto[7] = "s";
         v.adaptacionTitulo = "La casa de Bernarda Alba";
         v.adaptacionAutor = "Otro";
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.adaptacion, "s");
         EXPECT_EQ(b.campo(901, "ADAP").toString(), "s");
         EXPECT_EQ(b.adaptacion(901), "Novela/Autora");
       }},
      {"modify keeps another letter with empty boxes",
       [](Banco &b) {
         // Any other stored letter is treated the same way.
         b.c().Execute("UPDATE LIBROS SET ADAP = 'X' WHERE NULI = 901");
         Valores v = modificado(b, 901, 10);
         v.texto[7] = "X";
         v.adaptacionTitulo.clear();
         v.adaptacionAutor.clear();
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &r) {
         EXPECT_EQ(r.adaptacion, "X");
         EXPECT_EQ(b.campo(901, "ADAP").toString(), "X");
         EXPECT_EQ(b.adaptacion(901), "Novela/Autora");
       }},
      {"contents emptied",
       [](Banco &b) {
         Valores v = modificado(b, 901, 10);
         // Empty contents leave CONTMEMO null.
         v.texto[26].clear();
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) { EXPECT_TRUE(b.contenido(901).isNull()); }},
      {"contents of blanks only",
       [](Banco &b) {
         Valores v = modificado(b, 901, 10);
         // Blanks and line breaks alone also count as empty.
         v.texto[26] = "  \n ";
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) { EXPECT_TRUE(b.contenido(901).isNull()); }},
      {"new document, contents of blanks only",
       [](Banco &b) {
         Valores v = nuevoDe(b, 0);
         v.texto[26] = "   ";
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) { EXPECT_TRUE(b.contenido(903).isNull()); }},
      {"long contents, blanks kept",
       [](Banco &b) {
         Valores v = modificado(b, 902, 0);
         // Real text is stored as typed: 100000 accented letters with the leading and trailing
         // blanks kept.
         v.texto[26] = " " + QString(100000, QChar(u'é')) + " ";
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.contenido(902).toString(), " " + QString(100000, QChar(u'é')) + " ");
       }},
      {"a colour of 60 characters",
       [](Banco &b) {
         Valores v = nuevoDe(b, 10);
         // The colour is cut to its first 50 characters.
         v.fotografia = QString(60, 'c');
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         EXPECT_EQ(b.campo(903, "FOTO").toString(), QString(50, 'c'));
       }},
      {"new document marked for printing, call-number letters",
       [](Banco &b) { return nuevoDe(b, 0); }, E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         // New documents get FICH -1. The call-number letters change case, DESI stays 0, and the
         // date is stored as year-month-day.
         EXPECT_EQ(b.campo(903, "FICH").toInt(), -1);
         EXPECT_EQ(b.campo(903, "SIGL").toString(), "GAR");
         EXPECT_EQ(b.campo(903, "LETI").toString(), "cie");
         EXPECT_EQ(b.campo(903, "DESI").toInt(), 0);
         EXPECT_EQ(b.campo(903, "SOLI").toString(), "2021-06-05");
         EXPECT_EQ(b.contenido(903).toString(), "Contenido");
       }},
      {"modified document keeps its print mark",
       [](Banco &b) {
         Valores v = modificado(b, 902, 0);
         v.desiderata = true;
         return v;
       },
       E::Hecho, 0, true,
       [](Banco &b, const Guardado &) {
         // A modified document keeps FICH 0 and takes DESI 1. The cursor is left on 902 with the
         // Registro index, so the editor can stay where it was.
         EXPECT_EQ(b.campo(902, "FICH").toInt(), 0);
         EXPECT_EQ(b.campo(902, "DESI").toInt(), 1);
         EXPECT_EQ(b.campo(902, "SOLI").toString(), "2021-06-05");
         EXPECT_EQ(b.app().tablas().LIBROS.campo("NULI").toLongLong(), 902);
         EXPECT_EQ(b.app().tablas().LIBROS.Index(), "Registro");
       }},
  };
  return c;
}

// Each case gets a fresh bank. The dump is taken after preparar, so writes made while preparing
// are not counted as the save's.
TEST(Guardado, CasosDeLaTabla) {
  for (const Caso &k : casos()) {
    SCOPED_TRACE(k.nombre);
    Banco b;
    const Valores v = k.preparar(b);
    const QString antes = b.volcado();
    const Guardado r = b.guardar(v);
    EXPECT_EQ(r.resultado.fin, k.fin);
    EXPECT_EQ(r.resultado.mensaje, k.mensaje);
    // Whatever the outcome, the save must leave no transaction open.
    EXPECT_EQ(b.c().nivelTransaccion(), 0);
    if (!k.escribe) {
      EXPECT_EQ(b.volcado(), antes);
    } else {
      EXPECT_NE(b.volcado(), antes);
    }
    if (k.comprobar)
      k.comprobar(b, r);
  }
}

// The fields each type leaves empty, whatever its boxes hold.
TEST(Guardado, CamposQueElTipoNoUsaQuedanVacios) {
  // For each type, which fields must end up empty and which must keep the box text.
  const struct {
    int tipo;
    QStringList vacios, llenos;
  } tipos[] = {
      {0, {"FOTO"}, {"AUT2", "ISBN", "EDIC", "VOLU", "TAMA"}},
      // A periodical's ISBN box is hidden: a new one, or a document changed
      // into one, is stored without what the box held.
      {1, {"FOTO", "ISBN"}, {"AUT2", "EDIC", "VOLU", "TAMA"}},
      {10, {"AUT2", "EDIC", "VOLU", "TAMA"}, {"ISBN", "FOTO"}},
      {20, {"ISBN", "EDIC", "TAMA"}, {"AUT2", "VOLU", "FOTO"}},
      {31, {"ISBN", "FOTO"}, {"AUT2", "EDIC", "VOLU", "TAMA"}},
      {40, {"FOTO"}, {"AUT2", "ISBN", "EDIC", "VOLU", "TAMA"}},
  };
  for (const auto &t : tipos) {
    SCOPED_TRACE(t.tipo);
    // Filling 902 first means that a save which only kept old values would fail the empty checks.
    Banco b;
    // A template that fills every field, as the last document does.
    b.c().Execute("UPDATE LIBROS SET AUT2='x', ISBN='x', EDIC='x', VOLU='x', TAMA='x', FOTO='x' "
                  "WHERE NULI = 902");
    // The new document (903) is saved first, then 902 is modified, both in the same bank.
    for (bool nuevo : {true, false}) {
      const qint64 n = nuevo ? 903 : 902;
      Valores v = nuevo ? nuevoDe(b, t.tipo) : modificado(b, 902, t.tipo);
      // Set again so the type under test is the one stored.
      v.tipo = t.tipo;
      ASSERT_EQ(b.guardar(v).resultado.fin, Resultado::Fin::Hecho);
      for (const QString &f : t.vacios)
        EXPECT_EQ(b.campo(n, f.toLatin1()).toString(), "") << f.toStdString() << nuevo;
      for (const QString &f : t.llenos)
        EXPECT_NE(b.campo(n, f.toLatin1()).toString(), "") << f.toStdString() << nuevo;
      EXPECT_EQ(b.campo(n, "TIPO").toInt(), t.tipo);
    }
  }
}

// A refused number, then the proposal: the second save stores it.
TEST(Guardado, NumeroEnUsoYLaPropuestaSeGuarda) {
  // The in-use refusal gives a number, and saving again with that number succeeds.
  Banco b;
  Valores v = nuevoDe(b, 0);
  v.texto[0] = "902";
  const Guardado r = b.guardar(v);
  ASSERT_EQ(r.resultado.mensaje, 110);
  v.texto[0] = QString::number(r.numero);
  EXPECT_EQ(b.guardar(v).resultado.fin, Resultado::Fin::Hecho);
  // Two questions across the two saves, both answered Yes.
  EXPECT_EQ(b.preguntas.size(), 2);
  EXPECT_EQ(b.campo(903, "TITU").toString(), "t1");
}

// On an empty catalogue only a whole number from 1 is taken.
TEST(Guardado, NumeroDeUnCatalogoVacio) {
  // With LIBROS empty, "0", "3.5", "12a" and "-4" are each refused with message 110 and proposal
  // 1. " 7 " is trimmed and accepted.
  const struct {
    const char *texto;
    bool vale;
  } casos[] = {{"0", false}, {"3.5", false}, {"12a", false}, {"-4", false}, {" 7 ", true}};
  for (const auto &k : casos) {
    SCOPED_TRACE(k.texto);
    Banco b;
    b.c().Execute("DELETE FROM LIBROS");
    Valores v = nuevoDe(b, 0);
    v.texto[0] = k.texto;
    const Guardado r = b.guardar(v);
    EXPECT_EQ(r.resultado.hecho(), k.vale);
    EXPECT_EQ(r.resultado.mensaje, k.vale ? 0 : 110);
    EXPECT_EQ(b.c().escalar("SELECT count(*) FROM LIBROS").toInt(), k.vale ? 1 : 0);
    if (!k.vale) {
      EXPECT_EQ(r.numero, 1);
    }
  }
}

// The engine refuses the row, or one field of it, or a companion row: the
// whole document is left out and the transaction is closed.
TEST(Guardado, UnErrorDelMotorNoDejaNadaAMedias) {
  // Each trigger makes one kind of write fail through RAISE(ABORT).
  const struct {
    const char *nombre, *disparador;
    bool nuevo;
  } casos[] = {
      {"the row", "CREATE TRIGGER t BEFORE INSERT ON LIBROS BEGIN SELECT RAISE(ABORT, 'fila'); END",
       true},
      {"one field",
       "CREATE TRIGGER t BEFORE INSERT ON LIBROS WHEN NEW.TORI = 't6' BEGIN "
       "SELECT RAISE(ABORT, 'campo'); END",
       true},
      {"the contents",
       "CREATE TRIGGER t BEFORE INSERT ON CONTENIDO BEGIN SELECT RAISE(ABORT, 'contenido'); END",
       true},
      {"a modified row",
       "CREATE TRIGGER t BEFORE UPDATE ON LIBROS BEGIN SELECT RAISE(ABORT, 'cambio'); END", false},
      {"a modified adaptation",
       "CREATE TRIGGER t BEFORE UPDATE ON ADAPTACIONES BEGIN SELECT RAISE(ABORT, 'adap'); END",
       false},
  };
  for (const auto &k : casos) {
    SCOPED_TRACE(k.nombre);
    Banco b;
    b.c().Execute(k.disparador);
    // Every case sets "S" and a changed title, so the save also writes the adaptation row. That
    // gives the ADAPTACIONES trigger a write to stop.
    Valores v = k.nuevo ? nuevoDe(b, 10) : modificado(b, 901, 10);
    v.texto[7] = "S";
    v.adaptacionTitulo = "Cambiada";
    const QString antes = b.volcado();
    const Guardado r = b.guardar(v);
    // The failure text starts with message 680 and has more after it. The dump, the transaction
    // level and the cursor's edit state must all be back to before the save.
    EXPECT_TRUE(r.resultado.fallo());
    EXPECT_TRUE(r.resultado.texto.startsWith(b.app().TextoMensaje(680)))
        << r.resultado.texto.toStdString();
    EXPECT_GT(r.resultado.texto.size(), b.app().TextoMensaje(680).size());
    EXPECT_EQ(b.c().nivelTransaccion(), 0);
    EXPECT_EQ(b.volcado(), antes);
    EXPECT_FALSE(b.app().tablas().LIBROS.editando());
    // The catalogue takes the next save normally.
    b.c().Execute("DROP TRIGGER t");
    // Once the trigger is dropped, the same values save normally, so the failed save left nothing
    // in the way.
    EXPECT_EQ(b.guardar(v).resultado.fin, Resultado::Fin::Hecho);
  }
}

} // namespace
