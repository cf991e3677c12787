#pragma once
// Copies in memory of text columns, for the "contains" searches. Matching
// 100,000 texts of a copy takes about a millisecond; walking their index
// through the engine takes five to ten, most of it the engine's own work per
// row, whatever the comparing costs.
//
// A copy is only ever used as the column stands: it is taken again when the
// column may have changed since, that is when
// - another connection (another desk) committed anything to the database;
// - this connection changed its schema (a rebuilt table, a compaction);
// - this connection added or deleted a row of the table, or set the column
//   (temporary triggers of this connection's own count those; marks and
//   other columns do not).
// Its life is the connection's: a connection closed takes its copies along.
#include <QString>
#include <string_view>
#include <vector>

namespace db {

class Conexion;

// The rowids of the rows of `tabla` (in the main database) whose `columna`
// matches the LIKE pattern, as `columna LIKE patron` finds them (a NULL never
// matches), in no given order.
//
// Call it inside the read transaction the caller's other statements run in,
// and only when the caller began that transaction: outside it the connection
// was in autocommit. Inside a transaction of someone else's, a copy could be
// taken of a change that is later rolled back, and outlive it.
std::vector<qint64> hallarEnCopia(Conexion &c, const QString &tabla, const QString &columna,
                                  std::string_view patron);

} // namespace db
