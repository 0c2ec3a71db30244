#pragma once
#include <QDialog>

#include <exception>
#include <functional>

// Root of every window of the program: a QDialog, so the same window can be a
// child of the main frame (non-modal register) or a modal dialog/picker.
// Children of the main frame are freed when closed (the factory sets that).
//
// Keyboard: Esc closes the window (QDialog's reject); Enter never presses a
// button by itself (there is no implicit default button), windows that want
// Enter handle it on the control concerned.
class TfrmSimples : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSimples(QWidget *parent = nullptr);

    // Centres the window over `sobre` (or the screen when null).
    void centraliza(QWidget *sobre = nullptr);

    // Closes the window with a result: a modal window ends its loop with it; a
    // child of the main frame closes its frame window too.
    void fechaJanela(int resultado);

    // Runs `acao`; an error escaping it is shown as the program shows every
    // unexpected error ("ACONTECEU UM ERRO: ", a line break and the message),
    // and the session goes on. Every event handler of the record forms runs
    // inside it, so no exception reaches Qt's event loop.
    static void protegido(const std::function<void()> &acao);
    static void mostraErroInesperado(const QString &mensagem);

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // Hook run when the window is shown (after the base behaviour); not again
    // when the main frame only restores it from minimised.
    virtual void FormShow() {}

private:
    bool m_centralizada = false;
    bool m_mostrada = false;
};

class QLabel;
// A form label for `controle` (its buddy, so Alt+letter focuses it), bold when asked.
QLabel *Rotulo(const QString &texto, QWidget *controle, QWidget *pai, bool negrito = false);

class QIcon;
class QPushButton;
// A push button named `nome` that Enter does not press by itself (the
// program's windows have no implicit default button).
QPushButton *Botao(const QString &texto, const QString &nome, QWidget *pai, const QIcon &icone);
QPushButton *Botao(const QString &texto, const QString &nome, QWidget *pai);

class QAction;
class QToolBar;
// The toolbar of the editing dialogs: "&Salvar" and "&Cancelar" (objects
// ToolBar1, tbtSalvar, tbtCancelar), text under 24-pixel icons, their Alt
// keys working anywhere inside `pai`.
QToolBar *BarraSalvarCancelar(QWidget *pai, QAction *&salvar, QAction *&cancelar);
