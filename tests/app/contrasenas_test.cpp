#include "app/contrasenas.h"

#include <gtest/gtest.h>

// Text that only starts like a hash was kept for good and could never be
// verified nor replaced: only a string the hash library parses is a hash.
TEST(Contrasena, EsHashSoloConUnHashQueSeLee) {
  contrasena::usarCosteMinimo(true);
  const QString bueno = contrasena::hash("clave");
  struct Caso {
    QString texto;
    bool hash;
  } casos[] = {
      {bueno, true},
      {"$argon2", false},
      {"$argon2id$", false},
      {"$argon2id$v=19$m=abc,t=2,p=1$AAAA$BBBB", false},
      {"$argon2id$v=19$m=8,t=1,p=1$!!!!!!!!!!!!$AAAAAAAAAAAAAAAAAAAAAAAA", false},
      {bueno.left(bueno.lastIndexOf('$')), false},
      {"$argon2id" + QString(200, 'x'), false},
      {"ABC       ", false},
      {"", false},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(contrasena::esHash(c.texto), c.hash) << c.texto.toStdString();
  EXPECT_TRUE(contrasena::verificar("clave", bueno));
}
