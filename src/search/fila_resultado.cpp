/*
 * Reads result rows from a query standing on the five shared columns, and sorts a whole query's
 * rows in memory: each row gets one byte key built from the chosen columns, and keys compare as
 * plain strings.
 */
#include "search/fila_resultado.h"

#include "platform/db/clave_idioma.h"
#include "platform/db/consulta.h"
#include "shared/tipo_documento.h"

#include <algorithm>
#include <string>

namespace busqueda {

FilaResultado filaResultado(const db::Consulta &q) {
  FilaResultado f;
  f.registro = q.campo(0).toLongLong();
  f.tipo = codigoTipo(q.campo(1));
  f.titulo = q.campo(2).toString();
  f.autor = q.campo(3).toString();
  f.prestado = q.campo(4).toLongLong() != 0;
  return f;
}

namespace {

// A whole number as bytes in memcmp order, after NULL's 0.
void anadirEntero(std::string &clave, qint64 n) {
  // The marker 1 puts every integer after a NULL. Flipping the sign bit and writing big-endian
  // makes byte order match numeric order: -1 becomes 7F FF … FF and 0 becomes 80 00 … 00, so -1
  // sorts first.
  clave += char(1);
  const auto u = quint64(n) ^ (quint64(1) << 63);
  for (int b = 56; b >= 0; b -= 8)
    clave += char((u >> b) & 0xFF);
}

} // namespace

std::optional<QList<FilaResultado>> leerOrdenadas(db::Consulta &q,
                                                  const std::vector<ColumnaOrden> &orden) {
  using Clase = db::Consulta::Clase;
  struct Clave {
    std::string bytes;
    qsizetype fila;
  };
  std::vector<Clave> claves;
  QList<FilaResultado> leidas;
  for (; !q.Eof(); q.MoveNext()) {
    std::string k;
    for (const ColumnaOrden &o : orden) {
      const Clase c = q.clase(o.columna);
      // One unexpected kind abandons the whole read. The rows already read are dropped and q has
      // moved past them, so the caller must run the query again.
      if (c == Clase::Nulo)
        db::anadirClaveNula(k);
      else if (o.texto && c == Clase::Texto)
        db::anadirClaveIdioma(k, q.texto(o.columna));
      else if (!o.texto && c == Clase::Entero)
        anadirEntero(k, q.entero(o.columna));
      else
        return std::nullopt;
    }
    // The key carries its row's index in leidas; stable_sort keeps rows with equal keys in read
    // order.
    claves.push_back({std::move(k), leidas.size()});
    leidas << filaResultado(q);
  }
  std::stable_sort(claves.begin(), claves.end(),
                   [](const Clave &a, const Clave &b) { return a.bytes < b.bytes; });
  QList<FilaResultado> filas;
  filas.reserve(leidas.size());
  for (const Clave &k : claves)
    filas << std::move(leidas[k.fila]);
  return filas;
}

} // namespace busqueda
