#pragma once
// The pages of a file of ours read without the engine: each page the cipher
// would take is deciphered with the file's key and its kind and the pages it
// points to read from the engine's own layout. A search for the trees of a
// damaged file learns from it, in microseconds a page, which pages are a
// table's and which stand below another readable page; reading their rows is
// left to the engine. An index's entries are read here: the engine reads an
// index alone only where it holds every column asked for, and takes none
// past a table's 63rd as held, so the index on the users' names, the 79th
// column of theirs, it reads only through the table's own rows, which are
// what a damaged table lacks.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

namespace db::paginas {

enum class Clase : quint8 {
  Danada,         // the cipher would refuse it (its keyed hash does not match, or zeros)
  HojaTabla,      // a leaf of a table's tree: its rows
  InteriorTabla,  // an inner page of a table's tree
  HojaIndice,     // a leaf of an index
  InteriorIndice, // an inner page of an index
  Otra,           // a page of a long value, of the free list, or anything else
};

struct Pagina {
  Clase clase = Clase::Danada;
  QList<qint64> hijas; // the pages below an inner page, in order
  // Of an inner page of a table: the last rowid below each of its pages but
  // the last, whose rowids are all greater.
  QList<qint64> claves;
  // Of a leaf of a table: the fewest and the most values a row of it holds.
  // The engine writes each row with one value for every column its table
  // has (an INTEGER PRIMARY KEY's as nothing), and the program never adds a
  // column in place: a table rebuilt by an upgrade has its rows copied.
  // -1 on a leaf without rows, or whose rows' headers do not read.
  int menosValores = -1, masValores = -1;
  // Of a leaf of a table: the rows it holds; -1 on any other page, or a leaf
  // whose cells do not fit on it.
  int celdas = -1;
  bool tabla() const { return clase == Clase::HojaTabla || clase == Clase::InteriorTabla; }
};

// `primera`, a file's first page as it stands on disk under the raw key
// `clave`, made to count `cuenta` pages in its header, ciphered and signed
// again; false (`primera` then of no use) where it does not read.
bool contarPaginas(QByteArray &primera, const QByteArray &clave, qint64 cuenta);

class Lector {
public:
  // The file `ruta`, whose raw key is `clave` (64 hex digits) and whose pages
  // are `tamano` bytes. The salt is read from the file's first 16 bytes, or
  // given in `sal` (32 hex digits): one kept beside the key reads the pages
  // of a file whose first page is damaged.
  Lector(const QString &ruta, const QByteArray &clave, int tamano, const QByteArray &sal = {});
  ~Lector();
  Lector(const Lector &) = delete;
  Lector &operator=(const Lector &) = delete;

  // Whether the file opened and its key and salt gave a key to each page's
  // hash: without it every page reads as damaged.
  bool abierto() const;
  qint64 paginas() const;
  // Page `numero` (the first is 1).
  Pagina leer(qint64 numero);
  // Every page that page `numero` names, whether the file still reaches
  // that far or not: the pages below an inner page, the first page of each
  // of its values too long for it, and the next page of a page of a long
  // value or of the free list. Nothing where it does not read: only a page
  // the cipher wrote here says where the file went on.
  QList<qint64> nombradas(qint64 numero);
  // The pages of the file's free list: they stand in no tree, whatever they
  // still hold. `entera`: every page of the list read, and it holds as many
  // as the first page says.
  QSet<qint64> libres(bool &entera);
  // The entries of the index whose tree begins at `raiz`: each one's values
  // as the engine gives them (a whole number as a qlonglong, a text as a
  // QString, nothing as a null QVariant), its rowid the last. Nothing where
  // a page of the tree or of a long entry does not read or is of another
  // kind, a page is reached twice, or the leaves stand at several depths:
  // an index is proof of its table's rows only where it reads whole.
  std::optional<QList<QVariantList>> entradas(qint64 raiz);

private:
  // The text of page `numero`, deciphered; null where it does not read.
  const unsigned char *descifrar(qint64 numero);
  struct Estado;
  std::unique_ptr<Estado> e_;
};

} // namespace db::paginas
