#pragma once
#include <QWidget>

class QLabel;

// The busy overlay: a borderless, maximised, translucent grey window with a
// centred panel holding the message. Frees itself when closed.
class TfrmCarregando : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCarregando(const QString &mensagem, QWidget *parent = nullptr);
    QLabel *lblMensagem = nullptr;
};
