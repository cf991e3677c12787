#pragma once
#include <QWidget>

class QLabel;

// The start-up window: white, borderless, with the program's version.
class frmSplash : public QWidget {
  Q_OBJECT
public:
  explicit frmSplash(QWidget *padre = nullptr);
  QLabel *lblversion;
};
