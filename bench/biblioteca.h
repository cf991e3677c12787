#pragma once
// The generated library every benchmark runs on: 100,000 documents of the
// three first types with authors, classes, languages, dates and subject links;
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

namespace banco {

constexpr int kDocumentos = 100000, kSocios = 5000, kHistorial = 1000000, kReferencias = 200;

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
    std::mt19937 g(7);
    c.BeginTrans();
    for (int r = 1; r <= kReferencias; ++r)
      c.Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (?, ?)",
                {r, QStringLiteral("Materia %1").arg(r)});
    for (int i = 1; i <= kDocumentos; ++i) {
      const QString t = palabras[g() % palabras.size()] + ' ' + palabras[g() % palabras.size()] +
                        ' ' + palabras[g() % palabras.size()] + ' ' + QString::number(i);
      c.Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, AUTO, NUCO, EDIT, CIUD, ANOP, SOLI, IDIO, "
                "FORM, PUBL, GENE, ADAP) VALUES (?, ?, ?, ?, ?, 'Cátedra', 'Madrid', '2005', ?, ?, "
                "501, 501, 501, 'N')",
                {i, int(g() % 3), t, autores[g() % autores.size()],
                 QStringLiteral("82-%1").arg(g() % 100),
                 QDate(2000, 1, 1).addDays(i % 9000).toString("yyyy-MM-dd"),
                 idiomas[g() % idiomas.size()]});
      for (int k = 0; k < int(g() % 3); ++k)
        c.Execute("INSERT OR IGNORE INTO CL_REFE (NULI, NURE) VALUES (?, ?)", {i, int(g() % kReferencias) + 1});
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
  static Biblioteca &b = [] () -> Biblioteca & {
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

} // namespace banco
