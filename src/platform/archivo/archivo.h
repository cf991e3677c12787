#pragma once
// The one way the program writes a file it keeps (settings, the installation
// file, exports, copied templates). The new content goes to a temporary file
// beside the old one, is flushed and synced to the disk, read back and compared,
// and only then renamed over the old file, which is left untouched by any
// failure. A full disk therefore never leaves an empty or cut file behind, even
// when the file system reports the lack of space only on the sync or the close.
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <functional>
#include <stdexcept>

namespace archivo {

// The steps of a write, in order; a failure names the one that failed.
enum class Paso { Abrir, Escribir, Sincronizar, Cerrar, Comprobar, Renombrar };

enum class Permisos {
  Conservar,      // the old file's permissions, or the usual ones for a new file
  SoloPropietario // read and write for the owner only, from the first byte
};

class Error : public std::runtime_error {
public:
  // `causa` is the system's text (strerror), `codigo` its errno (0 when the
  // content read back differed).
  Error(const QString &ruta, Paso paso, int codigo, const QString &causa);
  QString ruta() const { return ruta_; }
  Paso paso() const { return paso_; }
  int codigo() const { return codigo_; }
  QString causa() const { return causa_; }
  // The disk or the quota is full.
  bool lleno() const;

private:
  QString ruta_;
  Paso paso_;
  int codigo_;
  QString causa_;
};

// Where a file is written before it takes `ruta`'s name: a stop in the middle
// leaves it there, and the next writer of `ruta` removes it.
QString temporalDe(const QString &ruta);

// A file written piece by piece (an export of many rows). Nothing is seen
// under `ruta` until terminar() has proven the whole content; a writer
// destroyed before that removes its temporary file.
class Escritor {
public:
  explicit Escritor(const QString &ruta, Permisos permisos = Permisos::Conservar);
  ~Escritor();
  Escritor(const Escritor &) = delete;
  Escritor &operator=(const Escritor &) = delete;

  void escribir(const QByteArray &datos); // throws Error
  void terminar();                        // throws Error; the old file stays on failure
  QString ruta() const { return ruta_; }

private:
  void fallar(Paso paso, int codigo);
  void comprobar();
  QString ruta_, temporal_;
  int fd_ = -1;
  qint64 escritos_ = 0;
  // Of what was written, for the read-back. Only compared in memory, never
  // kept: Blake2b reads a long report's PDF in under half SHA-256's time.
  static constexpr QCryptographicHash::Algorithm kResumen = QCryptographicHash::Blake2b_256;
  QCryptographicHash resumen_{kResumen};
};

// The whole content at once.
void escribir(const QString &ruta, const QByteArray &contenido,
              Permisos permisos = Permisos::Conservar);

// A copy of `desde` written as above. Throws Error (Paso::Abrir naming
// `desde` when it cannot be read).
void copiar(const QString &desde, const QString &hacia, Permisos permisos = Permisos::Conservar);

// For tests only: called before each step with the file's final path; a
// non-zero errno it returns makes that step fail as if the system had.
using Fallo = std::function<int(Paso, const QString &ruta)>;
void fijarFalloPrueba(Fallo f);

} // namespace archivo
