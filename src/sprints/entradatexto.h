#pragma once
#include "ui/simples.h"

class QLabel;
class QLineEdit;
class QPushButton;

// A small modal box asking for one line of text ("OK" / "Cancelar").
class TfrmEntradaTexto : public TfrmSimples {
    Q_OBJECT
public:
    TfrmEntradaTexto(const QString &titulo, const QString &pergunta, QWidget *parent = nullptr);

    QLabel *lblPergunta = nullptr;
    QLineEdit *edtTexto = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Shows the box over `sobre`; true with the text typed in `texto` on OK.
    static bool Pede(QWidget *sobre, const QString &titulo, const QString &pergunta, QString &texto,
                     int tamanhoMaximo = 0);
};
