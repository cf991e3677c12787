// The plain functions of the letter models and the claims, without windows:
// what a model save stores or refuses, how browsing and deleting move the
// cursor, which loans a claim writes into ESTPREST and what its letter run is
// given.
#include "correspondence/cartas.h"
#include "mesa.h"
#include "platform/db/consulta.h"
#include "platform/db/tabla.h"
#include "platform/informes/formula.h"
#include "shared/textos.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"

#include <gtest/gtest.h>

using prueba::marzo;

namespace {

// The fixture uses a temporary application in language 1 with today set to 10 March, and a desk
// that inserts rows. Message boxes are caught in cuadros instead of being shown.
struct Modelos : ::testing::Test {
  prueba::AppTemporal t{prueba::OpcionesApp{1, marzo(10), false}};
  Aplicacion &app = t.app();
  prueba::MesaCartas m{app};
  prueba::Cuadros cuadros;

  // Every field except the number text and the summary is fixed, so each test changes only what it
  // checks.
  cartas::Modelo nuevo(const QString &numero, const QString &resumen = QStringLiteral("Aviso")) {
    return {numero,
            resumen,
            QStringLiteral("s"),
            QStringLiteral("Carta"),
            QStringLiteral("Uno"),
            QStringLiteral("Dos"),
            QStringLiteral("Firma")};
  }
  // Rows are counted in MODELOS with SQL, apart from the application's table cursor.
  int modelos() { return app.conexion().escalar("SELECT COUNT(*) FROM MODELOS").toInt(); }
  // The column name is spliced into the SQL text and the model number is bound as a parameter.
  QString campo(qint64 n, const char *c) {
    return app.conexion()
        .escalar(QStringLiteral("SELECT %1 FROM MODELOS WHERE NUMO = ?").arg(c), {n})
        .toString();
  }
};

TEST_F(Modelos, ElNumeroEsLaParteEnteraDelNumeroConQueEmpiezaElTexto) {
  struct Caso {
    const char *texto;
    cartas::Guardado estado;
    qint64 numero;
  } casos[] = {
      {"0", cartas::Guardado::NumeroNoValido, 0},   {"-3", cartas::Guardado::NumeroNoValido, 0},
      {"abc", cartas::Guardado::NumeroNoValido, 0}, {"", cartas::Guardado::NumeroNoValido, 0},
      {"0.9", cartas::Guardado::NumeroNoValido, 0}, {"7x", cartas::Guardado::Hecho, 7},
      {" 12", cartas::Guardado::Hecho, 12},         {"4.6", cartas::Guardado::Hecho, 4},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    // A refused save must leave the count as it was, and a saved one adds exactly one row, found
    // under the parsed number.
    const int antes = modelos();
    const cartas::ResultadoGuardar r = cartas::guardarModelo(app, nuevo(c.texto), true);
    EXPECT_EQ(r.estado, c.estado);
    if (c.estado == cartas::Guardado::Hecho) {
      EXPECT_EQ(modelos(), antes + 1);
      EXPECT_EQ(campo(c.numero, "RESU"), "Aviso");
    } else {
      EXPECT_EQ(modelos(), antes);
    }
  }
}

TEST_F(Modelos, UnNumeroEnUsoProponeElSiguienteAlMayorSinGuardarNiDejarTransaccion) {
  for (int n : {1, 2, 7})
    m.modelo(n, QStringLiteral("M%1").arg(n));
  // Number 2 is taken among 1, 2 and 7. The proposal is the highest plus one (8), not the first
  // gap (3), and the existing row keeps its summary.
  const cartas::ResultadoGuardar r = cartas::guardarModelo(app, nuevo("2"), true);
  EXPECT_EQ(r.estado, cartas::Guardado::NumeroEnUso);
  EXPECT_EQ(r.propuesto, 8);
  EXPECT_EQ(modelos(), 3);
  EXPECT_EQ(campo(2, "RESU"), "M2");
  // A refused save leaves no transaction open.
  EXPECT_EQ(app.conexion().nivelTransaccion(), 0);
  EXPECT_EQ(cartas::guardarModelo(app, nuevo("8"), true).estado, cartas::Guardado::Hecho);
  EXPECT_EQ(cartas::guardarModelo(app, nuevo("3"), true).estado, cartas::Guardado::Hecho);
  EXPECT_EQ(modelos(), 5);
  // After 8 and 3 are added, the highest number is 8, so the next proposal is 9.
  EXPECT_EQ(cartas::numeroPropuesto(app), 9);
}

TEST_F(Modelos, ResumenVacioSeRechazaAlAnadirYSeGuardaAlModificar) {
  // When adding, an empty summary is refused and nothing is stored.
  EXPECT_EQ(cartas::guardarModelo(app, nuevo("1", ""), true).estado, cartas::Guardado::SinResumen);
  EXPECT_EQ(modelos(), 0);
  m.modelo(1, QStringLiteral("Primero"));
  ASSERT_TRUE(cartas::irAModelo(app, 1));
  // In modify mode (false plus the loaded model), the "99" typed in the form is ignored. The
  // current row, number 1, is rewritten, so the count stays 1 and its summary becomes empty.
  EXPECT_EQ(cartas::guardarModelo(app, nuevo("99", ""), false, cartas::leerCargado(app, nuevo("1")))
                .estado,
            cartas::Guardado::Hecho);
  EXPECT_EQ(campo(1, "RESU"), "") << "modify rewrites the current model under its own number";
  EXPECT_EQ(modelos(), 1);
}

TEST_F(Modelos, SoloElTextoExactoDeCircularGuardaC) {
  struct Caso {
    const char *tipo, *fecha, *TIPO, *FECH;
  } casos[] = {
      {"Circular", "s", "C", "S"}, {"circular", "S", "D", "S"},  {"Carta", "", "D", ""},
      {"", "n", "D", "N"},         {"Circular ", "x", "D", "X"},
  };
  // Each case saves a new model under the next number: 1, 2, and so on.
  qint64 n = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.tipo);
    cartas::Modelo mo = nuevo(QString::number(++n));
    mo.tipo = c.tipo;
    mo.fecha = c.fecha;
    ASSERT_EQ(cartas::guardarModelo(app, mo, true).estado, cartas::Guardado::Hecho);
    EXPECT_EQ(campo(n, "TIPO"), c.TIPO);
    EXPECT_EQ(campo(n, "FECH"), c.FECH);
  }
}

TEST_F(Modelos, UnResumenLargoSeRecortaAlTamanoDelCampo) {
  cartas::Modelo mo = nuevo("1", QString(120, QLatin1Char('r')));
  mo.firma = QString(100, QLatin1Char('f'));
  ASSERT_EQ(cartas::guardarModelo(app, mo, true).estado, cartas::Guardado::Hecho);
  // Both the 120-character summary and the 100-character signature are cut to 80 characters.
  EXPECT_EQ(campo(1, "RESU").size(), 80);
  EXPECT_EQ(campo(1, "FIRM").size(), 80);
}

TEST_F(Modelos, UnErrorDelMotorAlGuardarSeDeshaceYSeDevuelveSuTexto) {
  m.modelo(1, QStringLiteral("Primero"));
  // The two triggers make every insert and every update on MODELOS abort with a known message, so
  // both an add and a modify fail inside the engine.
  app.conexion().Execute("CREATE TRIGGER no_modelos BEFORE INSERT ON MODELOS "
                         "BEGIN SELECT RAISE(ABORT, 'modelos cerrados'); END");
  app.conexion().Execute("CREATE TRIGGER no_cambios BEFORE UPDATE ON MODELOS "
                         "BEGIN SELECT RAISE(ABORT, 'modelos cerrados'); END");
  const cartas::ResultadoGuardar r = cartas::guardarModelo(app, nuevo("5"), true);
  EXPECT_EQ(r.estado, cartas::Guardado::Error);
  // The engine's message comes back in r.error, and the transaction is rolled back to level 0.
  EXPECT_TRUE(r.error.contains("modelos cerrados")) << r.error.toStdString();
  EXPECT_EQ(app.conexion().nivelTransaccion(), 0);
  ASSERT_TRUE(cartas::irAModelo(app, 1));
  EXPECT_EQ(cartas::guardarModelo(app, nuevo("1", "Otro"), false,
                                  cartas::leerCargado(app, nuevo("1", "Primero")))
                .estado,
            cartas::Guardado::Error);
  EXPECT_EQ(app.conexion().nivelTransaccion(), 0);
  // After the failed modify, the row still holds its old summary and no row was added.
  EXPECT_EQ(campo(1, "RESU"), "Primero");
  EXPECT_EQ(modelos(), 1);
}

TEST_F(Modelos, RecorrerYBorrarSiguenElOrdenDeNumeros) {
  for (int n : {4, 1, 9})
    m.modelo(n, QStringLiteral("M%1").arg(n));
  db::Tabla &t = app.tablas().MODELOS;
  // moverModelo steps from the given number forward (true) or back (false) in number order. It
  // returns false when nothing lies past that number, and the cursor stays on the end it reached:
  // forward from 9 stays on 9, and back from 1 lands on 1.
  EXPECT_TRUE(cartas::moverModelo(app, 1, true));
  EXPECT_EQ(t.campo("NUMO").toInt(), 4);
  EXPECT_TRUE(cartas::moverModelo(app, 4, true));
  EXPECT_EQ(t.campo("NUMO").toInt(), 9);
  EXPECT_FALSE(cartas::moverModelo(app, 9, true));
  EXPECT_EQ(t.campo("NUMO").toInt(), 9) << "past the last it stays on the last";
  EXPECT_FALSE(cartas::moverModelo(app, 1, false));
  EXPECT_EQ(t.campo("NUMO").toInt(), 1);

  // The model the cursor stands on, as the editor loads it.
  const auto borrar = [&](qint64 n) {
    // borrar returns whether any model is left. After a delete, the cursor goes to the next
    // number, or to the new last one when the highest was deleted.
    EXPECT_TRUE(cartas::irAModelo(app, n));
    return cartas::borrarModelo(app, cartas::leerCargado(app, {})).quedan;
  };
  // Tracing models {1, 4, 9}: deleting 9 leaves the cursor on 4, deleting 1 moves it to the next
  // (4), and deleting 4 leaves none.
  EXPECT_TRUE(borrar(9));
  EXPECT_EQ(t.campo("NUMO").toInt(), 4) << "the highest deleted: the new last";
  EXPECT_TRUE(borrar(1));
  EXPECT_EQ(t.campo("NUMO").toInt(), 4) << "otherwise the next";
  EXPECT_FALSE(borrar(4)) << "none left";
  EXPECT_EQ(modelos(), 0);
}

// The claims desk: members 1 and 2, loans due around 10/3/2024, two courses.
struct Reclamaciones : Modelos {
  // Report runs are recorded here instead of being printed; limpiar empties the record and ultima
  // gives the last run.
  prueba::InformesGrabados grabados;
  Reclamaciones() {
    for (const char *p : {"carta.rpt", "circular.rpt", "cartacur.rpt"})
      t.copiarDelPrograma(p);
    // Model 2 carries a signature with an apostrophe, which the formula test checks for quoting.
    m.modelo(1, QStringLiteral("Carta"), QStringLiteral("D"), QStringLiteral("N"));
    m.modelo(2, QStringLiteral("Circular"), QStringLiteral("X"), QStringLiteral("S"),
             QStringLiteral("D'Ors, director"));
    m.socio(1, QStringLiteral("Ana"), QStringLiteral("Pérez"));
    m.socio(2, QStringLiteral("Luis"), QStringLiteral("Gil"));
    m.libro(101, QStringLiteral("Bosque"));
    m.libro(102, QStringLiteral("Árbol"));
    m.libro(103, QStringLiteral("Casa"));
    m.libro(104, QStringLiteral("Duna"));
    m.libro(105, QStringLiteral("Eco"));
    m.libro(106, QStringLiteral("Faro"));
    // Member 1 has 101 (due 9 March) and 102 (due 10 March). Member 2 has 103 (16 March), 104 (1
    // March) and 106 (2 March, empty course). Loans 105 and 199 point to a missing member and a
    // missing document, and they appear in no case.
    m.prestamo(101, 1, marzo(9), QStringLiteral("1º ESO A"));
    m.prestamo(102, 1, marzo(10), QStringLiteral("1º ESO A"));
    m.prestamo(103, 2, marzo(16), QStringLiteral("1º ESO A T"));
    m.prestamo(104, 2, marzo(1), QStringLiteral("D'Artagnan"));
    m.prestamo(106, 2, marzo(2), QString(""));
    m.prestamo(105, 9, marzo(1), QStringLiteral("1º ESO A")); // member gone
    m.prestamo(199, 1, marzo(1), QStringLiteral("1º ESO A")); // document gone
  }
};

TEST_F(Reclamaciones, CadaModoEscribeLosPrestamosVencidosAntesDelDia) {
  struct Caso {
    Proposito proposito;
    qint64 socio;
    const char *curso;
    int modelo;
    QDate dia;
    QList<qint64> nulis;
    const char *plantilla;
  } casos[] = {
      {Proposito::CartaSocio, 1, "", 1, marzo(10), {101}, "carta.rpt"},
      {Proposito::CartaSocio, 1, "", 1, marzo(11), {102, 101}, "carta.rpt"},
      {Proposito::CartaSocio, 2, "", 2, marzo(17), {103, 104, 106}, "circular.rpt"},
      {Proposito::CartaSocio, 2, "", 1, marzo(1), {}, "carta.rpt"},
      {Proposito::CartasTodos, 2, "", 1, marzo(10), {101, 104, 106}, "carta.rpt"},
      {Proposito::CartasTodos, 0, "", 2, marzo(17), {102, 101, 103, 104, 106}, "circular.rpt"},
      {Proposito::CartasCurso, 0, "1º ESO A", 1, marzo(17), {102, 101}, "cartacur.rpt"},
      {Proposito::CartasCurso, 0, "D'Artagnan", 2, marzo(10), {104}, "cartacur.rpt"},
      {Proposito::CartasCurso, 0, "1º ESO A T", 1, marzo(10), {}, "cartacur.rpt"},
      {Proposito::CartasTodosCursos, 0, "1º ESO A", 1, marzo(10), {101, 104}, "cartacur.rpt"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(int(c.proposito)) + " " + std::to_string(c.socio) + " " + c.curso +
                 " " + c.dia.toString("d/M").toStdString());
    Estado &e = app.estado;
    e.Proposito = c.proposito;
    e.SocioActual = c.socio;
    e.CursoActual = QString::fromUtf8(c.curso);
    // Each case starts with no recorded runs, so exactly one run belongs to this claim.
    grabados.limpiar();
    cartas::reclamar(app, c.dia, prueba::modeloCarta(app, c.modelo));
    EXPECT_EQ(m.reclamados(), c.nulis);
    ASSERT_EQ(grabados.ejecuciones().size(), 1u);
    const EjecucionInforme &run = grabados.ultima();
    // Member modes print carta.rpt for model 1 and circular.rpt for model 2, while both course
    // modes always print cartacur.rpt.
    EXPECT_EQ(prueba::InformesGrabados::plantilla(run), c.plantilla);
    // The letters pass no title: the run takes the table's, not the template's.
    EXPECT_EQ(run.peticion.titulo, tituloInforme(app, QString::fromUtf8(c.plantilla)));
    EXPECT_FALSE(run.peticion.titulo.isEmpty());
    EXPECT_TRUE(run.peticion.seleccion.isEmpty());
    EXPECT_TRUE(run.peticion.orden.join("").isEmpty());
    EXPECT_EQ(run.destino, TrabajoInforme::Ventana);
    // After the claim, CartasTodos has cleared the member and CartasTodosCursos has cleared the
    // course. The other modes keep the course they were given.
    if (e.Proposito == Proposito::CartasTodos) {
      EXPECT_EQ(e.SocioActual, 0);
    } else if (e.Proposito == Proposito::CartasTodosCursos) {
      EXPECT_EQ(e.CursoActual, "");
    } else {
      EXPECT_EQ(e.CursoActual, QString::fromUtf8(c.curso));
    }
  }
}

TEST_F(Reclamaciones, LaFilaLlevaElModeloElSocioYElDocumento) {
  app.estado.Proposito = Proposito::CartaSocio;
  app.estado.SocioActual = 1;
  cartas::reclamar(app, marzo(10), prueba::modeloCarta(app, 2));
  // A claim with model 2 for member 1 on 10 March writes one row, for loan 101. SOLI is the loan's
  // due date (9 March). The row copies the member, the document and the model's two paragraphs.
  db::Consulta q = app.conexion().consulta("SELECT NULI, NUSO, SOLI, CURS, AUTO, TITU, NOMB, APEL, "
                                           "DIRE, CODI, PAR1, PAR2 FROM ESTPREST");
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.campo("NULI").toInt(), 101);
  EXPECT_EQ(q.campo("NUSO").toInt(), 1);
  EXPECT_EQ(db::fecha(q.campo("SOLI")), marzo(9));
  EXPECT_EQ(q.campo("CURS").toString(), "1º ESO A");
  EXPECT_EQ(q.campo("TITU").toString(), "Bosque");
  EXPECT_EQ(q.campo("APEL").toString(), "Pérez");
  EXPECT_EQ(q.campo("DIRE").toString(), "Calle Mayor 1");
  EXPECT_EQ(q.campo("PAR1").toString(), "Primer párrafo 2");
  EXPECT_EQ(q.campo("PAR2").toString(), "Segundo párrafo 2");
}

TEST_F(Reclamaciones, LasFormulasLlevanLosTitulosLaFirmaEnteraYLaFechaDeHoyEnLetras) {
  struct Caso {
    Proposito proposito;
    int modelo;
    int xcol2, xcol3;
    bool fecha;
  } casos[] = {{Proposito::CartasTodos, 1, 88, 0, false},
               {Proposito::CartasTodos, 2, 88, 0, true},
               {Proposito::CartasTodosCursos, 2, 813, 810, true}};
  // f builds the formula text the way the run receives it, so each comparison also checks quoting.
  auto f = [](const char *n, const QString &v) {
    return informes::formulaTexto(QString::fromUtf8(n), v);
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(int(c.proposito));
    app.estado.Proposito = c.proposito;
    grabados.limpiar();
    // A claim date other than today: the letters still carry today's date.
    cartas::reclamar(app, marzo(20), prueba::modeloCarta(app, c.modelo));
    ASSERT_FALSE(grabados.vacio());
    const QStringList fs = grabados.ultima().peticion.formulas;
    ASSERT_GE(fs.size(), 6);
    EXPECT_EQ(fs[0], f("xcol2", app.TextoMensaje(c.xcol2)));
    // The authors column title is four messages joined by "/".
    const QString autores = app.TextoMensaje(90) + "/" + app.TextoMensaje(569) + "/" +
                            app.TextoMensaje(555) + "/" + app.TextoMensaje(568);
    EXPECT_EQ(fs[1], f("xcol3", c.xcol3 ? app.TextoMensaje(c.xcol3) : autores));
    EXPECT_EQ(fs[2], f("xcol1", app.TextoMensaje(800)));
    EXPECT_EQ(fs[3], f("xcol4", app.TextoMensaje(805)));
    const QString firma = c.modelo == 2 ? "D'Ors, director" : "La bibliotecaria";
    EXPECT_EQ(fs[4], f("xfirma", firma));
    if (c.modelo == 2) {
      // The apostrophe of the signature is doubled inside the formula text.
      EXPECT_TRUE(fs[4].contains("D''Ors")) << fs[4].toStdString();
    }
    EXPECT_EQ(fs[5], f("xgfecha", c.fecha ? FechaEnLetras(app) : QString()));
    if (c.fecha) {
      // Today is 10 March, so the date in words begins with "10 " although the claim day is 20
      // March.
      EXPECT_TRUE(FechaEnLetras(app).startsWith("10 ")) << FechaEnLetras(app).toStdString();
    }
  }
}

TEST_F(Reclamaciones, UnaFilaQueNoSePuedeAnadirDeshaceTodaLaReclamacionYNoImprime) {
  // One row already sits in ESTPREST, and the trigger aborts any further insert, so the claim's
  // first row fails.
  app.conexion().Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (555, 5)");
  app.conexion().Execute("CREATE TRIGGER segunda BEFORE INSERT ON ESTPREST "
                         "WHEN (SELECT COUNT(*) FROM ESTPREST) >= 1 "
                         "BEGIN SELECT RAISE(ABORT, 'tabla llena'); END");
  app.estado.Proposito = Proposito::CartasTodos;
  const Resultado r = cartas::reclamar(app, marzo(10), prueba::modeloCarta(app, 1));
  EXPECT_TRUE(r.fallo());
  // The whole claim is rolled back, so only the earlier row remains. No report runs and no box is
  // shown; the failure comes back in r.texto, led by message 776 and carrying the engine's
  // message.
  EXPECT_EQ(m.reclamados(), QList<qint64>{555}) << "the previous rows stay";
  EXPECT_TRUE(grabados.vacio());
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << "the window says it";
  EXPECT_TRUE(r.texto.startsWith(app.TextoMensaje(776)));
  EXPECT_TRUE(r.texto.contains("tabla llena"));
  EXPECT_EQ(app.conexion().nivelTransaccion(), 0);
}

} // namespace

namespace {

// The model's type, signature and date could not be read: the letters ran
// all the same, with those fields empty. The model is now read whole before
// a claim begins, and a read that fails stops it with the error.
TEST_F(Reclamaciones, UnModeloQueNoSePuedeLeerNoImprimeCartasVacias) {
  db::Conexion &c = app.conexion();
  // modeloReclamado takes the model's row id as well as its number.
  const qint64 fila = c.escalar("SELECT IdMODE FROM MODELOS WHERE NUMO = 2").toLongLong();
  // MODELOS becomes a view whose FIRM column is abs of the smallest 64-bit integer. SQLite answers
  // that with an integer overflow error, so reading the model fails.
  c.Execute("ALTER TABLE MODELOS RENAME TO MODELOS_T");
  c.Execute("CREATE VIEW MODELOS AS SELECT NUMO, RESU, TIPO, PAR1, PAR2, "
            "abs(-9223372036854775807 - 1) AS FIRM, FECH, IdMODE FROM MODELOS_T");
  const cartas::Eleccion r = cartas::modeloReclamado(app, fila, 2);
  EXPECT_TRUE(r.resultado.fallo());
  EXPECT_TRUE(r.resultado.texto.startsWith(app.TextoMensaje(776)));
  EXPECT_TRUE(r.resultado.texto.contains("overflow")) << r.resultado.texto.toStdString();
  // The failed read leaves no transaction open.
  EXPECT_EQ(c.nivelTransaccion(), 0);
  // The table is put back so the database ends as the fixture built it.
  c.Execute("DROP VIEW MODELOS");
  c.Execute("ALTER TABLE MODELOS_T RENAME TO MODELOS");
}

} // namespace
