/*
 * Plain string work, except numeroPorClase, which asks LIBROS for the highest number inside its
 * class block.
 */
#include "catalogue/reglas.h"

#include "platform/db/conexion.h"
#include "platform/texto/fechas.h"
#include "platform/texto/linea.h"
#include "shared/valores.h"

namespace catalogo {

namespace {
constexpr qint64 kBloque = 10000;
}

QString letrasTitulo(const QString &titulo) {
  return texto::primeras(titulo, 3).toLower();
}

QString letrasAutor(const QString &autor) {
  return texto::primeras(autor, 3).toUpper();
}

QString fechaEscrita(const QString &texto) {
  const std::optional<QDate> d = fechaSocio(texto);
  // A text that is no valid date comes back unchanged.
  return d && d->isValid() ? texto::fecha(*d) : texto;
}

bool marcaAdaptacion(const QString &texto) {
  return texto.toUpper() == QLatin1String("S");
}

std::optional<qint64> numeroPorClase(db::Conexion &c, const QString &clase) {
  QString digitos;
  // Only the first two characters count, and only ASCII digits: "59.1" gives 59, "3-x" gives 3.
  for (const QChar ch : clase.left(2)) {
    if (!ch.isDigit() || ch.unicode() > '9')
      break;
    digitos += ch;
  }
  if (digitos.isEmpty())
    return std::nullopt;
  const qint64 v = digitos.toLongLong();
  const QVariant mayor =
      c.escalar(QStringLiteral("SELECT max(NULI) FROM LIBROS WHERE NULI >= ?1 AND NULI < ?2"),
                {v * kBloque, (v + 1) * kBloque});
  // Class 59 searches 590000 to 599999; a highest of 590123 proposes 590124, an empty block
  // 590001.
  return mayor.isNull() ? v * kBloque + 1 : mayor.toLongLong() + 1;
}

} // namespace catalogo
