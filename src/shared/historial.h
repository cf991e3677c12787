#pragma once
// ESTPREST is the one scratch table of the history reports: it holds the
// loans, current and returned, of one document or of one member.
#include <QtGlobal>

namespace db {
class Conexion;
}

enum class HistorialDe { Documento, Socio };

// Empties ESTPREST and fills it with the loans of that document (NULI) or
// member (NUSO), in one transaction: a failure leaves the table as the last
// report left it. Returns the rows written.
int llenarEstprest(db::Conexion &c, HistorialDe de, qint64 numero);
