#pragma once
// A small library for the statistics: nine documents of every type group (and
// types 3 and 11) and of the classes "(860)", "(", "(4", "n3", "", "5", "9",
// "P" and "7"; eight members with VARO "S", "N", "s" and empty, one whose
// birthday is today (10 March 2024) and one whose birthday is tomorrow, with
// EdadAdulto 10; seventeen loans, current and returned, one of a document and
// one of a member that are gone. The counts each test expects are written by
// hand beside it.
#include "app/aplicacion.h"
#include "platform/db/consulta.h"

#include <QVariant>

namespace prueba {

inline void prestamosDeEstadistica(Aplicacion &app) {
  db::Conexion &c = app.conexion();
  app.ajustes.EdadAdulto = 10;
  const QVariant nulo;
  struct Documento {
    int nuli, tipo;
    const char *nuco;
    QVariant soli;
  };
  const Documento documentos[] = {
      {101, 0, "(860)", "2003-01-01"},
      {102, 10, "(", "2004-02-01"},
      {103, 21, "(4", "2004-02-29"},
      {104, 31, "n3", "2004-03-01"},
      {105, 40, "", "2004-12-31"},
      {106, 3, "5", "2005-01-01"},
      {107, 11, "9", nulo},
      {108, 2, "P", ""},
      {109, 20, "7", "2004-06-15"},
  };
  for (const Documento &d : documentos)
    c.Execute("INSERT INTO LIBROS (NULI, TIPO, NUCO, SOLI, TITU) VALUES (?, ?, ?, ?, 'T')",
              {d.nuli, d.tipo, QString::fromUtf8(d.nuco), d.soli});
  struct Socio {
    int nuso;
    const char *varo;
    QVariant ncto, alta;
  };
  const Socio socios[] = {
      {1, "S", "1970-05-05", "2003-06-01"}, {2, "N", "1980-01-01", "2004-02-01"},
      {3, "S", "2014-03-10", "2004-02-29"}, // ten today: an adult
      {4, "N", "2014-03-11", "2004-03-01"}, // ten tomorrow: still a child
      {5, "s", "1990-01-01", "2004-12-31"}, {6, "", "1990-01-01", nulo},
      {7, "N", nulo, "2005-01-01"}, // no birth date: age 0
      {8, "S", "2015-01-01", ""},
  };
  for (const Socio &s : socios)
    c.Execute("INSERT INTO SOCIOS (NUSO, VARO, NCTO, ALTA, NOMB, APEL) VALUES (?, ?, ?, ?, 'N', "
              "'A')",
              {s.nuso, QString::fromUtf8(s.varo), s.ncto, s.alta});
  struct Prestamo {
    const char *tabla;
    int nuli, nuso;
    QVariant fepe;
  };
  const Prestamo prestamos[] = {
      {"ARCHPRES", 101, 1, "2004-02-01"},   {"ARCHPRES", 102, 2, "2004-02-29"},
      {"ARCHPRES", 103, 3, "2004-03-01"},   {"ARCHPRES", 104, 4, "2004-01-31"},
      {"ARCHPRES", 105, 5, "2004-12-31"},   {"ARCHPRES", 106, 6, "2005-01-01"},
      {"ARCHPRES", 107, 7, "2004-02-15"},   {"ARCHPRES", 999, 1, "2004-02-15"}, // document gone
      {"ARCHPRES", 108, 999, "2004-02-15"},                                     // member gone
      {"ARCHPRES", 109, 3, "2003-12-31"},   {"ARCHPRES", 102, 3, nulo},
      {"ARCHPRES", 103, 8, "2004-02-29"},   {"ALUMNOS", 106, 1, "2004-02-10"},
      {"ALUMNOS", 109, 2, "2004-07-04"},    {"ALUMNOS", 101, 6, "2004-02-20"},
      {"ALUMNOS", 105, 4, "2004-02-01"},    {"ALUMNOS", 107, 5, "2004-03-15"},
  };
  for (const Prestamo &p : prestamos)
    c.Execute(QStringLiteral("INSERT INTO %1 (NULI, NUSO, FEPE) VALUES (?, ?, ?)")
                  .arg(QLatin1String(p.tabla)),
              {p.nuli, p.nuso, p.fepe});
}

// The rows of E_ANUAL in key order: MES, NMES and the thirteen counters.
struct FilaAnual {
  int mes;
  QString nmes;
  QList<qint64> contadores; // HOMB MUJE NINO NINA LIBR CINE MUSI FOTO MULT LITE HUMA CIEN OTRO
  bool operator==(const FilaAnual &) const = default;
};

inline QList<FilaAnual> filasEstadistica(Aplicacion &app) {
  QList<FilaAnual> r;
  for (const QVariantList &f :
       app.conexion()
           .consulta("SELECT MES, NMES, HOMB, MUJE, NINO, NINA, LIBR, CINE, MUSI, FOTO, MULT, "
                     "LITE, HUMA, CIEN, OTRO FROM E_ANUAL ORDER BY MES")
           .todas()) {
    FilaAnual a{f[0].toInt(), f[1].toString(), {}};
    for (int i = 2; i < f.size(); ++i)
      a.contadores << f[i].toLongLong();
    r << a;
  }
  return r;
}

inline std::ostream &operator<<(std::ostream &o, const FilaAnual &f) {
  o << f.mes << " '" << f.nmes.toStdString() << "'";
  for (qint64 n : f.contadores)
    o << ' ' << n;
  return o;
}

} // namespace prueba
