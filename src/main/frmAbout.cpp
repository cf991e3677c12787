/*
 * Builds the about dialog: a fixed-size modal tool window showing the program title, version,
 * description, the main database path and links to the author's and the program's web pages. All
 * widgets are parented to the dialog and laid out once in the constructor. cmdOK closes it.
 * cmdSysInfo shows the text of informacionSistema, which gathers the system, Qt, database engine,
 * libsodium and program folder details line by line.
 */
#include "main/frmAbout.h"
#include "app/aplicacion.h"
#include "main/recuentos.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/web.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <sodium.h>

namespace {
// A link only for a web page; any other address shows as plain text.
QString enlace(const QString &texto, const QString &direccion) {
  // Both the text and the address are HTML-escaped, so characters such as < or & in a message or
  // an address cannot break the label's rich text.
  if (!ui::direccionWeb(direccion).isValid())
    return texto.toHtmlEscaped();
  return QStringLiteral("<a href=\"%1\" style=\"color:#00008b\">%2</a>")
      .arg(direccion.toHtmlEscaped(), texto.toHtmlEscaped());
}
} // namespace

frmAbout::frmAbout(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("frmAbout"));
  // The dialog deletes itself once closed, so a caller must not keep using the pointer after it
  // has been shown and dismissed.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);
  const QString titulo = QString::fromLatin1(ui::kTituloPrograma);
  // Message 433 is joined directly to the title with no separator added, so any spacing has to
  // come from the message itself.
  setWindowTitle(app.TextoMensaje(433) + titulo);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(ui::icono(100).pixmap(96, 96));
  Image1->setFrameShape(QFrame::Box);
  Image1->setFixedSize(104, 104);
  Image1->setAlignment(Qt::AlignCenter);

  // Every text label is centred and word-wrapped, which lets long paths and messages grow in
  // height within the fixed width set below.
  auto etiqueta = [this](const char *nombre, const QString &texto) {
    auto *l = new QLabel(texto, this);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
  };
  lblTitle = etiqueta("lblTitle", titulo);
  QFont f(QStringLiteral("Arial Black"));
  f.setPointSize(24);
  f.setBold(true);
  lblTitle->setFont(f);
  lblVersion = etiqueta("lblVersion", app.TextoMensaje(432) + QStringLiteral(NORVI_VERSION));
  lblDescription = etiqueta("lblDescription", app.TextoMensaje(646));
  Label2 = etiqueta("Label2", QDir::toNativeSeparators(app.ruta(archivos::kPrincipal)));
  Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // If either installation address is not a valid web address, its label shows plain text without
  // a link. Label12 also puts the program's address into the %1 of message 648.
  Label3 = etiqueta("Label3", enlace(app.TextoMensaje(647), app.instalacion.webAutor));
  Label12 = etiqueta("Label12", enlace(app.TextoMensaje(648).arg(app.instalacion.webPrograma),
                                       app.instalacion.webPrograma));
  Label12->setStyleSheet(
      QStringLiteral("QLabel { background: #ffff80; font-weight: bold; padding: 6px; }"));
  for (QLabel *l : {Label3, Label12}) {
    l->setTextFormat(Qt::RichText);
    // Links are not opened by Qt itself; every click goes through linkActivated to ui::abrirWeb,
    // so both labels open pages the same way.
    l->setOpenExternalLinks(false);
    l->setCursor(Qt::PointingHandCursor);
    ui::conectar(l, &QLabel::linkActivated, this, [](const QString &d) { ui::abrirWeb(d); });
  }

  Line1 = new QFrame(this);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);

  cmdSysInfo = new QPushButton(ui::icono(127), app.TextoMensaje(160), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  // With auto-default off, Enter goes to cmdOK, the default button, and not to whichever button
  // last had focus.
  cmdSysInfo->setAutoDefault(false);
  cmdOK = new QPushButton(ui::icono(101), app.TextoMensaje(18), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  ui::conectar(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  ui::conectar(cmdSysInfo, &QPushButton::clicked, this, [this] {
    QString t = app_.TextoMensaje(160);
    // The ampersand that marks the button's keyboard shortcut is removed before the caption
    // becomes the box title. For example, "&Sistema" becomes "Sistema".
    ui::mensaje(this, informacionSistema(), t.remove(QLatin1Char('&')), ui::Icono::Informacion);
  });

  auto *textos = new QVBoxLayout;
  for (QWidget *w : {lblTitle, lblVersion, lblDescription, Label2, Label3})
    textos->addWidget(w);
  auto *arriba = new QHBoxLayout;
  arriba->addWidget(Image1, 0, Qt::AlignTop);
  arriba->addLayout(textos, 1);
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdSysInfo);
  botones->addWidget(cmdOK);
  auto *todo = new QVBoxLayout(this);
  todo->addLayout(arriba);
  todo->addWidget(Line1);
  todo->addLayout(botones);
  // Label12 is added after the button row, so it spans the full width at the bottom of the dialog.
  todo->addWidget(Label12);
  // The width is fixed first so word wrap can work out each label's height. adjustSize then picks
  // the height, and the resulting size is locked.
  setFixedWidth(520);
  adjustSize();
  setFixedSize(size());
  ui::colocar(this);
}

// Lines are joined with newlines. The database engine line appears only when versionesMotor
// returns text, that is, when the connection is open and its versions could be read.
QString frmAbout::informacionSistema() const {
  QStringList l;
  l << QStringLiteral("Norvi32 ") + QStringLiteral(NORVI_VERSION);
  l << app_.TextoMensaje(649) + QStringLiteral(": ") + QSysInfo::prettyProductName();
  l << QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
  l << app_.TextoMensaje(650) + QStringLiteral(": ") + QSysInfo::currentCpuArchitecture();
  l << QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
  if (const QString motor = principal::versionesMotor(app_); !motor.isEmpty())
    l << motor;
  l << QStringLiteral("libsodium ") + QString::fromLatin1(sodium_version_string());
  l << app_.TextoMensaje(651) + QStringLiteral(": ") + QDir::toNativeSeparators(app_.carpeta());
  return l.join(QLatin1Char('\n'));
}
