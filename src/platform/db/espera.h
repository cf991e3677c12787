#pragma once
// Waiting for a lock another desk holds: how long, and how it is shown. A
// connection waits this way for every statement (Conexion), and so do the
// checks that read a file alone before it is opened (db::examinar).
#include <QElapsedTimer>
#include <functional>
#include <memory>

struct sqlite3;

namespace db {

// What the program shows while a statement waits for a lock another desk
// holds: the waiter opens it once the wait has lasted kAvisoMs, hands it
// each pause between tries, and closes it when the statement goes on or
// fails. This layer knows no windows; the application gives the connection
// a way to make one (Conexion::fijarAviso).
class AvisoEspera {
public:
  virtual ~AvisoEspera() = default;
  // Lets the program answer (paint, the button of the wait) for about `ms`;
  // false once the user has chosen to stop waiting.
  virtual bool seguir(int ms) = 0;
};
using AbrirAviso = std::function<std::unique_ptr<AvisoEspera>()>;

// See Conexion::kEsperaMs and Conexion::kAvisoMs.
inline constexpr int kEsperaMs = 20000;
inline constexpr int kAvisoMs = 1000;

// How long a wait lasts before the statement fails as the file in use, and
// how it is shown past kAvisoMs (without a way to show it, in silence).
struct ComoEsperar {
  int ms = kEsperaMs;
  AbrirAviso aviso;
};

// The engine's busy handler of a handle: tries again after short pauses
// until the lock goes or the time is up, and past kAvisoMs shows the wait
// and lets the user stop it.
class Esperador {
public:
  explicit Esperador(ComoEsperar como = {});
  ~Esperador();
  Esperador(const Esperador &) = delete;
  Esperador &operator=(const Esperador &) = delete;

  // Answers every wait of `db` from now on; it must outlive `db`.
  void atar(sqlite3 *db);
  ComoEsperar &como() { return como_; }
  const ComoEsperar &como() const { return como_; }
  // Whether the notice of a wait is running the program's events now.
  bool avisando() const { return enAviso_; }
  // Whether the user has stopped a wait since the outermost piece of work
  // (empezarTramo) began.
  bool dejada() const { return dejada_; }
  // Closes the notice of a wait that is over; never from inside the notice,
  // which is still running then.
  void acabar() {
    if (!enAviso_)
      aviso_.reset();
  }
  // A piece of work of several statements, nested or not: once the user has
  // stopped waiting inside it, every other wait in it fails at once, unseen,
  // until the outermost one ends. Outside one, each statement waits anew.
  void empezarTramo() { ++tramos_; }
  void terminarTramo() {
    if (--tramos_ == 0)
      dejada_ = false;
  }

private:
  static int ocupado(void *yo, int veces);
  // True to try again.
  bool seguir(int veces);

  ComoEsperar como_;
  std::unique_ptr<AvisoEspera> aviso_;
  bool enAviso_ = false;
  bool dejada_ = false;
  int tramos_ = 0;
  QElapsedTimer esperado_;
};

} // namespace db
