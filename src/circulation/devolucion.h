#pragma once
// What the return window and the reservations window show of a loan and its
// document, as texts ready for their labels. A member or a document that is
// no longer on file shows message 753 in place of its name or title; the
// loan can still be returned and renewed.
#include "circulation/prestamos.h"

#include <QLocale>
#include <QString>
#include <optional>

class Nucleo;

namespace circulacion {

// The document block: title, subtitle, title in the source language, the
// authors ("AUTO. AUT1. AUT2. ", the empty ones left out) and message 331,
// ": " and the number. A label whose text is empty is hidden.
struct BloqueDocumento {
  QString titulo, subtitulo, tituloOriginal, autores, registro;
};
BloqueDocumento bloqueDocumento(Nucleo &app, qint64 nuli);

struct VistaDevolucion {
  Prestamo prestamo;
  Visto visto;         // what a return or renewal of this loan must still find
  QString numeroSocio; // LNSocio: NUSO, empty when the surnames are empty
  QString nombre;      // NOMB, a blank and APEL; message 753 when the member is gone
  QString curso;       // the loan's course key in a school, else empty (line hidden)
  BloqueDocumento documento;
  QString devolucion; // message 165, ": " and the due date
  QString multa;      // the late-return line, empty when on time
  QDate renovacion;   // the new due date a renewal proposes: today + DiasPrestamo
};
// The loan of document nuli, after the due-date repair (an empty FEDE becomes
// FEPE + DiasPrestamo and is stored); nothing when the document is not on
// loan.
std::optional<VistaDevolucion> vistaDevolucion(Nucleo &app, qint64 nuli,
                                               const QLocale &l = QLocale());

} // namespace circulacion
