#pragma once
#include <QDateTime>
#include <QString>

// Keys, records and small rules of the protocol (ticket) and sprint tables
// (db/sqlite/schema/060_protocolos.sql), shared by every sprint and protocol
// window.

// Status keys the windows branch on. The names live in the database.
namespace StatusProtocolo {
// proStatusSolicitacao
constexpr int SolicitacaoAberta = 1;       // new, and back after a rejected conclusion
constexpr int SolicitacaoEmAtendimento = 2; // 1 and 2 are the open ones
constexpr int SolicitacaoRejeitada = 3;    // listed to the requester until read
constexpr int SolicitacaoFinalizada = 4;   // the requester approved the conclusion
// proStatusProducao
constexpr int ProducaoNova = 1;            // new, and back after a rejected conclusion
constexpr int ProducaoEmAnalise = 2;       // 1 and 2: not planned yet
constexpr int ProducaoEmSprint = 3;
constexpr int ProducaoAprovada = 5;        // the requester approved the conclusion
constexpr int ProducaoConcluida = 6;       // awaiting the requester's approval
constexpr int ProducaoEntregue = 11;       // listed as concluded, not for approval

// Production statuses listed to the requester as concluded.
inline bool ListadaComoConcluida(int producao) { return producao == ProducaoConcluida || producao == ProducaoEntregue; }
} // namespace StatusProtocolo

// The destination the protocol register never offers.
constexpr int DestinoInterno = 3;

// The protocol number as users see it: the number itself (108 → "108").
QString NumeroProtocolo(qint64 nnProtocolo);
// The concluded-protocols list's form: at least six digits, zero-padded
// (42 → "000042"); larger numbers whole (1234567 → "1234567").
QString NumeroProtocoloSeisDigitos(qint64 nnProtocolo);

// Next numbers: the priority of a new protocol of `idResponsavel` (0 = none
// → 1) in a sprint, which the program sends with every placing (inside the
// placing's transaction, `bloqueia`: the rows read stay locked on the server
// until it ends, so two users never take one number), and the order of a new
// activity of a sprint-protocol.
int ProximaPrioridade(int idSprint, int idResponsavel, bool bloqueia = false);
int ProximaOrdem(int idProtocoloSprint);

// Records kept behind list rows and combo items (each row owns its record).
struct TproProtocolo {
    int idProtocolo = 0, nnProtocolo = 0;
    QDateTime dtProtocolo;
    QString dsTitulo, dsEMail, dsTelefone, dsSolicitacao;
    int idSolicitante = 0, idFilial = 0, idStatusSolicitacao = 0, idStatusProducao = 0;
    QDateTime dtPrevisao, dtConclusao;
    QString nmResponsavel;
    int idAssunto = 0;
    bool flRejeicaoLida = false;
    QString dsSolicitacaoVarChar, dsEntregue;
    bool flDigital = false, flImpresso = false, flOutros = false, flPossuiVerba = false;
    QString dsPublicoAlvo;
    int idPessoaSolicitante = 0;
    QString cdCPFSolicitante;
    QDateTime dtValidadeInicioAprovacao;
    int idEmpresa = 0, idDepartamento = 0;
    QString nmStatusSolicitacao, nmStatusProducao, nmSolicitante;
};

struct TproProtocoloSprint {
    int idProtocoloSprint = 0, idProtocolo = 0, idSprint = 0;
    int idUsuarioResponsavel = 0; // 0 = none
    int idDepartamento = 0, nrPrioridade = 0, nrProgresso = 0;
    QDateTime dtPrevisao, dtEntrega;
    QString dsObservacoes;
    int idUsuarioInseriu = 0;
    QString nmUsuarioInseriu;
    int idStatusProducao = 0; // the protocol's
    QString nmStatusProducao;
    int IndiceCor = -1; // responsible colour slot, -1 = none
};

struct TproAtividade {
    int idAtividade = 0, idProtocoloSprint = 0, nrOrdem = 0;
    QString dsAtividade;
    bool flConcluida = false;
    int nrPeso = 1;
    QDateTime dtPrevisao;
    int nnProtocolo = 0;
    QString nmSolicitante, dsAssunto, dsTitulo, nmResponsavel;
    int idUsuarioResponsavel = 0, idStatusProducao = 0, IndiceCor = -1;
    bool FonteNegrito = false;
};

struct TStatusProducao {
    int idStatusProducao = 0;
    QString nmStatusProducao;
    int idStatusSolicitacao = 0;
};

struct TAnexo {
    int idArquivoProtocolo = 0, idProtocolo = 0;
    QString nmArquivo, nmArquivoSemAData, dsTamanho, dsUrl;
};
