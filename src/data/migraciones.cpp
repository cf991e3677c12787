// Numbered migrations. Step n takes a file from version n - 1 to version n; the
// two files are stepped separately (one of them may have been replaced by an
// older copy) but within one transaction per step, so a crash leaves each file
// at a version it really has.
#include "data/datos.h"
#include "data/esquema.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"

#include <QRegularExpression>
#include <functional>

namespace datos {

namespace {

struct Paso {
  int version;
  std::function<QStringList()> principal; // statements for "main"
  std::function<QStringList()> usuarios;  // statements for "usuarios"
};

// Version 2: a document is linked to a reference at most once. The look-up
// before each insert left room for a second row (two windows, or a crash
// between the steps); repeated pairs keep their oldest row.
QStringList enlacesUnicos() {
  return {
      "DELETE FROM CL_REFE WHERE rowid NOT IN "
      "(SELECT min(rowid) FROM CL_REFE GROUP BY NULI, NURE)",
      "DROP INDEX CLNuli",
      "CREATE UNIQUE INDEX CLNuli ON CL_REFE (NULI, NURE)",
  };
}

// Version 4: the consultation's author, title and class searches find a
// prefix whatever its case and accents; these indexes let them seek.
QStringList indicesPlegados() {
  return {
      "CREATE INDEX AutoresPlegados ON LIBROS (plegado(AUTO))",
      "CREATE INDEX TitulosPlegados ON LIBROS (plegado(TITU))",
      "CREATE INDEX MateriasPlegadas ON LIBROS (plegado(NUCO))",
  };
}

// Version 5: the member finder lists the surnames that begin with the typed
// text whatever its case and accents; this index lets it seek.
QStringList apellidosPlegados() {
  return {"CREATE INDEX SociosPlegados ON SOCIOS (plegado(APEL))"};
}

// Version 6: every search and marking first clears the marks it left, and
// only a few hundred rows carry one; without these the clearing reads the
// whole catalogue each time.
QStringList indicesDeMarcas() {
  return {
      "CREATE INDEX MarcasConsulta ON LIBROS (CONS) WHERE CONS <> 0",
      "CREATE INDEX MarcasImpresion ON LIBROS (FICH) WHERE FICH <> 0",
  };
}

// Version 7: the folded author, title and class move from expression indexes
// to a table of their own. The engine rewrote every expression index of a row
// on any change of it, so marking 20,000 hits folded 120,000 texts; triggers
// on the three texts (and the number that links them) keep the copy, and a
// table apart keeps it out of everything that reads LIBROS whole.
// Only a document whose number is a whole number has folded texts: a row a
// repair put back holds whatever its page held, and a text there would stop
// the whole filling (the copy's number is its rowid). The document stays.
constexpr const char *kLlenarPlegados =
    "INSERT OR REPLACE INTO PLEGADOS (NULI, AUTO, TITU, NUCO) SELECT NULI, plegado(AUTO), "
    "plegado(TITU), plegado(NUCO) FROM LIBROS WHERE typeof(NULI) = 'integer'";

QStringList textosPlegados() {
  return {
      "DROP INDEX AutoresPlegados",
      "DROP INDEX TitulosPlegados",
      "DROP INDEX MateriasPlegadas",
      "CREATE TABLE PLEGADOS (NULI INTEGER PRIMARY KEY, AUTO TEXT, TITU TEXT, NUCO TEXT)",
      kLlenarPlegados,
      "CREATE INDEX PlegAutores ON PLEGADOS (AUTO)",
      "CREATE INDEX PlegTitulos ON PLEGADOS (TITU)",
      "CREATE INDEX PlegMaterias ON PLEGADOS (NUCO)",
      // Each trigger deletes before it inserts, so no conflict arises whatever
      // policy the statement that fired it has.
      "CREATE TRIGGER PlegadosAlta AFTER INSERT ON LIBROS WHEN NEW.NULI IS NOT NULL BEGIN "
      "DELETE FROM PLEGADOS WHERE NULI = NEW.NULI; "
      "INSERT INTO PLEGADOS (NULI, AUTO, TITU, NUCO) VALUES (NEW.NULI, plegado(NEW.AUTO), "
      "plegado(NEW.TITU), plegado(NEW.NUCO)); END",
      "CREATE TRIGGER PlegadosCambio AFTER UPDATE OF NULI, AUTO, TITU, NUCO ON LIBROS BEGIN "
      "DELETE FROM PLEGADOS WHERE NULI = OLD.NULI OR NULI = NEW.NULI; "
      "INSERT INTO PLEGADOS (NULI, AUTO, TITU, NUCO) SELECT NEW.NULI, plegado(NEW.AUTO), "
      "plegado(NEW.TITU), plegado(NEW.NUCO) WHERE NEW.NULI IS NOT NULL; END",
      "CREATE TRIGGER PlegadosBaja AFTER DELETE ON LIBROS BEGIN "
      "DELETE FROM PLEGADOS WHERE NULI = OLD.NULI; END",
  };
}

// Version 8: a search for a text inside a field compares it with every
// document; walking the whole row of each took longer than a search should
// (20 ms and more over 100,000 documents). Each searchable text now has an
// index of that column alone to walk instead. They are kept in byte order
// (BINARY), not the library's: a listing ordered by the column, or a lookup of
// one value, goes on using the indexes it used, with the same order of ties;
// only a walk that reads nothing else takes these. The one-letter ADAP is
// walked through Adaptacion, which is narrow enough.
QStringList textosDeBusqueda() {
  QStringList r;
  for (const char *columna : {"TITU", "TIT1", "TORI", "AUTO", "AUT1", "AUT2", "TRAD", "EDIT",
                              "NUCO", "ISBN", "VALO", "NOTA", "UBIC"})
    r << QStringLiteral("CREATE INDEX Busca%1 ON LIBROS (%1 COLLATE BINARY)")
             .arg(QLatin1String(columna));
  return r;
}

const QList<Paso> &pasos();

// The indexes and triggers the steps before `version` left on `tabla`, as
// they made them, in that order.
QStringList dependientes(const QString &tabla, int version) {
  static const QRegularExpression crea(
      QStringLiteral(
          R"re(^\s*CREATE\s+(?:UNIQUE\s+)?(?:INDEX|TRIGGER)\s+(\w+)\s.*?\bON\s+(\w+))re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression borra(
      QStringLiteral(R"re(^\s*DROP\s+(?:INDEX|TRIGGER)\s+(\w+))re"),
      QRegularExpression::CaseInsensitiveOption);
  QList<std::pair<QString, QString>> r; // name, statement
  const auto quitar = [&r](const QString &nombre) {
    r.removeIf([&](const auto &o) { return o.first.compare(nombre, Qt::CaseInsensitive) == 0; });
  };
  for (const Paso &paso : pasos()) {
    if (paso.version >= version)
      break;
    for (const QString &s : paso.principal()) {
      if (const auto m = crea.match(s); m.hasMatch()) {
        quitar(m.captured(1));
        if (m.captured(2).compare(tabla, Qt::CaseInsensitive) == 0)
          r << std::pair{m.captured(1), s};
      } else if (const auto d = borra.match(s); d.hasMatch()) {
        quitar(d.captured(1));
      }
    }
  }
  QStringList sentencias;
  for (const auto &o : std::as_const(r))
    sentencias << o.second;
  return sentencias;
}

// Version 9: a deleted document's or member's row is never given again. The
// engine gives the rowid of a table's last row, once deleted, to the next row
// added: a document catalogued at one desk under the number of the one just
// deleted took its row as well, and an editor still open on the deleted one
// at another desk saved its changes onto it. An INTEGER PRIMARY KEY
// AUTOINCREMENT, as the lookup tables have, is the rowid and never repeats
// one.
//
// The table is copied, under the rowids its rows had, into one declared with
// the key `clave` last, and gets back the indexes and triggers the steps
// before `version` gave it.
QStringList filaPropia(const char *tabla, const char *clave, int version) {
  const QString t = QLatin1String(tabla), vieja = t + QStringLiteral("_V%1").arg(version - 1);
  QString crea;
  for (const QString &s : esquema::principalV1())
    if (s.startsWith(QStringLiteral("CREATE TABLE %1 (").arg(t)))
      crea = s;
  crea.insert(
      crea.lastIndexOf(')'),
      QStringLiteral(",\n        %1 INTEGER PRIMARY KEY AUTOINCREMENT").arg(QLatin1String(clave)));
  return QStringList{QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t, vieja), crea,
                     QStringLiteral("INSERT INTO %1 SELECT *, rowid FROM %2").arg(t, vieja),
                     QStringLiteral("DROP TABLE %1").arg(vieja)}
         << dependientes(t, version);
}

QStringList filasQueNoSeRepiten() {
  return filaPropia("LIBROS", "IdLIBR", 9) + filaPropia("SOCIOS", "IdSOCI", 9);
}

// Version 10: a deleted letter model's row is never given again either. A
// model deleted at one desk and another added under its number took its row,
// and the model editor still open on the deleted one at another desk saved
// over the new one or deleted it.
QStringList modelosQueNoSeRepiten() {
  return filaPropia("MODELOS", "IdMODE", 10);
}

// Version 11: a deleted user's row is never given again. A user deleted at
// one desk and added again under the same name took the old row's rowid when
// it was the table's last, and a profile editor still open on the old one at
// another desk took the new user for it. The table is copied, under its
// rowids, into one declared with an INTEGER PRIMARY KEY AUTOINCREMENT after
// every position the rights are read from, and gets its index back.
QStringList usuariosQueNoSeRepiten() {
  const QStringList v1 = esquema::usuariosV1();
  QString crea = v1.value(0);
  crea.insert(crea.lastIndexOf(')'),
              QStringLiteral(",\n  IdUSUA INTEGER PRIMARY KEY AUTOINCREMENT"));
  return {
      QStringLiteral("ALTER TABLE usuarios.USUARIOS RENAME TO USUARIOS_V10"), crea,
      QStringLiteral("INSERT INTO usuarios.USUARIOS SELECT *, rowid FROM usuarios.USUARIOS_V10"),
      QStringLiteral("DROP TABLE usuarios.USUARIOS_V10"), v1.value(1)};
}

// Append new steps at the end; never change a released one. The program's
// connection has a report work table of its own (tablasPropias) that hides
// the file's from a statement naming ESTPREST without a schema: a step that
// changes the file's table names it main.ESTPREST.
const QList<Paso> &pasos() {
  static const QList<Paso> p{
      {1, esquema::principalV1, esquema::usuariosV1},
      {2, enlacesUnicos, [] { return QStringList{}; }},
      // The collation places ñ after n (it was folded to n): the indexes on
      // names are rebuilt in the new order, or a seek would miss their rows.
      {3, [] { return QStringList{QStringLiteral("REINDEX IDIOMA")}; },
       [] { return QStringList{QStringLiteral("REINDEX usuarios.Usuario")}; }},
      {4, indicesPlegados, [] { return QStringList{}; }},
      {5, apellidosPlegados, [] { return QStringList{}; }},
      {6, indicesDeMarcas, [] { return QStringList{}; }},
      {7, textosPlegados, [] { return QStringList{}; }},
      {8, textosDeBusqueda, [] { return QStringList{}; }},
      {9, filasQueNoSeRepiten, [] { return QStringList{}; }},
      {10, modelosQueNoSeRepiten, [] { return QStringList{}; }},
      {11, [] { return QStringList{}; }, usuariosQueNoSeRepiten},
  };
  return p;
}

int version(db::Conexion &c, const char *esquema) {
  return c.escalar(QStringLiteral("PRAGMA %1.user_version").arg(QLatin1String(esquema))).toInt();
}

void ejecutar(db::Conexion &c, const QStringList &sentencias) {
  for (const QString &s : sentencias)
    c.Execute(s);
}

const QRegularExpression &creacion() {
  static const QRegularExpression crea(
      QStringLiteral(
          R"re(^\s*CREATE\s+(?:UNIQUE\s+)?(TABLE|INDEX|TRIGGER)\s+(?:IF\s+NOT\s+EXISTS\s+)?"?(\w+)"?)re"),
      QRegularExpression::CaseInsensitiveOption);
  return crea;
}

struct Objeto {
  QString tipo, nombre, sql;
};

// What the steps up to `version` leave in the main file, in the order they
// last create it: an object that a later step drops or defines anew is not
// given as it first was.
QList<Objeto> objetosDe(int version) {
  static const QRegularExpression borra(
      QStringLiteral(R"re(^\s*DROP\s+(?:TABLE|INDEX|TRIGGER)\s+(?:IF\s+EXISTS\s+)?"?(\w+)"?)re"),
      QRegularExpression::CaseInsensitiveOption);
  QList<Objeto> quedan;
  auto quitar = [&quedan](const QString &nombre) {
    quedan.removeIf(
        [&](const Objeto &o) { return o.nombre.compare(nombre, Qt::CaseInsensitive) == 0; });
  };
  for (const Paso &paso : pasos()) {
    if (paso.version > version)
      break;
    for (const QString &s : paso.principal()) {
      if (const auto m = creacion().match(s); m.hasMatch()) {
        quitar(m.captured(2));
        quedan << Objeto{m.captured(1).toLower(), m.captured(2), s};
      } else if (const auto d = borra.match(s); d.hasMatch()) {
        quitar(d.captured(1));
      }
    }
  }
  return quedan;
}

} // namespace

QStringList tablasPropias() {
  static const QRegularExpression sobre(QStringLiteral(R"re(\bON\s+"?(\w+)"?)re"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QString trabajo = QStringLiteral("ESTPREST");
  QStringList r;
  for (const Objeto &o : objetosDe(versionActual())) {
    const QRegularExpressionMatch m = creacion().match(o.sql);
    QString sql = o.sql;
    if (o.tipo == QLatin1String("table") && o.nombre.compare(trabajo, Qt::CaseInsensitive) == 0) {
      sql.insert(m.capturedStart(1), QLatin1String("TEMP "));
    } else if (o.tipo != QLatin1String("table") &&
               sobre.match(o.sql).captured(1).compare(trabajo, Qt::CaseInsensitive) == 0) {
      // An index goes where its name says; a trigger on a TEMP table is TEMP.
      if (o.tipo == QLatin1String("index"))
        sql.insert(m.capturedStart(2), QLatin1String("temp."));
      else
        sql.insert(m.capturedStart(1), QLatin1String("TEMP "));
    } else {
      continue;
    }
    r << sql;
  }
  return r;
}

int versionActual() {
  return pasos().last().version;
}

void migrar(db::Conexion &c) {
  migrar(c, versionActual());
}

void migrar(db::Conexion &c, int hasta) {
  const int actual = versionActual();
  int vp = version(c, "main"), vu = version(c, "usuarios");
  for (auto [v, archivo] : {std::pair{vp, c.rutaPrincipal()}, {vu, c.rutaUsuarios()}})
    if (v > actual)
      throw db::Error(VersionPosterior,
                      QStringLiteral("%1 es de una versión más reciente del programa (%2, se "
                                     "esperaba %3 como mucho)")
                          .arg(archivo)
                          .arg(v)
                          .arg(actual),
                      {archivo, QString::number(v), QString::number(actual)});
  for (const Paso &paso : pasos()) {
    if (paso.version > hasta)
      break;
    if (vp >= paso.version && vu >= paso.version)
      continue;
    db::Transaccion t(c);
    if (vp < paso.version) {
      ejecutar(c, paso.principal());
      c.Execute(QStringLiteral("PRAGMA main.user_version = %1").arg(paso.version));
    }
    if (vu < paso.version) {
      ejecutar(c, paso.usuarios());
      c.Execute(QStringLiteral("PRAGMA usuarios.user_version = %1").arg(paso.version));
    }
    t.confirmar();
    vp = std::max(vp, paso.version);
    vu = std::max(vu, paso.version);
  }
}

void completarEsquema(db::Conexion &c) {
  const int vp = version(c, "main");
  const QList<Objeto> quedan = objetosDe(vp);
  for (const Objeto &o : std::as_const(quedan))
    if (c.escalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = ? AND "
                                 "name = ? COLLATE NOCASE"),
                  {o.tipo, o.nombre})
            .toInt() == 0)
      c.Execute(o.sql);
  // A rebuilt file may have kept a document and lost its folded texts, or the
  // other way round; they are folded anew from the documents.
  if (vp >= 7) {
    db::Transaccion t(c);
    c.Execute(QStringLiteral("DELETE FROM PLEGADOS"));
    c.Execute(QLatin1String(kLlenarPlegados));
    t.confirmar();
  }
}

namespace {

// The steps run on an empty database in memory: its schema is the one the
// same steps gave the file, statement for statement.
QList<db::Definicion> definiciones(int version, bool usuarios) {
  db::Conexion m;
  m.abrir(QStringLiteral(":memory:"), db::claveAleatoria(), QStringLiteral(":memory:"),
          db::claveAleatoria());
  for (const Paso &paso : pasos()) {
    if (paso.version > version)
      break;
    ejecutar(m, usuarios ? paso.usuarios() : paso.principal());
  }
  QList<db::Definicion> r;
  for (const QVariantList &f :
       m.consulta(QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master "
                                 "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite*' ORDER BY rowid")
                      .arg(usuarios ? QLatin1String("usuarios") : QLatin1String("main")))
           .todas())
    r << db::Definicion{f.value(0).toString(),
                        f.value(1).toString(),
                        f.value(2).toString(),
                        f.value(3).toString(),
                        // Folded anew from LIBROS once a file is rebuilt (completarEsquema).
                        !usuarios && f.value(0).toString() == QLatin1String("table") &&
                            f.value(1).toString() == QLatin1String("PLEGADOS"),
                        {},
                        {},
                        // What tells a page of loans from one of the loan history.
                        !usuarios && f.value(0).toString() == QLatin1String("table")
                            ? camposDeFecha(f.value(1).toString())
                            : QStringList{}};
  return r;
}

} // namespace

QList<db::Definicion> esquemaConocido(db::Conexion &c, int idioma) {
  QList<db::Definicion> r = definiciones(version(c, "main"), false);
  for (const TablaInicial &t : tablasIniciales(idioma))
    for (db::Definicion &d : r)
      if (d.tipo == QLatin1String("table") && d.nombre.compare(t.tabla, Qt::CaseInsensitive) == 0) {
        d.columnasIniciales = t.columnas;
        d.filasIniciales = t.filas;
      }
  return r;
}

QList<db::Definicion> esquemaUsuarios(int version) {
  return definiciones(version, true);
}

db::Reparacion repararUsuarios(const QString &usuarios, const QByteArray &clave,
                               const QByteArray &sal, const NuevoAdministrador &nuevo,
                               const db::Observador &obs) {
  db::Claves k{clave, db::claveAleatoria()};
  k.salPrincipal = sal;
  db::Conexion c;
  const QString tabla = QStringLiteral("USUARIOS");
  return db::repararArchivo(
      c, usuarios, db::sinUsuarios(), k,
      [](db::Conexion &c) { return esquemaUsuarios(version(c, "main")); }, versionActual(), obs,
      [&](const QString &nueva, db::Reparacion &r) {
        db::Conexion n;
        n.abrir(db::sinUsuarios(), db::claveAleatoria(), nueva, clave);
        if (n.escalar(QStringLiteral("SELECT count(*) FROM usuarios.%1").arg(tabla)).toLongLong() >
            0)
          return;
        const std::optional<QString> hash = nuevo ? nuevo() : std::nullopt;
        if (!hash)
          throw db::ErrorMantenimiento(
              db::Error::codigoDe(db::Error::Tipo::Danada),
              db::ErrorMantenimiento::TablasSinRecuperar, {usuarios, tabla},
              QStringLiteral("No queda ningún usuario en %1").arg(usuarios));
        crearAdministrador(n, *hash, QDate::currentDate());
        // In the repair's record too: said even where a stop comes before
        // the report.
        r.administradorNuevo = true;
      });
}

} // namespace datos
