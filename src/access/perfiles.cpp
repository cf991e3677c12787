#include "access/perfiles.h"
#include "access/sesion.h"
#include "app/contrasenas.h"
#include "app/nucleo.h"
#include "app/textos_error.h"
#include "data/datos.h"
#include "platform/db/error.h"

namespace perfiles {

namespace {

namespace d = datos::derechos;

// Item lists: the position of line 0 and the number of lines; the tools list
// adds its separator item 11 and item 12, whose rights stand apart.
struct Lista {
  int base, lineas, mensaje;
};
constexpr Lista kListasDef[kListas] = {
    {d::Gestion, 9, 900},    {d::Listados, 14, 909}, {d::Manten, 22, 931}, {d::Estad, 9, 965},
    {d::Corres + 1, 7, 974}, {d::Herr, 13, 981},     {d::Ayud, 6, 992},
};
constexpr int kLineaCDU = 11, kLineaSocios = 13; // List2: parents of MnuCDUCDU and mSocios
constexpr int kLineaImpr = 21;                   // List3: parent of mImpr
constexpr int kSeparadorHerr = 11, kCorreoHerr = 12;
const QString kSeparador(38, QLatin1Char('-'));

QString sinAmpersand(QString s) {
  const int i = int(s.indexOf(QLatin1Char('&')));
  if (i >= 0)
    s.remove(i, 1);
  return s;
}

db::Tabla &buscar(Nucleo &app, const QString &nombre) {
  db::Tabla &u = app.tablas().USUARIOS;
  u.setIndex(QStringLiteral("Usuario"));
  u.Seek(QStringLiteral("="), nombre);
  return u;
}

bool mismoNombre(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whatever a save or a deletion ends in, the cursor stands on the signed-in
// user again.
struct AlUsuarioActual {
  Nucleo &app;
  ~AlUsuarioActual() {
    try {
      volverAlUsuarioActual(app);
    } catch (...) {
    }
  }
};

// The lines and the lend right changed in the editor since it loaded them,
// over the profile as the file holds it now.
Perfil mezclar(const Perfil &mio, const Perfil &cargado, const Perfil &ahora) {
  Perfil r = ahora;
  for (int l = 0; l < kListas; ++l)
    for (int i = 0; i < numLineas(l); ++i) {
      const bool si = mio.items[size_t(l)].value(i);
      if (si != cargado.items[size_t(l)].value(i))
        r.items[size_t(l)][i] = si;
    }
  if (mio.prestar != cargado.prestar)
    r.prestar = mio.prestar;
  return r;
}

// Changed here and, to another value, at the other desk as well. A right has
// two values, so two desks that changed it agree; a password typed here after
// the other desk changed it is the one value that can clash.
bool enConflicto(const Perfil &mio, const Perfil &cargado, const Perfil &ahora) {
  return !mio.clave.isEmpty() && ahora.claveGuardada != cargado.claveGuardada;
}

// The profile loaded, as the file holds it now; the cursor stays on it.
Resultado releer(Nucleo &app, const Perfil &cargado, Perfil &ahora) {
  db::Tabla &u = buscar(app, cargado.usuario);
  if (u.NoMatch())
    return Resultado::NoExiste;
  if (u.marcador() != cargado.fila)
    return Resultado::Reemplazado;
  ahora = leer(u);
  return Resultado::Hecho;
}

} // namespace

int numLineas(int lista) {
  return lista >= 0 && lista < kListas ? kListasDef[lista].lineas : 0;
}

int posicion(int lista, int linea) {
  if (linea < 0 || linea >= numLineas(lista))
    return -1;
  if (lista == 5 && linea == kSeparadorHerr)
    return d::HerrItem11;
  if (lista == 5 && linea == kCorreoHerr)
    return d::HerrItem12;
  return kListasDef[lista].base + linea;
}

QStringList textosLista(const Nucleo &app, int lista) {
  QStringList r;
  const int propias = lista == 5 ? 11 : numLineas(lista);
  for (int i = 0; i < propias; ++i) {
    const QString m = app.TextoMensaje(kListasDef[lista].mensaje + i);
    r << (m == QLatin1String("-") ? kSeparador : sinAmpersand(m));
  }
  if (lista == 5)
    r << kSeparador << sinAmpersand(app.TextoMensaje(711));
  return r;
}

QString textoCabecera(const Nucleo &app, int lista) {
  return sinAmpersand(app.TextoMensaje(50 + lista));
}

Perfil nuevo() {
  Perfil p;
  for (int l = 0; l < kListas; ++l) {
    p.items[size_t(l)] = QList<bool>(numLineas(l), true);
    p.cabeceras[size_t(l)] = true;
  }
  p.items[5][kSeparadorHerr] = false;
  p.items[5][kCorreoHerr] = false;
  return p;
}

Perfil leer(const db::Tabla &u) {
  Perfil p;
  p.usuario = u.campo(d::Usuario).toString();
  p.prestar = db::esSi(u.campo(d::CampoPrestar));
  for (int l = 0; l < kListas; ++l) {
    for (int i = 0; i < numLineas(l); ++i)
      p.items[size_t(l)] << db::esSi(u.campo(posicion(l, i)));
    p.cabeceras[size_t(l)] = db::esSi(u.campo(d::Cabeceras + l));
  }
  p.fila = u.marcador();
  p.claveGuardada = u.campo(d::Clave).toString();
  return p;
}

QList<QPair<int, bool>> derechos(const Perfil &p) {
  QList<QPair<int, bool>> r;
  for (int l = 0; l < kListas; ++l) {
    const QList<bool> &items = p.items[size_t(l)];
    bool alguno = false;
    for (int i = 0; i < numLineas(l); ++i) {
      const bool si = items.value(i);
      r << qMakePair(posicion(l, i), si);
      alguno = alguno || si;
    }
    // The header shows while any of its items does.
    r << qMakePair(d::Cabeceras + l, alguno);
  }
  const QList<bool> &listados = p.items[1], &manten = p.items[2];
  for (int k = 0; k < 2; ++k)
    r << qMakePair(d::MCDU1 + k, listados.value(kLineaCDU));
  for (int k = 0; k < 4; ++k)
    r << qMakePair(d::MSoc0 + k, listados.value(kLineaSocios));
  for (int k = 0; k < 7; ++k)
    r << qMakePair(d::MIFT0 + k, manten.value(kLineaImpr));
  r << qMakePair(d::CampoPrestar, p.prestar);
  return r;
}

Resultado comprobar(Nucleo &app, const Perfil &p, bool esNuevo) {
  if (p.usuario.trimmed().isEmpty())
    return Resultado::NombreVacio;
  if (esNuevo) {
    // A name the list would show like one in use is that user's.
    const bool existe = !acceso::usuarioGuardado(app, p.usuario.trimmed()).isEmpty();
    volverAlUsuarioActual(app);
    if (existe)
      return Resultado::Existe;
    if (p.clave.isEmpty())
      return Resultado::ClaveVacia;
  }
  return Resultado::Hecho;
}

Salida guardar(Nucleo &app, const Perfil &p, bool esNuevo, const QString &claveAdministrador,
               const Perfil *cargado, const Confirmar &confirmar) {
  AlUsuarioActual volver{app};
  Salida s;
  s.r = comprobar(app, p, esNuevo);
  if (s.r != Resultado::Hecho)
    return s;
  if (!esNuevo && mismoNombre(p.usuario, kAdministrador))
    return {Resultado::Administrador, {}};
  if (esNuevo && !claveAdministradorCorrecta(app, claveAdministrador))
    return {Resultado::ClaveAdministrador, {}};
  if (esNuevo)
    cargado = nullptr;
  db::Tabla &u = app.tablas().USUARIOS;
  try {
    if (cargado) {
      // Read and asked outside the write: the question must not hold the
      // other desk's writes up.
      Perfil ahora;
      if (const Resultado r = releer(app, *cargado, ahora); r != Resultado::Hecho)
        return {r, {}};
      if (enConflicto(p, *cargado, ahora) && !(confirmar && confirmar()))
        return {Resultado::Cancelado, {}};
    }
  } catch (const std::exception &e) {
    return {Resultado::Error, textos_error::motor(app, e)};
  }
  // Hashing takes a moment: done before the transaction.
  const QString nuevaClave = p.clave.isEmpty() ? QString() : contrasena::hash(p.clave);
  try {
    db::Transaccion t(app.conexion());
    QList<QPair<int, bool>> escribir = derechos(p);
    if (cargado) {
      Perfil ahora;
      if (const Resultado r = releer(app, *cargado, ahora); r != Resultado::Hecho)
        return {r, {}};
      // What changes of the row as it is: the lines changed here and what
      // follows them (a header from its items, a submenu from its parent).
      const QList<QPair<int, bool>> antes = derechos(ahora);
      escribir = derechos(mezclar(p, *cargado, ahora));
      for (qsizetype i = escribir.size() - 1; i >= 0; --i)
        if (escribir[i] == antes.value(i))
          escribir.removeAt(i);
      u.Edit();
    } else if (esNuevo) {
      buscar(app, p.usuario);
      u.AddNew();
      u.setCampo(d::Usuario, datos::recortar("USUARIOS", "Usuario", p.usuario.trimmed()));
    } else {
      if (buscar(app, p.usuario).NoMatch())
        return {Resultado::NoExiste, {}};
      u.Edit();
    }
    for (const auto &[pos, si] : escribir)
      u.setCampo(pos, db::sino(si));
    if (!nuevaClave.isEmpty()) {
      u.setCampo(d::Clave, nuevaClave);
    } else if (!esNuevo) {
      // A password stored as a plain value (a file written before hashing
      // existed) is kept as its hash.
      const QString guardada = u.campo(d::Clave).toString();
      if (!guardada.isEmpty() && !contrasena::esHash(guardada))
        u.setCampo(d::Clave, contrasena::hash(guardada));
    }
    u.Update();
    t.confirmar();
  } catch (const std::exception &e) {
    if (u.editando())
      u.CancelUpdate();
    s = {Resultado::Error, textos_error::motor(app, e)};
  }
  return s;
}

Salida eliminar(Nucleo &app, const QString &usuario, qint64 fila) {
  AlUsuarioActual volver{app};
  if (mismoNombre(usuario, kAdministrador))
    return {Resultado::Administrador, {}};
  if (mismoNombre(usuario, app.estado.UsuarioActual))
    return {Resultado::Propio, {}};
  Salida s;
  try {
    db::Transaccion t(app.conexion());
    db::Tabla &u = buscar(app, usuario);
    if (u.NoMatch()) {
      s.r = Resultado::NoExiste;
    } else if (fila && u.marcador() != fila) {
      // Another user given the name since: never the one to delete.
      s.r = Resultado::Reemplazado;
    } else {
      u.Delete();
      t.confirmar();
    }
  } catch (const std::exception &e) {
    s = {Resultado::Error, textos_error::motor(app, e)};
  }
  return s;
}

bool claveAdministradorCorrecta(Nucleo &app, const QString &tecleada) {
  const bool ok =
      acceso::comprobarUsuario(app, kAdministrador, tecleada) == acceso::Comprobacion::Correcta;
  volverAlUsuarioActual(app);
  return ok;
}

QStringList usuarios(Nucleo &app) {
  QStringList r;
  db::Tabla &u = app.tablas().USUARIOS;
  u.setIndex(QStringLiteral("Usuario"));
  for (u.MoveFirst(); !u.Eof(); u.MoveNext())
    r << u.campo(d::Usuario).toString();
  volverAlUsuarioActual(app);
  return r;
}

void volverAlUsuarioActual(Nucleo &app) {
  buscar(app, app.estado.UsuarioActual);
}

bool situarEnPerfil(Nucleo &app, const QString &nombre) {
  if (!buscar(app, nombre).NoMatch())
    return true;
  volverAlUsuarioActual(app);
  return false;
}

} // namespace perfiles
