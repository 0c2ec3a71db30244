/*
 * Runs the "Duplicar Pontos do Planejamento" dialog. FormShow fills the combo with every plan, and
 * the Duplicar button copies the chosen plan's points into the plan the caller set on
 * idPlanejamento. Duplica does the work inside one TTransacao: it creates a provisional objective
 * through SPIvltObjetivo, reads all source points, then stores each through
 * SPIvltPontoPlanejamento under that objective and the destination plan. Every procedure call goes
 * through executa, which raises ErroBanco unless the procedure answers 1, so the first failure
 * skips the confirmation.
 */
#include "planning/duplicarponto.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// A write of the copy: anything but 1 in @Retorno is a failure.
void executa(TProcedimento &sp)
{
    sp.executa();
    // The error message names the procedure, its @Retorno value and its rejection text.
    if (sp.retorno() != 1)
        throw ErroBanco(QStringLiteral("%1 respondeu %2. %3")
                            .arg(sp.nomeSimples())
                            .arg(sp.valor(QStringLiteral("Retorno")).toString(), sp.mensagemRejeicao()));
}

} // namespace

TfrmDuplicarPonto::TfrmDuplicarPonto(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Duplicar Pontos do Planejamento"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    lblPlanejamento = new QLabel(QStringLiteral("Planejamento na qual Irá pegar os pontos"), this);
    cbbPlanejamento = new QComboBox(this);
    cbbPlanejamento->setObjectName(QStringLiteral("cbbPlanejamento"));
    cbbPlanejamento->setMaxVisibleItems(20);
    cbbPlanejamento->setMinimumContentsLength(40);
    cbbPlanejamento->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblPlanejamento->setBuddy(cbbPlanejamento);
    btnDuplicar = new QPushButton(QStringLiteral("Duplicar"), this);
    btnDuplicar->setObjectName(QStringLiteral("btnDuplicar"));
    btnDuplicar->setAutoDefault(false);
    btnDuplicar->setMinimumWidth(90);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(12, 12, 12, 12);
    raiz->addWidget(lblPlanejamento);
    raiz->addWidget(cbbPlanejamento);
    raiz->addSpacing(6);
    raiz->addWidget(btnDuplicar, 0, Qt::AlignRight);
    connect(btnDuplicar, &QPushButton::clicked, this, [this] { protegido([this] { btnDuplicarClick(); }); });
    resize(440, 130);
}

void TfrmDuplicarPonto::FormShow()
{
    TConsulta q(QStringLiteral(" Select idPlanejamento, nmPlanejamento From vltPlanejamento WITH (NOLOCK) "
                               "order By nmPlanejamento"));
    // The prompt ESCOLHA UM PLANEJAMENTO is passed along with the key and name columns;
    // btnDuplicarClick refuses index 0 and below.
    Sessao().MontaCbb(QStringLiteral("ESCOLHA UM PLANEJAMENTO"), QStringLiteral("idPlanejamento"),
                      QStringLiteral("nmPlanejamento"), cbbPlanejamento, q);
    cbbPlanejamento->setFocus();
}

int TfrmDuplicarPonto::Duplica(int origem, int destino, const QString &nmPlanejamento, const QDateTime &inicio,
                               const QDateTime &fim)
{
    TGeral &s = Sessao();
    TTransacao transacao;
    TProcedimento objetivo(QStringLiteral("SPIvltObjetivo"));
    // idObjetivo is in/out: it is sent null and read back after executa as the new key. The
    // objective gets code "01", type 1, no department, company or superior, and the plan's dates,
    // or null where a QDateTime is invalid.
    objetivo.param(QStringLiteral("idObjetivo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("cdObjetivo"), QMetaType::QString, QStringLiteral("01"))
        .param(QStringLiteral("nmObjetivo"), QMetaType::QString, QStringLiteral("PROVISÓRIO ") + nmPlanejamento)
        .param(QStringLiteral("dsObjetivo"), QMetaType::QString, QStringLiteral("Objetivo provisório para Cadastro"))
        .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, inicio.isValid() ? QVariant(inicio) : QVariant())
        .param(QStringLiteral("dtFim"), QMetaType::QDateTime, fim.isValid() ? QVariant(fim) : QVariant())
        .param(QStringLiteral("flInativo"), QMetaType::Bool, false)
        .param(QStringLiteral("idTipoObjetivo"), QMetaType::Int, 1)
        .param(QStringLiteral("idDepartamento"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idEmpresa"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idObjetivoSuperior"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idUsuarioCadastro"), QMetaType::Int, s.idUsuario);
    executa(objetivo);
    const int provisorio = objetivo.valor(QStringLiteral("idObjetivo")).toInt();

    // Only these columns of each source point are carried to the copy; its key, objective and plan
    // are replaced.
    struct Ponto {
        QString ponto, justificativa, especificidade;
        int tipo;
        bool aprovado;
    };
    QList<Ponto> pontos;
    {
        TConsulta q(QStringLiteral(" Select * From vltPontoPlanejamento WITH (NOLOCK) Where idPlanejamento = :origem "
                                   "Order By idPontoPlanejamento"));
        q.bind(QStringLiteral("origem"), origem);
        q.abre();
        while (q.proximo())
            pontos.append({q.valor(QStringLiteral("dsPontoPlanejamento")).toString().trimmed(),
                           q.valor(QStringLiteral("dsJustificativa")).toString().trimmed(),
                           q.valor(QStringLiteral("dsEspecificidade")).toString().trimmed(),
                           q.valor(QStringLiteral("idTipoPlanejamento")).toInt(),
                           q.valor(QStringLiteral("flAprovado")).toBool()});
    }
    // Read once, so every copied point carries the same dtRegistro.
    const QDateTime agora = s.DataServidor();
    for (const Ponto &p : std::as_const(pontos)) {
        // Each point gets a fresh key from the procedure and is tied to the provisional objective
        // and to destino.
        TProcedimento sp(QStringLiteral("SPIvltPontoPlanejamento"));
        sp.param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("dsPontoPlanejamento"), QMetaType::QString, p.ponto)
            .param(QStringLiteral("dsJustificativa"), QMetaType::QString, p.justificativa)
            .param(QStringLiteral("dsEspecificidade"), QMetaType::QString, p.especificidade)
            .param(QStringLiteral("idTipoPlanejamento"), QMetaType::Int, p.tipo)
            .param(QStringLiteral("idObjetivo"), QMetaType::Int, provisorio)
            .param(QStringLiteral("idPlanejamento"), QMetaType::Int, destino)
            .param(QStringLiteral("flAprovado"), QMetaType::Bool, p.aprovado)
            .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, agora)
            .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, s.idUsuario);
        executa(sp);
    }
    // Reached only when every call returned 1; an exception on the way leaves the transaction
    // unconfirmed.
    transacao.confirma();
    return provisorio;
}

void TfrmDuplicarPonto::btnDuplicarClick()
{
    // Index 0 and below count as no plan chosen.
    if (cbbPlanejamento->currentIndex() <= 0) {
        Sessao().MSG_OK(QStringLiteral("Deve se Escolher um Planejamento!"), true);
        return;
    }
    try {
        // The source is the combo's key and the destination is the plan set on the dialog; the
        // returned objective key is not used here.
        Duplica(TGeral::CbbChave(cbbPlanejamento), idPlanejamento, nmPlanejamento, dtInicio, dtFim);
    } catch (const ErroVelto &) {
        Sessao().MSG_OK(QStringLiteral("Erro Geral ao Duplicar POntos"), true);
        return;
    } catch (const std::exception &) {
        Sessao().MSG_OK(QStringLiteral("Erro Geral ao Duplicar POntos"), true);
        return;
    }
    Sessao().MSG_OK(QStringLiteral("Pontos Duplicados Pro Planejamento ") + nmPlanejamento + QStringLiteral("!"));
    // The dialog closes with Accepted only after a successful copy.
    fechaJanela(QDialog::Accepted);
}
