#include "main/bloqueo.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
int bloquear(int fd, int op) {
  int r;
  do
    r = ::flock(fd, op);
  while (r != 0 && errno == EINTR);
  return r;
}
} // namespace

BloqueoBase::BloqueoBase(const QString &carpeta) {
  const QByteArray ruta = QFile::encodeName(QDir(carpeta).filePath(QString::fromLatin1(kArchivo)));
  fd_ = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ >= 0)
    compartido();
}

BloqueoBase::~BloqueoBase() {
  if (fd_ >= 0)
    ::close(fd_); // releases the lock
}

bool BloqueoBase::exclusivo() {
  if (fd_ < 0)
    return true;
  if (bloquear(fd_, LOCK_EX | LOCK_NB) == 0)
    return true;
  // On Linux a refused conversion has already dropped the shared lock: take it
  // back (waiting, should another copy have started a maintenance meanwhile).
  compartido();
  return false;
}

void BloqueoBase::compartido() {
  if (fd_ >= 0)
    bloquear(fd_, LOCK_SH);
}

BloqueoBase::Exclusivo::Exclusivo(BloqueoBase &b) : b_(b), obtenido_(b.exclusivo()) {}

BloqueoBase::Exclusivo::~Exclusivo() {
  if (obtenido_)
    b_.compartido();
}
