/*
 * Builds refusal texts from message-table pieces. textoAviso and preguntaRapido each pick a
 * sentence shape by code in a switch, and codigoRapido computes the code the quick desk passes to
 * preguntaRapido. In codigoRapido the parts add: 10 for a sanction, 1 for the loan count, 2 for an
 * ended membership.
 */
#include "circulation/avisos.h"

#include "app/nucleo.h"
#include "platform/texto/fechas.h"

namespace circulacion {

namespace {

// Drops the last character. An empty text stays empty, because Qt's left() returns the whole
// string for a negative count.
QString sinUltimo(const QString &s) {
  return s.left(s.size() - 1);
}

} // namespace

TextoAviso textoAviso(const Nucleo &app, int codigo, const socios::Socio &s, int prestamosSocio) {
  const QString nombre = s.NOMB + QLatin1Char(' ') + s.APEL;
  // The count shown is one less than the value passed: prestamosSocio 4 gives " 3".
  const QString cuenta = QLatin1Char(' ') + QString::number(prestamosSocio - 1);
  const QString tiene = app.TextoMensaje(309);
  const QString ejemplares = app.TextoMensaje(310);
  const QString renovar = app.TextoMensaje(311);
  const QString sancionado =
      QLatin1Char(' ') + app.TextoMensaje(68).toLower() + texto::fecha(s.SANC);
  const QString pregunta = QLatin1Char(' ') + app.TextoMensaje(883);
  const QString coma = QStringLiteral(", ");

  QString cabeza, cola;
  switch (codigo) {
  case 1:
    cabeza = nombre + tiene + cuenta + ejemplares;
    cola = pregunta;
    break;
  case 2:
    cabeza = nombre + renovar;
    cola = pregunta;
    break;
  case 3:
    cabeza = nombre + tiene + cuenta + sinUltimo(ejemplares);
    cola = coma + renovar + pregunta;
    break;
  case 10:
    cabeza = nombre + sancionado;
    cola = pregunta;
    break;
  case 11:
    cabeza = nombre + sancionado;
    cola = tiene + cuenta + ejemplares + pregunta;
    break;
  case 12:
    cabeza = nombre + sancionado;
    cola = coma + renovar + pregunta;
    break;
  case 13:
    cabeza = nombre + sancionado;
    cola = coma + sinUltimo(renovar) + coma + tiene + cuenta + ejemplares + pregunta;
    break;
  default:
    cola = pregunta;
    break;
  }
  TextoAviso t;
  // A Null name part drops the whole head, which in codes 10 to 13 includes the sanction text.
  t.texto = (s.nombNulo || s.apelNulo) ? cola : cabeza + cola;
  // Codes 1, 3, 11 and 13 carry the copies part; codes 10 to 13 beep.
  t.verPrestamos = codigo % 10 == 1 || codigo % 10 == 3;
  t.pitido = codigo >= 10;
  return t;
}

int codigoRapido(const Nucleo &app, const socios::Socio &s, int prestamos) {
  const QDate hoy = app.hoy();
  int codigo = 0;
  // Each condition adds independently. A sanction ending tomorrow, with 3 loans and LibrosPrestan
  // 3, gives 10 + 1 = 11. A date that is not valid adds nothing.
  if (s.SANC.isValid() && s.SANC > hoy)
    codigo += 10;
  if (prestamos >= app.ajustes.LibrosPrestan)
    codigo += 1;
  if (s.BAJA.isValid() && s.BAJA < hoy)
    codigo += 2;
  return codigo;
}

QString preguntaRapido(const Nucleo &app, int codigo, const socios::Socio &s, int prestamos) {
  const QString nombre =
      (s.NOMB.isEmpty() || s.APEL.isEmpty()) ? QString() : s.NOMB + QLatin1Char(' ') + s.APEL;
  const QString k = QString::number(prestamos);
  const QString b = QStringLiteral(" ");
  const QString sanc = b + app.TextoMensaje(68) + texto::fecha(s.SANC);
  // Inside the sentence the documents' caption and the question after the
  // comma take no capital in Catalan and Galician; the Spanish sentence is
  // the system's own as it stands.
  const bool espanol = app.ajustes.IdiomaInterfaz <= 1 || app.ajustes.IdiomaInterfaz > 3;
  // Lowers only the first letter found and leaves leading punctuation and the rest of the text
  // unchanged.
  auto enFrase = [espanol](QString t) {
    if (!espanol)
      for (QChar &c : t)
        if (c.isLetter()) {
          c = c.toLower();
          break;
        }
    return t;
  };
  const QString fin = QStringLiteral(", ") + enFrase(app.TextoMensaje(883));
  const QString m309 = app.TextoMensaje(309), m311 = app.TextoMensaje(311),
                m223 = enFrase(app.TextoMensaje(223)), m833 = app.TextoMensaje(833);
  switch (codigo) {
  case 1:
    return nombre + m309 + k + b + m223 + fin;
  case 2:
    // Only code 2 appends message 883 as stored, after a blank instead of a comma.
    return nombre + b + m311 + b + app.TextoMensaje(883);
  case 3:
    return nombre + m309 + k + b + m223 + QStringLiteral(". ") + m311 + fin;
  case 10:
    return nombre + sanc + fin;
  case 11:
    return nombre + sanc + b + b + m833 + b + m309 + b + k + b + m223 + fin;
  case 12:
    return nombre + sanc + b + m833 + b + m311 + fin;
  case 13:
    return nombre + sanc + b + app.TextoMensaje(312) + k + b + m223 + fin;
  default:
    // Code 0, and any value without a case, gets the bare question.
    return app.TextoMensaje(883);
  }
}

} // namespace circulacion
