#include "activities/cadpontoswot.h"

#include "activities/campos.h"
#include "activities/pontoswot.h"
#include "data/consulta.h"
#include "data/erros.h"
#include "data/procedimento.h"
#include "ui/gradedados.h"
#include "ui/icones.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

TfrmCadPontoSWOT::TfrmCadPontoSWOT(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Ponto SWOT"));
    LocalizarPor({QStringLiteral("Ponto"), QStringLiteral("Tipo"), QStringLiteral("Objetivo"), QStringLiteral("SWOT")});
    DefineProcedimentos(QStringLiteral("vltPontoSWOT"));
    SPI->param(QStringLiteral("idPontoSWOT"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    PontoSWOT::DeclaraParametros(*SPI);
    SPU->param(QStringLiteral("idPontoSWOT"), QMetaType::Int, QVariant());
    PontoSWOT::DeclaraParametros(*SPU);
    SPD->param(QStringLiteral("idPontoSWOT"), QMetaType::Int, QVariant());

    montaPaginaPonto();
    QtdAbasFixas = 1;
    montaPaginaFiliais();
    connect(pgcDados, &QTabWidget::currentChanged, this, [this] {
        if (pgcDados->currentWidget() != tbsFiliais)
            return;
        lsvPontoFilial->setProperty("idPontoSWOT", 0); // read from what is stored
        protegido([this] { CarregaFiliais(); });
    });
    resize(800, 560);
}

void TfrmCadPontoSWOT::montaPaginaPonto()
{
    pgcDados->setTabText(0, QStringLiteral("Ponto SWOT"));
    QWidget *p = tbsPrincipal;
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
    CmbSWOT = new QComboBox(p);
    CmbSWOT->setObjectName(QStringLiteral("CmbSWOT"));
    for (QComboBox *c : {CmbTipoSWOT, CmbObjetivo, CmbSWOT}) {
        c->setMinimumContentsLength(28);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    chbFlAprovado = new QCheckBox(QStringLiteral("Aprovado"), p);
    chbFlAprovado->setObjectName(QStringLiteral("chbFlAprovado"));
    lblUsuarioCadatroEData = new QLabel(QStringLiteral("Cadastro efetuado por:"), p);
    lblUsuarioCadatroEData->setObjectName(QStringLiteral("lblUsuarioCadatroEData"));
    QFont negrito = lblUsuarioCadatroEData->font();
    negrito.setBold(true);
    lblUsuarioCadatroEData->setFont(negrito);

    auto *grade = new QGridLayout(p);
    grade->setContentsMargins(10, 10, 10, 10);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment topo = Qt::AlignRight | Qt::AlignTop;
    grade->addWidget(Rotulo(QStringLiteral("Ponto"), edtDsPonto, p), 0, 0, direita);
    grade->addWidget(edtDsPonto, 0, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Justificativa"), mmoDsJustificativa, p), 1, 0, topo);
    grade->addWidget(mmoDsJustificativa, 1, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Especificidade"), mmoDsEspecificidade, p), 2, 0, topo);
    grade->addWidget(mmoDsEspecificidade, 2, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Tipo SWOT"), CmbTipoSWOT, p), 3, 0, direita);
    grade->addWidget(CmbTipoSWOT, 3, 1);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo"), CmbObjetivo, p), 3, 2, direita);
    grade->addWidget(CmbObjetivo, 3, 3);
    grade->addWidget(Rotulo(QStringLiteral("SWOT"), CmbSWOT, p), 4, 0, direita);
    grade->addWidget(CmbSWOT, 4, 1);
    grade->addWidget(chbFlAprovado, 4, 3);
    grade->addWidget(lblUsuarioCadatroEData, 5, 0, 1, 4);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
}

void TfrmCadPontoSWOT::montaPaginaFiliais()
{
    tbsFiliais = AdicionaPagina(QStringLiteral("tbsFiliais"), QStringLiteral("Filiais"));
    QWidget *p = tbsFiliais;
    auto *titulo = new QLabel(QStringLiteral("Ponto das Filiais:"), p);
    QFont f = titulo->font();
    f.setPixelSize(15);
    titulo->setFont(f);
    titulo->setStyleSheet(QStringLiteral("color: rgb(0, 96, 191);"));
    lsvPontoFilial = new QTreeWidget(p);
    lsvPontoFilial->setObjectName(QStringLiteral("lsvPontoFilial"));
    PontoSWOT::PreparaLista(lsvPontoFilial);
    chkExibirTodas = new QCheckBox(QStringLiteral("&Exibir todas as Filiais"), p);
    chkExibirTodas->setObjectName(QStringLiteral("chkExibirTodas"));
    chkMarcarTodas = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todas"), p);
    chkMarcarTodas->setObjectName(QStringLiteral("chkMarcarTodas"));
    btnGravarFiliais = new QPushButton(IconeCadastro(TIcone::Grava), QStringLiteral("&Gravar"), p);
    btnGravarFiliais->setObjectName(QStringLiteral("btnGravarFiliais"));
    btnGravarFiliais->setAutoDefault(false);
    btnGravarFiliais->setMinimumWidth(90);
    auto *obs = new QLabel(QStringLiteral("OBS: As alterações feitas nesta janela só tem efeito após clicar no botão Gravar."), p);
    obs->setStyleSheet(QStringLiteral("color: red;"));

    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(10, 10, 10, 10);
    raiz->addWidget(titulo);
    raiz->addWidget(lsvPontoFilial, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(chkExibirTodas);
    baixo->addSpacing(18);
    baixo->addWidget(chkMarcarTodas);
    baixo->addStretch();
    baixo->addWidget(btnGravarFiliais);
    raiz->addLayout(baixo);
    raiz->addWidget(obs);

    connect(chkExibirTodas, &QCheckBox::toggled, this, [this] { protegido([this] { CarregaFiliais(); }); });
    connect(chkMarcarTodas, &QCheckBox::clicked, this,
            [this](bool marcar) { PontoSWOT::MarcaTodas(lsvPontoFilial, marcar); });
    connect(btnGravarFiliais, &QPushButton::clicked, this, [this] { protegido([this] { btnGravarFiliaisClick(); }); });
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadPontoSWOT::MontaQry(bool PreencherCampos)
{
    QRY.add(QStringLiteral("Select ") + Top100()
            + QStringLiteral("PS.idPontoSWOT, PS.dsPonto, PS.dsJustificativa, PS.dsEspecificidade, PS.idTipoSWOT,"))
        .add(QStringLiteral("       PS.idObjetivo, PS.idSWOT, PS.idUsuarioRegistro, PS.dtRegistro, PS.flAprovado, U.nmUsuario,"))
        .add(QStringLiteral("       PS.dsPonto AS [Ponto], TS.nmTipo AS [Tipo SWOT], O.nmObjetivo AS [Objetivo],"))
        .add(QStringLiteral("       S.dsSWOT AS [SWOT], PS.dtRegistro AS [Data]"))
        .add(QStringLiteral("From vltPontoSWOT PS WITH (NOLOCK)"))
        .add(QStringLiteral("INNER JOIN vltTipoSWOT TS WITH (NOLOCK) ON TS.idTipoSWOT = PS.idTipoSWOT"))
        .add(QStringLiteral("INNER JOIN vltObjetivo O WITH (NOLOCK) ON O.idObjetivo = PS.idObjetivo"))
        .add(QStringLiteral("INNER JOIN vltSWOT S WITH (NOLOCK) ON S.idSWOT = PS.idSWOT"))
        .add(QStringLiteral("INNER JOIN vwUsuario U WITH (NOLOCK) ON U.idUsuario = PS.idUsuarioRegistro"))
        .add(QStringLiteral(" Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and PS.idPontoSWOT = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando()) {
        static const QStringList colunas{QStringLiteral("PS.dsPonto"), QStringLiteral("TS.nmTipo"),
                                         QStringLiteral("O.nmObjetivo"), QStringLiteral("S.dsSWOT")};
        QRY.add(QStringLiteral(" and ") + colunas.value(Criterio(), colunas.first()) + QStringLiteral(" LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    }
    QRY.add(QStringLiteral(" Order by PS.dsPonto, TS.nmTipo, O.nmObjetivo") + Limite100());
}

void TfrmCadPontoSWOT::RetornaDados()
{
    PontoSWOT::MontaTipos(CmbTipoSWOT, idTipoSWOT);
    PontoSWOT::MontaObjetivos(CmbObjetivo, idObjetivo);
    PontoSWOT::MontaAnalises(CmbSWOT, idSWOT);
}

void TfrmCadPontoSWOT::SetVisible()
{
    AdicionaColuna(QStringLiteral("Ponto"), QStringLiteral("Ponto"), 220);
    AdicionaColuna(QStringLiteral("Tipo SWOT"), QStringLiteral("Tipo SWOT"), 120);
    AdicionaColuna(QStringLiteral("Objetivo"), QStringLiteral("Objetivo"), 120);
    AdicionaColuna(QStringLiteral("SWOT"), QStringLiteral("SWOT"), 120);
    AdicionaColuna(QStringLiteral("Data"), QStringLiteral("Data"), 82, TDateColumn);
}

void TfrmCadPontoSWOT::preencheParametros(TProcedimento &sp)
{
    PontoSWOT::Dados d;
    d.dsPonto = edtDsPonto->text();
    d.dsJustificativa = mmoDsJustificativa->toPlainText();
    d.dsEspecificidade = mmoDsEspecificidade->toPlainText();
    d.idTipoSWOT = Campos::ChaveEscolhida(CmbTipoSWOT);
    d.idObjetivo = Campos::ChaveEscolhida(CmbObjetivo);
    d.idSWOT = Campos::ChaveEscolhida(CmbSWOT);
    d.flAprovado = chbFlAprovado->isChecked();
    PontoSWOT::PreencheParametros(sp, d);
}

void TfrmCadPontoSWOT::SetInsert()
{
    preencheParametros(*SPI);
}

void TfrmCadPontoSWOT::SetUpdate()
{
    SPU->param(QStringLiteral("idPontoSWOT"), QMetaType::Int, ChaveID);
    preencheParametros(*SPU);
}

void TfrmCadPontoSWOT::SetDelete()
{
    SPD->param(QStringLiteral("idPontoSWOT"), QMetaType::Int, ChaveID);
}

void TfrmCadPontoSWOT::SetKey()
{
    ChaveID = SPI->valor(QStringLiteral("idPontoSWOT")).toInt();
}

void TfrmCadPontoSWOT::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idPontoSWOT")).toInt();
    edtDsPonto->setText(Campo(QStringLiteral("dsPonto")).toString().trimmed());
    mmoDsJustificativa->setPlainText(Campo(QStringLiteral("dsJustificativa")).toString().trimmed());
    mmoDsEspecificidade->setPlainText(Campo(QStringLiteral("dsEspecificidade")).toString().trimmed());
    idTipoSWOT = Campo(QStringLiteral("idTipoSWOT")).toInt();
    idObjetivo = Campo(QStringLiteral("idObjetivo")).toInt();
    idSWOT = Campo(QStringLiteral("idSWOT")).toInt();
    chbFlAprovado->setChecked(Campo(QStringLiteral("flAprovado")).toBool());
    lblUsuarioCadatroEData->setText(
        PontoSWOT::TextoCadastro(Campo(QStringLiteral("nmUsuario")).toString(), Campo(QStringLiteral("dtRegistro"))));
    Campos::SelecionaChave(CmbTipoSWOT, idTipoSWOT);
    Campos::SelecionaChave(CmbObjetivo, idObjetivo);
    Campos::SelecionaChave(CmbSWOT, idSWOT);
}

void TfrmCadPontoSWOT::Foco()
{
    edtDsPonto->setFocus();
    edtDsPonto->selectAll();
}

// ---------------------------------------------------------------------------
// toolbar and page "Filiais"

void TfrmCadPontoSWOT::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    if (!NaoInclui)
        lblUsuarioCadatroEData->clear();
}

void TfrmCadPontoSWOT::tbtGravaClick()
{
    const struct {
        QComboBox *lista;
        const char *mensagem;
    } exigidas[] = {
        {CmbTipoSWOT, "É obrigatório a escolha de um Tipo SWOT!"},
        {CmbObjetivo, "É obrigatório a escolha de um Objetivo!"},
        {CmbSWOT, "É obrigatório a escolha de um SWOT!"},
    };
    for (const auto &e : exigidas) {
        if (e.lista->currentIndex() > 0)
            continue;
        Sessao().MSG_OK(QString::fromUtf8(e.mensagem), true);
        pgcDados->setCurrentIndex(0);
        e.lista->setFocus();
        return;
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

void TfrmCadPontoSWOT::CarregaFiliais()
{
    const int ponto = QryVazia() ? 0 : ChaveID;
    PontoSWOT::CarregaFiliais(lsvPontoFilial, ponto, chkExibirTodas->isChecked());
}

void TfrmCadPontoSWOT::btnGravarFiliaisClick()
{
    if (QryVazia() || ChaveID <= 0)
        return;
    try {
        PontoSWOT::GravaFiliais(ChaveID, PontoSWOT::FiliaisMarcadas(lsvPontoFilial));
    } catch (const ErroVelto &e) {
        Sessao().MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar as filiais: \n\n") + e.mensagem(), true);
        return;
    }
    // Read again from what was stored, not from the ticks.
    lsvPontoFilial->setProperty("idPontoSWOT", 0);
    CarregaFiliais();
}
