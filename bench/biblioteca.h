#pragma once
// The generated library every benchmark runs on: 100,000 documents, of the
// three first types mostly and some of every other type, one in forty an
// adaptation, titles with ñ and accents, with authors, classes, languages,
// dates and subject links; frequent terms (five authors, fourteen title
// words, three publishers) and rare ones, with ñ and accents (rareza());
// 5,000 members; 1,000,000 loan history rows. It is opened as the program
// opens its files, with the program's initial lookup tables, and built once
// per executable. A benchmark that needs more rows adds them in its own
// function over this one, so the others keep measuring what they measured.
#include "app/aplicacion.h"
#include "data/datos.h"
#include "platform/db/consulta.h"

#include <QDate>
#include <QTemporaryDir>
#include <random>
#include <stdexcept>
#include <string_view>

namespace banco {

constexpr int kDocumentos = 100000, kSocios = 5000, kHistorial = 1000000, kReferencias = 200;

// The rare terms, each on every `cada`-th document from `desde`: a few dozen
// hits for the searches that must answer at once. They take the place of a
// frequent author, publisher or title's first word, without drawing from the
// random sequence, so the rest of the library is the same with or without
// them.
struct Rareza {
  const char *columna, *texto;
  int cada, desde;
  int documentos() const { return (kDocumentos - desde) / cada + 1; }
  bool en(int documento) const { return documento % cada == desde; }
};
inline constexpr Rareza kRarezas[] = {
    {"AUTO", "Blasco Ibáñez, Vicente", 2000, 11}, // 50 documents
    {"AUTO", "Muñoz Molina, Antonio", 5000, 3},   // 20
    {"AUTO", "Martín Gaite, Carmen", 1000, 5},    // 100
    {"EDIT", "Ediciones Peñíscola", 2000, 7},     // 50
    {"TITU", "Ñandú", 2500, 13},                  // 40, the title's first word
};
inline const Rareza &rareza(const char *texto) {
  for (const Rareza &r : kRarezas)
    if (std::string_view(r.texto) == texto)
      return r;
  throw std::invalid_argument(texto);
}

struct Biblioteca {
  QTemporaryDir dir, casa;
  Aplicacion app{dir.path()};
  std::vector<int> idiomas; // the language codes of IDIOMAS, as documents use them

  Biblioteca() {
    qputenv("HOME", casa.path().toUtf8());
    app.fijarMensajes(Mensajes::integrada());
    app.ajustes = Ajustes::porDefecto(1);
    app.instalacion = Instalacion::crear(dir.path());
    db::Conexion &c = app.conexion();
    c.abrir(app.ruta(archivos::kPrincipal), app.instalacion.claves.principal,
            app.ruta(archivos::kUsuarios), app.instalacion.claves.usuarios);
    datos::migrar(c);
    datos::cargarDatosIniciales(c);
    for (const QVariantList &f : c.consulta("SELECT NUID FROM IDIOMAS ORDER BY NUID").todas())
      idiomas.push_back(f.value(0).toInt());
    const QStringList palabras{"casa",  "árbol",  "niño", "canción", "río", "espíritus", "mar",
                               "noche", "camión", "León", "ÁGUILA",  "sol", "luna",      "pájaro"};
    const QStringList autores{"García Lorca, Federico", "Machado, Antonio", "Pérez Galdós, Benito",
                              "Cervantes Saavedra, Miguel de", "Bécquer, Gustavo Adolfo"};
    // Books of the three first types mostly, and some of every other type.
    const int kTipos[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 10, 11, 20, 21, 30, 31, 32, 40};
    std::mt19937 g(7);
    c.BeginTrans();
    for (int r = 1; r <= kReferencias; ++r)
      c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (?, ?)",
                {r, QStringLiteral("Materia %1").arg(r)});
    const QStringList editoriales{"Cátedra", "Anaya", "Edebé"};
    for (int i = 1; i <= kDocumentos; ++i) {
      const QString t = palabras[g() % palabras.size()] + ' ' + palabras[g() % palabras.size()] +
                        ' ' + palabras[g() % palabras.size()] + ' ' + QString::number(i);
      const int tipo = kTipos[g() % std::size(kTipos)];
      QVariantMap v{{"TITU", t},
                    {"AUTO", autores[g() % autores.size()]},
                    {"EDIT", editoriales[i % 7 == 0    ? 1
                                         : i % 11 == 0 ? 2
                                                       : 0]}};
      for (const Rareza &r : kRarezas)
        if (r.en(i))
          v[r.columna] = QString::fromUtf8(r.texto) +
                         (std::string_view(r.columna) == "TITU" ? ' ' + t : QString());
      c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO, EDIT, CIUD, ANOP, SOLI, IDIO, "
                "FORM, PUBL, GENE, ADAP) VALUES (?, ?, ?, ?, ?, ?, 'Madrid', '2005', ?, ?, "
                "501, 501, 501, CASE WHEN ?1 % 40 = 0 THEN 'S' ELSE 'N' END)",
                {i, tipo, v["TITU"], v["AUTO"], QStringLiteral("82-%1").arg(g() % 100), v["EDIT"],
                 QDate(2000, 1, 1).addDays(i % 9000).toString("yyyy-MM-dd"),
                 idiomas[g() % idiomas.size()]});
      for (int k = 0; k < int(g() % 3); ++k)
        c.Execute("INSERT OR IGNORE INTO CL_REFE (NULI, NURE) VALUES (?, ?)",
                  {i, int(g() % kReferencias) + 1});
    }
    for (int i = 1; i <= kSocios; ++i)
      c.Execute("INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (?, ?, ?)",
                {i, "Nombre", QStringLiteral("Apellido %1").arg(i)});
    for (int i = 0; i < kHistorial; ++i)
      c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, FEPE, FEDE) VALUES (?, ?, '2024-01-01', "
                "'2024-01-15')",
                {int(g() % kDocumentos) + 1, int(g() % kSocios) + 1});
    c.CommitTrans();
  }
};

// The library of this executable, generated on first use.
inline Biblioteca &biblioteca() {
  static Biblioteca b;
  return b;
}

// Circulation: 5,000 current loans (documents 1 to 5,000, members in turn,
// lent on 1/3/2024 and due 16/3/2024) and 1,000 reservations of lent
// documents, added once to the library of this executable.
constexpr int kPrestamos = 5000, kReservas = 1000;

inline Biblioteca &bibliotecaConPrestamos() {
  static Biblioteca &b = []() -> Biblioteca & {
    Biblioteca &b = biblioteca();
    db::Conexion &c = b.app.conexion();
    c.BeginTrans();
    for (int i = 1; i <= kPrestamos; ++i)
      c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, '2024-03-01', "
                "'2024-03-16', '')",
                {(i * 7) % kSocios + 1, i});
    for (int i = 1; i <= kReservas; ++i)
      c.Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES (?, ?, '2024-03-20', '')",
                {(i * 13) % kSocios + 1, (i * 5) % kPrestamos + 1});
    c.CommitTrans();
    return b;
  }();
  return b;
}

// The loan statistics' data, over the library above: loan dates spread over
// 2023 and 2024, documents of every type group and subject area, members of
// both sexes (and of none), with birth and joining dates. Only the statistics
// benchmark adds it; the others keep measuring the library as it was.
inline Biblioteca &bibliotecaDeEstadistica() {
  static Biblioteca &b = []() -> Biblioteca & {
    Biblioteca &b = biblioteca();
    db::Conexion &c = b.app.conexion();
    c.BeginTrans();
    c.Execute("UPDATE LIBROS SET TIPO = (CASE NULI % 10 WHEN 0 THEN 0 WHEN 1 THEN 2 WHEN 2 THEN 10 "
              "WHEN 3 THEN 20 WHEN 4 THEN 21 WHEN 5 THEN 31 WHEN 6 THEN 40 WHEN 7 THEN 3 "
              "WHEN 8 THEN 11 ELSE 1 END), "
              "NUCO = (CASE NULI % 9 WHEN 0 THEN '(860)' WHEN 1 THEN '5' WHEN 2 THEN '9' "
              "WHEN 3 THEN 'n3' WHEN 4 THEN '' WHEN 5 THEN '(4' WHEN 6 THEN '34' WHEN 7 THEN 'P' "
              "ELSE '61' END)");
    c.Execute("UPDATE SOCIOS SET VARO = (CASE NUSO % 4 WHEN 0 THEN 'S' WHEN 1 THEN 'N' "
              "WHEN 2 THEN 's' ELSE '' END), "
              "NCTO = CASE WHEN NUSO % 50 = 0 THEN NULL "
              "ELSE date('1950-01-01', '+' || (NUSO * 37 % 25000) || ' days') END, "
              "ALTA = date('2015-01-01', '+' || (NUSO % 3650) || ' days')");
    c.Execute(
        "UPDATE ARCHPRES SET FEPE = date('2023-01-01', '+' || (rowid * 7919 % 731) || ' days')");
    c.CommitTrans();
    return b;
  }();
  return b;
}

} // namespace banco
