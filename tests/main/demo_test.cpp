/*
 * Checks the routines for the sample data: ActualizarPrestamosDemo moves the sample loans' dates
 * to around today when the Demo.rpt marker exists, SuprimirDatosDemo removes every sample record
 * and picture while keeping real rows, and terminarSupresionDemo finishes a removal that datos.rpt
 * marks as under way. Each test builds a temporary application, collects the message boxes shown
 * through prueba::Cuadros, and forces failures with SQLite triggers that abort a write. The sample
 * ranges are documents 6 to 23, references 1 to 27 and members 1 to 5, as restosDeLaDemo counts
 * them. Rows are compared through prestamos and filas snapshots taken before and after each call.
 */
#include "access/sesion.h"
#include "app/aplicacion.h"
#include "app/frontera.h"
#include "main/demo.h"
#include "main/sesion_prueba.h"
#include "platform/db/consulta.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// What the main window does with what the sample data's commands say.
Decir caja(Aplicacion &app) {
  // A Decir with no parent widget and the Atención title in the application's texts, passed to
  // each routine for its messages.
  return decirEn(nullptr, ui::titulo(nullptr, ui::Titulo::Atencion, acceso::textos(app)));
}

// Creates the folders first, since QFile does not, then writes one byte so the file exists.
void tocar(const QString &ruta) {
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  f.write("x");
}

// NULI -> (FEDE, FEPE) of every current loan.
QMap<int, QPair<QString, QString>> prestamos(Aplicacion &app) {
  // Keyed by NULI so the comparison does not depend on row order; a repeated NULI would keep the
  // last row read.
  QMap<int, QPair<QString, QString>> r;
  for (const QVariantList &f :
       app.conexion().consulta("SELECT NULI, FEDE, FEPE FROM ALUMNOS").todas())
    r.insert(f[0].toInt(), {f[1].toString(), f[2].toString()});
  return r;
}

struct SinDemo : prueba::AppTemporal {
  // Today is 2024-03-10 here; the loan dates in the first test are counted from that day.
  SinDemo() : prueba::AppTemporal(prueba::OpcionesApp{1, QDate(2024, 3, 10), false}) {
    // Inserted as 12, 5, 30 so the result cannot follow insertion order: the dates must follow the
    // NULI order 5, 12, 30.
    for (int nuli : {12, 5, 30})
      app().conexion().Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE) VALUES (1, ?, "
                               "'2020-01-01', '2020-01-16')",
                               {nuli});
  }
  // The marker file whose presence asks for the loan dates to be moved.
  QString marca() { return app().ruta("Demo.rpt"); }
};

} // namespace

TEST(ActualizarPrestamosDemo, FechasDesdeAyerPorNumeroDeRegistro) {
  SinDemo t;
  prueba::Cuadros cuadros;
  // Loan length of 15 days: each FEPE is its FEDE less 15.
  t->ajustes.DiasPrestamo = 15;
  tocar(t.marca());
  principal::ActualizarPrestamosDemo(t.app(), caja(t.app()));
  const auto p = prestamos(t.app());
  // Traced: NULI 5 is first, so it is due yesterday, 2024-03-09, and was lent 15 days before,
  // 2024-02-23 (February 2024 has 29 days); 12 is due today and 30 tomorrow.
  EXPECT_EQ(p[5], qMakePair(QString("2024-03-09"), QString("2024-02-23")));
  EXPECT_EQ(p[12], qMakePair(QString("2024-03-10"), QString("2024-02-24")));
  EXPECT_EQ(p[30], qMakePair(QString("2024-03-11"), QString("2024-02-25")));
  // The marker is removed after a successful update, with no box shown.
  EXPECT_FALSE(QFile::exists(t.marca()));
  EXPECT_TRUE(cuadros.vistos.isEmpty());

  // The next login finds no marker and changes nothing.
  t->fijarHoy([] { return QDate(2024, 4, 1); });
  // With the marker gone, a later date changes nothing.
  principal::ActualizarPrestamosDemo(t.app(), caja(t.app()));
  EXPECT_EQ(prestamos(t.app()), p);
}

TEST(ActualizarPrestamosDemo, MarcaYHerramientaDeTraspaso) {
  // In every case the dates stay as they were and the marker does not remain: with no loans, with
  // the transfer tool on disk, or with no marker at all.
  struct Caso {
    const char *nombre;
    bool marca, herramienta, sinPrestamos;
    bool cambia, quedaMarca;
  } casos[] = {
      {"solo la marca, sin préstamos", true, false, true, false, false},
      {"marca y herramienta", true, true, false, false, false},
      {"herramienta sin marca", false, true, false, false, false},
      {"nada", false, false, false, false, false},
  };
  for (const Caso &c : casos) {
    SinDemo t;
    // The tool's file name; whether that file exists in the folder is what each case varies.
    t->instalacion.herramientaTraspaso = "Traspaso.exe";
    if (c.sinPrestamos)
      t->conexion().Execute("DELETE FROM ALUMNOS");
    if (c.marca)
      tocar(t.marca());
    if (c.herramienta)
      tocar(t->ruta("Traspaso.exe"));
    const auto antes = prestamos(t.app());
    principal::ActualizarPrestamosDemo(t.app(), caja(t.app()));
    EXPECT_EQ(prestamos(t.app()), antes) << c.nombre;
    EXPECT_EQ(QFile::exists(t.marca()), c.quedaMarca) << c.nombre;
    // The transfer tool itself is never deleted.
    if (c.herramienta) {
      EXPECT_TRUE(QFile::exists(t->ruta("Traspaso.exe"))) << c.nombre;
    }
  }
}

// The trigger blocks NULI 30, the last in order, after 5 and 12 are written; their unchanged dates
// show the update is undone as a whole, and the marker stays so the next login retries.
TEST(ActualizarPrestamosDemo, UnErrorNoDejaNadaAMediasYGuardaLaMarca) {
  SinDemo t;
  prueba::Cuadros cuadros;
  tocar(t.marca());
  // The last loan in registration order cannot be written.
  t->conexion().Execute("CREATE TRIGGER bloqueo BEFORE UPDATE ON ALUMNOS WHEN old.NULI = 30 "
                        "BEGIN SELECT RAISE(ABORT, 'prestamo bloqueado'); END");
  const auto antes = prestamos(t.app());
  principal::ActualizarPrestamosDemo(t.app(), caja(t.app()));
  EXPECT_EQ(prestamos(t.app()), antes);
  EXPECT_TRUE(QFile::exists(t.marca()));
  // One box, carrying the database's own abort text.
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].texto.contains("prestamo bloqueado"));
}

namespace {

// Rows of the records that are not sample data, and rows of theirs, with
// links across to the sample data that the deletion must take away.
void anadirAjenos(Aplicacion &app) {
  db::Conexion &c = app.conexion();
  // Documents 5 and 24 lie just outside the sample range 6 to 23, reference 28 outside 1 to 27,
  // and member 6 outside 1 to 5.
  c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (5, 'Antes de la demo'), (24, 'Después')");
  c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (28, 'Propia')");
  c.Execute("INSERT INTO SOCIOS (NUSO, NOMB) VALUES (6, 'Ana')");
  c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEDE) VALUES (6, 24, '2024-03-20')");
  // Rows (6, 5) and (6, 24) are real and stay; (6, 8) names sample document 8 and must go.
  c.Execute("INSERT INTO ARCHPRES (NUSO, NULI) VALUES (6, 5), (6, 24), (6, 8)");
  // Only (6, 5) stays: (3, 24) names sample member 3 and (6, 12) sample document 12.
  c.Execute("INSERT INTO RESERVAS (NUSO, NULI) VALUES (6, 5), (3, 24), (6, 12)");
  // Link (8, 28) goes because document 8 is a sample, though reference 28 is real.
  c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (5, 28), (24, 28), (8, 28)");
  c.Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (24, 'Resumen')");
  c.Execute("INSERT INTO ADAPTACIONES (NULI, TITU) VALUES (5, 'Obra')");
  // The file's work table, as reports filled it before each desk had its
  // own, and this desk's own.
  c.Execute("INSERT INTO main.ESTPREST (NULI, NUSO) VALUES (24, 6), (9, 6)");
  // Both rows name a sample number, document 9 or member 1, so neither stays.
  c.Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (9, 6), (10, 1)");
}

// Each row becomes its fields joined with '|', such as "6|Mi primer libro real"; a NULL field
// becomes an empty string.
QStringList filas(Aplicacion &app, const QString &sql) {
  QStringList r;
  for (const QVariantList &f : app.conexion().consulta(sql).todas()) {
    QStringList campos;
    for (const QVariant &v : f)
      campos << v.toString();
    r << campos.join('|');
  }
  return r;
}

// Each query picks exactly the real rows that the removal must leave untouched; their text before
// and after must match.
const char *const kAjenos[] = {
    "SELECT NULI, TITU FROM LIBROS WHERE NULI IN (5, 24) ORDER BY NULI",
    "SELECT NURE, REFE FROM REFERENC WHERE NURE = 28",
    "SELECT NUSO, NOMB FROM SOCIOS WHERE NUSO = 6",
    "SELECT NUSO, NULI FROM ALUMNOS WHERE NUSO = 6 ORDER BY NULI",
    "SELECT NUSO, NULI FROM ARCHPRES WHERE NUSO = 6 AND NULI IN (5, 24) ORDER BY NULI",
    "SELECT NUSO, NULI FROM RESERVAS WHERE NUSO = 6 AND NULI = 5",
    "SELECT NULI, NURE FROM CL_REFE WHERE NURE = 28 AND NULI IN (5, 24) ORDER BY NULI",
    "SELECT NULI FROM CONTENIDO WHERE NULI = 24",
    "SELECT NULI FROM ADAPTACIONES WHERE NULI = 5",
    "SELECT NULI, NUSO FROM main.ESTPREST WHERE NULI = 24",
};

// Rows anywhere that name a sample document, member or reference.
int restosDeLaDemo(Aplicacion &app) {
  // Any count above zero here is a leftover of the sample data in a catalogue table.
  const char *const consultas[] = {
      "SELECT count(*) FROM LIBROS WHERE NULI BETWEEN 6 AND 23",
      "SELECT count(*) FROM REFERENC WHERE NURE BETWEEN 1 AND 27",
      "SELECT count(*) FROM SOCIOS WHERE NUSO BETWEEN 1 AND 5",
      "SELECT count(*) FROM CL_REFE WHERE NULI BETWEEN 6 AND 23 OR NURE BETWEEN 1 AND 27",
      "SELECT count(*) FROM CONTENIDO WHERE NULI BETWEEN 6 AND 23",
      "SELECT count(*) FROM ADAPTACIONES WHERE NULI BETWEEN 6 AND 23",
  };
  int n = 0;
  for (const char *sql : consultas)
    n += app.conexion().escalar(sql).toInt();
  // Link tables count a row when either its document or its member is in a sample range; both work
  // tables are checked.
  for (const char *t : {"ALUMNOS", "ARCHPRES", "RESERVAS", "ESTPREST", "main.ESTPREST"})
    n += app.conexion()
             .escalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NULI BETWEEN 6 AND 23 OR NUSO "
                                     "BETWEEN 1 AND 5")
                          .arg(t))
             .toInt();
  return n;
}

} // namespace

TEST(SuprimirDatosDemo, SoloLaDemoYTodoLoQueLaNombra) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  anadirAjenos(t.app());
  // Document 7 is no longer on file, but its pictures are; the pictures of
  // document 6 and member 2 were copied in with lower-case names.
  t->conexion().Execute("DELETE FROM LIBROS WHERE NULI = 7");
  for (const char *f :
       {"Portadas/00000007.GIF", "Portadas/7.JPG", "Portadas/00000023.GIF", "Portadas/00000005.GIF",
        "Portadas/24.JPG", "Socios/00000001.GIF", "Socios/5.JPG", "Socios/6.JPG",
        "Portadas/00000006.gif", "Portadas/6.jpg", "Socios/00000002.Gif", "Portadas/00000024.gif"})
    tocar(t->ruta(f));
  QStringList antes;
  for (const char *sql : kAjenos)
    antes << filas(t.app(), sql).join(';');
  // Makes sure sample rows exist, so the later zero shows a removal rather than an empty file.
  ASSERT_GT(restosDeLaDemo(t.app()), 0);

  EXPECT_TRUE(principal::SuprimirDatosDemo(t.app(), nullptr, caja(t.app())));
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(restosDeLaDemo(t.app()), 0);
  QStringList despues;
  for (const char *sql : kAjenos)
    despues << filas(t.app(), sql).join(';');
  EXPECT_EQ(despues, antes);

  // Removed whatever the letter case: sample numbers 6, 7 and 23 for covers, 1, 2 and 5 for
  // members.
  for (const char *f :
       {"Portadas/00000007.GIF", "Portadas/7.JPG", "Portadas/00000023.GIF", "Socios/00000001.GIF",
        "Socios/5.JPG", "Portadas/00000006.gif", "Portadas/6.jpg", "Socios/00000002.Gif"})
    EXPECT_FALSE(QFile::exists(t->ruta(f))) << f;
  // Pictures numbered 5, 24 and member 6 are outside the sample ranges and stay.
  for (const char *f :
       {"Portadas/00000005.GIF", "Portadas/24.JPG", "Socios/6.JPG", "Portadas/00000024.gif"})
    EXPECT_TRUE(QFile::exists(t->ruta(f))) << f;

  // The flag is 'N' both in memory and in datos.rpt as read back.
  EXPECT_EQ(t->ajustes.HayDatosDemo, QChar('N'));
  Ajustes leido;
  ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
  EXPECT_EQ(leido.HayDatosDemo, QChar('N'));
  // The shared cursors work on the compacted file.
  EXPECT_EQ(t->tablas().LIBROS.RecordCount(), 2);
  // The two real documents 5 and 24 and the single real member 6 remain.
  EXPECT_EQ(t->tablas().SOCIOS.RecordCount(), 1);
}

// The mark is written over datos.rpt as it is now: what another desk saved
// since this one read the file stays.
TEST(SuprimirDatosDemo, NoDeshaceLosParametrosDeOtroPuesto) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  // Another desk has saved a different loan length and currency to datos.rpt while this one still
  // holds the old values.
  Ajustes otro = t->ajustes;
  otro.DiasPrestamo = 21;
  otro.Moneda = "libras";
  archivos::escribirDatos(t->ruta("datos.rpt"), otro);
  ASSERT_NE(t->ajustes.DiasPrestamo, 21);
  EXPECT_TRUE(principal::SuprimirDatosDemo(t.app(), nullptr, caja(t.app())));
  Ajustes leido;
  ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
  EXPECT_EQ(leido.HayDatosDemo, QChar('N'));
  EXPECT_EQ(leido.DiasPrestamo, 21);
  EXPECT_EQ(leido.Moneda, "libras");
  // The in-memory settings take the other desk's value, so the file is read again before the flag
  // is written.
  EXPECT_EQ(t->ajustes.DiasPrestamo, 21);
}

TEST(SuprimirDatosDemo, UnErrorLoDejaTodoComoEstaba) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  tocar(t->ruta("Portadas/00000006.GIF"));
  // The abort on SOCIOS comes after documents and loans could be deleted; their unchanged counts
  // show one transaction covers the whole removal.
  t->conexion().Execute("CREATE TRIGGER bloqueo BEFORE DELETE ON SOCIOS "
                        "BEGIN SELECT RAISE(ABORT, 'socio bloqueado'); END");
  const int libros = t->conexion().escalar("SELECT count(*) FROM LIBROS").toInt();
  const int prestamos = t->conexion().escalar("SELECT count(*) FROM ALUMNOS").toInt();
  EXPECT_FALSE(principal::SuprimirDatosDemo(t.app(), nullptr, caja(t.app())));
  EXPECT_EQ(t->conexion().escalar("SELECT count(*) FROM LIBROS").toInt(), libros);
  EXPECT_EQ(t->conexion().escalar("SELECT count(*) FROM ALUMNOS").toInt(), prestamos);
  EXPECT_TRUE(QFile::exists(t->ruta("Portadas/00000006.GIF")));
  // Neither the flag nor a pending removal is saved, so a failed removal is not retried on start.
  EXPECT_NE(t->ajustes.HayDatosDemo, QChar('N'));
  // Nor is the removal left under way: the next start would make it.
  Ajustes leido;
  ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
  EXPECT_NE(leido.HayDatosDemo, QChar('N'));
  EXPECT_FALSE(leido.pendiente.demo);
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].texto.contains("socio bloqueado"));
  // A single critical box with the trigger's text.
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Critico);
}

// A librarian deleted sample records one by one and the program handed their
// numbers out again; sample subjects became part of the real catalogue.
TEST(SuprimirDatosDemo, ConservaLosRegistrosRealesQueUsanNumerosYMateriasDeLaDemo) {
  prueba::Sesion s;
  db::Conexion &c = s.app().conexion();
  // Sample member 1, reference 1 and document 6 deleted, then their numbers
  // taken by real records; sample document 9 corrected by the librarian.
  c.Execute("DELETE FROM ALUMNOS WHERE NUSO = 1 OR NULI = 6");
  c.Execute("DELETE FROM CL_REFE WHERE NULI = 6 OR NURE = 1");
  c.Execute("DELETE FROM SOCIOS WHERE NUSO = 1");
  c.Execute("DELETE FROM REFERENC WHERE NURE = 1");
  c.Execute("DELETE FROM LIBROS WHERE NULI = 6");
  c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (1, 'Marta', 'Real Sanz')");
  c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (1, 'Cuentos populares')");
  c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (6, 'Mi primer libro real'), "
            "(24, 'Las aventuras de Tom Sawyer'), (25, 'Antología de la poesía española')");
  c.Execute("UPDATE LIBROS SET TITU = 'Don Quijote (edición escolar)' WHERE NULI = 9");
  c.Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (6, 'Un resumen')");
  // Real documents linked to sample subjects 2 (Aventuras), 3 (Animales) and
  // 7 (Poesía española), and to the real reference 1.
  c.Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (24, 2), (24, 3), (25, 7), (6, 1), (6, 2)");
  c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEDE) VALUES (1, 24, '2024-03-20')");
  // Sample member 3 holds real document 25 and member 4 held document 24:
  // the deletion took those loans and the book showed as available while out.
  // Member 2 holds the kept sample document 9 since installation.
  c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEDE) VALUES (3, 25, '2024-03-21')");
  // Member 4's history with real document 24 is kept; member 5's with sample document 8 goes.
  c.Execute("INSERT INTO ARCHPRES (NUSO, NULI, FEPE, FEDE) VALUES (4, 24, '2024-01-02', "
            "'2024-01-09'), (5, 8, '2024-01-02', '2024-01-09')");
  // Pictures for real member 1 and real document 6 stay; document 10 is a sample without a row and
  // its cover goes.
  for (const char *f : {"Socios/00000001.GIF", "Portadas/6.JPG", "Portadas/00000010.GIF"})
    tocar(s.app().ruta(f));
  // Any value but 'N' makes EtiquetasMenu show the removal item.
  s.app().ajustes.HayDatosDemo = ' ';
  s.p->EtiquetasMenu();
  s.cuadros.vistos.clear();

  // Answers Yes to question 704, which the item asks before removing.
  s.cuadros.responder(ui::Respuesta::Si); // 704
  s.p->mnuDEMO->trigger();

  Aplicacion &app = s.app();
  EXPECT_EQ(filas(app, "SELECT NULI, TITU FROM LIBROS ORDER BY NULI"),
            (QStringList{"6|Mi primer libro real", "9|Don Quijote (edición escolar)",
                         "24|Las aventuras de Tom Sawyer", "25|Antología de la poesía española"}));
  // Members 2, 3 and 4 stay as well as real member 1: they hold or held a document that stays.
  EXPECT_EQ(filas(app, "SELECT NUSO FROM SOCIOS ORDER BY NUSO"), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(filas(app, "SELECT NOMB FROM SOCIOS WHERE NUSO = 1"), QStringList{"Marta"});
  EXPECT_EQ(filas(app, "SELECT NUSO, NULI FROM ALUMNOS ORDER BY NUSO"),
            (QStringList{"1|24", "2|9", "3|25"}));
  EXPECT_EQ(filas(app, "SELECT NUSO, NULI FROM ARCHPRES ORDER BY NUSO"), QStringList{"4|24"});
  EXPECT_EQ(filas(app, "SELECT NULI FROM CONTENIDO"), QStringList{"6"});
  // The kept sample document 9 keeps its subjects 2 and 10.
  EXPECT_EQ(filas(app, "SELECT NULI, NURE FROM CL_REFE ORDER BY NULI, NURE"),
            (QStringList{"6|1", "6|2", "9|2", "9|10", "24|2", "24|3", "25|7"}));
  // Reference 1 is real; subjects 2, 3 and 7 are used by real documents and 10 by kept document 9.
  EXPECT_EQ(filas(app, "SELECT NURE, REFE FROM REFERENC ORDER BY NURE"),
            (QStringList{"1|Cuentos populares", "2|Aventuras", "3|Animales", "7|Poesía española",
                         "10|Siglo de Oro"}));
  EXPECT_TRUE(QFile::exists(app.ruta("Socios/00000001.GIF")));
  EXPECT_TRUE(QFile::exists(app.ruta("Portadas/6.JPG")));
  // The cover of sample document 10 goes because that document goes.
  EXPECT_FALSE(QFile::exists(app.ruta("Portadas/00000010.GIF")));
  EXPECT_EQ(app.ajustes.HayDatosDemo, QChar('N'));
  EXPECT_FALSE(s.p->mnuDEMO->isVisible());

  // What was kept, and why, in one notice.
  ASSERT_EQ(s.cuadros.vistos.size(), 2); // the question, then the notice
  const QString aviso = s.cuadros.vistos[1].texto;
  // Lines joined by newlines: a heading, kept documents 6 and 9, member 1, reference 1 with its
  // name, the sample subjects still in use with their numbers, then text 1161 naming sample
  // members 2, 3 and 4.
  EXPECT_EQ(aviso, QStringList({app.TextoParte(1090, 0), app.TextoParte(1090, 1).arg("6, 9"),
                                app.TextoParte(1090, 2).arg("1"),
                                app.TextoParte(1090, 3).arg("Cuentos populares (1)"),
                                app.TextoParte(1090, 4).arg(
                                    "Aventuras (2), Animales (3), Poesía española (7), "
                                    "Siglo de Oro (10)"),
                                app.TextoMensaje(1161).arg("2, 3, 4")})
                       .join('\n'));
}

// With only sample rows present nothing is kept, so no notice is shown.
TEST(SuprimirDatosDemo, NadaQueDecirCuandoTodoEraDeLaDemo) {
  prueba::AppTemporal t;
  prueba::Cuadros cuadros;
  EXPECT_TRUE(principal::SuprimirDatosDemo(t.app(), nullptr, caja(t.app())));
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(restosDeLaDemo(t.app()), 0);
}

// A removal that datos.rpt says is under way (the program was stopped in the
// middle of it) is finished by the start, or said and left for the next one.
TEST(SuprimirDatosDemo, LaQueQuedoAMediasLaTerminaElArranqueOLoDice) {
  for (const bool bloqueado : {false, true}) {
    SCOPED_TRACE(bloqueado);
    prueba::AppTemporal t;
    prueba::Cuadros cuadros;
    Ajustes a = t->ajustes;
    // Saved to the file and to memory, as a program stopped mid-removal would leave them.
    a.pendiente.demo = true;
    archivos::escribirDatos(t->ruta("datos.rpt"), a);
    t->ajustes = a;
    if (bloqueado)
      t->conexion().Execute("CREATE TRIGGER bloqueo BEFORE DELETE ON SOCIOS "
                            "BEGIN SELECT RAISE(ABORT, 'socio bloqueado'); END");
    const int restos = restosDeLaDemo(t.app());
    // True only when the removal is finished; a blocked one returns false.
    EXPECT_EQ(principal::terminarSupresionDemo(t.app(), nullptr, caja(t.app())), !bloqueado);
    Ajustes leido;
    ASSERT_EQ(archivos::leerDatos(t->ruta("datos.rpt"), leido).estado, EstadoDatos::Correcto);
    if (bloqueado) {
      EXPECT_EQ(restosDeLaDemo(t.app()), restos);
      // Blocked, the removal stays pending for the next start and the flag is not set to 'N'.
      EXPECT_TRUE(leido.pendiente.demo);
      EXPECT_NE(leido.HayDatosDemo, QChar('N'));
      ASSERT_EQ(cuadros.vistos.size(), 1);
      // The message begins with text 1217 and carries the database's abort text.
      EXPECT_TRUE(cuadros.vistos[0].texto.startsWith(t->TextoMensaje(1217)));
      EXPECT_TRUE(cuadros.vistos[0].texto.contains("socio bloqueado"));
    } else {
      EXPECT_EQ(restosDeLaDemo(t.app()), 0);
      EXPECT_FALSE(leido.pendiente.demo);
      EXPECT_EQ(leido.HayDatosDemo, QChar('N'));
      EXPECT_EQ(t->ajustes.HayDatosDemo, QChar('N'));
      EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
    }
  }
}
