/*
 * Wraps the default SQLite VFS in one named "vigilado" and registers it as the new default. Each
 * open file is an Archivo header followed, in the same block, by the real layer's file. Every I/O
 * method forwards to that inner file, after calling the aviso callback before writes, truncates,
 * syncs and deletes, and the fallo callback before reads, writes, truncates, syncs and opens; a
 * nonzero code from fallo is returned in place of the real call. The callbacks are function-local
 * statics. The layer is installed on the first call to either setter, and each later call only
 * replaces its callback.
 */
#include "support/vfs_contador.h"

#include <cstring>
#include <sqlite3.h>

namespace prueba {

namespace {

AvisoVfs &aviso() {
  static AvisoVfs a;
  return a;
}

FalloVfs &fallo() {
  static FalloVfs f;
  return f;
}

// Null until instalar runs; it also marks the layer as installed.
sqlite3_vfs *real = nullptr;

void avisar(const char *que, const char *archivo) {
  if (aviso())
    aviso()(que, archivo ? archivo : "");
}

// No callback, or a result of 0, lets the operation proceed.
int falla(const char *que, const char *archivo) {
  return fallo() ? fallo()(que, archivo ? archivo : "") : 0;
}

// Our file: the real layer's file follows it in the same block.
struct Archivo {
  // base must stay the first member, because the engine's sqlite3_file pointer is cast straight to
  // Archivo.
  sqlite3_file base;
  // The engine's pointer is stored, not a copy.
  const char *nombre;
  // this + 1 is the first byte past the header, in the room szOsFile reserves for the real file.
  sqlite3_file *dentro() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

Archivo *de(sqlite3_file *f) {
  return reinterpret_cast<Archivo *>(f);
}
sqlite3_file *r(sqlite3_file *f) {
  return de(f)->dentro();
}

int cerrar(sqlite3_file *f) {
  return r(f)->pMethods->xClose(r(f));
}
// Reads can be made to fail but are not reported.
int leer(sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
  if (const int rc = falla("read", de(f)->nombre))
    return rc;
  return r(f)->pMethods->xRead(r(f), b, n, o);
}
int escribir(sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
  avisar("write", de(f)->nombre);
  if (const int rc = falla("write", de(f)->nombre))
    return rc;
  return r(f)->pMethods->xWrite(r(f), b, n, o);
}
// A truncate is treated as a "write" for both callbacks.
int truncar(sqlite3_file *f, sqlite3_int64 n) {
  avisar("write", de(f)->nombre);
  if (const int rc = falla("write", de(f)->nombre))
    return rc;
  return r(f)->pMethods->xTruncate(r(f), n);
}
int sincronizar(sqlite3_file *f, int flags) {
  avisar("sync", de(f)->nombre);
  if (const int rc = falla("sync", de(f)->nombre))
    return rc;
  return r(f)->pMethods->xSync(r(f), flags);
}
int tamano(sqlite3_file *f, sqlite3_int64 *n) {
  return r(f)->pMethods->xFileSize(r(f), n);
}
int bloquear(sqlite3_file *f, int n) {
  return r(f)->pMethods->xLock(r(f), n);
}
int desbloquear(sqlite3_file *f, int n) {
  return r(f)->pMethods->xUnlock(r(f), n);
}
int reservado(sqlite3_file *f, int *n) {
  return r(f)->pMethods->xCheckReservedLock(r(f), n);
}
int control(sqlite3_file *f, int op, void *a) {
  return r(f)->pMethods->xFileControl(r(f), op, a);
}
int sector(sqlite3_file *f) {
  return r(f)->pMethods->xSectorSize(r(f));
}
int caracteristicas(sqlite3_file *f) {
  return r(f)->pMethods->xDeviceCharacteristics(r(f));
}
int shmMap(sqlite3_file *f, int i, int t, int e, void volatile **p) {
  return r(f)->pMethods->xShmMap(r(f), i, t, e, p);
}
int shmLock(sqlite3_file *f, int o, int n, int fl) {
  return r(f)->pMethods->xShmLock(r(f), o, n, fl);
}
void shmBarrier(sqlite3_file *f) {
  r(f)->pMethods->xShmBarrier(r(f));
}
int shmUnmap(sqlite3_file *f, int d) {
  return r(f)->pMethods->xShmUnmap(r(f), d);
}
int fetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) {
  return r(f)->pMethods->xFetch(r(f), o, n, p);
}
int unfetch(sqlite3_file *f, sqlite3_int64 o, void *p) {
  return r(f)->pMethods->xUnfetch(r(f), o, p);
}

// Version 3 makes the shared-memory and fetch members part of the table; every entry forwards
// unchanged.
const sqlite3_io_methods kMetodos = {
    3,        cerrar,      leer,      escribir, truncar, sincronizar,     tamano,
    bloquear, desbloquear, reservado, control,  sector,  caracteristicas, shmMap,
    shmLock,  shmBarrier,  shmUnmap,  fetch,    unfetch,
};

int abrir(sqlite3_vfs *, const char *nombre, sqlite3_file *f, int flags, int *salida) {
  Archivo *a = de(f);
  // Zeroing leaves base.pMethods null, so a failure injected just below makes the open fail
  // without a close ever reaching the inner file.
  std::memset(a, 0, sizeof(Archivo));
  a->nombre = nombre;
  // As the system refuses a file: the engine is told it cannot open it.
  if (const int rc = falla("open", nombre))
    return rc;
  const int rc = real->xOpen(real, nombre, a->dentro(), flags, salida);
  // The engine closes a file only when its open succeeded.
  a->base.pMethods = a->dentro()->pMethods ? &kMetodos : nullptr;
  return rc;
}

// Deletes are reported but never made to fail.
int borrar(sqlite3_vfs *, const char *nombre, int sincronizarDir) {
  avisar("delete", nombre);
  return real->xDelete(real, nombre, sincronizarDir);
}

sqlite3_vfs vfs;

// Copying the default layer keeps every other method of the real one. szOsFile grows to hold
// header and inner file together. Registering with 1 makes the layer the default, so only
// connections opened afterwards use it.
void instalar() {
  if (!real) {
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "vigilado";
    vfs.szOsFile = int(sizeof(Archivo)) + real->szOsFile;
    vfs.xOpen = abrir;
    vfs.xDelete = borrar;
    vfs.pAppData = nullptr;
    sqlite3_vfs_register(&vfs, 1);
  }
}

} // namespace

// The layer is installed before the callback is set, so the callback applies from the first file
// the layer opens.
void vigilarArchivos(AvisoVfs a) {
  instalar();
  aviso() = std::move(a);
}

void fallarArchivos(FalloVfs f) {
  instalar();
  fallo() = std::move(f);
}

} // namespace prueba
