#include "activities/editapontoswot.h"

#include "activities/pontoswot.h"
#include "activities/campos.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "ui/icones.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

TfrmEditaPontoSWOT::TfrmEditaPontoSWOT(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEditaPontoSWOT"));
    setWindowTitle(QStringLiteral("Edita Ponto de SWOT"));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(32, 32));
    tbtSalvar = ToolBar1->addAction(IconeCadastro(TIcone::Grava), QStringLiteral("&Salvar"));
    tbtSalvar->setObjectName(QStringLiteral("tbtSalvar"));
    tbtCancelar = ToolBar1->addAction(IconeCadastro(TIcone::Cancela), QStringLiteral("&Cancelar"));
    tbtCancelar->setObjectName(QStringLiteral("tbtCancelar"));

    pgcPonto = new QTabWidget(this);
    pgcPonto->setObjectName(QStringLiteral("pgcPonto"));
    pgcPonto->setTabPosition(QTabWidget::South);
    tbsPonto = new QWidget;
    tbsPonto->setObjectName(QStringLiteral("tbsPonto"));
    tbsFiliais = new QWidget;
    tbsFiliais->setObjectName(QStringLiteral("tbsFiliais"));
    pgcPonto->addTab(tbsPonto, QStringLiteral("Ponto SWOT"));
    pgcPonto->addTab(tbsFiliais, QStringLiteral("Filiais"));

    // Page "Ponto SWOT"
    QWidget *p = tbsPonto;
    edtDsPonto = new QLineEdit(p);
    edtDsPonto->setObjectName(QStringLiteral("edtDsPonto"));
    edtDsPonto->setMaxLength(250);
    mmoDsJustificativa = new QPlainTextEdit(p);
    mmoDsJustificativa->setObjectName(QStringLiteral("mmoDsJustificativa"));
    mmoDsEspecificidade = new QPlainTextEdit(p);
    mmoDsEspecificidade->setObjectName(QStringLiteral("mmoDsEspecificidade"));
    for (QPlainTextEdit *m : {mmoDsJustificativa, mmoDsEspecificidade})
        m->setTabChangesFocus(true);
    CmbTipoSWOT = new QComboBox(p);
    CmbTipoSWOT->setObjectName(QStringLiteral("CmbTipoSWOT"));
    CmbObjetivo = new QComboBox(p);
    CmbObjetivo->setObjectName(QStringLiteral("CmbObjetivo"));
    for (QComboBox *c : {CmbTipoSWOT, CmbObjetivo}) {
        c->setMinimumContentsLength(28);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    edtSWOT = new QLineEdit(p);
    edtSWOT->setObjectName(QStringLiteral("edtSWOT"));
    edtSWOT->setReadOnly(true);
    edtSWOT->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(230, 230, 230); }"));
    chbFlAprovado = new QCheckBox(QStringLiteral("Aprovado"), p);
    chbFlAprovado->setObjectName(QStringLiteral("chbFlAprovado"));
    lblUsuarioCadatroEData = new QLabel(p);
    lblUsuarioCadatroEData->setObjectName(QStringLiteral("lblUsuarioCadatroEData"));
    QFont negrito = lblUsuarioCadatroEData->font();
    negrito.setBold(true);
    lblUsuarioCadatroEData->setFont(negrito);

    auto *grade = new QGridLayout(p);
    grade->setContentsMargins(10, 10, 10, 10);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment topo = Qt::AlignRight | Qt::AlignTop;
    grade->addWidget(Rotulo(QStringLiteral("SWOT"), edtSWOT, p), 0, 0, direita);
    grade->addWidget(edtSWOT, 0, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Ponto"), edtDsPonto, p), 1, 0, direita);
    grade->addWidget(edtDsPonto, 1, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Justificativa"), mmoDsJustificativa, p), 2, 0, topo);
    grade->addWidget(mmoDsJustificativa, 2, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Especificidade"), mmoDsEspecificidade, p), 3, 0, topo);
    grade->addWidget(mmoDsEspecificidade, 3, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Tipo SWOT"), CmbTipoSWOT, p), 4, 0, direita);
    grade->addWidget(CmbTipoSWOT, 4, 1);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo"), CmbObjetivo, p), 4, 2, direita);
    grade->addWidget(CmbObjetivo, 4, 3);
    grade->addWidget(chbFlAprovado, 5, 1);
    grade->addWidget(lblUsuarioCadatroEData, 6, 0, 1, 4);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    // Page "Filiais"
    lsvPontoFilial = new QTreeWidget(tbsFiliais);
    lsvPontoFilial->setObjectName(QStringLiteral("lsvPontoFilial"));
    PontoSWOT::PreparaLista(lsvPontoFilial);
    chkExibirTodas = new QCheckBox(QStringLiteral("&Exibir todas as Filiais"), tbsFiliais);
    chkExibirTodas->setObjectName(QStringLiteral("chkExibirTodas"));
    chkMarcarTodas = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todas"), tbsFiliais);
    chkMarcarTodas->setObjectName(QStringLiteral("chkMarcarTodas"));
    auto *filiais = new QVBoxLayout(tbsFiliais);
    filiais->setContentsMargins(10, 10, 10, 10);
    filiais->addWidget(lsvPontoFilial, 1);
    auto *caixas = new QHBoxLayout;
    caixas->addWidget(chkExibirTodas);
    caixas->addSpacing(18);
    caixas->addWidget(chkMarcarTodas);
    caixas->addStretch();
    filiais->addLayout(caixas);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(ToolBar1);
    raiz->addWidget(pgcPonto, 1);

    connect(tbtSalvar, &QAction::triggered, this, [this] { protegido([this] { tbtSalvarClick(); }); });
    connect(tbtCancelar, &QAction::triggered, this, [this] { reject(); });
    connect(chkExibirTodas, &QCheckBox::toggled, this, [this](bool todas) {
        protegido([this, todas] { PontoSWOT::CarregaFiliais(lsvPontoFilial, idPontoSWOT, todas); });
    });
    connect(chkMarcarTodas, &QCheckBox::clicked, this,
            [this](bool marcar) { PontoSWOT::MarcaTodas(lsvPontoFilial, marcar); });
    resize(640, 460);
}

void TfrmEditaPontoSWOT::FormShow()
{
    pgcPonto->setCurrentWidget(tbsPonto);
    lblUsuarioCadatroEData->clear();
    protegido([this] {
        if (idPontoSWOT > 0)
            carregaPonto();
        PontoSWOT::MontaTipos(CmbTipoSWOT, idTipoSWOT);
        PontoSWOT::MontaObjetivos(CmbObjetivo, idObjetivo);
        PontoSWOT::CarregaFiliais(lsvPontoFilial, idPontoSWOT, chkExibirTodas->isChecked());
    });
    edtDsPonto->setFocus();
}

void TfrmEditaPontoSWOT::carregaPonto()
{
    TConsulta q;
    q.add(QStringLiteral("SELECT PS.*, U.nmUsuario FROM vltPontoSWOT PS WITH (NOLOCK)"))
        .add(QStringLiteral("INNER JOIN vwUsuario U WITH (NOLOCK) ON PS.idUsuarioRegistro = U.idUsuario"))
        .add(QStringLiteral("WHERE PS.idPontoSWOT = :id"))
        .bind(QStringLiteral("id"), idPontoSWOT);
    q.abre();
    if (!q.proximo())
        return;
    edtDsPonto->setText(q.valor(QStringLiteral("dsPonto")).toString().trimmed());
    mmoDsJustificativa->setPlainText(q.valor(QStringLiteral("dsJustificativa")).toString().trimmed());
    mmoDsEspecificidade->setPlainText(q.valor(QStringLiteral("dsEspecificidade")).toString().trimmed());
    idTipoSWOT = q.valor(QStringLiteral("idTipoSWOT")).toInt();
    idObjetivo = q.valor(QStringLiteral("idObjetivo")).toInt();
    idSWOT = q.valor(QStringLiteral("idSWOT")).toInt();
    chbFlAprovado->setChecked(q.valor(QStringLiteral("flAprovado")).toBool());
    lblUsuarioCadatroEData->setText(
        PontoSWOT::TextoCadastro(q.valor(QStringLiteral("nmUsuario")).toString(), q.valor(QStringLiteral("dtRegistro"))));
}

void TfrmEditaPontoSWOT::exigeEscolha(QComboBox *cbb, const QString &mensagem, bool &recusado)
{
    if (recusado || cbb->currentIndex() > 0)
        return;
    recusado = true;
    Sessao().MSG_OK(mensagem, true);
    pgcPonto->setCurrentWidget(tbsPonto);
    cbb->setFocus();
}

void TfrmEditaPontoSWOT::tbtSalvarClick()
{
    bool recusado = false;
    exigeEscolha(CmbTipoSWOT, QStringLiteral("É obrigatório a escolha de um Tipo SWOT!"), recusado);
    exigeEscolha(CmbObjetivo, QStringLiteral("É obrigatório a escolha de um Objetivo!"), recusado);
    if (recusado)
        return;

    PontoSWOT::Dados d;
    d.dsPonto = edtDsPonto->text();
    d.dsJustificativa = mmoDsJustificativa->toPlainText();
    d.dsEspecificidade = mmoDsEspecificidade->toPlainText();
    d.idTipoSWOT = Campos::ChaveEscolhida(CmbTipoSWOT);
    d.idObjetivo = Campos::ChaveEscolhida(CmbObjetivo);
    d.idSWOT = idSWOT;
    d.flAprovado = chbFlAprovado->isChecked();
    const QList<int> filiais = PontoSWOT::FiliaisMarcadas(lsvPontoFilial);

    // The point and its branches are stored together or not at all.
    int id = idPontoSWOT;
    try {
        TTransacao transacao;
        TProcedimento sp(id > 0 ? QStringLiteral("SPUvltPontoSWOT") : QStringLiteral("SPIvltPontoSWOT"));
        sp.param(QStringLiteral("idPontoSWOT"), QMetaType::Int, id > 0 ? QVariant(id) : QVariant(),
                 id > 0 ? TProcedimento::Entrada : TProcedimento::EntradaSaida);
        PontoSWOT::DeclaraParametros(sp);
        PontoSWOT::PreencheParametros(sp, d);
        sp.executaGravacao();
        if (id <= 0)
            id = sp.valor(QStringLiteral("idPontoSWOT")).toInt();
        PontoSWOT::GravaFiliais(id, filiais);
        transacao.confirma();
    } catch (const ErroVelto &e) {
        Sessao().MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar: \n\n") + e.mensagem(), true);
        return;
    }
    idPontoSWOT = id;
    accept();
}
