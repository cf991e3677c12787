#pragma once
// CineGene: the one window that maintains the authority files, one table at a
// time, chosen by Contexto when it opens (the modes of modos.h). Opened from
// the main menu it maintains the table; opened with Contexto::CDU while
// ModoIntro names an edit it is the CDU picker of the catalogue editor:
// a click on a class writes it into the editor's CDU box and closes.
//
// The window reads Contexto and ModoIntro when it is first shown, so whoever
// opens it sets them before showing it. What it writes is decided by
// autoridad::Fichero.
#include "authority/fichero.h"
#include "platform/ui/retencion.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class Aplicacion;
class QGroupBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

// The catalogue editor's side of the picker: the window of this name, which
// lives in a folder above this one and takes the class picked through this
// interface.
namespace autoridad::selector {
class Destino {
public:
  virtual ~Destino() = default;
  // The CDU class code picked for the document being edited.
  virtual void ponerCDU(const QString &codigo) = 0;
};
} // namespace autoridad::selector

class CineGene : public QDialog {
  Q_OBJECT
public:
  explicit CineGene(Aplicacion &app, QWidget *padre = nullptr);
  ~CineGene() override;

  // The mode read at opening (nullptr for an unknown Contexto) and the use.
  const autoridad::DefModo *modo() const { return modo_; }
  bool enSelector() const { return selector_; }

  QGroupBox *SSFrame1;
  QLineEdit *Text1, *Text2, *Text3, *Text4;
  QTableWidget *Flex;
  QToolButton *BtnCambiarReferencias, *BtnCambiarCDU, *BtnImprimir, *BtnEliminar, *BtnCancelar,
      *BtnSalir, *BtnModificar, *BtnAceptar, *BtnAnadir, *BtnBuscar;

  int FilaElegida = -1;
  qint64 CursoElegido = 0;

public slots:
  void BtnBuscar_Click();
  void Flex_Click(int fila);
  void BtnSalir_Click();
  void BtnAnadir_Click();
  void BtnModificar_Click();
  void BtnAceptar_Click();
  void BtnEliminar_Click();
  void BtnCancelar_Click();
  void BtnImprimir_Click();
  void BtnCambiarReferencias_Click();
  void BtnCambiarCDU_Click();

protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *o, QEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;

private:
  void construir();
  void Form_Load();
  void Text1_Change(const QString &texto);
  void PrepararAlta();
  void PrepararEdicion();
  void PrepararBusqueda();

  void rotular();
  void llenarLista();
  void anadirFila(const autoridad::Entrada &e);
  void ponerFila(int fila, const autoridad::Entrada &e);
  autoridad::Entrada entradaDeFila(int fila) const;
  void vaciarLista();
  void volverAlListado();
  void abrirReemplazo(Contexto contexto);
  void rehusar(const autoridad::Resultado &r);
  // Runs a handler's work; an error of the database engine (the write was
  // rolled back) is shown with the engine's text.
  void protegido(const std::function<void()> &f);
  void buscar();
  void anadir();
  void aceptar();
  void eliminar();
  // The chosen entry is not as the list showed it (another desk deleted it,
  // or renamed or replaced it under its key): nothing was written; the list
  // is read again and the window says so.
  void cambiadaEnOtroPuesto(autoridad::Motivo m, bool borrando);
  // The list as the files hold it now: the whole list, or the last search again.
  void releer();
  QString texto(int n) const;

  Aplicacion &app_;
  const autoridad::DefModo *modo_ = nullptr;
  std::unique_ptr<autoridad::Fichero> fichero_;
  bool selector_ = false;
  bool cargada_ = false;
  autoridad::Entrada elegida_;
  std::optional<QString> busqueda_; // the text of the last search
  ui::Retencion retencion_;         // what this window holds while it is open
};
