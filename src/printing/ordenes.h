#pragma once
// The sort orders the printing runs offer: each entry gives the report's one
// or two sort fields and the export's order. The catalogue fields' list is the
// one the field combos show (LlenarCamposBusqueda), by position.
#include <QString>
#include <QStringList>
#include <cstddef>

namespace listados {

struct Orden {
  const char *campo0, *campo1; // report sort fields (campo1 may be null)
  const char *exportacion;     // the export's order (may be null: no export)
};

inline constexpr Orden kOrdenesCampos[] = {
    {"+{LIBROS.AUTO}", "+{LIBROS.TITU}", "AUTO,TITU"},
    {"+{LIBROS.TITU}", "+{LIBROS.NUCO}", "TITU,NUCO"},
    {"+{LIBROS.NUCO}", "+{LIBROS.TITU}", "NUCO,TITU"},
    {"+{LIBROS.UBIC}", "+{LIBROS.TITU}", "UBIC,TITU"},
    {"+{LIBROS.AUT1}", "+{LIBROS.TITU}", "AUT1,TITU"},
    {"+{LIBROS.TIT1}", "+{LIBROS.AUTO}", "TIT1,AUTO"},
    {"+{LIBROS.VALO}", "+{LIBROS.TITU}", "VALO,TITU"},
    {"+{LIBROS.CIUD}", "+{LIBROS.TITU}", "CIUD,TITU"},
    {"+{LIBROS.EDIT}", "+{LIBROS.TITU}", "EDIT,TITU"},
    {"+{LIBROS.ISBN}", nullptr, "ISBN"},
    {"+{LIBROS.OBSE}", "+{LIBROS.TITU}", "OBSE,TITU"},
    {"+{LIBROS.NOTA}", "+{LIBROS.TITU}", "NOTA,TITU"},
    {"+{LIBROS.COLE}", "+{LIBROS.TITU}", "COLE,TITU"},
    {"+{LIBROS.TIPO}", nullptr, "TIPO"},
    {"+{LIBROS.NULI}", nullptr, "NULI"},
    {"+{LIBROS.SOLI}", nullptr, "SOLI"},
};

// The entry at position i, or nullptr outside the list (a sort text typed
// into the combo is position -1: no sort field and no export order).
template <std::size_t N> const Orden *orden(const Orden (&tabla)[N], int i) {
  return i >= 0 && std::size_t(i) < N ? &tabla[i] : nullptr;
}

// The report's sort fields of an entry; none for nullptr.
inline QStringList camposOrden(const Orden *o) {
  QStringList r;
  if (o)
    r << QString::fromLatin1(o->campo0);
  if (o && o->campo1)
    r << QString::fromLatin1(o->campo1);
  return r;
}

} // namespace listados
