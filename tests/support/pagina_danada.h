#pragma once
// A page of a database file made unreadable, as a disk may leave it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace prueba {

// Overwrites part of page `n` (pages are 1024 bytes; page n starts at
// (n - 1) * 1024): it no longer decrypts.
inline void estropearPagina(const QString &ruta, int n) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(qint64(n - 1) * 1024 + 100);
  f.write(QByteArray(200, '\x5a'));
}

} // namespace prueba
