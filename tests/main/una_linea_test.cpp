// Every one-line box of the catalogue, members, users and authority windows,
// opened from the main window's menus, given each kind of text a paste can
// bring: a box keeps one line of whole characters, as the saves do.
#include "main/sesion_prueba.h"
#include "platform/texto/linea.h"

#include <QLineEdit>
#include <QValidator>
#include <gtest/gtest.h>

namespace {

struct Clase {
  const char *que;
  QString pegado, queda;
};

QString u(const char16_t *s) {
  return QString::fromUtf16(s);
}

TEST(UnaLinea, CadaCajaDeUnaLineaConCadaClaseDeTexto) {
  const Clase clases[] = {
      {"fuera del plano básico", u(u"ab\U0001F600cd"), u(u"ab\U0001F600cd")},
      {"salto de línea", u(u"ab\ncd"), u(u"ab cd")},
      {"CR LF", u(u"ab\r\ncd"), u(u"ab cd")},
      {"tabulador", u(u"ab\tcd"), u(u"ab cd")},
      {"control", u(u"ab\u0007cd"), u(u"abcd")},
      {"marca de dirección", u(u"ab\u200fcd"), u(u"abcd")},
      {"anulación de dirección", u(u"\u202eabcd\u202c"), u(u"abcd")},
      {"anchura cero", u(u"ab\u200bcd"), u(u"abcd")},
  };
  const prueba::PorMenu ventanas[] = {
      {"mManten", 0, "IntroLibros"}, {"mManten", 3, "CineGene"},  {"mManten", 5, "CineGene"},
      {"mManten", 11, "CineGene"},   {"mManten", 16, "modisoci"}, {"mManten", 17, "BSocios"},
      {"mHerr", 9, "Usuario"},
  };
  prueba::Sesion s;
  for (const auto &v : ventanas) {
    SCOPED_TRACE(std::string(v.ventana) + " " + v.menu + std::to_string(v.indice));
    QWidget *w = prueba::abrirPorMenu(s, v);
    ASSERT_TRUE(w);
    int cajas = 0;
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
      if (!e->isVisibleTo(w) || !e->isEnabled() || e->isReadOnly())
        continue;
      ++cajas;
      SCOPED_TRACE(e->objectName().toStdString());
      const QString antes = e->text();
      for (const Clase &c : clases) {
        SCOPED_TRACE(c.que);
        e->clear();
        e->insert(c.pegado);
        const QString r = e->text();
        // A box of its own rule (a number) may refuse the text whole.
        if (r.isEmpty()) {
          QString t = c.queda;
          int p = 0;
          EXPECT_TRUE(e->validator() && e->validator()->validate(t, p) == QValidator::Invalid);
          continue;
        }
        EXPECT_EQ(texto::unaLinea(r), r);
        if (e->maxLength() >= c.queda.size())
          EXPECT_EQ(r.toCaseFolded(), c.queda.toCaseFolded());
        else
          EXPECT_TRUE(c.queda.toCaseFolded().startsWith(r.toCaseFolded())) << r.toStdString();
      }
      // A limit that falls inside a character leaves the whole character out.
      if (e->maxLength() < 1000 && e->maxLength() > 1) {
        e->clear();
        e->insert(QString(e->maxLength() - 1, QLatin1Char('c')) + u(u"\U0001F600"));
        EXPECT_EQ(e->text(), QString(e->maxLength() - 1, QLatin1Char('c')));
      }
      e->setText(antes);
    }
    EXPECT_GT(cajas, 0) << "the window has boxes to type in";
  }
}

} // namespace
