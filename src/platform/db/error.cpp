#include "platform/db/error.h"
#include "platform/db/interno.h"

namespace db {

Error::Tipo Error::tipo() const {
  switch (codigo_) {
  case SinRegistroActual:
  case RegistroDesaparecido:
  case BaseCerrada:
  case SinEdicion:
  case IndiceDesconocido:
  case CampoDesconocido:
  case TablaDesconocida:
    // Ours, though their low byte may look like one of the engine's.
    return Tipo::Otro;
  default:
    break;
  }
  // Past 16 bits a code is none of the engine's (extended codes included).
  if (codigo_ < 0 || codigo_ > 0xffff)
    return Tipo::Otro;
  switch (codigo_ & 0xff) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
    return Tipo::Ocupada;
  case SQLITE_FULL:
    return Tipo::Llena;
  case SQLITE_READONLY:
    return Tipo::SoloLectura;
  case SQLITE_IOERR:
    return Tipo::Disco;
  case SQLITE_CORRUPT:
    return Tipo::Danada;
  case SQLITE_NOTADB:
    return Tipo::NoEsBase;
  case SQLITE_CANTOPEN:
    return Tipo::NoSeAbre;
  case SQLITE_ABORT:
    return Tipo::Anulada;
  case SQLITE_SCHEMA:
    return Tipo::EsquemaCambiado;
  case SQLITE_CONSTRAINT:
    return Tipo::Restriccion;
  case SQLITE_ERROR:
    // The engine reads a statement with a stack of its own and says so only
    // in words.
    if (texto_.contains(QLatin1String("parser stack overflow")) ||
        texto_.contains(QLatin1String("Expression tree is too large")))
      return Tipo::SentenciaHonda;
    return Tipo::Otro;
  default:
    return Tipo::Otro;
  }
}

int Error::codigoDe(Tipo t) {
  switch (t) {
  case Tipo::Ocupada:
    return SQLITE_BUSY;
  case Tipo::Llena:
    return SQLITE_FULL;
  case Tipo::SoloLectura:
    return SQLITE_READONLY;
  case Tipo::Disco:
    return SQLITE_IOERR;
  case Tipo::Danada:
    return SQLITE_CORRUPT;
  case Tipo::NoEsBase:
    return SQLITE_NOTADB;
  case Tipo::NoSeAbre:
    return SQLITE_CANTOPEN;
  case Tipo::Anulada:
    return SQLITE_ABORT;
  case Tipo::EsquemaCambiado:
    return SQLITE_SCHEMA;
  case Tipo::Restriccion:
    return SQLITE_CONSTRAINT;
  case Tipo::SentenciaHonda:
    return SQLITE_ERROR;
  case Tipo::Otro:
    break;
  }
  return 0;
}

} // namespace db
