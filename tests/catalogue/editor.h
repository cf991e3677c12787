#pragma once
// A signed-in session with the program's own windows, and helpers to open the
// catalogue editor and the number prompt as the main menu does.
#include "catalogue/IntroLibros.h"
#include "catalogue/ficha.h"
#include "catalogue/frmAdaptacion.h"
#include "catalogue/tipos.h"
#include "circulation/nLibros.h"
#include "main/sesion_prueba.h"
#include "platform/db/consulta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace prueba {

// A LIBROS row from "FIELD=value|..." pairs, the rest left to the defaults.
inline void documento(db::Conexion &c, qint64 nuli, int tipo, const QString &campos = {}) {
  QStringList nombres{"NULI", "TIPO"};
  QVariantList valores{nuli, tipo};
  for (const QString &par : campos.split('|', Qt::SkipEmptyParts)) {
    const qsizetype i = par.indexOf('=');
    nombres << par.left(i);
    valores << par.mid(i + 1);
  }
  QStringList marcas;
  for (qsizetype i = 0; i < nombres.size(); ++i)
    marcas << QStringLiteral("?%1").arg(i + 1);
  c.Execute(QStringLiteral("INSERT INTO LIBROS (%1) VALUES (%2)")
                .arg(nombres.join(','), marcas.join(',')),
            valores);
}

inline prueba::OpcionesSesion sesion(bool demo = true, int idioma = 1) {
  prueba::OpcionesSesion o;
  o.app.demo = demo;
  o.app.idioma = idioma;
  return o;
}

struct Editor : Sesion {
  explicit Editor(OpcionesSesion o = sesion()) : Sesion(o) {}

  IntroLibros *editor() {
    return qobject_cast<IntroLibros *>(app().ventanas().abierta("IntroLibros"));
  }
  nLibros *prompt() { return qobject_cast<nLibros *>(app().ventanas().abierta("nLibros")); }
  frmAdaptacion *adaptacion() {
    return qobject_cast<frmAdaptacion *>(app().ventanas().abierta("frmAdaptacion"));
  }
  IntroLibros *abrirIntro() {
    p->despacho().mManten_Click(0);
    return editor();
  }
  nLibros *abrirPrompt(int item = 1) {
    p->despacho().mManten_Click(item);
    return prompt();
  }
  // Types a number into the prompt and accepts it.
  void pedir(const QString &numero) {
    prompt()->Text1->setText(numero);
    prompt()->Command1->click();
  }
  QString msg(int n) { return app().TextoMensaje(n); }
  db::Conexion &c() { return app().conexion(); }
  qint64 codigo(const char *sql) { return c().escalar(QString::fromUtf8(sql)).toLongLong(); }
  QString nombre(const char *sql) { return c().escalar(QString::fromUtf8(sql)).toString(); }

  // Puts the shared cursor on a document, as the prompt and the browse
  // buttons leave it.
  void situar(qint64 nuli) {
    db::Tabla &l = app().tablas().LIBROS;
    l.setIndex("Registro");
    l.Seek("=", nuli);
    ASSERT_FALSE(l.NoMatch()) << nuli;
  }
};

inline bool visto(QWidget *w) {
  return w && !w->isHidden();
}

} // namespace prueba
