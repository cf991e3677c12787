#pragma once
// Another desk on the program folder of a test installation: a connection of
// its own to the same database files, as a second copy of the program has.
#include "app/nucleo.h"
#include "platform/db/conexion.h"
#include "platform/db/espera.h"

#include <chrono>
#include <functional>
#include <thread>

namespace prueba {

struct OtroPuesto {
  explicit OtroPuesto(Nucleo &app) {
    const db::Claves &k = app.instalacion.claves;
    c.abrir(app.conexion().rutaPrincipal(), k.principal, app.conexion().rutaUsuarios(), k.usuarios);
  }
  void sql(const QString &s, const QVariantList &p = {}) { c.Execute(s, p); }
  db::Conexion c;
};

// A second copy of the program on the same folder, for the rules of the
// other desk: its own core with the same settings, messages and day.
struct OtroPrograma {
  explicit OtroPrograma(Nucleo &app) : nucleo(app.carpeta()) {
    nucleo.fijarHoy([&app] { return app.hoy(); });
    nucleo.fijarMensajes(app.mensajes());
    nucleo.ajustes = app.ajustes;
    nucleo.instalacion = app.instalacion;
    nucleo.AbrirBasesDatos();
  }
  Nucleo nucleo;
};

// While it lives, `f` runs the first time connection `c` has waited a
// second for another desk's lock (as the notice of the wait opens): the
// other desk commits there, between a check made before the wait and the
// write after it.
class AlEsperar {
public:
  AlEsperar(db::Conexion &c, std::function<void()> f) : c_(c), f_(std::move(f)) {
    c_.fijarAviso([this] { return std::make_unique<Aviso>(*this); });
  }
  ~AlEsperar() { c_.fijarAviso({}); }
  bool esperado() const { return esperado_; }

private:
  struct Aviso : db::AvisoEspera {
    explicit Aviso(AlEsperar &a) : a(a) {}
    bool seguir(int ms) override {
      a.esperado_ = true;
      if (auto f = std::exchange(a.f_, {}))
        f();
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return true;
    }
    AlEsperar &a;
  };
  db::Conexion &c_;
  std::function<void()> f_;
  bool esperado_ = false;
};

} // namespace prueba
