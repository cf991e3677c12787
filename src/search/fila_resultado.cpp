#include "search/fila_resultado.h"

#include "platform/db/consulta.h"
#include "shared/tipo_documento.h"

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

} // namespace busqueda
