#pragma once
#include "ui/simples.h"

#include <QList>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;
class TConsulta;

// One kind of pending item of the group's other systems: what tells the seven
// reminders apart (kind number, texts, the system they send the user to, the
// query and the list columns). TiposPendencia() holds them in the order the
// first-run checks run them.
struct TTipoPendencia {
    enum class Formato { Texto, Bruto, Numero, Valor, Data, DataHora, DataHoraSegundos }; // Texto is trimmed
    struct Coluna {
        QString titulo;
        int largura; // 0 = sized to its contents
        QString campo;
        Formato formato = Formato::Texto;
        Qt::Alignment alinhamento = Qt::AlignLeft;
    };

    int idTipoAviso = 0;
    QString classe;         // the window's class name, under which it is registered
    QString caption, titulo;
    QString sistema;        // the system named in the texts and compared with ours
    QString textoInicial;   // lblMensagem before any count
    QString textoUm, textoVarios; // the count's message; textoVarios holds %1
    QString fechamento;     // second line of the closing message
    QString chave;          // the column each list row carries
    QList<Coluna> colunas;
    // Fills `q` with the kind's pending rows for the user `:idUsuario`.
    void (*monta)(TConsulta &q) = nullptr;
};

const QList<TTipoPendencia> &TiposPendencia();
// The kind `idTipoAviso`; null when there is none.
const TTipoPendencia *TipoPendencia(int idTipoAviso);

// The pending-item reminder, driven by its kind. VerificaPendencias() reads
// the user's pending rows; with rows it fills the list, counts the reminder
// (unless flApenasNotifica), stores the counter and shows the window
// modally; without rows it resets the counter. Closing a reminder whose
// count is used up ends the program.
class TfrmPendencia : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmPendencia(const TTipoPendencia &tipo, QWidget *parent = nullptr);

    const TTipoPendencia &tipo() const { return m_tipo; }

    int qtVisto = 0;
    int qtBloqueia = 0;
    bool flApenasNotifica = false;

    QLabel *lblTitulo = nullptr;
    QTreeWidget *lsvPendencias = nullptr;
    QLabel *lblMensagem = nullptr;
    QLabel *lblAviso = nullptr;
    QPushButton *btnOK = nullptr;

    // The check. Returns the number of pending rows found.
    int VerificaPendencias();

    // The counting texts for `linhas` rows and `restantes` reminders left.
    QString TextoMensagem(int linhas) const;
    static QString TextoAviso(int restantes);

    // Whether closing now ends the program (the reminders are used up).
    bool Esgotado() const;

protected:
    // Fills the list and the labels from the rows read; false when there were none.
    bool Preenche(TConsulta &q, int &linhas, int &idBloqueio, int &visto, int &bloqueia, int &bloqueiaParametro);

private:
    void zeraContador();
    void aplicaRegraDeFechamento();
    const TTipoPendencia &m_tipo;
};


class TfrmPendenciaTransferenciaEstoque : public TfrmPendencia {
    Q_OBJECT
public:
    explicit TfrmPendenciaTransferenciaEstoque(QWidget *parent = nullptr) : TfrmPendencia(*TipoPendencia(1), parent) {}
};
class TfrmPendenciaTransferenciaVeiculo : public TfrmPendencia {
    Q_OBJECT
public:
    explicit TfrmPendenciaTransferenciaVeiculo(QWidget *parent = nullptr) : TfrmPendencia(*TipoPendencia(2), parent) {}
};
class TfrmPendenciaTransferenciaPatrimonio : public TfrmPendencia {
    Q_OBJECT
public:
    explicit TfrmPendenciaTransferenciaPatrimonio(QWidget *parent = nullptr) : TfrmPendencia(*TipoPendencia(3), parent) {}
};
class TfrmPendenciaTransferenciaFardamento : public TfrmPendencia {
    Q_OBJECT
public:
    explicit TfrmPendenciaTransferenciaFardamento(QWidget *parent = nullptr) : TfrmPendencia(*TipoPendencia(4), parent) {}
};
class TfrmPendenciaBaixaItensOS : public TfrmPendencia {
    Q_OBJECT
public:
    explicit TfrmPendenciaBaixaItensOS(QWidget *parent = nullptr) : TfrmPendencia(*TipoPendencia(5), parent) {}
};
class TfrmPendenciaOSAbertas : public TfrmPendencia {
    Q_OBJECT
public:
    explicit TfrmPendenciaOSAbertas(QWidget *parent = nullptr) : TfrmPendencia(*TipoPendencia(6), parent) {}
};
class TfrmPendenciapedidoLirante : public TfrmPendencia {
    Q_OBJECT
public:
    explicit TfrmPendenciapedidoLirante(QWidget *parent = nullptr) : TfrmPendencia(*TipoPendencia(8), parent) {}
};

// A new window of kind `idTipoAviso` (null for an unknown kind).
std::unique_ptr<TfrmPendencia> CriaPendencia(int idTipoAviso, QWidget *parent = nullptr);

// Runs the reminder of kind `idTipoAviso` as the first-run checks do: a new
// window, its flag, the check, the window released. False for an unknown kind.
bool ExecutaPendencia(int idTipoAviso, bool flApenasNotifica, QWidget *sobre = nullptr);
