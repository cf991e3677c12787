#include "platform/ui/iconos.h"

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include <future>
#include <optional>
#include <system_error>

namespace ui {

namespace {

constexpr int kLado = 32;

QColor tinta() {
  return QColor(40, 40, 40);
}

void libro(QPainter &p, const QRectF &r, const QColor &tapa) {
  p.setPen(QPen(tinta(), 1.2));
  p.setBrush(Qt::white);
  p.drawRect(r.adjusted(r.width() * 0.12, r.height() * 0.06, 0, 0)); // pages
  p.setBrush(tapa);
  p.drawRoundedRect(r.adjusted(0, 0, -r.width() * 0.1, -r.height() * 0.06), 2, 2);
  p.setPen(QPen(tapa.darker(160), 2));
  const qreal x = r.left() + r.width() * 0.18;
  p.drawLine(QPointF(x, r.top() + 1.5), QPointF(x, r.bottom() - r.height() * 0.06 - 1.5));
}

void persona(QPainter &p, const QRectF &r, const QColor &c) {
  p.setPen(QPen(tinta(), 1.2));
  p.setBrush(c);
  const qreal d = r.width() * 0.42;
  p.drawEllipse(QRectF(r.center().x() - d / 2, r.top(), d, d));
  QPainterPath cuerpo;
  const QRectF t(r.left(), r.top() + d * 1.05, r.width(), r.height() - d * 1.05);
  cuerpo.moveTo(t.bottomLeft());
  cuerpo.cubicTo(t.left(), t.top(), t.right(), t.top(), t.right(), t.bottom());
  cuerpo.closeSubpath();
  p.drawPath(cuerpo);
}

void mas(QPainter &p, const QPointF &c, qreal r) {
  p.setPen(QPen(QColor(20, 120, 20), 1));
  p.setBrush(QColor(60, 170, 60));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(Qt::white, r * 0.45, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(c.x() - r * 0.55, c.y()), QPointF(c.x() + r * 0.55, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - r * 0.55), QPointF(c.x(), c.y() + r * 0.55));
}

void lapiz(QPainter &p, const QPointF &punta, qreal largo) {
  p.save();
  p.translate(punta);
  p.rotate(-45);
  p.setPen(QPen(tinta(), 1));
  p.setBrush(QColor(240, 190, 40));
  p.drawRect(QRectF(largo * 0.25, -largo * 0.12, largo * 0.75, largo * 0.24));
  QPolygonF cono;
  cono << QPointF(0, 0) << QPointF(largo * 0.25, -largo * 0.12)
       << QPointF(largo * 0.25, largo * 0.12);
  p.setBrush(QColor(250, 225, 180));
  p.drawPolygon(cono);
  p.restore();
}

void flecha(QPainter &p, const QPointF &desde, const QPointF &hasta, const QColor &c) {
  p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(desde, hasta);
  const QPointF v = hasta - desde;
  const qreal l = std::hypot(v.x(), v.y());
  const QPointF u = v / l, n(-u.y(), u.x());
  QPolygonF punta;
  punta << hasta + u * 3 << hasta - u * 5 + n * 5 << hasta - u * 5 - n * 5;
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(punta);
}

void lupa(QPainter &p) {
  p.setPen(QPen(tinta(), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 19), QPointF(29, 29));
  p.setPen(QPen(tinta(), 2.2));
  p.setBrush(QColor(200, 225, 250));
  p.drawEllipse(QPointF(13, 13), 9, 9);
}

void impresora(QPainter &p) {
  p.setPen(QPen(tinta(), 1.2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 3, 14, 10));
  p.setBrush(QColor(150, 155, 165));
  p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 19, 14, 10));
  p.setPen(QPen(QColor(120, 120, 120), 1));
  p.drawLine(QPointF(11, 23), QPointF(21, 23));
  p.drawLine(QPointF(11, 26), QPointF(19, 26));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 170, 60));
  p.drawEllipse(QPointF(25, 15.5), 1.5, 1.5);
}

void ficha(QPainter &p) {
  p.setPen(QPen(tinta(), 1.2));
  p.setBrush(QColor(255, 250, 225));
  p.drawRect(QRectF(6, 4, 23, 17));
  p.drawRect(QRectF(3, 9, 23, 18));
  p.setPen(QPen(QColor(200, 60, 60), 1));
  p.drawLine(QPointF(5, 14), QPointF(24, 14));
  p.setPen(QPen(QColor(90, 90, 140), 1));
  for (int y : {18, 21, 24})
    p.drawLine(QPointF(5, y), QPointF(22, y));
}

// The question mark is drawn, not written: a font of its own, loaded for
// one toolbar picture, cost the start as much as the picture.
void ayuda(QPainter &p) {
  p.setPen(QPen(QColor(20, 60, 140), 1.2));
  p.setBrush(QColor(50, 110, 200));
  p.drawEllipse(QRectF(2, 2, 28, 28));
  QPainterPath gancho;
  gancho.arcMoveTo(QRectF(10.5, 6.5, 11, 10), 165);
  gancho.arcTo(QRectF(10.5, 6.5, 11, 10), 165, -245);
  gancho.quadTo(QPointF(16, 17.5), QPointF(16, 20));
  p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(gancho);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(16, 24.8), 2.1, 2.1);
}

void renovar(QPainter &p) {
  libro(p, QRectF(9, 9, 15, 18), QColor(70, 120, 190));
  p.setPen(QPen(QColor(30, 140, 60), 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(3, 3, 26, 26), 200 * 16, 250 * 16);
  flecha(p, QPointF(26, 21), QPointF(27.5, 17), QColor(30, 140, 60));
}

// Into an image, which another thread may draw as well: a pixmap, only the
// thread of the windows.
QImage dibujarImagen(int numero, int lado) {
  QImage im(lado, lado, QImage::Format_ARGB32_Premultiplied);
  im.fill(Qt::transparent);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(lado / qreal(kLado), lado / qreal(kLado));
  const QColor azul(70, 120, 190), rojo(190, 70, 60), verde(60, 150, 90);
  switch (numero) {
  case 130:
    ayuda(p);
    break;
  case 131: // new document
    libro(p, QRectF(3, 3, 20, 25), azul);
    mas(p, QPointF(24, 24), 6.5);
    break;
  case 132: // consult the catalogue
    libro(p, QRectF(12, 9, 17, 21), azul);
    lupa(p);
    break;
  case 133: // renew a loan
    renovar(p);
    break;
  case 134: // return a loan
    libro(p, QRectF(13, 5, 17, 22), rojo);
    flecha(p, QPointF(14, 24), QPointF(4, 24), QColor(30, 140, 60));
    break;
  case 135: // new member
    persona(p, QRectF(2, 3, 20, 26), QColor(230, 180, 120));
    mas(p, QPointF(24, 24), 6.5);
    break;
  case 136: // catalogue cards
    ficha(p);
    break;
  case 137: // printer
  case 122:
    impresora(p);
    break;
  case 138: // loans of one member
    persona(p, QRectF(1, 3, 18, 25), QColor(230, 180, 120));
    libro(p, QRectF(16, 14, 14, 16), verde);
    break;
  case 139: // modify a member
    persona(p, QRectF(2, 3, 20, 26), QColor(230, 180, 120));
    lapiz(p, QPointF(15, 29), 18);
    break;
  case 140: // modify a document
    libro(p, QRectF(3, 3, 20, 25), azul);
    lapiz(p, QPointF(15, 29), 18);
    break;
  case 125:
  case 143: // modify
    lapiz(p, QPointF(4, 28), 32);
    break;
  case 100:
  case 141: // the program: a book
  default:
    libro(p, QRectF(4, 2, 24, 28), QColor(160, 40, 40));
    p.setPen(QPen(QColor(240, 210, 120), 1.5));
    p.drawLine(QPointF(12, 10), QPointF(22, 10));
    p.drawLine(QPointF(12, 13), QPointF(20, 13));
    break;
  }
  return im;
}

quint64 claveAdelanto(int numero, int lado) {
  return quint64(quint32(numero)) << 32 | quint32(lado);
}

// The pictures adelantarIconos draws, and those it drew not yet shown. Read
// and written by the thread of the windows alone: the drawing thread only
// hands its images over once drawn, and then goes on loading the readers.
struct Adelanto {
  std::future<QHash<quint64, QImage>> dibujo;
  std::future<void> hilo;
  QHash<quint64, QImage> hechas;
};
Adelanto &adelanto() {
  static Adelanto a;
  return a;
}

// Drawn ahead when it was (waiting for the drawing if it goes on), or now.
QPixmap dibujar(int numero, int lado) {
  Adelanto &a = adelanto();
  if (a.dibujo.valid())
    a.hechas.insert(a.dibujo.get());
  if (const auto i = a.hechas.find(claveAdelanto(numero, lado)); i != a.hechas.end()) {
    const QPixmap px = QPixmap::fromImage(*i);
    a.hechas.erase(i);
    return px;
  }
  return QPixmap::fromImage(dibujarImagen(numero, lado));
}

QStyle::StandardPixmap estandar(int numero) {
  switch (numero) {
  case 101:
    return QStyle::SP_DialogOkButton;
  case 102:
    return QStyle::SP_DialogCloseButton;
  case 103:
    return QStyle::SP_FileDialogContentsView;
  case 105:
    return QStyle::SP_DialogCancelButton;
  case 110:
    return QStyle::SP_ArrowRight;
  case 111:
    return QStyle::SP_TrashIcon;
  case 120:
    return QStyle::SP_ArrowForward;
  case 121:
    return QStyle::SP_ArrowBack;
  case 123:
    return QStyle::SP_FileDialogInfoView;
  case 124:
    return QStyle::SP_FileIcon;
  case 126:
    return QStyle::SP_DialogSaveButton;
  case 127:
    return QStyle::SP_MessageBoxInformation;
  default:
    return QStyle::SP_CustomBase;
  }
}

// A drawn picture is drawn at the size it is shown, when it is first shown
// (or taken from adelantarIconos): drawing every size of every toolbar
// picture ahead of time was a tenth of the start and megabytes of pixmaps
// nobody looked at.
class IconoDibujado : public QIconEngine {
public:
  explicit IconoDibujado(int numero) : numero_(numero) {}

  void paint(QPainter *p, const QRect &r, QIcon::Mode modo, QIcon::State estado) override {
    p->drawPixmap(r, pixmap(r.size(), modo, estado));
  }

  QPixmap pixmap(const QSize &tamano, QIcon::Mode modo, QIcon::State) override {
    const int lado = qMax(1, qMin(tamano.width(), tamano.height()));
    const quint64 clave = quint64(lado) << 8 | quint64(modo);
    if (const auto i = hechos_.constFind(clave); i != hechos_.constEnd())
      return i.value();
    QPixmap px = dibujar(numero_, lado);
    if (modo != QIcon::Normal && modo != QIcon::Active && QApplication::style()) {
      QStyleOption opcion;
      opcion.palette = QApplication::palette();
      px = QApplication::style()->generatedIconPixmap(modo, px, &opcion);
    }
    hechos_.insert(clave, px);
    return px;
  }

  QSize actualSize(const QSize &tamano, QIcon::Mode, QIcon::State) override {
    const int lado = qMin(tamano.width(), tamano.height());
    return {lado, lado};
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
  }

  QIconEngine *clone() const override { return new IconoDibujado(*this); }
  QString key() const override { return QStringLiteral("norvi32-dibujado"); }

private:
  int numero_;
  QHash<quint64, QPixmap> hechos_;
};

// A picture of the style, read when it is first shown: the style's icon reads
// and decodes each of its sizes at once, which at the start cost more than
// reading the databases. The style's own small picture serves the size it is
// drawn at on a button; any other size, or a style that takes its pictures
// from a desktop theme, is the style's whole icon as ever.
class IconoEstandar : public QIconEngine {
public:
  // Of `estilo`, or of the application's style when it is none; what the
  // style reads of an option (the direction) is that of `opcion`.
  explicit IconoEstandar(QStyle::StandardPixmap s, QStyle *estilo = nullptr,
                         const QStyleOption *opcion = nullptr)
      : s_(s), estilo_(estilo), opcion_(opcion ? std::optional(*opcion) : std::nullopt) {}

  void paint(QPainter *p, const QRect &r, QIcon::Mode modo, QIcon::State estado) override {
    const qreal escala = p->device() ? p->device()->devicePixelRatio() : qApp->devicePixelRatio();
    p->drawPixmap(r, pixmap(r.size() * escala, modo, estado));
  }

  QPixmap pixmap(const QSize &tamano, QIcon::Mode modo, QIcon::State estado) override {
    if (!conPequeno(tamano))
      return entero().pixmap(tamano, 1.0, modo, estado);
    if (modo == QIcon::Normal || modo == QIcon::Active)
      return pequeno_;
    QStyleOption opcion;
    opcion.palette = QApplication::palette();
    return estilo()->generatedIconPixmap(modo, pequeno_, &opcion);
  }

  QSize actualSize(const QSize &tamano, QIcon::Mode modo, QIcon::State estado) override {
    return conPequeno(tamano) ? tamano : entero().actualSize(tamano, modo, estado);
  }

  QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override {
    return entero().availableSizes(modo, estado);
  }

  QIconEngine *clone() const override { return new IconoEstandar(*this); }
  QString key() const override { return QStringLiteral("norvi32-estandar"); }

private:
  // Whether the style's small picture is the one its icon gives at `tamano`:
  // so it is when the picture comes from the style's own files, of which the
  // small one is also one of the icon's sizes.
  bool conPequeno(const QSize &tamano) {
    if (!leido_) {
      leido_ = true;
      if (QIcon::themeName().isEmpty() && estilo())
        pequeno_ = estilo()->standardPixmap(s_, opcion());
    }
    return !pequeno_.isNull() && pequeno_.size() == tamano && pequeno_.devicePixelRatio() == 1.0;
  }

  const QIcon &entero() {
    if (entero_.isNull() && estilo())
      entero_ = estilo()->standardIcon(s_, opcion());
    return entero_;
  }

  QStyle *estilo() const { return estilo_ ? estilo_.data() : QApplication::style(); }
  const QStyleOption *opcion() const { return opcion_ ? &*opcion_ : nullptr; }

  QStyle::StandardPixmap s_;
  QPointer<QStyle> estilo_;
  std::optional<QStyleOption> opcion_;
  bool leido_ = false;
  QPixmap pequeno_;
  QIcon entero_;
};

// The application's style, but for the pictures Qt's own bars ask for as
// they are built (the button for what does not fit in a menu or tool bar,
// seldom shown): read at once, they loaded every picture format's plugin at
// each start, for nothing shown.
class Estilo : public QProxyStyle {
public:
  explicit Estilo(const QString &base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap s, const QStyleOption *opcion,
                     const QWidget *w) const override {
    // Neither picture depends on the widget, only on the direction.
    if (s == SP_ToolBarHorizontalExtensionButton || s == SP_ToolBarVerticalExtensionButton)
      return QIcon(new IconoEstandar(s, baseStyle(), opcion));
    return QProxyStyle::standardIcon(s, opcion, w);
  }
};

} // namespace

void instalarEstilo() {
  // The style chosen for the application stays the base (one the user
  // names with -style or QT_STYLE_OVERRIDE too).
  if (QApplication::style() && !dynamic_cast<Estilo *>(QApplication::style()))
    QApplication::setStyle(new Estilo(QApplication::style()->name()));
}

void adelantarIconos(const QList<int> &numeros, int lado) {
  Adelanto &a = adelanto();
  if (a.dibujo.valid())
    return;
  try {
    std::promise<QHash<quint64, QImage>> dibujadas;
    std::future<QHash<quint64, QImage>> dibujo = dibujadas.get_future();
    a.hilo = std::async(std::launch::async, [numeros, lado, p = std::move(dibujadas)]() mutable {
      QHash<quint64, QImage> h;
      for (int n : numeros)
        h.insert(claveAdelanto(n, lado), dibujarImagen(n, lado));
      p.set_value(std::move(h));
      // The first picture read from a file (the style's, on the login's
      // buttons) makes Qt load every image-format plugin, to ask each
      // whether it reads the format: milliseconds of loading libraries at
      // the first paint of those buttons, done here instead. An empty
      // device is enough to be asked about.
      QBuffer vacio;
      vacio.open(QIODevice::ReadOnly);
      QImageReader(&vacio, "png").canRead();
    });
    a.dibujo = std::move(dibujo);
    // Ended before the application goes, not at the process's end, where
    // Qt's own objects that a drawing uses may be gone before this store.
    qAddPostRoutine([] {
      if (adelanto().hilo.valid())
        adelanto().hilo.wait();
    });
  } catch (const std::system_error &) {
    // No thread: each picture is drawn when it is first shown, as ever.
  }
}

QIcon icono(int numero) {
  const QStyle::StandardPixmap s = estandar(numero);
  if (s != QStyle::SP_CustomBase && QApplication::style())
    return QIcon(new IconoEstandar(s));
  return QIcon(new IconoDibujado(numero));
}

QPushButton *boton(QWidget *padre, const QString &nombre, int numero) {
  auto *b = new QPushButton(padre);
  b->setObjectName(nombre);
  b->setIcon(icono(numero));
  b->setAutoDefault(false);
  return b;
}

} // namespace ui
