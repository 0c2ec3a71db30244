#pragma once
#include <QString>
#include <QWidget>
#include <functional>

// Values handed from the command line to the login window.
struct TParametrosLogin {
    QString Login, Senha, Servidor, Database;
    int Filial = 0;
};

// How the update check shows its progress (the login window's lblMensagens
// and ProgressBar1). Every member is optional. Versoes::ProgressoEm() in
// app/versoes.h builds one for a label and a progress bar.
struct TProgressoAtualizacao {
    // The status text, to be repainted at once.
    std::function<void(const QString &texto)> status;
    // A download with an announced size started: the bar's maximum, and the bar shown.
    std::function<void(qint64 maximo)> inicio;
    // Bytes received so far (the bar's position).
    std::function<void(qint64 posicao)> posicao;
    // A download started (true) or ended (false); meanwhile the window offers
    // to cancel it (Sessao().Http().cancela()).
    std::function<void(bool ativo)> baixando;
};

// The shell's plug points. The main window calls these; each feature installs
// its part at start-up (app/registro.cpp), so the shell itself never changes
// when a feature lands. An empty hook does nothing.
struct TGanchos {
    // Before the first login: passwords still to be chosen (the administrator
    // of a new embedded database) are asked for; false when one was not, and
    // the program then ends.
    std::function<bool()> senhaInicial;
    // Runs the login window modally; true when a login was completed.
    std::function<bool(const TParametrosLogin &)> login;
    // News of a new version (modal), shown after login when due.
    std::function<void()> novidades;
    // The user's unread messages.
    std::function<void()> mensagens;
    // First-run checks of a session (run on the main window's first activation).
    std::function<void()> primeiraExecucao;
    // The clock timer's handler (working hours).
    std::function<void()> relogio;
    // Password change: voluntary from the menu; forced returns the new password.
    std::function<void()> alteraSenha;
    std::function<bool(QString &novaSenha)> alteraSenhaObrigatoria;
    // About window, update installs from the menu.
    std::function<void()> sobre;
    std::function<void(int indice)> instalaVersao; // 0 newest, 1 previous
    // Update check run by the login window after each connection; true when the program ends.
    std::function<bool()> verificaAtualizacao;
    // Where verificaAtualizacao reports its progress; the login window sets it.
    TProgressoAtualizacao progressoAtualizacao;
    // Protocol windows and company procedures from the menu and toolbar.
    std::function<void()> protocolosConcluidos;
    std::function<void()> procedimentosEmpresa;
    // After each login: the guide of what a new installation still lacks
    // (shown to its administrators only, while something is missing).
    std::function<void()> primeirosPassos;
};

TGanchos &Ganchos();

// Installs every feature's hooks and window openers; called once by main()
// and by the test kit.
void RegistraModulos();
