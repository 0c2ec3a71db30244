/*
 * Dialog that edits one point of a SWOT analysis on two tab pages: the point's fields, laid out by
 * the shared PontoSWOT::TCampos, and a checkable list of branches. FormShow runs carrega. carrega
 * reads the stored row when idPontoSWOT is above 0, fills both lookup lists with idTipoSWOT and
 * idObjetivo preselected, and loads the branches. tbtSalvarClick checks the two choices, then
 * writes the point through SPIvltPontoSWOT or SPUvltPontoSWOT and its branches inside one
 * TTransacao. It closes with accept only after the commit. m_lida is reset on every load and
 * handed the procedure before it runs.
 */
#include "activities/editapontoswot.h"

#include "activities/pontoswot.h"
#include "activities/campos.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "ui/conflito.h"
#include "ui/icones.h"
#include "ui/pecasformulario.h"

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
    CriaCamposPonto(p);
    edtSWOT = new QLineEdit(p);
    edtSWOT->setObjectName(QStringLiteral("edtSWOT"));
    edtSWOT->setReadOnly(true);
    edtSWOT->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(230, 230, 230); }"));
    // Puts the read-only analysis name after CmbObjetivo in the tab order, the place each window
    // gives its own analysis field.
    QWidget::setTabOrder(CmbObjetivo, edtSWOT);

    // The shared fields start at row 1, leaving row 0 for "SWOT": with linha 1, "Ponto" lands on
    // row 1 and "Tipo SWOT" | "Objetivo" on row 4, so the approval box goes on row 5 and the
    // registration text on row 6 across all four columns.
    QGridLayout *grade = DispoeCamposPonto(p, 1);
    grade->addWidget(Rotulo(QStringLiteral("SWOT"), edtSWOT, p), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(edtSWOT, 0, 1, 1, 3);
    grade->addWidget(chbFlAprovado, 5, 1);
    grade->addWidget(lblUsuarioCadatroEData, 6, 0, 1, 4);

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
    // toggled also fires when the box changes by code; either way the list is reloaded, keeping
    // the ticks not saved yet.
    connect(chkExibirTodas, &QCheckBox::toggled, this, [this](bool todas) {
        protegido([this, todas] { PontoSWOT::CarregaFiliais(lsvPontoFilial, idPontoSWOT, todas); });
    });
    // clicked, unlike toggled, fires only on the user's click, and its argument is the box's new
    // state, which every row then takes.
    connect(chkMarcarTodas, &QCheckBox::clicked, this,
            [this](bool marcar) { PontoSWOT::MarcaTodas(lsvPontoFilial, marcar); });
    resize(640, 460);
}

void TfrmEditaPontoSWOT::FormShow()
{
    protegido([this] { carrega(); });
}

void TfrmEditaPontoSWOT::carrega()
{
    // Each load starts on the first page with no registration text, so a new point shows none, and
    // forgets the previously read row before reading it again.
    pgcPonto->setCurrentWidget(tbsPonto);
    lblUsuarioCadatroEData->clear();
    m_lida.esquece();
    // For a new point (key 0) no row is read; the lists then preselect whatever keys the caller
    // set.
    if (idPontoSWOT > 0)
        carregaPonto();
    // Runs after carregaPonto, which overwrites idTipoSWOT and idObjetivo with the stored keys, so
    // the lists preselect the point's own type and objective.
    PontoSWOT::MontaTipos(CmbTipoSWOT, idTipoSWOT);
    PontoSWOT::MontaObjetivos(CmbObjetivo, idObjetivo);
    PontoSWOT::CarregaFiliais(lsvPontoFilial, idPontoSWOT, chkExibirTodas->isChecked());
    edtDsPonto->setFocus();
}

void TfrmEditaPontoSWOT::carregaPonto()
{
    // When the row cannot be guarded the point counts as deleted: the user is warned and the
    // fields are not filled.
    if (!m_lida.guarda(QStringLiteral("vltPontoSWOT"), {{QStringLiteral("idPontoSWOT"), idPontoSWOT}})) {
        AvisaRegistroExcluido();
        return;
    }
    TConsulta q;
    // The LEFT JOIN keeps the point when its registering user is not in vwUsuario; nmUsuario is
    // then null and the registration text has an empty name.
    q.add(QStringLiteral("SELECT PS.*, U.nmUsuario FROM vltPontoSWOT PS WITH (NOLOCK)"))
        .add(QStringLiteral("LEFT JOIN vwUsuario U WITH (NOLOCK) ON PS.idUsuarioRegistro = U.idUsuario"))
        .add(QStringLiteral("WHERE PS.idPontoSWOT = :id"))
        .bind(QStringLiteral("id"), idPontoSWOT);
    q.abre();
    if (!q.proximo()) {
        AvisaRegistroExcluido();
        return;
    }
    MostraPonto([&q](const QString &coluna) { return q.valor(coluna); });
}

void TfrmEditaPontoSWOT::tbtSalvarClick()
{
    if (!ExigeEscolhas({{CmbTipoSWOT, QStringLiteral("É obrigatório a escolha de um Tipo SWOT!")},
                        {CmbObjetivo, QStringLiteral("É obrigatório a escolha de um Objetivo!")}},
                       [this] { pgcPonto->setCurrentWidget(tbsPonto); }))
        return;

    // Ticks are read before the transaction opens; with "Exibir todas" off only the listed rows
    // count, and CarregaFiliais keeps branches ticked meanwhile among them.
    const QList<int> filiais = PontoSWOT::FiliaisMarcadas(lsvPontoFilial);

    // The point and its branches are stored together or not at all.
    int id = idPontoSWOT;
    try {
        TTransacao transacao;
        // An existing key updates; key 0 inserts, with idPontoSWOT passed as an in/out parameter
        // without value so the new key comes back from the procedure.
        TProcedimento sp(id > 0 ? QStringLiteral("SPUvltPontoSWOT") : QStringLiteral("SPIvltPontoSWOT"));
        sp.param(QStringLiteral("idPontoSWOT"), QMetaType::Int, id > 0 ? QVariant(id) : QVariant(),
                 id > 0 ? TProcedimento::Entrada : TProcedimento::EntradaSaida);
        // Declares every input with a null value; ParametrosPonto then passes the fields' values
        // under the same names, for the analysis idSWOT.
        PontoSWOT::DeclaraParametros(sp);
        ParametrosPonto(sp, idSWOT);
        m_lida.confere(sp);
        sp.executaGravacao();
        // The new key is read back before GravaFiliais so the branch links are written for the
        // point just inserted.
        if (id <= 0)
            id = sp.valor(QStringLiteral("idPontoSWOT")).toInt();
        PontoSWOT::GravaFiliais(id, filiais);
        // Any exception before this line leaves the transaction unconfirmed when transacao goes
        // out of scope.
        transacao.confirma();
    } catch (const ErroConflito &c) {
        if (AvisaConflito(c)) {
            // The stored point, its branches ticked as stored.
            lsvPontoFilial->clear();
            carrega();
        }
        return;
    } catch (const ErroVelto &e) {
        Sessao().MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar: \n\n") + e.mensagem(), true);
        return;
    }
    // The key is kept only after the commit: after a failed insert idPontoSWOT stays 0, and the
    // next save inserts again instead of updating a key whose insert was not confirmed.
    idPontoSWOT = id;
    accept();
}
