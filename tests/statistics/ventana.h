#pragma once
// The statistics window opened through the main window's real menu command and
// window registration, over the small library of prestamos_prueba.h.
#include "main/sesion_prueba.h"
#include "prestamos_prueba.h"
#include "statistics/Datos.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace prueba {

struct VentanaDatos {
  Sesion s;
  QPointer<Datos> d;

  // `arreglo`(`indice`) of the main window's menus: mEstad 4 and 5, mSocios 3.
  VentanaDatos(const char *arreglo, int indice, QDate hoy = QDate(2024, 3, 10), int idioma = 1)
      : s(opciones(hoy, idioma)) {
    prestamosDeEstadistica(s.app());
    for (const char *f :
         {"E_Anual2.rpt", "E_Menli.rpt", "E_SocAn.rpt", "E_MenSo.rpt", "SociosRC.rpt"})
      s.t.copiarDelPrograma(QString::fromUtf8(f));
    s.p->despacho().ejecutar(QString::fromUtf8(arreglo), indice);
    d = qobject_cast<Datos *>(s.app().ventanas().abierta(QStringLiteral("Datos")));
  }
  static OpcionesSesion opciones(QDate hoy, int idioma) {
    OpcionesSesion o;
    o.app = OpcionesApp{.idioma = idioma, .hoy = hoy, .demo = false};
    o.repara = hoy.addYears(1); // no maintenance at the load
    return o;
  }

  // A click of the mouse on an entry, as a user makes it.
  static void clic(QListWidget *l, int fila) {
    QListWidgetItem *i = l->item(fila);
    l->scrollToItem(i);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(i).center());
  }
  void mes(int fila) { clic(d->List1, fila); }
  void ano(int ano) { clic(d->List2, ano - 1984); }

  // What shows: "lists | buttons", in the window's order.
  QString estado() const { return estadoDe(d); }
  static QString estadoDe(const Datos *d) {
    QStringList listas, botones;
    for (QListWidget *l : {d->List1, d->List2})
      if (l->isVisibleTo(d))
        listas << l->objectName();
    for (QPushButton *b : {d->BtnDocumentos, d->BtnSocios, d->BtnSalir, d->BtnAceptar})
      if (b->isVisibleTo(d))
        botones << b->objectName();
    return listas.join(' ') + QStringLiteral(" | ") + botones.join(' ');
  }
};

} // namespace prueba
