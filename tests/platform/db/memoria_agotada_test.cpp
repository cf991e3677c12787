// Memory running out inside a function the engine calls (the program's LIKE)
// fails that statement as the engine's own allocations do: an exception that
// crossed the engine's C code would end the program.
#include "db_prueba.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <sqlite3.h>

namespace {

// The allocations through operator new to let through before one fails; -1:
// none fails. The engine and Qt's containers allocate with malloc and are not
// touched.
int fallarTras = -1;

} // namespace

void *operator new(std::size_t n) {
  if (fallarTras == 0) {
    fallarTras = -1;
    throw std::bad_alloc();
  }
  if (fallarTras > 0)
    --fallarTras;
  if (void *p = std::malloc(n ? n : 1))
    return p;
  throw std::bad_alloc();
}
// Every other form that pairs with the delete above allocates the same way:
// one left to the runtime (the nothrow new of std::stable_sort's buffer) would
// give a block that this delete frees with free, which the address sanitizer
// stops at.
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  try {
    return ::operator new(n);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t n) {
  return ::operator new(n);
}
void *operator new[](std::size_t n, const std::nothrow_t &t) noexcept {
  return ::operator new(n, t);
}
void operator delete(void *p) noexcept {
  std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept {
  std::free(p);
}
void operator delete[](void *p) noexcept {
  std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
  std::free(p);
}

TEST(MemoriaAgotada, ElLikeFallaSuSentenciaYLaConexionSigue) {
  prueba::BaseTemporal b;
  b.c.Execute("CREATE TABLE T (X TEXT)");
  b.c.Execute("INSERT INTO T VALUES ('abc'), (?)", {QString(QStringLiteral("x")).repeated(300)});
  const QString sql = QStringLiteral("SELECT count(*) FROM T WHERE X LIKE ?");
  EXPECT_EQ(b.c.escalar(sql, {QStringLiteral("a*")}).toInt(), 1); // prepared once, here
  // The pattern read anew, and the long text's letters (past what the
  // matcher holds on its stack).
  for (const int tras : {0, 1, 2, 3}) {
    SCOPED_TRACE(tras);
    const QVariantList patron{QStringLiteral("*x%1").arg(tras)};
    int codigo = 0;
    fallarTras = tras;
    try {
      b.c.escalar(sql, patron);
    } catch (const db::Error &e) {
      codigo = e.codigo();
    }
    const bool fallo = fallarTras == -1;
    fallarTras = -1;
    EXPECT_TRUE(fallo || tras > 0); // the first allocation is the pattern's
    if (fallo) {
      EXPECT_EQ(codigo & 0xff, SQLITE_NOMEM);
    }
    EXPECT_EQ(b.c.escalar(sql, {QStringLiteral("*x*")}).toInt(), 1);
  }
}
