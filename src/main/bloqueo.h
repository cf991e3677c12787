#pragma once
// Every running copy of the program holds a shared lock on a file beside the
// main database for its whole run. Compaction and repair replace the database
// file, which would lose whatever another copy still writes to the old one, so
// they run only when they can turn that lock into an exclusive one at once:
// that is, when no other copy has the databases open.
#include <QString>

class BloqueoBase {
public:
  static constexpr const char *kArchivo = "QNT.lck";

  // Opens (creating it) the lock file of the program folder and takes the
  // shared lock, waiting while another copy is in the middle of a maintenance.
  explicit BloqueoBase(const QString &carpeta);
  ~BloqueoBase();
  BloqueoBase(const BloqueoBase &) = delete;
  BloqueoBase &operator=(const BloqueoBase &) = delete;

  // False when the lock file could not be opened (a folder that cannot be
  // written): then no copy can be seen, and maintenance is not held back.
  bool valido() const { return fd_ >= 0; }

  // While one of these lives and obtenido() is true, this copy is the only one
  // with the databases open. Its end takes the shared lock back.
  class Exclusivo {
  public:
    explicit Exclusivo(BloqueoBase &b);
    ~Exclusivo();
    Exclusivo(const Exclusivo &) = delete;
    Exclusivo &operator=(const Exclusivo &) = delete;
    bool obtenido() const { return obtenido_; }

  private:
    BloqueoBase &b_;
    bool obtenido_ = false;
  };

private:
  bool exclusivo();
  void compartido();
  int fd_ = -1;
};
