// The print mark as MLAutor's Aceptar sets it, without the window: ranges in
// the library's text order, registration numbers as numbers, languages by
// code, the type restriction, and whole-catalogue marking and unmarking.
#include "catalogo_marcas.h"
#include "printing/marcado.h"

using marcado::Peticion;
using prueba::Marcas;

namespace {

using Lista = QList<qint64>;
const Lista kTodos{1, 2, 3, 4, 5, 6, 7, 8, 12, 25};

Peticion rango(int campo, const char *inicio, const char *fin, bool marcar = true,
               std::optional<int> tipo = std::nullopt) {
  Peticion p;
  p.marcar = marcar;
  p.campo = campo;
  p.inicio = QString::fromUtf8(inicio);
  p.fin = QString::fromUtf8(fin);
  p.tipo = tipo;
  return p;
}

Peticion todo(bool marcar, std::optional<int> tipo = std::nullopt) {
  Peticion p;
  p.todo = true;
  p.marcar = marcar;
  p.tipo = tipo;
  return p;
}

Peticion idioma(std::optional<qint64> codigo, bool marcar = true) {
  Peticion p;
  p.marcar = marcar;
  p.campo = 14;
  p.idioma = codigo;
  return p;
}

Peticion deTipo(Peticion p, int tipo) {
  p.tipo = tipo;
  return p;
}

} // namespace

TEST(Marcado, CadaPeticionDejaExactamenteSusMarcas) {
  struct Caso {
    const char *que;
    Lista antes;
    Peticion p;
    Lista despues;
  } casos[] = {
      // Whole texts in dictionary order: "C" and "c" are the end bound, "Cx"
      // lies after it; the range adds to the marks already there.
      {"Autor A a C", {25}, rango(0, "A", "C"), {1, 2, 3, 5, 8, 25}},
      {"blancos alrededor", {25}, rango(0, "  a ", " c  "), {1, 2, 3, 5, 8, 25}},
      {"inicio tras el fin", {25}, rango(0, "C", "A"), {25}},
      // Empty bounds reach the empty author, never the missing one.
      {"límites vacíos", {25}, rango(0, "", ""), {7, 25}},
      {"acentos", {}, rango(0, "e", "F"), {12}},
      {"título con apóstrofo", {}, rango(1, "l", "lz"), {12}},
      {"CDU", {}, rango(2, "82", "860"), {1, 2, 4, 5, 12}},
      {"segundo autor", {}, rango(4, "O", "T"), {2, 8}},
      // Registration numbers: the number a bound begins with.
      {"registro 5 a 20abc", {1}, rango(13, "5", "20abc"), {1, 5, 6, 7, 8, 12}},
      {"registro sin cifras", {}, rango(13, "abc", "3"), {1, 2, 3}},
      {"registro vacío", {}, rango(13, "", ""), {}},
      {"registro 12 a 3", {}, rango(13, "12", "3"), {}},
      // The type restricts ranges, marking and unmarking.
      {"tipo literatura", {25}, rango(0, "A", "C", true, 0), {1, 2, 25}},
      {"desmarcar rango de cine",
       kTodos,
       rango(0, "", "zzz", false, 10),
       {1, 2, 4, 5, 6, 7, 8, 12, 25}},
      {"desmarcar rango", kTodos, rango(0, "A", "C", false), {4, 6, 7, 12, 25}},
      {"idioma", {25}, idioma(501), {3, 7, 12, 25}},
      {"idioma desmarca", kTodos, idioma(502, false), {3, 5, 7, 12, 25}},
      {"idioma con tipo", {}, deTipo(idioma(502), 0), {1, 2, 4, 6}},
      {"sin idiomas en la lista", {25}, idioma(std::nullopt), {25}},
      // The whole catalogue: the marks become exactly the type's.
      {"todo", {}, todo(true), kTodos},
      {"todo cine", {1, 25}, todo(true, 10), {3}},
      {"todo literatura", {25}, todo(true, 0), {1, 2, 4, 6, 7, 12}},
      {"todo música popular", {1}, todo(true, 21), {}},
      // Unmarking the whole catalogue ignores the type.
      {"desmarcar todo", kTodos, todo(false, 10), {}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.que);
    Marcas m;
    m.marcar(k.antes);
    EXPECT_TRUE(marcado::Aceptar(m.app(), k.p).hecho());
    EXPECT_EQ(m.marcados(), k.despues);
    EXPECT_EQ(marcado::contarMarcados(m.app()), k.despues.size());
    EXPECT_TRUE(m.cuadros.vistos.isEmpty()) << m.textosVistos().join(" | ").toStdString();
  }
}

TEST(Marcado, UnCatalogoVacioNoCambiaNada) {
  Marcas m;
  m.c().Execute("DELETE FROM LIBROS");
  for (const Peticion &p : {todo(true), todo(false), rango(0, "", "zzz"), rango(13, "0", "99")})
    EXPECT_EQ(marcado::aplicar(m.app(), p), 0);
}

TEST(Marcado, MarcarTodoQueFallaAMitadNoBorrabaLasMarcas) {
  Marcas m;
  m.marcar({1, 25});
  m.c().Execute(
      "CREATE TRIGGER lleno BEFORE UPDATE OF FICH ON LIBROS "
      "WHEN NEW.FICH = -1 AND NEW.NULI = 12 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  const Resultado r = marcado::Aceptar(m.app(), todo(true));
  EXPECT_TRUE(r.fallo());
  EXPECT_EQ(m.marcados(), (Lista{1, 25}));
  EXPECT_TRUE(r.texto.startsWith(m.msg(700)));
  EXPECT_TRUE(r.texto.contains("disco lleno"));
  EXPECT_TRUE(m.cuadros.vistos.isEmpty()) << "the window says it";
  EXPECT_EQ(m.c().nivelTransaccion(), 0);
  // A range that fails half-way leaves the marks as they were as well.
  EXPECT_TRUE(marcado::Aceptar(m.app(), rango(13, "5", "30")).fallo());
  EXPECT_EQ(m.marcados(), (Lista{1, 25}));
}

TEST(Marcado, ListasDeTiposYDeOrden) {
  Marcas m;
  struct Caso {
    int posicion;
    const char *texto;
    std::optional<int> tipo;
  } tipos[] = {
      {0, "Todos los tipos", std::nullopt},
      {1, "Literatura", 0},
      {2, "Publicación periódica", 1},
      {3, "Otros", 2},
      {4, "Cine", 10},
      {5, "Multimedia", 40},
      {6, "Diapositivas", 30},
      {7, "Catálogo", 31},
      {8, "Negativos", 32},
      {9, "Música culta", 20},
      {10, "Música popular", 21},
  };
  for (const Caso &k : tipos) {
    EXPECT_EQ(marcado::textoTipo(m.app(), k.posicion), QString::fromUtf8(k.texto));
    EXPECT_EQ(marcado::tipoDeLista(k.posicion), k.tipo) << k.posicion;
  }
  const char *ordenes[] = {"+{LIBROS.AUTO}", "+{LIBROS.TITU}", "+{LIBROS.NUCO}", "+{LIBROS.UBIC}",
                           "+{LIBROS.AUT1}", "+{LIBROS.TIT1}", "+{LIBROS.VALO}", "+{LIBROS.CIUD}",
                           "+{LIBROS.EDIT}", "+{LIBROS.ISBN}", "+{LIBROS.OBSE}", "+{LIBROS.NOTA}",
                           "+{LIBROS.COLE}", "+{LIBROS.TIPO}", "+{LIBROS.NULI}", "+{LIBROS.SOLI}"};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(marcado::ordenMarcados(i), ordenes[i]);
  EXPECT_EQ(marcado::ordenMarcados(-1), "");
  EXPECT_EQ(marcado::ordenMarcados(16), "");
}
