/*
 * Checks the mail helpers from the outside. Addresses must be one bare address. Header values must
 * hold no control or line-break characters. A server is a host with an optional port that defaults
 * to 25. A composed message must have short, CRLF-ended lines of printable ASCII. Each test builds
 * its own inputs and shares no state.
 */
#include "platform/correo/mensaje.h"

#include <gtest/gtest.h>

using namespace correo;

TEST(Correo, UnaDireccionEsExactamenteUnaDireccionSimple) {
  // Plus signs, apostrophes, hyphens, a domain with no dot and upper case are all accepted.
  for (const char *d : {"a@b.es", "nuria.perez@escola.cat", "o'brien+biblio@x-y.example",
                        "biblio@escola", "A_B-9@SUB.DOMINIO.ES"})
    EXPECT_TRUE(direccionValida(QString::fromUtf8(d))) << d;
  // Refused inputs cover CR/LF injection, display names, lists and groups, comments, quoted parts,
  // spaces, misplaced dots or hyphens, non-ASCII letters, address literals, a trailing tab and
  // DEL.
  for (const char *d : {"",
                        "a@b.es\r\nBcc: x@y.es",
                        "a@b.es\nBcc: x@y.es",
                        "a@b.es\r",
                        "Ana <a@b.es>",
                        "<a@b.es>",
                        "uno@a.es, dos@b.es",
                        "uno@a.es;dos@b.es",
                        "grupo: a@b.es;",
                        "a@b.es (biblioteca)",
                        "\"ana\"@b.es",
                        "a b@c.es",
                        " a@b.es",
                        "a@b@c.es",
                        "@b.es",
                        "a@",
                        "ab.es",
                        ".a@b.es",
                        "a.@b.es",
                        "a..b@c.es",
                        "a@-b.es",
                        "a@b-.es",
                        "a@b..es",
                        "a@.b.es",
                        "a@b.es.",
                        "núria@escola.cat",
                        "a@escòla.cat",
                        "a@[127.0.0.1]",
                        "a@b.es\t",
                        "a\x7f@b.es"})
    EXPECT_FALSE(direccionValida(QString::fromUtf8(d))) << d;
}

TEST(Correo, UnValorDeCabeceraNoLlevaCaracteresDeControl) {
  // The empty value is accepted, and so are accents, dashes, quotes and angle brackets.
  for (const char *v : {"", "Núria Pérez", "Reclamación: préstamos — 2024", "\"Sol\", <centro>"})
    EXPECT_TRUE(valorCabeceraValido(QString::fromUtf8(v))) << v;
  EXPECT_FALSE(valorCabeceraValido(QStringLiteral("Hola\r\nBcc: x@y.es")));
  // NEL and the Unicode line and paragraph separators break lines too. Each character sits between
  // two letters, so the check must look inside the value and not only at its ends.
  for (char16_t c : {u'\r', u'\n', u'\t', u'\0', u'\x1b', u'\x7f', u'\x85', u'\u2028', u'\u2029'})
    EXPECT_FALSE(valorCabeceraValido(QStringLiteral("a") + QChar(c) + QStringLiteral("b")))
        << int(c);
}

TEST(Correo, ElServidorEsUnHostConPuertoOpcional) {
  struct Caso {
    const char *texto;
    const char *host;
    // No valid port is 0, so 0 marks a text that must be refused.
    int puerto; // 0: refused
  } casos[] = {
      {"mail.escola.cat", "mail.escola.cat", 25},
      {"mail.escola.cat:587", "mail.escola.cat", 587},
      {" 127.0.0.1:2525 ", "127.0.0.1", 2525},
      {"smtp", "smtp", 25},
      {"[::1]", "::1", 25},
      {"[2001:db8::25]:465", "2001:db8::25", 465},
      {"", nullptr, 0},
      {"mail.escola.cat:", nullptr, 0},
      {"mail.escola.cat:0", nullptr, 0},
      {"mail.escola.cat:65536", nullptr, 0},
      {"mail.escola.cat:25a", nullptr, 0},
      {"mail.escola.cat:+25", nullptr, 0},
      {"mail.escola.cat:25:26", nullptr, 0},
      {"smtp://mail.escola.cat", nullptr, 0},
      {"mail.escola.cat/x", nullptr, 0},
      {"usuario@mail.escola.cat", nullptr, 0},
      {"mail escola", nullptr, 0},
      {"[::1", nullptr, 0},
      {"[::1]x", nullptr, 0},
      {"[mail.escola.cat]", nullptr, 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    const auto s = leerServidor(QString::fromUtf8(c.texto));
    // Refused cases check only that no value came back.
    if (!c.puerto) {
      EXPECT_FALSE(s.has_value());
      continue;
    }
    // ASSERT stops the case before `s->` is read from an empty optional.
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->host, QString::fromUtf8(c.host));
    EXPECT_EQ(s->puerto, c.puerto);
  }
}

// A line of more than 998 octets may be cut or refused on the way; long
// names, subjects and bodies are folded or encoded instead, and nothing but
// printable ASCII goes out.
TEST(Correo, NingunaLineaPasaDelLimiteYTodasAcabanEnCrLf) {
  // Mixes two-, three- and four-byte UTF-8 characters; repeated 60 times it runs far past 998
  // octets.
  const QString largo = QString::fromUtf8("Reclamación de préstamos vencidos ñ€𝄞 ").repeated(60);
  Mensaje m;
  m.remitente = "biblioteca@escola.cat";
  m.destinatario = "socio@escola.cat";
  // Three cases: the mixed long text, 1200 letters with no space to fold at, and 1200 spaces.
  for (const QString &nombre : {largo, QString(1200, 'x'), QString(1200, ' ')}) {
    m.nombreRemitente = nombre;
    m.asunto = nombre;
    // One 5000-character line without spaces, then the long text.
    m.texto = QString(5000, 'a') + "\n" + largo;
    const QByteArray t = componer(m);
    ASSERT_TRUE(t.endsWith("\r\n"));
    // The text after the final CRLF becomes an empty last piece, which the `i + 1` bound skips.
    const QList<QByteArray> lineas = t.split('\n');
    for (int i = 0; i + 1 < lineas.size(); ++i) {
      EXPECT_TRUE(lineas[i].endsWith('\r')) << i;
      // Each piece keeps its '\r' after the split, so 999 allows 998 octets plus that '\r'.
      EXPECT_LE(lineas[i].size(), 999) << i;
      for (char ch : lineas[i])
        EXPECT_TRUE(ch == '\r' || (ch >= 0x20 && ch < 0x7f)) << i;
    }
  }
}
