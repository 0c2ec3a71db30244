#pragma once
#include <QDialog>
#include <QPointer>

#include <exception>
#include <functional>

// Root of every window of the program: a QDialog, so the same window can be a
// child of the main frame (non-modal register) or a modal dialog/picker.
// Children of the main frame are freed when closed (the factory sets that).
//
// Keyboard: Esc closes the window (QDialog's reject); Enter presses only the
// button a window declared its default (setDefault; single-button windows
// declare theirs), never an implicit one; other windows that want Enter
// handle it on the control concerned.
//
// Placement: a top-level window opens where its caller put it (a picker's
// position, `centraliza` over a window), centred on the screen otherwise,
// and always wholly on the screen.
class TfrmSimples : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSimples(QWidget *parent = nullptr);

    // Centres the window over `sobre` (or the screen when null), in screen
    // coordinates whatever `sobre` is (a window, a child of the main frame,
    // any widget). Done again when the window is shown, with its final size,
    // and the window is then kept wholly on the screen.
    void centraliza(QWidget *sobre = nullptr);

    // Where `w` is on the screen: a window's frame, the frame of a child of
    // the main frame, or any other widget's rectangle.
    static QRect RetanguloNaTela(const QWidget *w);
    // Moves a top-level window so that it lies wholly on the screen that
    // holds most of it (as far as its size allows).
    static void MantemNaTela(QWidget *janela);

    // Closes the window with a result: a modal window ends its loop with it; a
    // child of the main frame closes its frame window too.
    void fechaJanela(int resultado);

    // The record this window was opened on is gone (another user deleted
    // it): once the window is up, says "Este registro foi excluído por outro
    // usuário." and closes it with OK, as after a change, so the caller reads
    // its list again.
    void AvisaRegistroExcluido();

    // Runs `acao`; an error escaping it is shown as the program shows every
    // unexpected error ("ACONTECEU UM ERRO: ", a line break and the message),
    // and the session goes on. Every event handler of the record forms runs
    // inside it, so no exception reaches Qt's event loop.
    static void protegido(const std::function<void()> &acao);
    static void mostraErroInesperado(const QString &mensagem);

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // The window's start-up: runs once each time the window is opened (shown
    // after being created or closed). Maximising, restoring, minimising,
    // cascading or switching windows inside the main frame hide and show a
    // child window again; none of that runs it again.
    virtual void FormShow() {}

private:
    void posiciona();
    QPointer<QWidget> m_sobre;
    bool m_centralizar = false;
    bool m_mostrada = false;
};

// Where a rectangle `r` goes to lie wholly inside `area`: its top left, moved
// no further than needed; one larger than the area keeps its top left in it.
QPoint PosicaoDentro(const QRect &r, const QRect &area);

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
