/*
 * Maintains SWOT points. The point's own fields come from PontoSWOT::TCampos, which creates them,
 * lays them out, shows a row and turns them into parameters; this form adds the choice of analysis
 * (CmbSWOT) and the detail page "Filiais". On the master side, MontaQry builds the list,
 * RetornaDados fills the three combo boxes, and SetFields shows the row and then selects its keys
 * in them. The branch list is loaded each time its tab becomes current and again after each save
 * of branches. Its ticks are written only by "&Gravar", which passes the ticked branches to
 * PontoSWOT::GravaFiliais.
 */
#include "activities/cadpontoswot.h"

#include "activities/campos.h"
#include "activities/pontoswot.h"
#include "data/consulta.h"
#include "data/erros.h"
#include "data/procedimento.h"
#include "ui/gradedados.h"
#include "ui/icones.h"
#include "ui/pecasformulario.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

TfrmCadPontoSWOT::TfrmCadPontoSWOT(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Ponto SWOT"));
    // The captions are the search criteria, and their order must match colunas in MontaQry: 0
    // point, 1 type, 2 objective, 3 analysis.
    LocalizarPor({QStringLiteral("Ponto"), QStringLiteral("Tipo"), QStringLiteral("Objetivo"), QStringLiteral("SWOT")});
    DefineProcedimentos(QStringLiteral("vltPontoSWOT"));
    // The parameters are declared by PontoSWOT::DeclaraParametros and filled under the same names
    // by ParametrosPonto in PreencheParametros.
    DefineChave(QStringLiteral("idPontoSWOT"), TProcedimento::EntradaSaida, PontoSWOT::DeclaraParametros);

    montaPaginaPonto();
    QtdAbasFixas = 1;
    montaPaginaFiliais();
    // Only the Filiais tab triggers a load, and it loads again every time that tab becomes
    // current.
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
    CriaCamposPonto(p);
    // CmbSWOT is created after the shared fields so it can be put in the tab order right after
    // CmbObjetivo.
    CmbSWOT = NovaLista(p, QStringLiteral("CmbSWOT"));
    QWidget::setTabOrder(CmbObjetivo, CmbSWOT);
    lblUsuarioCadatroEData->setText(QStringLiteral("Cadastro efetuado por:"));

    // The shared layout is built first; rows 4 and 5 are then appended below it for the analysis,
    // the approval box and the registrar label.
    QGridLayout *grade = DispoeCamposPonto(p, 0);
    grade->addWidget(Rotulo(QStringLiteral("SWOT"), CmbSWOT, p), 4, 0, Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(CmbSWOT, 4, 1);
    grade->addWidget(chbFlAprovado, 4, 3);
    grade->addWidget(lblUsuarioCadatroEData, 5, 0, 1, 4);
}

void TfrmCadPontoSWOT::montaPaginaFiliais()
{
    tbsFiliais = AdicionaPagina(QStringLiteral("tbsFiliais"), QStringLiteral("Filiais"));
    QWidget *p = tbsFiliais;
    QLabel *titulo = TituloPagina(QStringLiteral("Ponto das Filiais:"), p);
    lsvPontoFilial = new QTreeWidget(p);
    lsvPontoFilial->setObjectName(QStringLiteral("lsvPontoFilial"));
    PontoSWOT::PreparaLista(lsvPontoFilial);
    // "Exibir todas" reloads the list. "Marcar / Desmarcar" only ticks or unticks what is already
    // loaded, and it listens to clicked, so a change made in code does not fire it.
    chkExibirTodas = new QCheckBox(QStringLiteral("&Exibir todas as Filiais"), p);
    chkExibirTodas->setObjectName(QStringLiteral("chkExibirTodas"));
    chkMarcarTodas = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todas"), p);
    chkMarcarTodas->setObjectName(QStringLiteral("chkMarcarTodas"));
    btnGravarFiliais = new QPushButton(IconeCadastro(TIcone::Grava), QStringLiteral("&Gravar"), p);
    btnGravarFiliais->setObjectName(QStringLiteral("btnGravarFiliais"));
    // Turning off autoDefault keeps this button from becoming the dialog's default button when it
    // has focus.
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
    // The INNER joins mean a point whose type, objective, analysis or registering user is missing
    // is not listed. The bracketed aliases are the column names SetVisible shows.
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
        // A criterion outside the list falls back to the first column, PS.dsPonto.
        QRY.add(QStringLiteral(" and ") + colunas.value(Criterio(), colunas.first()) + QStringLiteral(" LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    }
    QRY.add(QStringLiteral(" Order by PS.dsPonto, TS.nmTipo, O.nmObjetivo") + Limite100());
}

void TfrmCadPontoSWOT::RetornaDados()
{
    // The combo boxes are filled with the ids the form holds; SetFields then selects the current
    // row's keys in them again.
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

void TfrmCadPontoSWOT::PreencheParametros(TProcedimento &sp)
{
    // Only the analysis is read here; the other fields come from PontoSWOT::TCampos through
    // ParametrosPonto.
    ParametrosPonto(sp, Campos::ChaveEscolhida(CmbSWOT));
}

void TfrmCadPontoSWOT::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idPontoSWOT")).toInt();
    // MostraPonto takes a column reader; here the reader is the current row through Campo, and it
    // sets the ids selected next.
    MostraPonto([this](const QString &coluna) { return Campo(coluna); });
    // The keys are selected only after MostraPonto has set idTipoSWOT, idObjetivo and idSWOT.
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
    // On a new record the label is cleared so it does not keep the previous point's registrar.
    if (!NaoInclui)
        lblUsuarioCadatroEData->clear();
}

void TfrmCadPontoSWOT::tbtGravaClick()
{
    // If any of the three choices is missing, the callback brings back page 0, where the combo
    // boxes are.
    if (!ExigeEscolhas({{CmbTipoSWOT, QStringLiteral("É obrigatório a escolha de um Tipo SWOT!")},
                        {CmbObjetivo, QStringLiteral("É obrigatório a escolha de um Objetivo!")},
                        {CmbSWOT, QStringLiteral("É obrigatório a escolha de um SWOT!")}},
                       [this] { pgcDados->setCurrentIndex(0); }))
        return;
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

void TfrmCadPontoSWOT::CarregaFiliais()
{
    // With an empty query the list is loaded for point 0.
    const int ponto = QryVazia() ? 0 : ChaveID;
    PontoSWOT::CarregaFiliais(lsvPontoFilial, ponto, chkExibirTodas->isChecked());
}

void TfrmCadPontoSWOT::btnGravarFiliaisClick()
{
    // A point not yet saved (ChaveID 0) has no branches to write.
    if (QryVazia() || ChaveID <= 0)
        return;
    try {
        // When the write fails, the message is shown and the list is not reloaded, so the ticks
        // stay for another try.
        PontoSWOT::GravaFiliais(ChaveID, PontoSWOT::FiliaisMarcadas(lsvPontoFilial));
    } catch (const ErroVelto &e) {
        Sessao().MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar as filiais: \n\n") + e.mensagem(), true);
        return;
    }
    // Read again from what was stored, not from the ticks.
    lsvPontoFilial->setProperty("idPontoSWOT", 0);
    CarregaFiliais();
}
