#pragma once
// The preview window of a report: its pages, page by page or all, zoom, print
// and save as PDF. Its title is the run's window title.
#include "platform/informes/documento.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace informes {

class VistaPrevia : public QWidget {
  Q_OBJECT
public:
  // Captions in the interface language; the defaults are Spanish.
  struct Textos {
    QString primera = QStringLiteral("Primera página");
    QString anterior = QStringLiteral("Página anterior");
    QString siguiente = QStringLiteral("Página siguiente");
    QString ultima = QStringLiteral("Última página");
    QString ampliar = QStringLiteral("Ampliar");
    QString reducir = QStringLiteral("Reducir");
    QString ajustar = QStringLiteral("Página entera");
    QString imprimir = QStringLiteral("Imprimir");
    QString guardar = QStringLiteral("Guardar como PDF");
    QString cerrar = QStringLiteral("Cerrar");
    QString pagina = QStringLiteral("Página %1 de %2");
    QString sinImpresora = QStringLiteral("No hay ninguna Impresora Seleccionada");
    QString noGuardado = QStringLiteral("No se ha podido guardar el archivo %1.");
    QString titulo = QStringLiteral("Atención"); // of the message boxes
    // What a failed write of the file says (the file, the system's text and
    // errno); without it, noGuardado.
    std::function<QString(const QString &ruta, const QString &causa, int codigo)> escritura;
  };

  VistaPrevia(Documento d, Textos t, QWidget *padre = nullptr);
  ~VistaPrevia() override;

  const Documento &documento() const { return doc_; }
  QPrintPreviewWidget *vista() const { return vista_; }
  int paginaActual() const;
  void irAPagina(int n); // 1-based
  // Writes the PDF; a failure is told in a message box. Returns whether written.
  bool guardarComo(const QString &ruta);

private:
  void actualizar();
  void imprimir();
  void guardar();

  Documento doc_;
  Textos t_;
  std::unique_ptr<QPrinter> impresora_;
  QPrintPreviewWidget *vista_ = nullptr;
  QLabel *pagina_ = nullptr;
};

} // namespace informes
