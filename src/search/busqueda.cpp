#include "search/busqueda.h"

#include "app/nucleo.h"
#include "platform/db/conexion.h"
#include "platform/db/consulta.h"
#include "platform/db/copia_textos.h"
#include "shared/textos.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace busqueda {

const QList<Campo> &campos() {
  static const QList<Campo> c{
      {"LIBROS.TITU", {88}, {88}, Valor::Texto},
      {"LIBROS.TIT1", {89, 566, 573}, {89}, Valor::Texto},
      {"LIBROS.TORI", {552}, {552}, Valor::Texto},
      {"LIBROS.AUTO", {90, 569, 555, 568, 574}, {90, 569}, Valor::Texto},
      {"LIBROS.AUT1", {91, 576, 556}, {91, 576}, Valor::Texto},
      {"LIBROS.AUT2", {551, 557, 570}, {551}, Valor::Texto},
      {"LIBROS.TRAD", {575, 577, 553}, {575, 577}, Valor::Texto},
      {"LIBROS.EDIT", {106, 581, 561}, {106, 581}, Valor::Texto},
      {"LIBROS.NUCO", {93}, {93}, Valor::Texto},
      {"LIBROS.ISBN", {96, 597}, {96}, Valor::Texto},
      {"LIBROS.ADAP", {533}, {533}, Valor::Texto},
      {"LIBROS.VALO", {107}, {107}, Valor::Texto},
      {"LIBROS.NOTA", {103}, {103}, Valor::Texto},
      {"LIBROS.UBIC", {102}, {102}, Valor::Texto},
      {"LIBROS.IDIO", {141}, {141}, Valor::Idioma},
      {"LIBROS.TIPO", {608}, {608}, Valor::Tipo},
      {"LIBROS.PUBL", {527}, {527}, Valor::Calificacion},
      {"LIBROS.GENE", {609}, {609}, Valor::GeneroLiterario},
      {"LIBROS.GENE", {610}, {610}, Valor::GeneroMusical},
      {"LIBROS.GENE", {611}, {611}, Valor::GeneroCine},
      {"CONTENIDO.CONTMEMO", {591}, {591}, Valor::Contenido},
  };
  return c;
}

bool esTablaDeCodigos(Valor v) {
  return v == Valor::Idioma || v == Valor::Calificacion || v == Valor::GeneroLiterario ||
         v == Valor::GeneroMusical || v == Valor::GeneroCine;
}

namespace {

QString unir(const Textos &t, const QList<int> &mensajes) {
  QStringList partes;
  for (int n : mensajes)
    partes << t(n);
  return partes.join(QStringLiteral(" / "));
}

bool valido(const Condicion &c) {
  return c.campo >= 0 && c.campo < campos().size();
}

// The condition's SQL and its bound value; its description added to s.
Parte anadir(const Condicion &c, const Textos &t, Seleccion &s) {
  const Campo &campo = campos()[c.campo];
  const bool numero = campo.valor != Valor::Texto && campo.valor != Valor::Contenido;
  Parte p;
  if (numero) {
    // A code is a whole number compared whole: language 1 is not 10 nor 501.
    p.sql = QString::fromLatin1(campo.columna) + QStringLiteral(" = ?");
    bool ok = false;
    const qint64 codigo = c.valor.trimmed().toLongLong(&ok);
    p.parametros << (ok ? QVariant(codigo) : QVariant(c.valor));
  } else {
    p.sql = QString::fromLatin1(campo.columna) + QStringLiteral(" LIKE ?");
    p.parametros << QStringLiteral("*") + PatronSinAcentos(c.valor) + QStringLiteral("*");
    if (campo.valor == Valor::Texto)
      p.columna = QString::fromLatin1(campo.columna).section(QLatin1Char('.'), 1);
  }
  s.sql += p.sql;
  s.parametros += p.parametros;
  s.contenido = s.contenido || campo.valor == Valor::Contenido;
  const QString mostrado = esTablaDeCodigos(campo.valor) ? c.mostrado : c.valor;
  s.descripcion +=
      QLatin1Char(' ') + unir(t, campo.rotulo) + QStringLiteral(" [") + mostrado + QLatin1Char(']');
  return p;
}

bool esTexto(const Condicion &c) {
  return campos()[c.campo].valor == Valor::Texto;
}

} // namespace

QString textoCampo(const Textos &t, int i) {
  return unir(t, campos().at(i).lista);
}
QString rotuloCampo(const Textos &t, int i) {
  return unir(t, campos().at(i).rotulo);
}

bool conSegunda(const Eleccion &e) {
  return e.conector != Conector::Ninguno && valido(e.segunda) && !e.segunda.valor.isEmpty();
}

int comprobar(const Eleccion &e) {
  auto sinValor = [](const Condicion &c) {
    return valido(c) && esTablaDeCodigos(campos()[c.campo].valor) && c.valor.isEmpty();
  };
  // A second lookup field without entries would otherwise quietly drop out of
  // the search and find more than was asked for.
  const bool segundaEnJuego = e.conector != Conector::Ninguno && valido(e.segunda);
  if (sinValor(e.primera) || (segundaEnJuego && sinValor(e.segunda)))
    return 696;
  return 0;
}

Seleccion seleccion(const Eleccion &e, const Textos &t) {
  if (!valido(e.primera))
    throw std::invalid_argument("búsqueda sin campo");
  Seleccion s;
  const Parte primera = anadir(e.primera, t, s);
  if (conSegunda(e)) {
    const bool o = e.conector == Conector::O;
    s.sql += o ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    s.descripcion += QLatin1Char(' ') + t(o ? 834 : 833) + QLatin1Char(' ');
    const Parte segunda = anadir(e.segunda, t, s);
    // A code without an index of its own walks every document anyway: the
    // whole condition then does it once.
    if (esTexto(e.primera) && esTexto(e.segunda)) {
      if (o) {
        s.partes = {primera, segunda};
        return s;
      }
      s.ambas = {primera, segunda};
    }
  }
  s.partes = {conSegunda(e) ? Parte{s.sql, s.parametros, {}} : primera};
  return s;
}

QList<Fila> marcados(Nucleo &app) {
  // Title order as the Titulos index walks it: title, author, then the row.
  // The marked rows are read through the index on the marks and sorted here;
  // walking the Titulos index instead reads every document of the catalogue
  // to find a few marked ones.
  const QString sql = QStringLiteral(
      "SELECT LIBROS.NULI, LIBROS.TIPO, LIBROS.TITU, LIBROS.AUTO, ALUMNOS.NULI IS NOT NULL, "
      "LIBROS.rowid FROM LIBROS LEFT JOIN ALUMNOS ON ALUMNOS.NULI = LIBROS.NULI "
      "WHERE LIBROS.CONS <> 0");
  db::Conexion &c = app.conexion();
  {
    db::Consulta q = c.consulta(sql);
    if (auto filas = leerOrdenadas(q, {{2, true}, {3, true}, {5, false}}))
      return *filas;
  }
  // A value the keys do not order: the engine sorts. The "+" keeps it on the
  // index on the marks; the columns keep their collation through it.
  QList<Fila> filas;
  for (db::Consulta q = c.consulta(sql + QStringLiteral(" ORDER BY +LIBROS.TITU, +LIBROS.AUTO, "
                                                        "LIBROS.rowid"));
       !q.Eof(); q.MoveNext())
    filas << filaResultado(q);
  return filas;
}

Resultado Buscar(Nucleo &app, const Eleccion &e) {
  Resultado r;
  r.mensaje = comprobar(e);
  if (r.mensaje)
    return r;
  const Textos t = [&app](int n) { return app.TextoMensaje(n); };
  const Seleccion s = seleccion(e, t);
  Estado &estado = app.estado;
  estado.FilasResultado = 0;
  estado.CabeceraBusqueda = s.descripcion;
  db::Conexion &c = app.conexion();
  // The hits are gathered first, under a read lock only, into a scratch
  // table of this connection's own; the catalogue's write lock is then held
  // just for moving the marks, and another desk can start and work meanwhile.
  // A copy of a column is only taken in a read transaction of the search's
  // own (see db::hallarEnCopia); inside a caller's, the columns are walked.
  const bool conCopia = c.sinTransaccion();
  c.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS HALLADOS (ID INTEGER PRIMARY KEY)"));
  c.Execute(QStringLiteral("DELETE FROM temp.HALLADOS"));
  if (s.contenido)
    c.Execute(QStringLiteral("INSERT OR IGNORE INTO temp.HALLADOS (ID) SELECT LIBROS.rowid "
                             "FROM LIBROS LEFT JOIN CONTENIDO ON LIBROS.NULI = CONTENIDO.NULI "
                             "WHERE %1")
                  .arg(s.sql),
              s.parametros);
  else {
    // The parts are read in one snapshot, as the whole condition would be.
    c.Execute(QStringLiteral("SAVEPOINT hallazgo"));
    const QString anadir = QStringLiteral("INSERT OR IGNORE INTO temp.HALLADOS (ID) VALUES (?)");
    auto enCopia = [&c](const Parte &p) {
      return db::hallarEnCopia(c, QStringLiteral("LIBROS"), p.columna,
                               p.parametros.value(0).toString().toStdString());
    };
    try {
      if (conCopia && !s.ambas.isEmpty()) {
        std::vector<qint64> a = enCopia(s.ambas[0]), b = enCopia(s.ambas[1]), hallados;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(hallados));
        c.insertarFilas(anadir, hallados);
      } else
        for (const Parte &p : s.partes) {
          if (conCopia && !p.columna.isEmpty())
            c.insertarFilas(anadir, enCopia(p));
          else
            c.Execute(QStringLiteral("INSERT OR IGNORE INTO temp.HALLADOS (ID) SELECT rowid FROM "
                                     "LIBROS WHERE ") +
                          p.sql,
                      p.parametros);
        }
    } catch (...) {
      // The engine may have ended the transaction itself on the error.
      try {
        c.Execute(QStringLiteral("ROLLBACK TO hallazgo"));
        c.Execute(QStringLiteral("RELEASE hallazgo"));
      } catch (const db::Error &) {
      }
      throw;
    }
    c.Execute(QStringLiteral("RELEASE hallazgo"));
  }
  {
    // Only the marks that change are written: a document marked before and
    // hit again keeps its mark untouched, so repeating or narrowing a search
    // does not rewrite (journal, encrypt and write) its page once more, or
    // twice.
    db::Transaccion tr(c);
    c.Execute(QStringLiteral("UPDATE LIBROS SET CONS = 0 WHERE CONS <> 0 "
                             "AND rowid NOT IN (SELECT ID FROM temp.HALLADOS)"));
    c.Execute(QStringLiteral("UPDATE LIBROS SET CONS = -1 "
                             "WHERE rowid IN (SELECT ID FROM temp.HALLADOS) AND CONS IS NOT -1"));
    tr.confirmar();
  }
  c.Execute(QStringLiteral("DELETE FROM temp.HALLADOS"));
  r.filas = marcados(app);
  r.descripcion = s.descripcion;
  estado.FilasResultado = int(r.filas.size());
  estado.DescripcionBusqueda = s.descripcion;
  if (r.filas.isEmpty())
    r.mensaje = 410;
  return r;
}

} // namespace busqueda
