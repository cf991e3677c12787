/*
 * Builds a fresh installation dated 2024-03-10 with five documents, four members and three loans,
 * and gives report tests helpers around it. The constructor fills LIBROS, SOCIOS and ALUMNOS
 * through the installation's connection. escribir puts a template into the program folder, and
 * peticion builds a run request naming that path and stamped with the installation's date, so a
 * template must be written before generar is asked for it. claves parses template text directly
 * and returns one field's values from the selected rows.
 */
#pragma once
// A small library for the report engine's tests: a fresh installation without
// the sample data, a few documents, members and loans chosen so that every
// form of selection formula has rows on both sides of it, hostile texts
// included; and templates written into the program folder.
#include "platform/db/conexion.h"
#include "platform/informes/consulta_informe.h"
#include "platform/informes/informe.h"
#include "platform/informes/plantilla.h"
#include "support/nucleo_temporal.h"

#include <QFile>
#include <algorithm>

namespace prueba {

class Banco {
public:
  // The installation's date, 2024-03-10, is what peticion later stamps as hoy, so the ages noted
  // on the members below count from it.
  Banco() : app_(OpcionesApp{1, QDate(2024, 3, 10), false}) {
    db::Conexion &c = app_->conexion();
    auto libro = [&](qint64 nuli, int tipo, const QString &titu, const QString &auto_,
                     const QVariant &aut1, const QString &nuco, int fich, int cons,
                     const QVariant &soli, int idio) {
      // Values go in as bound parameters, so titles holding quotes or braces reach the table
      // exactly as written.
      c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, AUT1, NUCO, FICH, CONS, SOLI, IDIO) "
                "VALUES (?,?,?,?,?,?,?,?,?,?)",
                {nuli, tipo, titu, auto_, aut1, nuco, fich, cons, soli, idio});
    };
    libro(1, 0, "La casa de los espíritus", "Allende, Isabel", "", "82-31", -1, -1, "2004-03-05",
          501);
    libro(2, 0, "Campos de Castilla", "Machado, Antonio", "Pérez, Ana", "821", 0, -1, "2004-03-09",
          502);
    // AUT1 is null here, while books 1, 4 and 5 hold an empty string, so a formula can tell the
    // two apart.
    libro(3, 10, "O'Brien's Journey", "O'Brien, Pat", QVariant(), "910", -1, 0, "2005-03-05", 502);
    // This title is field syntax and book 5's is an SQL fragment; both must come out of a report
    // as plain text.
    libro(4, 2, "{LIBROS.TITU}", "Zola, Émile", "", "840", 0, 0, "2005-03-06", 502);
    libro(5, 2, "x' or 1=1 or 'a'='a", "Ñúñez, Íñigo", "", "82", 0, 0, QVariant(), 0);

    auto socio = [&](qint64 nuso, const QString &apel, const QString &nomb, const QVariant &baja,
                     const QVariant &ncto, int carn) {
      c.Execute("INSERT INTO SOCIOS (NUSO, APEL, NOMB, BAJA, NCTO, CARN) VALUES (?,?,?,?,?,?)",
                {nuso, apel, nomb, baja, ncto, carn});
    };
    socio(1, "Azcona", "Ana", "2024-03-10", "2010-05-01", -1);  // 13 years old
    socio(2, "Bravo", "Luis", "2024-03-11", "2000-03-10", 0);   // 24 today
    socio(3, "O'Brien", "Pat", "2024-03-09", "2006-03-11", -1); // 17, 18 tomorrow
    socio(4, "azcárate", "Eva", QVariant(), QVariant(), 0);     // no dates

    auto prestamo = [&](qint64 nuli, qint64 nuso, const QString &fepe, const QString &fede) {
      c.Execute("INSERT INTO ALUMNOS (NULI, NUSO, FEPE, FEDE) VALUES (?,?,?,?)",
                {nuli, nuso, fepe, fede});
    };
    // The loans name books 1, 3 and 2 and members 1, 1 and 3, so member 1 has two loans and
    // members 2 and 4 have none.
    prestamo(1, 1, "2024-03-01", "2024-03-05");
    prestamo(3, 1, "2024-03-08", "2024-03-23");
    prestamo(2, 3, "2024-03-05", "2024-03-20");
  }

  Nucleo &app() { return app_.app(); }
  db::Conexion &conexion() { return app_->conexion(); }
  QString ruta(const QString &archivo) { return app_->ruta(archivo); }

  QString escribir(const QString &archivo, const QString &texto) {
    QFile f(ruta(archivo));
    // Truncate replaces any earlier template of the same name, so one file can be rewritten for
    // each case.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(texto.toUtf8());
    return ruta(archivo);
  }

  informes::Peticion peticion(const QString &archivo, const QString &seleccion = {},
                              const QStringList &formulas = {}, const QStringList &orden = {}) {
    informes::Peticion p;
    p.plantilla = ruta(archivo);
    p.seleccion = seleccion;
    p.formulas = formulas;
    p.orden = orden;
    p.hoy = app_->hoy();
    return p;
  }

  // The values of `campo` of the rows a template and a run select, sorted.
  QList<qint64> claves(const QString &plantilla, const QString &campo,
                       const informes::Peticion &pet) {
    // Nothing is read from disk here; "prueba.rpt" is only the name that errors carry.
    const informes::Plantilla p = informes::analizarPlantilla(plantilla, "prueba.rpt");
    informes::ConsultaInforme q(conexion(), p, pet);
    // campo must be TABLE.FIELD: without a dot, tc[1] is out of range.
    const QStringList tc = campo.split('.');
    // The field is registered before ejecutar runs the query, and the returned index then reads it
    // from each row.
    const int col = q.campo(tc[0], tc[1], 0);
    q.ejecutar();
    QList<qint64> out;
    for (qsizetype i = 0; i < q.filas().size(); ++i)
      out << q.filas().valor(i, col).toLongLong();
    // Sorting drops the query's row order: books selected as 3, 1 come back as {1, 3}.
    std::sort(out.begin(), out.end());
    return out;
  }

private:
  NucleoTemporal app_;
};

} // namespace prueba
