/*
 * Writes kept files through a temporary sibling. Escritor opens the temporary exclusively with the
 * permissions chosen by modoPara, and escribir appends every byte and feeds the running digest.
 * terminar syncs and closes the file, reads it back against the byte count and the digest, renames
 * it over the target and syncs the folder. Any failing step goes through fallar, which closes and
 * removes the temporary and throws an Error naming the step. A hook set by fijarFalloPrueba is
 * asked before each step and can inject an errno.
 */
#include "platform/archivo/archivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivo {

namespace {

// A function-local static, so the hook exists before any writer runs; an empty hook injects
// nothing.
Fallo &falloPrueba() {
  static Fallo f;
  return f;
}

int simulado(Paso paso, const QString &ruta) {
  const Fallo &f = falloPrueba();
  return f ? f(paso, ruta) : 0;
}

QByteArray nativo(const QString &ruta) {
  return QFile::encodeName(ruta);
}

// The new file takes the old one's permissions, so a save never widens or
// narrows who may read it.
mode_t modoPara(const QString &ruta, Permisos permisos) {
  if (permisos == Permisos::SoloPropietario)
    return S_IRUSR | S_IWUSR;
  struct stat st;
  if (::stat(nativo(ruta).constData(), &st) == 0)
    return st.st_mode & 07777;
  return 0666; // the umask applies
}

// A rename is only durable once the folder that holds the name is synced.
void sincronizarCarpeta(const QString &ruta) {
  const int d = ::open(nativo(QFileInfo(ruta).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

} // namespace

Error::Error(const QString &ruta, Paso paso, int codigo, const QString &causa)
    : std::runtime_error(QStringLiteral("%1: %2").arg(ruta, causa).toStdString()), ruta_(ruta),
      paso_(paso), codigo_(codigo), causa_(causa) {}

bool Error::lleno() const {
  return codigo_ == ENOSPC || codigo_ == EDQUOT;
}

void fijarFalloPrueba(Fallo f) {
  falloPrueba() = std::move(f);
}

QString temporalDe(const QString &ruta) {
  return ruta + QStringLiteral(".guardando");
}

Escritor::Escritor(const QString &ruta, Permisos permisos) : ruta_(ruta) {
  temporal_ = temporalDe(ruta);
  // The mode is read before the temporary exists. Example: with umask 022 and an old file of 0664,
  // open() yields 0644 and the fchmod() below restores 0664; a new file under Conservar gets 0666
  // less the umask.
  const mode_t modo = modoPara(ruta, permisos);
  if (const int e = simulado(Paso::Abrir, ruta_))
    fallar(Paso::Abrir, e);
  ::unlink(nativo(temporal_).constData()); // a leftover of a save that died
  fd_ = ::open(nativo(temporal_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
  if (fd_ < 0)
    fallar(Paso::Abrir, errno);
  // open() applies the umask; an explicit mode is set as asked.
  if (permisos == Permisos::SoloPropietario || modo != 0666)
    ::fchmod(fd_, modo);
}

Escritor::~Escritor() {
  if (fd_ >= 0)
    ::close(fd_);
  // temporal_ is cleared after the rename and by fallar, so only an unfinished write loses its
  // temporary here.
  if (!temporal_.isEmpty())
    ::unlink(nativo(temporal_).constData());
}

void Escritor::fallar(Paso paso, int codigo) {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  ::unlink(nativo(temporal_).constData());
  // Clearing it keeps the destructor from removing the name a second time.
  temporal_.clear();
  const QString causa = codigo != 0 ? QString::fromLocal8Bit(std::strerror(codigo))
                                    : QStringLiteral("el contenido escrito no se lee igual");
  throw Error(ruta_, paso, codigo, causa);
}

void Escritor::escribir(const QByteArray &datos) {
  if (fd_ < 0)
    throw Error(ruta_, Paso::Escribir, EBADF, QString::fromLocal8Bit(std::strerror(EBADF)));
  if (const int e = simulado(Paso::Escribir, ruta_))
    fallar(Paso::Escribir, e);
  const char *p = datos.constData();
  qint64 resto = datos.size();
  // write() may take fewer bytes than asked, so the loop advances by what each call took and
  // retries a call cut short by a signal.
  while (resto > 0) {
    const ssize_t n = ::write(fd_, p, size_t(resto));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      fallar(Paso::Escribir, errno);
    }
    p += n;
    resto -= n;
  }
  // Counted and digested only once every byte went out; these are what comprobar checks the file
  // against.
  escritos_ += datos.size();
  resumen_.addData(datos);
}

void Escritor::comprobar() {
  // What the disk gives back, not what was handed to it: a file system that
  // ran out of room may have accepted the writes and kept fewer bytes.
  if (const int e = simulado(Paso::Comprobar, ruta_))
    fallar(Paso::Comprobar, e);
  const int fd = ::open(nativo(temporal_).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    fallar(Paso::Comprobar, errno);
  struct stat st;
  // A file of the wrong size fails at once, with code 0, without being read.
  if (::fstat(fd, &st) != 0 || st.st_size != escritos_) {
    ::close(fd);
    fallar(Paso::Comprobar, 0);
  }
  QCryptographicHash h(kResumen);
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      fallar(Paso::Comprobar, e);
    }
    if (n == 0)
      break;
    h.addData(QByteArrayView(buf, n));
  }
  ::close(fd);
  if (h.result() != resumen_.result())
    fallar(Paso::Comprobar, 0);
}

void Escritor::terminar() {
  if (fd_ < 0)
    throw Error(ruta_, Paso::Cerrar, EBADF, QString::fromLocal8Bit(std::strerror(EBADF)));
  if (const int e = simulado(Paso::Sincronizar, ruta_))
    fallar(Paso::Sincronizar, e);
  if (::fsync(fd_) != 0)
    fallar(Paso::Sincronizar, errno);
  if (const int e = simulado(Paso::Cerrar, ruta_))
    fallar(Paso::Cerrar, e);
  const int fd = fd_;
  // Marked closed before close() is called, so a close that fails is not tried again by fallar or
  // the destructor.
  fd_ = -1;
  if (::close(fd) != 0)
    fallar(Paso::Cerrar, errno);
  comprobar();
  if (const int e = simulado(Paso::Renombrar, ruta_))
    fallar(Paso::Renombrar, e);
  // rename() replaces the old file in one step, so readers see either the old content or the whole
  // new one.
  if (::rename(nativo(temporal_).constData(), nativo(ruta_).constData()) != 0)
    fallar(Paso::Renombrar, errno);
  temporal_.clear();
  sincronizarCarpeta(ruta_);
}

void escribir(const QString &ruta, const QByteArray &contenido, Permisos permisos) {
  Escritor e(ruta, permisos);
  e.escribir(contenido);
  e.terminar();
}

void copiar(const QString &desde, const QString &hacia, Permisos permisos) {
  QFile f(desde);
  if (!f.open(QIODevice::ReadOnly))
    throw Error(desde, Paso::Abrir, ENOENT, f.errorString());
  Escritor e(hacia, permisos);
  while (!f.atEnd()) {
    // Read in pieces of 1 MiB so a large source is never held whole in memory; a read error is
    // reported against desde, not against the target.
    const QByteArray trozo = f.read(1 << 20);
    if (trozo.isEmpty() && f.error() != QFileDevice::NoError)
      throw Error(desde, Paso::Abrir, EIO, f.errorString());
    e.escribir(trozo);
  }
  e.terminar();
}

} // namespace archivo
