#pragma once
#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QWidget;

// Everything the program does that a test must not really do goes through this
// interface: message boxes and questions, file and folder dialogs, starting a
// process, opening an address, ending the program. The program installs the
// real implementation (ui/servicosreais.h); tests install a scripted double.
class IServicos {
public:
    enum class Icone { Informacao, Erro, Pergunta, Aviso };
    // Modal result codes shared by the whole program.
    enum Resultado { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

    virtual ~IServicos() = default;

    // A message box with the application title as caption. With `simNao` it has
    // Yes and No buttons and returns mrYes or mrNo (closing it counts as No);
    // otherwise it has one OK button and returns mrOk.
    virtual int caixaMensagem(const QString &texto, Icone icone, bool simNao) = 0;

    virtual QString abrirArquivo(const QString &titulo, const QString &pasta, const QString &filtro) = 0;
    // An open-file dialog where several files may be chosen; empty when cancelled.
    virtual QStringList abrirArquivos(const QString &titulo, const QString &pasta, const QString &filtro)
    {
        const QString a = abrirArquivo(titulo, pasta, filtro);
        return a.isEmpty() ? QStringList() : QStringList{a};
    }
    virtual QString salvarArquivo(const QString &titulo, const QString &nomeSugerido, const QString &filtro) = 0;
    virtual QString escolherPasta(const QString &titulo, const QString &raiz) = 0;

    // Starts another program without waiting for it; true when it started.
    virtual bool iniciarProcesso(const QString &programa, const QStringList &argumentos,
                                 const QProcessEnvironment &ambiente) = 0;
    virtual bool abrirEndereco(const QString &endereco) = 0;

    // Ends the program (no close question). Safe from a timer, inside a modal
    // box, and before the event loop has started.
    virtual void encerrarPrograma(int codigo) = 0;
};

// The program's clock: the local clock plus the offset to the server's clock
// measured at each login. Tests fix it to any moment without touching the
// machine's clock.
class TRelogio {
public:
    QDateTime agora() const;
    // Records the offset so that agora() agrees with the server's `servidor`.
    void sincroniza(const QDateTime &servidor);
    // Tests: freeze the clock at a moment (an invalid value unfreezes it).
    void fixa(const QDateTime &momento);
    void avanca(qint64 milissegundos);
    qint64 deslocamento() const { return m_deslocamentoMs; }

    // Called at the top of main(), before the application object and its
    // threads exist. With TZ unset the C library looks at /etc/localtime on
    // disk at every local date-time Qt builds (one file-system call per date
    // read from the database); TZ naming that same file makes it read once.
    // The zone is the same; a change of the machine's zone is then seen at
    // the next start. Does nothing when TZ is set or the file is missing.
    static void fixaFusoDoSistema();

private:
    qint64 m_deslocamentoMs = 0;
    QDateTime m_fixo;
};
