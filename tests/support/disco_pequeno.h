#pragma once
// A small file system of its own (tmpfs) mounted on a temporary folder, to
// see what a full disk, or a read-only one, does to a save. Mounting needs
// the right to mount; where it is missing (an ordinary user, a container
// without it) montado() is false and the test that needs it skips.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/mount.h>

namespace prueba {

class DiscoPequeno {
public:
  explicit DiscoPequeno(qint64 bytes) {
    const QByteArray opciones = "size=" + QByteArray::number(bytes) + ",mode=0700";
    montado_ = dir_.isValid() && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(),
                                         "tmpfs", MS_NOSUID | MS_NODEV, opciones.constData()) == 0;
  }
  ~DiscoPequeno() {
    if (montado_)
      ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  DiscoPequeno(const DiscoPequeno &) = delete;
  DiscoPequeno &operator=(const DiscoPequeno &) = delete;

  bool montado() const { return montado_; }
  // From now on nothing can be written there, as on a write-protected share
  // (the superuser included).
  bool soloLectura() {
    return montado_ && ::mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr,
                               MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  QString ruta() const { return dir_.path(); }
  QString archivo(const QString &nombre) const { return QDir(dir_.path()).filePath(nombre); }

  // Fills what is left with one file, leaving about `libres` bytes free.
  void llenar(qint64 libres = 0) {
    QFile f(archivo(QStringLiteral("relleno")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
      return;
    const QByteArray bloque(4096, 'x');
    while (f.write(bloque) == bloque.size() && f.flush())
      ;
    f.close();
    if (libres > 0)
      f.resize(std::max<qint64>(0, f.size() - libres));
  }

private:
  QTemporaryDir dir_;
  bool montado_ = false;
};

} // namespace prueba
