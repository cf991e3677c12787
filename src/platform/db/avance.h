#pragma once
// How far a long piece of maintenance has gone, for whoever shows it. The
// repair and the compaction say each step and each table as they begin it;
// while one statement runs long (a check, a copy), the same is said again now
// and then, so that a window showing it can be painted meanwhile.
#include <QString>
#include <functional>
#include <utility>

struct sqlite3;

namespace db {

class Conexion;

struct Avance {
  Avance(QString p = {}, QString t = {}, int h = 0, int n = 0)
      : paso(std::move(p)), tabla(std::move(t)), hecho(h), total(n) {}
  QString paso;     // "comprobando", "exportando", "reconstruyendo", "buscando"
  QString tabla;    // the table being copied, or empty
  int hecho, total; // tables done of all; 0 of 0 where not counted
};
using Seguimiento = std::function<void(const Avance &)>;

// While it lives, `f` is told of the maintenance this thread does.
class SeguirAvance {
public:
  explicit SeguirAvance(Seguimiento f);
  ~SeguirAvance();
  SeguirAvance(const SeguirAvance &) = delete;
  SeguirAvance &operator=(const SeguirAvance &) = delete;

private:
  Seguimiento antes_;
};

void avanzar(const Avance &a);
// Says the last Avance again: a long step that runs no statement (a file
// copied, pages read without the engine) keeps a window showing it painted.
void avanzarOtraVez();

// While it lives, the last Avance is said again every so many steps of the
// engine on the connection (as long as it stays open).
class AvanceEnSentencias {
public:
  explicit AvanceEnSentencias(Conexion &c);
  ~AvanceEnSentencias();
  AvanceEnSentencias(const AvanceEnSentencias &) = delete;
  AvanceEnSentencias &operator=(const AvanceEnSentencias &) = delete;

private:
  Conexion &c_;
  sqlite3 *db_;
};

} // namespace db
