/*
 * Sends every message box, text prompt and file dialog either to a contestador or to a real Qt
 * dialog. Each public function checks the contestador first. When one is set, it fills a Cuadro
 * and returns that answer. Otherwise it builds the dialog, runs it through ejecutar and maps the
 * result back to a Respuesta. The numbered mensaje resolves its text and title through the
 * caller's Textos first.
 */
#include "platform/ui/cuadros.h"
#include "platform/ui/modal.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

namespace ui {

namespace {
// A function-local static, created empty on first use; an empty std::function means that no
// contestador is set.
Contestador &contestador() {
  static Contestador c;
  return c;
}

QMessageBox::Icon iconoQt(Icono i) {
  switch (i) {
  case Icono::Critico:
    return QMessageBox::Critical;
  case Icono::Pregunta:
    return QMessageBox::Question;
  case Icono::Exclamacion:
    return QMessageBox::Warning;
  case Icono::Informacion:
    return QMessageBox::Information;
  // Ninguno, like any other value not listed, shows no icon.
  default:
    return QMessageBox::NoIcon;
  }
}
// Qt's file list writes the modification date in the system's locale; the
// default locale is the interface language's.
class FechaEnElIdioma : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override {
    QStyledItemDelegate::initStyleOption(o, i);
    // Only for an index of a QFileSystemModel is the text replaced, by the last-modified time in
    // the default locale's short format.
    if (const auto *m = qobject_cast<const QFileSystemModel *>(i.model()))
      o->text = QLocale().toString(m->lastModified(i), QLocale::ShortFormat);
  }
};

// A file dialog answered by the contestador: its text is the path picked.
bool archivoContestado(const Cuadro &c, QString &archivo) {
  const Contestacion r = contestador()(c);
  // Cancel, or an answer with no path, counts as nothing picked, just as a cancelled dialog does.
  if (r.respuesta == Respuesta::Cancelar || r.texto.isEmpty())
    return false;
  archivo = r.texto;
  return true;
}

// Qt's own file dialog (its texts come from Qt's translations of the
// interface language, which a native one would not take), at a size that shows
// the names whole.
bool elegirEnDialogo(QFileDialog *d, const QString &filtro, QString &archivo) {
  // "caption|pattern" pairs become Qt's "caption (pattern)" lines.
  const QStringList partes = filtro.split(QLatin1Char('|'));
  QStringList filtros;
  // Parts are taken two at a time and an odd trailing caption is ignored. For example,
  // "Text|*.txt|All|*.*" gives "Text (*.txt)" and "All (*.*)".
  for (int i = 0; i + 1 < partes.size(); i += 2)
    filtros << partes[i] + QStringLiteral(" (") + partes[i + 1] + QLatin1Char(')');
  d->setOption(QFileDialog::DontUseNativeDialog);
  d->setNameFilters(filtros);
  d->resize(820, 500);
  // Qt's fixed column widths cut the date and type columns in every language.
  if (auto *lista = d->findChild<QTreeView *>(QStringLiteral("treeView"))) {
    lista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 3 of the file list gets the delegate that writes the date in the interface language.
    lista->setItemDelegateForColumn(3, new FechaEnElIdioma(lista));
  }
  QStringList elegidos;
  // Returns false when the dialog is cancelled or accepted with nothing selected; otherwise the
  // answer is the first selected path.
  if (ejecutar(d, [&](QDialog &x) { elegidos = static_cast<QFileDialog &>(x).selectedFiles(); }) !=
          QDialog::Accepted ||
      elegidos.isEmpty())
    return false;
  archivo = elegidos.first();
  return !archivo.isEmpty();
}

} // namespace

void fijarContestador(Contestador c) {
  contestador() = std::move(c);
}
bool hayContestador() {
  return bool(contestador());
}
Contestacion contestar(const Cuadro &c) {
  return contestador()(c);
}

Respuesta mensaje(QWidget *padre, const QString &texto, const QString &titulo, Icono icono,
                  Botones botones) {
  if (contestador()) {
    Cuadro c;
    c.texto = texto;
    c.titulo = titulo;
    c.icono = icono;
    c.botones = botones;
    // Only the answer's respuesta is used; its texto is ignored for a message.
    return contestador()(c).respuesta;
  }
  auto *box = new QMessageBox(iconoQt(icono), titulo, texto, QMessageBox::NoButton, padre);
  // The texts carry stored titles and names, never markup.
  box->setTextFormat(Qt::PlainText);
  switch (botones) {
  case Botones::Aceptar:
    box->setStandardButtons(QMessageBox::Ok);
    break;
  case Botones::AceptarCancelar:
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    break;
  case Botones::SiNo:
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    break;
  case Botones::SiNoCancelar:
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    break;
  case Botones::ReintentarCancelar:
    box->setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
    break;
  }
  // Any result other than Ok, Yes, No or Retry, the Cancel button included, maps to Cancelar.
  switch (ejecutar(box)) {
  case QMessageBox::Ok:
    return Respuesta::Aceptar;
  case QMessageBox::Yes:
    return Respuesta::Si;
  case QMessageBox::No:
    return Respuesta::No;
  case QMessageBox::Retry:
    return Respuesta::Reintentar;
  default:
    return Respuesta::Cancelar;
  }
}

bool pedirTexto(QWidget *padre, const QString &titulo, const QString &etiqueta, QString &valor,
                bool oculto, int maximo) {
  if (contestador()) {
    Cuadro c;
    c.texto = etiqueta;
    c.titulo = titulo;
    c.pideTexto = true;
    c.oculto = oculto;
    c.valorInicial = valor;
    c.maximo = maximo;
    Contestacion r = contestador()(c);
    if (r.respuesta == Respuesta::Cancelar)
      return false;
    // The contestador's text is cut to maximo as the dialog's maximum length would cut it; maximo
    // 0 means no limit.
    valor = maximo > 0 ? r.texto.left(maximo) : r.texto;
    return true;
  }
  auto *d = new QInputDialog(padre);
  d->setWindowTitle(titulo);
  d->setLabelText(etiqueta);
  d->setTextValue(valor);
  d->setTextEchoMode(oculto ? QLineEdit::Password : QLineEdit::Normal);
  // The limit goes on the dialog's inner line edit, found by its type.
  if (maximo > 0)
    if (auto *e = d->findChild<QLineEdit *>())
      e->setMaxLength(maximo);
  QString escrito;
  if (ejecutar(d, [&](QDialog &x) { escrito = static_cast<QInputDialog &>(x).textValue(); }) !=
      QDialog::Accepted)
    return false;
  // valor is written only on acceptance, so a cancel leaves the caller's value as it was.
  valor = escrito;
  return true;
}

bool pedirArchivo(QWidget *padre, const QString &titulo, const QString &filtro,
                  const QString &carpeta, QString &archivo) {
  if (contestador()) {
    Cuadro c;
    c.titulo = titulo;
    c.pideArchivo = true;
    c.filtro = filtro;
    c.carpeta = carpeta;
    // Only the title, filter and starting folder reach the contestador; padre is not passed.
    return archivoContestado(c, archivo);
  }
  auto *d = new QFileDialog(padre, titulo, carpeta);
  d->setFileMode(QFileDialog::ExistingFile);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  return elegirEnDialogo(d, filtro, archivo);
}

bool pedirArchivoNuevo(QWidget *padre, const QString &titulo, const QString &filtro,
                       const QString &propuesta, QString &archivo) {
  if (contestador()) {
    Cuadro c;
    c.titulo = titulo;
    c.guardaArchivo = true;
    c.filtro = filtro;
    c.valorInicial = propuesta;
    return archivoContestado(c, archivo);
  }
  // The proposed path is split in two: its folder is where the dialog starts, and its file name is
  // preselected.
  const QFileInfo inicial(propuesta);
  auto *d = new QFileDialog(padre, titulo, inicial.absolutePath());
  d->setFileMode(QFileDialog::AnyFile);
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->selectFile(inicial.fileName());
  return elegirEnDialogo(d, filtro, archivo);
}

QString titulo(QWidget *padre, Titulo t, const Textos &textos) {
  switch (t) {
  case Titulo::Atencion:
    // Atencion falls back to the program's title when there are no texts or message 112 is empty.
    if (textos) {
      const QString a = textos(kMensajeAtencion);
      if (!a.isEmpty())
        return a;
    }
    break;
  case Titulo::Ventana:
    // Uses the caption of the top-level window that holds padre, not that of padre itself.
    if (padre && !padre->window()->windowTitle().isEmpty())
      return padre->window()->windowTitle();
    break;
  case Titulo::Programa:
    break;
  }
  return QString::fromLatin1(kTituloPrograma);
}

Respuesta mensaje(QWidget *padre, const Textos &textos, int numero, Titulo t, Icono icono,
                  Botones botones) {
  // Without texts the message body is empty; the title still follows titulo's rules.
  return mensaje(padre, textos ? textos(numero) : QString(), titulo(padre, t, textos), icono,
                 botones);
}

} // namespace ui
