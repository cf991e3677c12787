// The rules of the authority tables, without the window: lists, the search by
// first letters, adding, renaming and deleting with what each carries into
// the documents.
#include "ayuda.h"

#include "data/datos.h"

#include <gtest/gtest.h>

using namespace autoridad;
using prueba::contar;
using prueba::contextoDe;
using prueba::textos;

namespace {

// The seven modes whose entries are names with a numeric code and a fallback entry. The loops
// below run each rule across all of them.
const QStringList kListas = {"GCi", "GLi", "GMu", "PPe", "FVi", "FId", "FCa"};

// Dereferences modoDe's result without a check, so only contexts that have a mode may be passed.
Fichero fichero(Aplicacion &app, const char *contexto) {
  return Fichero(app, *modoDe(contextoDe(QLatin1String(contexto))));
}

// Keeps just the names, in list order, for comparing with expected string lists.
QStringList nombres(const QList<Entrada> &filas) {
  QStringList r;
  for (const Entrada &e : filas)
    r << e.nombre;
  return r;
}

// The table and code field of a list mode.
QString tablaDe(const QString &ctx) {
  return QLatin1String(modoDe(contextoDe(ctx))->tabla);
}
QString codigoDe(const QString &ctx) {
  return QLatin1String(modoDe(contextoDe(ctx))->campoCodigo);
}

} // namespace

// Each of the ten context strings gives a mode whose contexto is that same context. The four
// contexts checked after them give a null mode.
TEST(AutoridadModos, SoloLosDiezContextosAbrenUnModo) {
  for (const char *c : {"MRe", "CDU", "MCu", "GCi", "GLi", "GMu", "PPe", "FVi", "FId", "FCa"}) {
    const DefModo *m = modoDe(contextoDe(QLatin1String(c)));
    ASSERT_NE(m, nullptr) << c;
    EXPECT_EQ(m->contexto, contextoDe(QLatin1String(c))) << c;
  }
  for (Contexto c : {Contexto::Ninguno, Contexto::Reserva, Contexto::SociosARenovar,
                     Contexto::PrestamosPorFecha})
    EXPECT_EQ(modoDe(c), nullptr) << int(c);
}

// For genre groups 1 to 4, listaInicial returns exactly the GENECINE rows of that TIPO, in the
// order of an ORDER BY NOMB query.
TEST(AutoridadListaInicial, CadaGrupoDeGeneroSoloTraeLosSuyosPorNombre) {
  auto t = prueba::sinDemo();
  for (int grupo = 1; grupo <= 4; ++grupo) {
    const char *ctx = grupo == 1 ? "GCi" : grupo == 2 ? "GLi" : grupo == 3 ? "GMu" : "PPe";
    const QList<Entrada> filas = fichero(t.app(), ctx).listaInicial();
    EXPECT_EQ(nombres(filas),
              textos(t.app(), "SELECT NOMB FROM GENECINE WHERE TIPO = ?1 ORDER BY NOMB", {grupo}))
        << ctx;
    // The fallback entry is in every group.
    EXPECT_TRUE(std::any_of(filas.begin(), filas.end(), [](const Entrada &e) {
      // The fallback has key 27 and code "27" in every one of the four groups.
      return e.clave == 27 && e.codigo == "27";
    })) << ctx;
  }
  // Accents order as a dictionary does: Cómic between Ciencia ficción and Cuento.
  const QStringList lit = nombres(fichero(t.app(), "GLi").listaInicial());
  EXPECT_LT(lit.indexOf("Ciencia ficción"), lit.indexOf("Cómic"));
  EXPECT_LT(lit.indexOf("Cómic"), lit.indexOf("Cuento"));
}

// In the course list, numero is the key as text and codigo is the SIN letter stored with that key
// and name. References and CDU start with an empty list.
TEST(AutoridadListaInicial, CursosConSuLetraYSuNumero_ReferenciasYCDUNada) {
  auto t = prueba::sinDemo();
  const QList<Entrada> cursos = fichero(t.app(), "MCu").listaInicial();
  ASSERT_FALSE(cursos.isEmpty());
  for (const Entrada &e : cursos) {
    EXPECT_EQ(e.numero, QString::number(e.clave));
    EXPECT_EQ(textos(t.app(), "SELECT SIN FROM CURSOS WHERE NUCU = ?1 AND OCUP = ?2",
                     {e.clave, e.nombre}),
              QStringList{e.codigo});
  }
  EXPECT_TRUE(fichero(t.app(), "MRe").listaInicial().isEmpty());
  EXPECT_TRUE(fichero(t.app(), "CDU").listaInicial().isEmpty());
}

// A search starts at the first name at or after the typed text, comparing without case or accents,
// and takes names while they start with it. hallada is false only when no name sorts at or after
// the text.
TEST(AutoridadBusqueda, LaTiradaDeLasPrimerasLetrasTerminaEnLaPrimeraQueNoCoincide) {
  auto t = prueba::sinDemo();
  prueba::clasesCDU(t.app(), "CDU",
                    {{"7", "Arte"},
                     {"91", "Geografía"},
                     {"55", "geología"},
                     {"65", "Gestión"},
                     {"551", "Géyser"},
                     {"796", "Gestos"},
                     {"962", "Gezira"},
                     {"93", "Historia"},
                     {"82", "Novela"},
                     {"57", "Ñandúes"},
                     {"58", "Orquídeas"}});
  Fichero f = fichero(t.app(), "CDU");
  // The list's order ignores accents, so "Géyser" stands among the names that
  // start "ge" and the run ends at "Historia".
  Busqueda b = f.buscar("ge");
  // "Géyser" compares as "geyser", so it sorts after "gestos" and before "gezira". The run starts
  // at "Geografía", whose code is "91".
  EXPECT_EQ(nombres(b.filas),
            QStringList({"Geografía", "geología", "Gestión", "Gestos", "Géyser", "Gezira"}));
  EXPECT_EQ(b.filas[0].codigo, "91");
  EXPECT_TRUE(b.hallada);

  // Each case gives the typed text, the names expected, and whether a starting name was found.
  struct Caso {
    const char *texto;
    QStringList esperadas;
    bool hallada;
  } casos[] = {
      {"GEO", {"Geografía", "geología"}, true},
      {"gé", {"Geografía", "geología", "Gestión", "Gestos", "Géyser", "Gezira"}, true},
      {"géy", {"Géyser"}, true},
      {"hi", {"Historia"}, true},
      {"ar", {"Arte"}, true},
      {"n", {"Novela"}, true}, // ñ is a letter of its own, after n
      {"ñ", {"Ñandúes"}, true},
      {"b", {}, true},   // the first subject after "b" does not start with it
      {"zz", {}, false}, // nothing sorts after it
      {"",
       {"Arte", "Geografía", "geología", "Gestión", "Gestos", "Géyser", "Gezira", "Historia",
        "Novela", "Ñandúes", "Orquídeas"},
       true},
  };
  // The table holds eleven classes, so tablaVacia stays false for every case, even the empty ones.
  for (const Caso &c : casos) {
    b = f.buscar(QString::fromUtf8(c.texto));
    EXPECT_EQ(nombres(b.filas), c.esperadas) << c.texto;
    EXPECT_EQ(b.hallada, c.hallada) << c.texto;
    EXPECT_FALSE(b.tablaVacia);
  }
}

// "ge" listed nothing: the first name at or after it, "Género literario",
// starts with "GÉ", which a comparison that kept accents took for a stop.
TEST(AutoridadBusqueda, GeEncuentraGeneroLiterarioAunqueLleveAcento) {
  // Accents are ignored, so "Género" compares as "genero" and sorts before "Genética", since "r"
  // comes before "t".
  auto t = prueba::sinDemo();
  prueba::clasesCDU(
      t.app(), "CDU",
      {{"91", "Geografía"}, {"55", "Geología"}, {"82", "Género literario"}, {"575", "Genética"}});
  const Busqueda b = fichero(t.app(), "CDU").buscar("ge");
  EXPECT_EQ(nombres(b.filas),
            QStringList({"Género literario", "Genética", "Geografía", "Geología"}));
}

// On an empty table, an empty search reports tablaVacia. Once filled, "hi" finds hielo, HIGIENE
// and Historia in case-free order ("hie" < "hig" < "his"), so index 1 is HIGIENE with key 2.
TEST(AutoridadBusqueda, ReferenciasSinDistinguirMayusculas_TablaVaciaDichaComoTal) {
  auto t = prueba::sinDemo();
  Fichero f = fichero(t.app(), "MRe");
  EXPECT_TRUE(f.buscar("").tablaVacia);
  prueba::referencia(t.app(), 1, "Historia");
  prueba::referencia(t.app(), 2, "HIGIENE");
  prueba::referencia(t.app(), 3, "hielo");
  prueba::referencia(t.app(), 4, "Arte");
  const Busqueda b = f.buscar("hi");
  EXPECT_EQ(nombres(b.filas), QStringList({"hielo", "HIGIENE", "Historia"}));
  EXPECT_EQ(b.filas[1].clave, 2);
  EXPECT_FALSE(b.tablaVacia);
  // The name lists are not searched.
  EXPECT_TRUE(fichero(t.app(), "GCi").buscar("").filas.isEmpty());
}

// A new reference's key is the highest NURE plus one. It is 1 on an empty table and 8 after key 7
// is inserted directly. Deleting 8 makes 7 the highest again, so 8 is handed out once more.
TEST(AutoridadAnadirReferencia, NumeroMasAltoMasUnoYElHuecoDelUltimoSeReutiliza) {
  auto t = prueba::sinDemo();
  Fichero f = fichero(t.app(), "MRe");
  autoridad::Resultado r = f.anadir("Amistad");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.entrada.clave, 1);
  prueba::referencia(t.app(), 7, "Bosques");
  r = f.anadir("Castillos");
  EXPECT_EQ(r.entrada.clave, 8);
  ASSERT_TRUE(f.borrar(r.entrada).ok());
  EXPECT_EQ(f.anadir("Dragones").entrada.clave, 8);
}

// References are stored as their first 33 characters.
TEST(AutoridadAnadirReferencia, SeGuardanTreintaYTresLetrasYLaUnicidadMiraLoGuardado) {
  auto t = prueba::sinDemo();
  Fichero f = fichero(t.app(), "MRe");
  const QString largo = QString("Historia de la Edad Media europea y del Islam"); // 45
  autoridad::Resultado r = f.anadir(largo);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.entrada.nombre, largo.left(33));
  EXPECT_EQ(textos(t.app(), "SELECT REFE FROM REFERENC"), QStringList{largo.left(33)});
  // Another text with the same first 33 letters, in other case, would store
  // the same reference.
  r = f.anadir(largo.left(33).toUpper() + " (2)");
  EXPECT_EQ(r.motivo, Motivo::Duplicado);
  EXPECT_EQ(r.mensaje, 500);
  // An empty text and an all-space text are both SinTexto with 509, and neither is stored.
  for (const char *blanco : {"", "   "}) {
    r = f.anadir(blanco);
    EXPECT_EQ(r.motivo, Motivo::SinTexto);
    EXPECT_EQ(r.mensaje, 509);
  }
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM REFERENC"), 1);
  // An apostrophe is a character.
  EXPECT_TRUE(f.anadir("L'Alguer'); DROP TABLE LIBROS; --").ok());
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM REFERENC"), 2);
}

// For each list mode, the new entry's key and code equal its automatic field plus 500. For
// example, automatic number 12 gives key 512 and code "512", also stored in the mode's code field.
TEST(AutoridadAnadirNombre, CodigoEsElNumeroAutomaticoMasQuinientosYElGrupoDelModo) {
  auto t = prueba::sinDemo();
  for (const QString &ctx : kListas) {
    const DefModo &m = *modoDe(contextoDe(ctx));
    const autoridad::Resultado r = Fichero(t.app(), m).anadir("Nuevo " + ctx);
    ASSERT_TRUE(r.ok()) << ctx.toStdString();
    const qint64 id = contar(t.app(),
                             QStringLiteral("SELECT %1 FROM %2 WHERE NOMB = ?1")
                                 .arg(QLatin1String(m.campoAuto), tablaDe(ctx)),
                             {"Nuevo " + ctx});
    EXPECT_EQ(r.entrada.clave, id + 500) << ctx.toStdString();
    EXPECT_EQ(r.entrada.codigo, QString::number(id + 500));
    EXPECT_EQ(
        contar(t.app(),
               QStringLiteral("SELECT %1 FROM %2 WHERE NOMB = ?1").arg(codigoDe(ctx), tablaDe(ctx)),
               {"Nuevo " + ctx}),
        id + 500);
    // Modes with a non-zero tipo also store it as the TIPO of the new GENECINE row.
    if (m.tipo) {
      EXPECT_EQ(contar(t.app(), "SELECT TIPO FROM GENECINE WHERE NOMB = ?1", {"Nuevo " + ctx}),
                m.tipo);
    }
  }
}

// Each mode refuses a name it already has, ignoring case, with its own message number. "Aventuras"
// is accepted in music because the existing one belongs to another group. "Inglés antiguo" only
// starts like "Inglés", so it is accepted too.
TEST(AutoridadAnadirNombre, UnNombreRepetidoSeRechazaConElMensajeDelModo_EnOtroGrupoNo) {
  auto t = prueba::sinDemo();
  struct Caso {
    const char *ctx, *nombre;
    int mensaje; // 0: accepted
  } casos[] = {
      {"GCi", "AVENTURAS", 505}, {"GLi", "aventuras", 507}, {"GMu", "Aventuras", 0},
      {"GMu", "jazz", 506},      {"PPe", "MENSUAL", 508},   {"FVi", "dvd", 504},
      {"FId", "inglés", 502},    {"FCa", "juvenil", 503},   {"FId", "Inglés antiguo", 0},
      {"FCa", "   ", 0}, // blanks are a name like any other
  };
  for (const Caso &c : casos) {
    const autoridad::Resultado r = fichero(t.app(), c.ctx).anadir(QString::fromUtf8(c.nombre));
    EXPECT_EQ(r.mensaje, c.mensaje) << c.ctx << " " << c.nombre;
    EXPECT_EQ(r.ok(), c.mensaje == 0) << c.ctx << " " << c.nombre;
  }
}

// New course names are cut to 17 characters and their letter is upper-cased. "CICLO FORMATIVO A2"
// cuts to "CICLO FORMATIVO A", which matches the stored name apart from case, so 501 refuses it.
TEST(AutoridadAnadirCurso, DiecisieteLetrasYLaLetraEnMayusculas) {
  auto t = prueba::sinDemo();
  Fichero f = fichero(t.app(), "MCu");
  autoridad::Resultado r = f.anadir("Ciclo formativo A1", "s"); // 18 letters
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.entrada.nombre, "Ciclo formativo A");
  EXPECT_EQ(r.entrada.codigo, "S");
  EXPECT_EQ(r.entrada.numero, QString::number(r.entrada.clave));
  EXPECT_EQ(textos(t.app(), "SELECT SIN FROM CURSOS WHERE NUCU = ?1", {r.entrada.clave}),
            QStringList{"S"});
  // The same 17 letters are the same course.
  r = f.anadir("CICLO FORMATIVO A2", "N");
  EXPECT_EQ(r.mensaje, 501);
  EXPECT_TRUE(f.anadir("Taller", "N").ok());
}

// With language 2, the CDU mode works on the table "Catalan". A subject without a class is refused
// with 510, and an existing subject in other case with 339. The accepted one lands in "Catalan"
// and leaves CDU's row count as it was.
TEST(AutoridadAnadirCDU, SinClaseNoSeAnade_MateriaRepetidaTampoco_EnLaTablaDelIdioma) {
  auto t = prueba::sinDemo(2); // Catalan
  prueba::clasesCDU(t.app(), "Catalan", {{"91", "Geografia"}});
  const qint64 castellano = contar(t.app(), "SELECT count(*) FROM CDU");
  Fichero f = fichero(t.app(), "CDU");
  EXPECT_EQ(f.tabla(), "Catalan");
  autoridad::Resultado r = f.anadir("Astronomia", "");
  EXPECT_EQ(r.motivo, Motivo::SinClase);
  EXPECT_EQ(r.mensaje, 510);
  r = f.anadir("GEOGRAFIA", "911");
  EXPECT_EQ(r.mensaje, 339);
  r = f.anadir("Astronomia", "52");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.entrada.codigo, "52");
  EXPECT_EQ(textos(t.app(), "SELECT NUCO FROM Catalan WHERE MATE = 'Astronomia'"),
            QStringList{"52"});
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM CDU"), castellano);
}

// Renaming a reference to its own text, or only changing its case, succeeds because its own row
// does not count as a duplicate. Taking the other reference's text in other case is refused with
// 500.
TEST(AutoridadModificar, UnaReferenciaPuedeQuedarIgualOCambiarDeMayusculas_NoTomarOtra) {
  auto t = prueba::sinDemo();
  prueba::referencia(t.app(), 1, "Historia");
  prueba::referencia(t.app(), 2, "Arte");
  Fichero f = fichero(t.app(), "MRe");
  const Entrada historia{1, "Historia", "1", {}};
  EXPECT_TRUE(f.modificar(historia, "Historia").ok());
  autoridad::Resultado r = f.modificar(historia, "HISTORIA");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.entrada.nombre, "HISTORIA");
  r = f.modificar(r.entrada, "arte");
  EXPECT_EQ(r.mensaje, 500);
  EXPECT_EQ(textos(t.app(), "SELECT REFE FROM REFERENC ORDER BY NURE"),
            QStringList({"HISTORIA", "Arte"}));
  // A reference deleted behind the window is not written.
  t->conexion().Execute("DELETE FROM REFERENC WHERE NURE = 2");
  // The key no longer exists, so modificar reports NoExiste and inserts nothing, leaving one row.
  EXPECT_EQ(f.modificar({2, "Arte", "2", {}}, "Bellas artes").motivo, Motivo::NoExiste);
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM REFERENC"), 1);
}

// Code 27 has a row in each of the four groups. A rename is checked against the names in every
// group that code is in, and is written to all four rows.
TEST(AutoridadModificar, ElCodigoDeGeneroRenombraTodasSusFilasYMiraTodosSusGrupos) {
  auto t = prueba::sinDemo();
  Fichero cine = fichero(t.app(), "GCi");
  const Entrada sustituto{27, "Sin especificar", "27", {}};
  // 27 lives in every group, and music already has "Jazz".
  autoridad::Resultado r = cine.modificar(sustituto, "jazz");
  // The clash is with the music group's "Jazz", yet the message is 505, the one for the mode doing
  // the edit.
  EXPECT_EQ(r.mensaje, 505);
  r = cine.modificar(sustituto, "Otros");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(textos(t.app(), "SELECT DISTINCT NOMB FROM GENECINE WHERE NUGE = 27"),
            QStringList{"Otros"});
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM GENECINE WHERE NUGE = 27"), 4);
  // A name of another group is free for a code that group does not have.
  const qint64 nuge = contar(t.app(), "SELECT NUGE FROM GENECINE WHERE NOMB = 'Drama'");
  // Drama's code is found only in this group, so it may take names that other groups use, such as
  // the literary "Poesía".
  r = cine.modificar({nuge, "Drama", QString::number(nuge), {}}, "Teatro filmado");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(cine.modificar(r.entrada, "Poesía").ok()); // a literary genre's name
}

TEST(AutoridadModificar, CursoSoloConSoN_CDUDejaLosDocumentosConSuClase) {
  auto t = prueba::sinDemo();
  Fichero cursos = fichero(t.app(), "MCu");
  const Entrada primero = cursos.listaInicial().first();
  // On modify a course letter must be S or N, and an empty letter is refused too. Nothing is
  // written when it is refused.
  EXPECT_EQ(cursos.modificar(primero, "Otro nombre", "x").motivo, Motivo::LetraNoValida);
  EXPECT_EQ(cursos.modificar(primero, "Otro nombre", "").motivo, Motivo::LetraNoValida);
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM CURSOS WHERE OCUP = 'Otro nombre'"), 0);
  // Modify does not apply the 17-character cut of anadir, so this 43-character name is kept whole.
  const QString largo = "Educación Secundaria para Adultos, nivel II"; // edits keep it
  const autoridad::Resultado r = cursos.modificar(primero, largo, "s");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.entrada.nombre, largo);
  EXPECT_EQ(r.entrada.codigo, "S");

  prueba::clasesCDU(t.app(), "CDU", {{"91", "Geografía"}});
  prueba::documento(t.app(), 1, "NUCO", "91");
  Fichero cdu = fichero(t.app(), "CDU");
  const Entrada geo = cdu.buscar("geo").filas.first();
  // Changing a class from 91 to 911 rewrites the CDU row only. The document keeps "91".
  ASSERT_TRUE(cdu.modificar(geo, "Geografía física", "911").ok());
  EXPECT_EQ(textos(t.app(), "SELECT NUCO FROM LIBROS"), QStringList{"91"});
  EXPECT_EQ(textos(t.app(), "SELECT NUCO || ' ' || MATE FROM CDU"),
            QStringList{"911 Geografía física"});
}

// Deleting an entry moves its documents to the mode's fallback code and leaves other entries'
// documents alone. nuli advances by three per mode, so document numbers never repeat.
TEST(AutoridadBorrar, LosDocumentosDeUnCodigoBorradoPasanAlSustituto) {
  auto t = prueba::sinDemo();
  int nuli = 1;
  for (const QString &ctx : kListas) {
    const DefModo &m = *modoDe(contextoDe(ctx));
    Fichero f(t.app(), m);
    const Entrada e = f.anadir("Para borrar " + ctx).entrada;
    prueba::documento(t.app(), nuli++, m.campoLibros, e.clave);
    prueba::documento(t.app(), nuli++, m.campoLibros, e.clave);
    prueba::documento(t.app(), nuli++, m.campoLibros, 2); // another entry's
    QString porCodigo =
        QStringLiteral("SELECT count(*) FROM LIBROS WHERE %1 = ?1").arg(m.campoLibros);
    const qint64 antes = contar(t.app(), porCodigo, {m.sustituto});
    EXPECT_EQ(f.uso(e).documentos, 2);
    ASSERT_TRUE(f.borrar(e).ok()) << ctx.toStdString();
    EXPECT_EQ(contar(t.app(), porCodigo, {e.clave}), 0) << ctx.toStdString();
    EXPECT_EQ(contar(t.app(), porCodigo, {m.sustituto}), antes + 2) << ctx.toStdString();
    EXPECT_EQ(contar(t.app(), porCodigo, {2}), 1);
    EXPECT_EQ(contar(t.app(),
                     QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?1")
                         .arg(tablaDe(ctx), codigoDe(ctx)),
                     {e.clave}),
              0);
    // The count query is turned into a DELETE in place. It removes the documents holding code 2 in
    // this field, so a later mode checking the same field again counts exactly one.
    t->conexion().Execute(porCodigo.replace("SELECT count(*)", "DELETE"), {2});
  }
}

// Each mode's fallback entry is recognised, reported as protected by uso, and refused by borrar
// with Protegida, and its row stays in the table.
TEST(AutoridadBorrar, LasEntradasSustitutasNoSeBorran) {
  auto t = prueba::sinDemo();
  for (const QString &ctx : kListas) {
    const DefModo &m = *modoDe(contextoDe(ctx));
    Fichero f(t.app(), m);
    const Entrada e{m.sustituto, "x", QString::number(m.sustituto), {}};
    EXPECT_TRUE(f.esSustituta(e));
    EXPECT_TRUE(f.uso(e).protegida);
    EXPECT_EQ(f.borrar(e).motivo, Motivo::Protegida) << ctx.toStdString();
    EXPECT_GT(contar(t.app(),
                     QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?1")
                         .arg(tablaDe(ctx), codigoDe(ctx)),
                     {m.sustituto}),
              0);
  }
  // Code 1 is an ordinary genre, code 27 an ordinary format.
  EXPECT_FALSE(fichero(t.app(), "GCi").esSustituta({1, "Acción", "1", {}}));
  EXPECT_FALSE(fichero(t.app(), "FVi").esSustituta({27, "", "27", {}}));
}

// A class with a document is refused with EnUso and 511, while one without documents is deleted.
// Deleting the same entry again gives NoExiste.
TEST(AutoridadBorrar, UnaClaseCDUConDocumentosNoSeBorra_SinEllosSi) {
  auto t = prueba::sinDemo();
  prueba::clasesCDU(t.app(), "CDU", {{"91", "Geografía"}, {"93", "Historia"}});
  prueba::documento(t.app(), 1, "NUCO", "91");
  Fichero f = fichero(t.app(), "CDU");
  const Entrada geo = f.buscar("geo").filas.first(), his = f.buscar("his").filas.first();
  EXPECT_EQ(f.uso(geo).documentos, 1);
  const autoridad::Resultado r = f.borrar(geo);
  EXPECT_EQ(r.motivo, Motivo::EnUso);
  EXPECT_EQ(r.mensaje, 511);
  EXPECT_EQ(f.uso(his).documentos, 0);
  EXPECT_TRUE(f.borrar(his).ok());
  EXPECT_EQ(textos(t.app(), "SELECT MATE FROM CDU"), QStringList{"Geografía"});
  EXPECT_EQ(f.borrar(his).motivo, Motivo::NoExiste);
}

// Deleting "Historia" removes its three CL_REFE links. Document 10's link to "Arte" stays.
TEST(AutoridadBorrar, UnaReferenciaSeLlevaSusEnlaces_LosDeOtrasQuedan) {
  auto t = prueba::sinDemo();
  prueba::referencia(t.app(), 1, "Historia");
  prueba::referencia(t.app(), 2, "Arte");
  for (int nuli : {10, 11, 12})
    prueba::enlace(t.app(), nuli, 1);
  prueba::enlace(t.app(), 10, 2);
  Fichero f = fichero(t.app(), "MRe");
  const Entrada historia{1, "Historia", "1", {}};
  EXPECT_EQ(f.uso(historia).documentos, 3);
  ASSERT_TRUE(f.borrar(historia).ok());
  EXPECT_EQ(textos(t.app(), "SELECT NULI || '-' || NURE FROM CL_REFE"), QStringList{"10-2"});
  EXPECT_EQ(textos(t.app(), "SELECT REFE FROM REFERENC"), QStringList{"Arte"});
}

// A deletion that fails half-way leaves the documents as they were: the move
// to the fallback code and the deletion are one transaction.
TEST(AutoridadBorrar, UnFalloAMitadNoDejaDocumentosMovidosNiEnlacesBorrados) {
  auto t = prueba::sinDemo();
  db::Conexion &c = t->conexion();
  Fichero generos = fichero(t.app(), "GLi");
  const Entrada e = generos.anadir("Epistolar").entrada;
  prueba::documento(t.app(), 1, "GENE", e.clave);
  prueba::referencia(t.app(), 1, "Historia");
  prueba::enlace(t.app(), 1, 1);
  // Temporary triggers abort any delete from GENECINE or REFERENC. Both deletions throw db::Error
  // after their earlier steps have run, and those steps are undone.
  c.Execute("CREATE TEMP TRIGGER no_gen BEFORE DELETE ON main.GENECINE "
            "BEGIN SELECT RAISE(ABORT, 'prueba'); END");
  c.Execute("CREATE TEMP TRIGGER no_ref BEFORE DELETE ON main.REFERENC "
            "BEGIN SELECT RAISE(ABORT, 'prueba'); END");
  EXPECT_THROW(generos.borrar(e), db::Error);
  EXPECT_EQ(contar(t.app(), "SELECT GENE FROM LIBROS WHERE NULI = 1"), e.clave);
  EXPECT_THROW(fichero(t.app(), "MRe").borrar({1, "Historia", "1", {}}), db::Error);
  EXPECT_EQ(contar(t.app(), "SELECT count(*) FROM CL_REFE"), 1);
  // A transaction level of 0 means the failed deletions left no transaction open.
  EXPECT_EQ(c.nivelTransaccion(), 0);
}

// Courses are deleted with no use check. The list is the old one minus its first entry.
TEST(AutoridadBorrar, UnCursoSeBorraSinMas) {
  auto t = prueba::sinDemo();
  Fichero f = fichero(t.app(), "MCu");
  const QList<Entrada> antes = f.listaInicial();
  ASSERT_TRUE(f.borrar(antes.first()).ok());
  EXPECT_EQ(f.listaInicial(), antes.mid(1));
}
