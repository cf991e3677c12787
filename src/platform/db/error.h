#pragma once
#include <QString>
#include <QStringList>
#include <exception>
#include <stdexcept>

class Nucleo;

namespace textos_error {
// The engine's code and its own words, for the failure no message says and
// for the start before the message table is read (app/textos_error.h).
QString delMotor(const std::exception &e);
} // namespace textos_error

namespace db {

namespace interno {
// How this layer reads its own errors' words, to tell its failures apart
// (platform/db/interno.h); no other layer can name it.
struct LectorTexto;
} // namespace interno

// An error raised by the engine (or by a cursor used out of turn). The text is
// the engine's own and never carries a key, but it is the engine's English:
// only textos_error reads it, to say the failure in the interface language,
// and what the program decides on is the kind (tipo) or the code.
//
// For the failures of our own codes below, `partes` holds the names the text
// carries (a table), so that the layers that know the interface language can
// say the same in it.
class Error : public std::runtime_error {
public:
  // What the engine's code says, so that no layer above reads the engine's
  // own codes.
  enum class Tipo {
    Otro,            // none of these, or a code of our own
    Ocupada,         // another connection holds the lock (busy, locked)
    Llena,           // the disk is full
    SoloLectura,     // the file or its folder is read-only
    Disco,           // a read or write of the file failed
    Danada,          // the file is damaged
    NoEsBase,        // not a database of ours, or another key
    NoSeAbre,        // the file cannot be opened
    Anulada,         // the engine undid the change (a rollback under it)
    EsquemaCambiado, // another program changed the schema meanwhile
    Restriccion,     // a constraint refused the row (a unique index)
    SentenciaHonda,  // a statement nested deeper than the engine reads
  };

  Error(int codigo, const QString &texto, const QStringList &partes = {})
      : std::runtime_error(texto.toStdString()), codigo_(codigo), texto_(texto), partes_(partes) {}
  int codigo() const { return codigo_; }
  Tipo tipo() const;
  QStringList partes() const { return partes_; }

  // The engine's primary code of a kind (a kind none stands for: 0), for an
  // error this program raises in the engine's terms.
  static int codigoDe(Tipo t);

private:
  // The engine's words reach nobody but the two readers named here: write
  // e.tipo() or textos_error::motor(app, e) instead.
  QString texto() const { return texto_; }
  using std::runtime_error::what;
  friend QString textos_error::delMotor(const std::exception &e);
  friend struct interno::LectorTexto;

  int codigo_;
  QString texto_;
  QStringList partes_;
};

// Codes of our own for cursor misuse, outside the engine's range.
enum CodigoPropio {
  SinRegistroActual = 3021,    // no current row (after a failed seek, at BOF/EOF)
  RegistroDesaparecido = 3022, // the row was deleted or changed by another hand
  BaseCerrada = 3023,          // the connection is not open (a reopening failed)
  SinEdicion = 3020,           // Update/CancelUpdate without AddNew or Edit
  IndiceDesconocido = 3800,    // the index does not exist on that table
  CampoDesconocido = 3265,     // no field of that name or position
  TablaDesconocida = 3078,
};

} // namespace db
