// The reports of a period without their window: the documents added, the
// loans by date and the three rankings, on the small library of fondo.h with
// members and loans around the period 1/3/2024 to 10/3/2024.
#include "fondo.h"
#include "printing/periodos.h"

using prueba::enLista;
using prueba::Fondo;
using namespace periodos;

namespace {

// The period every loan test uses; the rows below sit on both of its edges and just outside them,
// so each test shows which days count.
const QDate kDesde(2024, 3, 1), kHasta(2024, 3, 10);

// A Fondo with three members, current loans in ALUMNOS and returned loans in ARCHPRES, and an
// empty ESTPREST. The idioma argument goes to Fondo; the PDF tests build it with 1, 2 and 3 to get
// each language's texts.
struct Prestamos : Fondo {
  explicit Prestamos(int idioma = 1) : Fondo(idioma) {
    db::Conexion &k = c();
    // Each table is emptied before it is filled, so the rows are exactly the ones written here and
    // not whatever Fondo loaded.
    k.Execute("DELETE FROM SOCIOS");
    k.Execute("INSERT INTO SOCIOS (NUSO, APEL, NOMB) VALUES (1, 'García Fernández', 'Lucía'), "
              "(2, 'Martín López', 'Pablo'), (3, 'Núñez', 'Ana')");
    k.Execute("DELETE FROM ALUMNOS");
    k.Execute("DELETE FROM ARCHPRES");
    // ESTPREST is the work table the rankings fill. It starts empty so that trabajo() sees only
    // the ranking's own rows and the ones a test inserts.
    k.Execute("DELETE FROM ESTPREST");
    // Current loans: the first day, the last day, the day after, and one made
    // before the period that falls due within it.
    k.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES "
              "(1, 1, '2024-03-01', '2024-03-16', '1º ESO A'), "
              "(2, 2, '2024-03-10', '2024-03-25', '2º ESO B T'), "
              "(3, 3, '2024-03-11', '2024-03-26', '1º ESO A'), "
              "(2, 5, '2024-02-20', '2024-03-05', '2º ESO B T')");
    // Returned loans: document 1 twice in the period; document 4 once before
    // it (returned within it) and once within it by member 1 under another
    // course key; one without a loan date.
    k.Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES "
              "(1, 2, '1º ESO A', '2024-03-02', '2024-03-04'), "
              "(1, 3, 'Profesorado', '2024-03-05', '2024-03-08'), "
              "(4, 1, '1º ESO A', '2024-02-28', '2024-03-04'), "
              "(4, 1, '2º ESO B', '2024-03-06', '2024-03-09'), "
              "(5, 3, '', NULL, '2024-03-09')");
  }
  // Reads the work table sorted by NULI, NUSO and CURS and joins each row as "NULI|NUSO|CURS". A
  // NULL course comes out empty, so a row inserted with no course reads "-1|9|".
  QStringList trabajo() {
    QStringList filas;
    for (const QVariantList &f :
         c().consulta("SELECT NULI, NUSO, CURS FROM ESTPREST ORDER BY NULI, NUSO, CURS").todas())
      filas << QStringLiteral("%1|%2|%3").arg(f[0].toString(), f[1].toString(), f[2].toString());
    return filas;
  }
  // Incorporations and loans by date read the period from the app's state, so tests must call this
  // before printing them. The rankings take their dates as arguments instead.
  void periodo(QDate desde = kDesde, QDate hasta = kHasta) {
    app().estado.FechaDesde = desde;
    app().estado.FechaHasta = hasta;
  }
};

} // namespace

// The date formula is not zero-padded: 5 March 2004 gives "Date (2004, 3, 5)". The selection names
// the field and spans both dates with "in … to".
TEST(Periodos, LosDiasDeLaSeleccion) {
  EXPECT_EQ(fechaFormula(QDate(2004, 3, 5)), "Date (2004, 3, 5)");
  EXPECT_EQ(seleccionPeriodo("{LIBROS.SOLI}", QDate(2004, 3, 5), QDate(2005, 3, 5)),
            "{LIBROS.SOLI} in Date (2004, 3, 5) to Date (2005, 3, 5)");
}

// Order 0 with no export: one report run whose selection is on the date added (SOLI) and whose
// sort starts with author, then title.
TEST(Incorporaciones, LoQueRecibeElInforme) {
  Fondo f;
  f->estado.FechaDesde = QDate(2004, 3, 5);
  f->estado.FechaHasta = QDate(2005, 3, 5);
  ImprimirIncorporaciones(f.app(), 0, false);
  ASSERT_EQ(f.grabados.ejecuciones().size(), 1u);
  const EjecucionInforme &e = f.grabados.ultima();
  EXPECT_EQ(prueba::InformesGrabados::plantilla(e), "adquirid.rpt");
  EXPECT_EQ(e.peticion.titulo, "Incorporaciones en un período de tiempo");
  EXPECT_EQ(e.peticion.seleccion, "{LIBROS.SOLI} in Date (2004, 3, 5) to Date (2005, 3, 5)");
  EXPECT_EQ(e.peticion.formulas,
            (QStringList{"cabecera='Incorporados a la biblioteca del 5/3/2004 al 5/3/2005'",
                         "centro='IES Prueba'", "xcol1='Nº Reg.'", "xcol2='Título'",
                         "xcol3='Autor/Director/Artista/Compositor'", "xcol4='Adquirido'",
                         "xcol5='Valora.'"}));
  EXPECT_EQ(e.peticion.orden.mid(0, 2), (QStringList{"+{LIBROS.AUTO}", "+{LIBROS.TITU}"}));
  // Both days belong to the period, in the report and in the export alike.
  EXPECT_EQ(enLista(f.texto()), (QStringList{"1", "3", "5", "2"}));
  EXPECT_TRUE(f.cuadros.vistos.isEmpty());
  EXPECT_FALSE(QFile::exists(ArchivoDocumentos())) << "unticked, no file is touched";
}

TEST(Incorporaciones, ElPeriodoEnElInformeYEnLaExportacion) {
  // orden is the index of the sort field. In these cases 1 sorts by title, 14 gives ascending
  // numbers and 15 the date added. With -1 the request sends no sort field, and the template's
  // order applies.
  struct Caso {
    QDate desde, hasta;
    int orden;
    QStringList numeros;
    bool sinOrden = false;
  } casos[] = {
      {{2004, 3, 5}, {2004, 3, 9}, 14, {"1", "2"}},
      {{2004, 3, 5}, {2005, 3, 5}, 1, {"5", "3", "2", "1"}},   // by title
      {{2004, 3, 4}, {2004, 3, 10}, 15, {"4", "1", "2", "3"}}, // by date added
      // A first day after the last lists nothing.
      {{2005, 3, 5}, {2004, 3, 5}, 0, {}},
      // A typed order: the template's (date added), no order for the export.
      {{2004, 3, 4}, {2005, 3, 6}, -1, {"4", "1", "2", "3", "5", "100000"}, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.desde.toString().toStdString() + " " + std::to_string(c.orden));
    Fondo f;
    f->estado.FechaDesde = c.desde;
    f->estado.FechaHasta = c.hasta;
    // With export on, the export must hold the same rows in the same order as the report, except
    // in the typed-order case.
    ImprimirIncorporaciones(f.app(), c.orden, true, f.decir());
    EXPECT_EQ(enLista(f.texto()), c.numeros);
    // Dropping the empty entries leaves no sort field for either the report or the export. The
    // report then keeps the template's date order, while the export rows come in table order, up
    // to 100000.
    if (c.sinOrden) {
      QStringList campos = f.grabados.ultima().peticion.orden;
      campos.removeAll(QString());
      EXPECT_TRUE(campos.isEmpty());
      EXPECT_TRUE(exportacionIncorporaciones(c.desde, c.hasta, c.orden).orden.isEmpty());
      // The export's rows in the table's own order.
      EXPECT_EQ(f.exportados(), (QStringList{"1", "2", "3", "4", "5", "100000"}));
    } else {
      EXPECT_EQ(f.exportados(), c.numeros);
    }
    // Exactly one message is shown: message 667 when the period holds nothing, otherwise the
    // export notice for 121.
    EXPECT_EQ(f.textosVistos(),
              QStringList{c.numeros.isEmpty() ? f.msg(667) : MensajeExportado(f.app(), 121)});
  }
}

// EsColegio "S" picks Prefec.rpt and any other value picks PrefecNC.rpt. The title, selection,
// formulas and order are the same for both.
TEST(PrestamosPorFecha, LoQueRecibeElInforme) {
  Prestamos f;
  f.periodo();
  for (const char *colegio : {"S", "N"}) {
    SCOPED_TRACE(colegio);
    f->ajustes.EsColegio = colegio;
    // Cleared on each pass so that ultima() and the count of one refer to this pass's run only.
    f.grabados.limpiar();
    ImprimirPrestamosPorFecha(f.app(), 0, true);
    ASSERT_EQ(f.grabados.ejecuciones().size(), 1u);
    const EjecucionInforme &e = f.grabados.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(e),
              QString(colegio) == "S" ? "Prefec.rpt" : "PrefecNC.rpt");
    EXPECT_EQ(e.peticion.titulo, "Préstamos por fecha");
    EXPECT_EQ(e.peticion.seleccion, "{ALUMNOS.FEDE} in Date (2024, 3, 1) to Date (2024, 3, 10)");
    // The empty string between xcol5 and xcol6 is part of the expected list, so that position must
    // stay empty.
    EXPECT_EQ(
        e.peticion.formulas,
        (QStringList{"cabecera='Préstamos por fecha del 1/3/2024 al 10/3/2024'",
                     "centro='IES Prueba'", "xcol1='Nº Reg.'", "xcol2='Devolver'", "xcol3='Socio'",
                     "xcol4='Curso'", "xcol5='Título'", "", "xcol6='Nº Soc'", "xcol7='Prestado'"}));
    EXPECT_EQ(e.peticion.orden.mid(0, 2), (QStringList{"+{SOCIOS.APEL}", "+{SOCIOS.NOMB}"}));
  }
}

// The third argument chooses the date filtered. With false, the loan date must fall within 1–10
// March: loans 1 (1/3) and 2 (10/3) count, but not 3 (11/3) or 5 (20/2). With true, the due date
// must fall in the period: only 5, due 5/3. Returned loans in ARCHPRES never appear.
TEST(PrestamosPorFecha, PorPrestamoOPorDevolucionYNuncaLosDevueltos) {
  struct Caso {
    bool devolucion;
    int orden;
    QStringList numeros;
    QStringList campos;
  } casos[] = {
      // Made in the period: the first and the last day.
      {false, 5, {"1", "2"}, {"+{LIBROS.NULI}"}},
      // Due in the period: only the loan made before it.
      {true, 4, {"5"}, {"+{LIBROS.TITU}"}},
      {false, 6, {"1", "2"}, {"+{ALUMNOS.CURS}"}},
      {false, -1, {"1", "2"}, {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(c.orden));
    Prestamos f;
    f->ajustes.EsColegio = "S";
    f.periodo();
    ImprimirPrestamosPorFecha(f.app(), c.orden, c.devolucion);
    // Removing the empty entries keeps only the real sort fields; order -1 leaves none.
    QStringList campos = f.grabados.ultima().peticion.orden;
    campos.removeAll(QString());
    EXPECT_EQ(campos, c.campos);
    EXPECT_EQ(enLista(f.texto()), c.numeros) << f.texto().toStdString();
  }
}

// The work table gets one row per loan made in the period, taken from both current and returned
// loans. Rows already there with a number of 0 or more are removed first, and the -1 row stays.
// Traced: ALUMNOS gives 1|1 and 2|2; ARCHPRES gives 1|2, 1|3 and 4|1 under 2º ESO B. The 28/2 loan
// of 4 and the loan with no date are left out, and 7|3 is removed.
TEST(Clasificaciones, UnaFilaDeTrabajoPorPrestamoDelPeriodo) {
  Prestamos f;
  // Rows of another filler: those numbered 0 or more go.
  f.c().Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (-1, 9), (7, 3)");
  ASSERT_TRUE(ImprimirClasificacion(f.app(), Proposito::DocumentosMasLeidos, kDesde, kHasta));
  // The ranking also stores its period in the app state.
  EXPECT_EQ(f->estado.InicioPeriodo, kDesde);
  EXPECT_EQ(f->estado.FinPeriodo, kHasta);
  // Document 1 three times (twice returned, once on loan); the first and the
  // last day count, the day after does not; a loan made before the period and
  // returned within it does not; member 1 under two course keys.
  EXPECT_EQ(f.trabajo(), (QStringList{"-1|9|", "1|1|1º ESO A", "1|2|1º ESO A", "1|3|Profesorado",
                                      "2|2|2º ESO B T", "4|1|2º ESO B"}));
}

// With the start after the end no loan qualifies. The table ends empty, yet the call still reports
// success.
TEST(Clasificaciones, UnPeriodoAlRevesDejaLaTablaVacia) {
  Prestamos f;
  ASSERT_TRUE(ImprimirClasificacion(f.app(), Proposito::CursosMasLectores, kHasta, kDesde));
  EXPECT_TRUE(f.trabajo().isEmpty());
}

// Rankings send no selection and no sort field, so the template alone orders the rows. Only the
// courses ranking adds sincurso, the label for loans without a course.
TEST(Clasificaciones, LoQueRecibeCadaInforme) {
  struct Caso {
    Proposito proposito;
    const char *plantilla, *titulo;
    QStringList formulas;
  } casos[] = {
      {Proposito::DocumentosMasLeidos,
       "lmleidos.rpt",
       "Más Prestados",
       {"cabecera='Más leídos entre el 1/3/2024 y el 10/3/2024'", "centro='IES Prueba'",
        "xcol1='Nº Reg.'", "xcol2='Título'", "xcol3='Nº'", "xcol4='Porcentaje'", "xcol5='Total'"}},
      {Proposito::SociosMasLectores,
       "smaslee.rpt",
       "Socios con más préstamos en un período de tiempo",
       {"cabecera='Socios con más préstamos entre el 1/3/2024 y el 10/3/2024'",
        "centro='IES Prueba'", "xcol1='Nº de Socio'", "xcol2='Apellidos, Nombre'", "xcol3='Nº'",
        "xcol4='Porcentaje'", "xcol5='Total'"}},
      {Proposito::CursosMasLectores,
       "cmlee.rpt",
       "Clase con más préstamos en un período de tiempo",
       {"cabecera='Clase con más préstamos entre el 1/3/2024 y el 10/3/2024'",
        "centro='IES Prueba'", "xcol1='Curso'", "xcol2='Nº'", "xcol3='Porcentaje'", "xcol4='Total'",
        "sincurso='(sin curso)'"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(int(c.proposito));
    Prestamos f;
    f.periodo();
    ASSERT_TRUE(ImprimirClasificacion(f.app(), c.proposito, kDesde, kHasta));
    ASSERT_EQ(f.grabados.ejecuciones().size(), 1u);
    const EjecucionInforme &e = f.grabados.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(e), c.plantilla);
    EXPECT_EQ(e.peticion.titulo, QString::fromUtf8(c.titulo));
    EXPECT_TRUE(e.peticion.seleccion.isEmpty());
    EXPECT_EQ(e.peticion.formulas, c.formulas);
    QStringList campos = e.peticion.orden;
    campos.removeAll(QString());
    EXPECT_TRUE(campos.isEmpty());
  }
}

// A ranking of the current loans alone printed as if it held them all.
TEST(Clasificaciones, UnFalloAlLlenarDejaLaTablaComoEstabaYNoImprime) {
  Prestamos f;
  // A row numbered 7 would be deleted by a successful fill. If it survives, the delete was undone
  // along with the inserts.
  f.c().Execute("INSERT INTO ESTPREST (NULI, NUSO, CURS) VALUES (7, 3, 'antes')");
  // Fails on a returned loan: the second fill.
  f.c().Execute("CREATE TRIGGER falla BEFORE INSERT ON ESTPREST WHEN NEW.CURS = 'Profesorado' "
                "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  // The trigger aborts the insert of the returned loan under Profesorado. The call returns false
  // and shows one box: message 795 followed by the database's text. No report runs, the table
  // holds only its earlier row, and no transaction is left open.
  EXPECT_FALSE(
      ImprimirClasificacion(f.app(), Proposito::SociosMasLectores, kDesde, kHasta, f.decir()));
  EXPECT_EQ(f.trabajo(), QStringList{"7|3|antes"});
  ASSERT_EQ(f.cuadros.vistos.size(), 1);
  EXPECT_TRUE(f.cuadros.vistos[0].texto.startsWith(f.msg(795)));
  EXPECT_TRUE(f.cuadros.vistos[0].texto.contains("disco lleno"));
  EXPECT_TRUE(f.grabados.vacio());
  EXPECT_EQ(f.c().nivelTransaccion(), 0);
}

// Five loans in the period. Document 1 has three, 3/5 = 60 %, and the others one each, 20 %.
// Members 1 and 2 have two each, 40 %, and member 3 has one. Course 1º ESO A has two and every
// other course one.
TEST(Clasificaciones, LosPdfDeLasTresConSusCuentas) {
  struct Caso {
    Proposito proposito;
    const char *captura;
    int idioma;
    QStringList partes;
  } casos[] = {
      {Proposito::DocumentosMasLeidos,
       "lmleidos",
       1,
       {"Más leídos entre el 1/3/2024 y el 10/3/2024", "IES Prueba", "Nº Reg.", "Título", "Nº",
        "Porcentaje", "Zalacaín el aventurero", "3", "60 %", "Marianela", "20 %", "Total: 5"}},
      {Proposito::SociosMasLectores,
       "smaslee",
       1,
       {"Socios con más préstamos entre el 1/3/2024 y el 10/3/2024", "Nº de Socio",
        "Apellidos, Nombre", "Martín López, Pablo", "García Fernández, Lucía", "40 %", "Núñez, Ana",
        "20 %", "Total: 5"}},
      {Proposito::CursosMasLectores,
       "cmlee",
       1,
       {"Clase con más préstamos entre el 1/3/2024 y el 10/3/2024", "Curso", "1º ESO A", "40 %",
        "2º ESO B T", "2º ESO B", "Profesorado", "20 %", "Total: 5"}},
      {Proposito::DocumentosMasLeidos,
       "lmleidos_ca",
       2,
       {"Més llegits entre el 1/3/2024 i el 10/3/2024", "Núm. reg.", "Títol", "Percentatge", "60 %",
        "Total: 5"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.captura);
    Prestamos f(c.idioma);
    f.periodo();
    ASSERT_TRUE(ImprimirClasificacion(f.app(), c.proposito, kDesde, kHasta));
    const QString t = f.pdf(c.captura);
    prueba::contiene(t, c.partes);
  }
  // The most lent first.
  Prestamos f;
  f.periodo();
  ASSERT_TRUE(ImprimirClasificacion(f.app(), Proposito::DocumentosMasLeidos, kDesde, kHasta));
  // Rows come in falling count, so the three-loan title comes before a one-loan title.
  const QString t = f.texto();
  EXPECT_LT(t.indexOf("Zalacaín"), t.indexOf("Marianela"));
}

// The quick desk lends without a course key: its loans were a row with no
// name (" 1 16,67 %").
TEST(Clasificaciones, LosPrestamosSinCursoTienenSuFilaEnElIdioma) {
  // The label for loans without a course in languages 1, 2 and 3, indexed by idioma - 1.
  const char *sinCurso[] = {"(sin curso)", "(sense curs)", "(sen curso)"};
  for (int idioma : {1, 2, 3}) {
    SCOPED_TRACE(idioma);
    Prestamos f(idioma);
    // One without a key, one with an empty key: one row of two loans.
    f.c().Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES "
                  "(3, 4, '2024-03-07', '2024-03-22', NULL)");
    f.c().Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES "
                  "(2, 3, '', '2024-03-03', '2024-03-04')");
    f.periodo();
    ASSERT_TRUE(ImprimirClasificacion(f.app(), Proposito::CursosMasLectores, kDesde, kHasta));
    const QString t = f.pdf(QStringLiteral("cmlee_sin_curso_%1").arg(idioma));
    // Exactly one occurrence proves the two kinds of missing course were not split into two rows.
    EXPECT_EQ(t.count(QString::fromUtf8(sinCurso[idioma - 1])), 1) << t.toStdString();
    const QStringList lineas = t.split('\n');
    for (const QString &l : lineas) {
      if (l.contains(QString::fromUtf8(sinCurso[idioma - 1]))) {
        EXPECT_TRUE(l.simplified().endsWith("2 28,57 %") || l.simplified().endsWith("2 28.57 %"))
            << l.toStdString();
      }
    }
    prueba::contiene(t, {"1º ESO A", "Profesorado", "Total: 7"});
  }
}

// For languages 1 and 2: incorporations over 2004–2005, then loans by loan date under both school
// settings. Loan 1 (1/3, due 16/3) supplies the dates checked. The course column prints only with
// the school template.
TEST(Periodos, LosPdfDeIncorporacionesYPrestamosPorFecha) {
  for (int idioma : {1, 2}) {
    const bool es = idioma == 1;
    Prestamos f(idioma);
    f.periodo(QDate(2004, 3, 5), QDate(2005, 3, 5));
    ImprimirIncorporaciones(f.app(), 0, false);
    prueba::contiene(f.pdf(es ? "adquirid" : "adquirid_ca"),
                     {es ? "Incorporados a la biblioteca del 5/3/2004 al 5/3/2005"
                         : "Incorporats a la biblioteca del 5/3/2004 al 5/3/2005",
                      "IES Prueba", es ? "Adquirido" : "Adquirit", "Zalacaín el aventurero",
                      "Baroja, Pío", "5/3/2004", "5/3/2005"});
    // Back to the default period, after the 2004 dates used for incorporations.
    f.periodo();
    for (const char *colegio : {"S", "N"}) {
      f->ajustes.EsColegio = colegio;
      ImprimirPrestamosPorFecha(f.app(), 0, false);
      const bool escuela = QString(colegio) == "S";
      const QString t =
          f.pdf(QStringLiteral("%1%2").arg(escuela ? "Prefec" : "PrefecNC", es ? "" : "_ca"));
      prueba::contiene(t, {es ? "Préstamos por fecha del 1/3/2024 al 10/3/2024"
                              : "Préstecs per data del 1/3/2024 al 10/3/2024",
                           es ? "Devolver" : "Retornar", es ? "Prestado" : "Prestat",
                           "García Fernández, Lucía", "Zalacaín el aventurero", "1/3/2024",
                           "16/3/2024", "Marianela"});
      EXPECT_EQ(t.contains("1º ESO A"), escuela);
    }
  }
}
