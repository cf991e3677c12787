// The windows a librarian sees first, in Catalan and in Galician: no Spanish
// text left where the language has its own, no caption cut short. Their
// pictures go to the test output for a person to look at.
#include "main/sesion_prueba.h"
#include "settings/Parametros.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString captura(const QString &nombre) {
  QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
  return QStringLiteral(NORVI_CAPTURAS "/") + nombre;
}

QString sinAcelerador(QString s) { return s.remove('&'); }

// Texts of the table that are Spanish only: shown in another language they
// are leftovers. Texts that are the same in both languages ("CDU") are not.
QSet<QString> soloEspanol(const Mensajes &m, int idioma) {
  QSet<QString> propios, es;
  for (int n : m.numeros())
    propios << sinAcelerador(m.texto(idioma, n)).trimmed();
  for (int n : m.numeros()) {
    const QString t = sinAcelerador(m.texto(1, n)).trimmed();
    if (t.size() > 1 && !propios.contains(t))
      es << t;
  }
  return es;
}

// Every caption a widget shows: its own, its children's and its menus'.
QStringList rotulos(QWidget *w) {
  QStringList r{w->windowTitle()};
  for (QLabel *l : w->findChildren<QLabel *>())
    if (l->isVisibleTo(w))
      r << l->text();
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisibleTo(w))
      r << b->text();
  for (QGroupBox *g : w->findChildren<QGroupBox *>())
    if (g->isVisibleTo(w))
      r << g->title();
  for (QMenu *m : w->findChildren<QMenu *>()) {
    r << m->title();
    for (QAction *a : m->actions())
      r << a->text();
  }
  return r;
}

// A caption is cut when its widget is narrower than the text needs.
QStringList cortados(QWidget *w) {
  QStringList r;
  for (QLabel *l : w->findChildren<QLabel *>())
    if (l->isVisibleTo(w) && !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull() &&
        l->sizeHint().width() > l->width() + 1)
      r << l->objectName() + ": " + l->text();
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisibleTo(w) && !b->text().isEmpty() && b->sizeHint().width() > b->width() + 1)
      r << b->objectName() + ": " + b->text();
  for (QGroupBox *g : w->findChildren<QGroupBox *>())
    if (g->isVisibleTo(w) && g->fontMetrics().horizontalAdvance(g->title()) + 16 > g->width())
      r << g->objectName() + ": " + g->title();
  return r;
}

void comprobar(QWidget *w, int idioma, const QString &nombre) {
  const QSet<QString> es = soloEspanol(Mensajes::integrada(), idioma);
  QStringList restos;
  for (const QString &t : rotulos(w))
    if (es.contains(sinAcelerador(t).trimmed()))
      restos << t;
  EXPECT_TRUE(restos.isEmpty()) << nombre.toStdString() << " shows Spanish: "
                                << restos.join(" | ").toStdString();
  const QStringList c = cortados(w);
  EXPECT_TRUE(c.isEmpty()) << nombre.toStdString() << " cuts: " << c.join(" | ").toStdString();
}

class Idiomas : public ::testing::TestWithParam<int> {};

TEST_P(Idiomas, LoginPrincipalYParametrosEnSuIdioma) {
  const int idioma = GetParam();
  const QString sufijo = idioma == 2 ? "ca" : "gl";
  prueba::OpcionesSesion o;
  o.app.idioma = idioma;
  o.entrar = false;
  prueba::Sesion s(o);

  auto *a = qobject_cast<Acceso *>(s.app().ventanas().abierta("Acceso"));
  ASSERT_TRUE(a);
  QTest::qWait(20);
  comprobar(a, idioma, "Acceso");
  EXPECT_TRUE(a->grab().save(captura("idioma_Acceso_" + sufijo + ".png")));

  s.entrar("Administrador", "admin");
  Principal *p = s.p;
  ASSERT_TRUE(p->isEnabled());
  QTest::qWait(20);
  comprobar(p, idioma, "Principal");
  const QImage ventana = p->grab().toImage();
  // Every menu opened side by side under the window, in one picture.
  QList<QImage> menus;
  for (QAction *cab : p->menuBar()->actions())
    if (QMenu *m = cab->menu()) {
      m->popup(p->mapToGlobal(QPoint(0, 0)));
      QTest::qWait(20);
      menus << m->grab().toImage();
      m->hide();
    }
  int ancho = 0, alto = 0;
  for (const QImage &m : menus) {
    ancho += m.width() + 4;
    alto = std::max(alto, m.height());
  }
  QImage todo(std::max(ancho, ventana.width()), ventana.height() + alto + 4, QImage::Format_ARGB32);
  todo.fill(Qt::white);
  QPainter pintor(&todo);
  pintor.drawImage(0, 0, ventana);
  int x = 0;
  for (const QImage &m : menus) {
    pintor.drawImage(x, ventana.height() + 4, m);
    x += m.width() + 4;
  }
  pintor.end();
  EXPECT_TRUE(todo.save(captura("idioma_Principal_menus_" + sufijo + ".png")));

  auto *par = qobject_cast<Parametros *>(s.app().ventanas().ventana("Parámetros"));
  ASSERT_TRUE(par);
  par->show();
  QTest::qWait(20);
  comprobar(par, idioma, "Parámetros");
  EXPECT_TRUE(par->grab().save(captura("idioma_Parametros_" + sufijo + ".png")));
  par->close();
}

INSTANTIATE_TEST_SUITE_P(CatalanYGallego, Idiomas, ::testing::Values(2, 3));

} // namespace
