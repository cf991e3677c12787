#pragma once
#include <QString>
#include <QStringList>
#include <exception>
#include <stdexcept>

namespace db {

// An error raised by the engine (or by a cursor used out of turn). The text is
// the engine's own and is safe to show: it never carries a key.
//
// For the failures of our own codes below, `partes` holds the names the text
// carries (a table), so that the layers that know the interface language can
// say the same in it.
class Error : public std::runtime_error {
public:
  Error(int codigo, const QString &texto, const QStringList &partes = {})
      : std::runtime_error(texto.toStdString()), codigo_(codigo), texto_(texto), partes_(partes) {}
  int codigo() const { return codigo_; }
  QString texto() const { return texto_; }
  QStringList partes() const { return partes_; }

private:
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

// An engine error as its code and its own text, anything else as its text:
// for logs and for the one translation into the user's words
// (app/textos_error.h), never shown as it is.
inline QString textoDe(const std::exception &e) {
  if (auto *d = dynamic_cast<const Error *>(&e))
    return QStringLiteral("%1 %2").arg(d->codigo()).arg(d->texto());
  return QString::fromUtf8(e.what());
}

} // namespace db
