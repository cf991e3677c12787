// The catalogue editor's boxes: what entering, leaving, typing in and
// clicking each box does, the adaptation and class pickers they open, the
// cover files line, and Enter and Esc for the whole window.
#include "catalogue/IntroLibros.h"
#include "catalogue/guardar.h"
#include "catalogue/reglas.h"

#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "shared/Calendar2.h"
#include "shared/imagenes.h"
#include "shared/textos.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

bool IntroLibros::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if (e->type() == QEvent::Wheel && (o == Combo1 || o == Combo2) &&
            !static_cast<QWidget *>(o)->hasFocus())
          return true;
        // Only the focused control's own key: one it let pass climbs through its
        // frames to the window.
        if (e->type() == QEvent::KeyPress && o == focusWidget() &&
            teclaDeVentana(o, static_cast<QKeyEvent *>(e)))
          return true;
        const auto *caja = qobject_cast<QLineEdit *>(o);
        const int i = caja ? int(std::find(Text.begin(), Text.end(), caja) - Text.begin()) : 26;
        if (i < 26) {
          switch (e->type()) {
          // A box keeps the focus while another window is active: only a move
          // inside the editor enters or leaves it.
          case QEvent::FocusIn:
          case QEvent::FocusOut: {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
            if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
              break;
            if (e->type() == QEvent::FocusIn)
              Text_GotFocus(i);
            else
              Text_LostFocus(i);
            break;
          }
          case QEvent::KeyPress:
            Text_KeyDown(i, static_cast<QKeyEvent *>(e)->key());
            break;
          case QEvent::KeyRelease:
            Text_KeyUp(i);
            break;
          case QEvent::MouseButtonPress:
            if (i == 10) {
              Text_Click(i);
              return true;
            }
            break;
          default:
            break;
          }
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}

void IntroLibros::Text_GotFocus(int i) {
  if (i == 12) {
    Label2->show();
    return;
  }
  if (i == 7) {
    if (modo_ == Edicion::Cambio && texto(7) == QLatin1String("S"))
      AbrirAdaptacion();
    return;
  }
  if (i == 4)
    Text[4]->resize(Text[4]->width(), ui::px(TipoActual == 10 ? 750 : kAltoCaja));
  QMetaObject::invokeMethod(Text[i], ui::protegido([t = Text[i]] { t->selectAll(); }),
                            Qt::QueuedConnection);
}

void IntroLibros::Text_LostFocus(int i) {
  switch (i) {
  case 0:
    if (const qint64 p = ComprobarRegistro(app_, double(catalogo::numeroRegistro(texto(0))));
        app_.estado.RegistroPropuesto == 1) {
      ui::mensaje(this, catalogo::textoRegistroRehusado(app_, texto(0)), app_.TextoMensaje(112),
                  ui::Icono::Exclamacion);
      Text[0]->setText(QString::number(p));
      Text[0]->repaint();
    }
    break;
  case 1:
    if (modo_ == Edicion::Alta)
      Text[13]->setText(catalogo::letrasTitulo(texto(1)));
    break;
  case 3:
    Text[11]->setText(catalogo::letrasAutor(texto(3)));
    break;
  case 4:
    Text[4]->resize(Text[4]->width(), ui::px(kAltoCaja));
    break;
  case 10:
    Text[10]->setText(catalogo::fechaEscrita(texto(10)));
    break;
  case 12:
    Label2->hide();
    if (modo_ == Edicion::Alta && app_.ajustes.centroPropio())
      if (const auto n = catalogo::numeroPorClase(app_.conexion(), texto(12)))
        Text[0]->setText(QString::number(*n));
    break;
  default:
    break;
  }
}

void IntroLibros::Text_KeyUp(int i) {
  if (i == 7 && catalogo::marcaAdaptacion(texto(7))) {
    Text[7]->setText(QStringLiteral("S"));
    AbrirAdaptacion();
  }
}

void IntroLibros::Text_KeyDown(int i, int tecla) {
  // Enter checks the date as leaving the box does: written out first.
  if (i == 10 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter))
    Text[10]->setText(catalogo::fechaEscrita(texto(10)));
  if (i != 12 || tecla != Qt::Key_F2)
    return;
  // The picker holds the editor while it is open.
  app_.estado.Contexto = Contexto::CDU;
  app_.ventanas().mostrar(QStringLiteral("CineGene"));
}

void IntroLibros::Text_Click(int i) {
  if (i != 10)
    return;
  Calendar2::Elegir(app_, Text[10]);
}

void IntroLibros::AbrirAdaptacion() {
  // Shown again, the window loads the adapted work of the number shown.
  if (app_.ventanas().mostrar(ventanas::kAdaptacion))
    setEnabled(false);
}

void IntroLibros::mostrarPortada() {
  const qint64 n = catalogo::numeroRegistro(texto(0));
  const QString gif = n > 0 ? imagenes::nombreGif(n) : QString();
  LPortada->setVisible(!gif.isEmpty());
  if (gif.isEmpty())
    return;
  const QString jpg = imagenes::nombreJpg(n);
  // A zero-width space lets a long name break after the folder.
  const QString carpeta = QStringLiteral("Portadas/") + QChar(0x200B);
  // The card shows the JPG when both exist.
  const imagenes::Archivos a = imagenes::archivosDe(app_.ruta(QStringLiteral("Portadas")), n);
  if (!a.jpg.isEmpty() || !a.gif.isEmpty())
    LPortada->setText(app_.TextoParte(732, 1).arg(
        carpeta + QFileInfo(a.jpg.isEmpty() ? a.gif : a.jpg).fileName()));
  else
    LPortada->setText(app_.TextoParte(732, 0).arg(carpeta + gif, carpeta + jpg));
}

void IntroLibros::ponerCDU(const QString &codigo) {
  Text[12]->setText(codigo);
}

void IntroLibros::volverDeAdaptacion(bool quitada) {
  if (quitada)
    Text[7]->setText(QStringLiteral("N"));
  setEnabled(true);
  Text[8]->setFocus();
}

bool IntroLibros::teclaDeVentana(QObject *o, QKeyEvent *k) {
  const int tecla = k->key();
  const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  if (!intro && tecla != Qt::Key_Escape)
    return false;
  auto *w = qobject_cast<QWidget *>(o);
  if (!w || w->window() != this)
    return false;
  // The valuation, the contents and the language take both keys themselves.
  for (QWidget *propia : {static_cast<QWidget *>(Text[14]), static_cast<QWidget *>(Text26),
                          static_cast<QWidget *>(Idioma)})
    if (w == propia || propia->isAncestorOf(w))
      return false;
  if (!intro) {
    close();
    return true;
  }
  if (w == List1 && List1->currentRow() >= 0)
    List1_Click(List1->currentRow());
  else if (BtnBuscar->isVisible() && BtnBuscar->isEnabled())
    BtnBuscar->click();
  else
    focusNextChild();
  return true;
}

// Enter and Esc that reach the window itself: from the valuation, contents
// or language box they end here; sent to the window, they act as anywhere.
void IntroLibros::keyPressEvent(QKeyEvent *e) {
  ui::atender([&] {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      e->accept();
      if (QWidget *f = focusWidget(); f && f->window() == this)
        teclaDeVentana(f, e);
      else
        teclaDeVentana(this, e);
      return;
    default:
      QDialog::keyPressEvent(e);
    }
  });
}
