/*
 * Maintains SWOT analyses, each with a description, start and end dates, a regional and a company.
 * The constructor binds the vltSWOT procedures with idSWOT as an input-output key, builds the
 * "SWOT" page, and adds the "Pontos" page that lists the analysis's points. The master side goes
 * through the usual hooks: MontaQry, RetornaDados for the two combo boxes, SetFields, and
 * PreencheParametros. The points list is loaded each time its tab becomes current, and again after
 * a point is added, changed or deleted. Points are edited in a TfrmEditaPontoSWOT dialog and
 * deleted directly through SPDvltPontoSWOT. The list's event filter turns a plain Delete key into
 * a delete and selects the first row when focus arrives with nothing current.
 */
#include "activities/cadswot.h"

#include "activities/campos.h"
#include "activities/editapontoswot.h"
#include "data/consulta.h"
#include "data/erros.h"
#include "data/dm.h"
#include "data/procedimento.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/pecasformulario.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

TfrmCadSWOT::TfrmCadSWOT(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de SWOT"));
    // The captions are the search criteria, and their order must match colunas in MontaQry: 0
    // description, 1 regional, 2 company.
    LocalizarPor({QStringLiteral("SWOT"), QStringLiteral("Regional"), QStringLiteral("Empresa")});
    DefineProcedimentos(QStringLiteral("vltSWOT"));
    // The seven parameters are declared null here; PreencheParametros fills the same names when a
    // record is saved.
    DefineChave(QStringLiteral("idSWOT"), TProcedimento::EntradaSaida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("dsSWOT"), QMetaType::QString, QVariant())
            .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtFim"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("idRegional"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idEmpresa"), QMetaType::Int, QVariant())
            .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, QVariant());
    });

    // The main page is built first and QtdAbasFixas is set to 1 before the "Pontos" page is added.
    montaPaginaSWOT();
    QtdAbasFixas = 1;
    montaPaginaPontos();
    // Only the Pontos tab loads points, and it loads them again every time it becomes current;
    // leaving the tab does nothing.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this] {
        if (pgcDados->currentWidget() == tbsPontos)
            protegido([this] { CarregaPontos(); });
    });
    resize(780, 520);
}

void TfrmCadSWOT::montaPaginaSWOT()
{
    pgcDados->setTabText(0, QStringLiteral("SWOT"));
    QWidget *p = tbsPrincipal;
    edtDsSWOT = new QLineEdit(p);
    edtDsSWOT->setObjectName(QStringLiteral("edtDsSWOT"));
    // 150 characters is the most dsSWOT can take from this edit.
    edtDsSWOT->setMaxLength(150);
    edtDtInicio = new TDataEdit(p);
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtFim = new TDataEdit(p);
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    CmbRegional = new QComboBox(p);
    CmbRegional->setObjectName(QStringLiteral("CmbRegional"));
    CmbEmpresa = new QComboBox(p);
    CmbEmpresa->setObjectName(QStringLiteral("CmbEmpresa"));
    // Both combo boxes are sized for at least 30 characters, so long names are not cut short at
    // layout time.
    for (QComboBox *c : {CmbRegional, CmbEmpresa})
        c->setMinimumContentsLength(30);
    // The label is rewritten by SetFields and cleared by tbtIncluiClick.
    lblUsuarioCadatroEData = RotuloDoCadastro(p, QStringLiteral("Atualizado por:"));

    auto *grade = new QGridLayout(p);
    grade->setContentsMargins(10, 10, 10, 10);
    grade->setVerticalSpacing(8);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    grade->addWidget(Rotulo(QStringLiteral("SWOT"), edtDsSWOT, p), 0, 0, direita);
    grade->addWidget(edtDsSWOT, 0, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Dt. Início"), edtDtInicio, p), 1, 0, direita);
    grade->addWidget(edtDtInicio, 1, 1, Qt::AlignLeft);
    grade->addWidget(Rotulo(QStringLiteral("Dt. Fim"), edtDtFim, p), 1, 2, direita);
    grade->addWidget(edtDtFim, 1, 3, Qt::AlignLeft);
    grade->addWidget(Rotulo(QStringLiteral("Regional"), CmbRegional, p), 2, 0, direita);
    grade->addWidget(CmbRegional, 2, 1, 1, 3, Qt::AlignLeft);
    grade->addWidget(Rotulo(QStringLiteral("Empresa"), CmbEmpresa, p), 3, 0, direita);
    grade->addWidget(CmbEmpresa, 3, 1, 1, 3, Qt::AlignLeft);
    // Row 4 is left empty with stretch 1, which pushes the registrar label to the bottom of the
    // page.
    grade->addWidget(lblUsuarioCadatroEData, 5, 0, 1, 4);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(4, 1);
}

void TfrmCadSWOT::montaPaginaPontos()
{
    tbsPontos = AdicionaPagina(QStringLiteral("tbsPontos"), QStringLiteral("Pontos"));
    QWidget *p = tbsPontos;
    QLabel *titulo = TituloPagina(QStringLiteral("Pontos do SWOT:"), p);
    lsvPontoSWOT = new QTreeWidget(p);
    lsvPontoSWOT->setObjectName(QStringLiteral("lsvPontoSWOT"));
    lsvPontoSWOT->setRootIsDecorated(false);
    lsvPontoSWOT->setUniformRowHeights(true);
    // Items cannot be edited in place and whole rows are selected; the alter and delete buttons
    // act on the current row.
    lsvPontoSWOT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvPontoSWOT->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvPontoSWOT->setHeaderLabels({QStringLiteral("Pontos"), QStringLiteral("Tipo SWOT"), QStringLiteral("Objetivo")});
    lsvPontoSWOT->header()->resizeSection(0, 300);
    lsvPontoSWOT->header()->resizeSection(1, 165);
    lsvPontoSWOT->header()->resizeSection(2, 165);
    // The filter set here is eventFilter below, which handles the Delete key and focus on this
    // list.
    lsvPontoSWOT->installEventFilter(this);
    btnIncluirPonto = new QPushButton(QStringLiteral("Incluir Ponto"), p);
    btnIncluirPonto->setObjectName(QStringLiteral("btnIncluirPonto"));
    btnAlterarPonto = new QPushButton(QStringLiteral("Alterar Ponto"), p);
    btnAlterarPonto->setObjectName(QStringLiteral("btnAlterarPonto"));
    btnExcluirPonto = new QPushButton(QStringLiteral("Excluir Ponto"), p);
    btnExcluirPonto->setObjectName(QStringLiteral("btnExcluirPonto"));

    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(10, 10, 10, 10);
    raiz->addWidget(titulo);
    raiz->addWidget(lsvPontoSWOT, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    // Turning off autoDefault keeps these buttons from becoming the dialog's default button when
    // they have focus.
    for (QPushButton *b : {btnIncluirPonto, btnAlterarPonto, btnExcluirPonto}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);

    connect(btnIncluirPonto, &QPushButton::clicked, this, [this] { protegido([this] { btnIncluirPontoClick(); }); });
    connect(btnAlterarPonto, &QPushButton::clicked, this, [this] { protegido([this] { btnAlterarPontoClick(); }); });
    connect(btnExcluirPonto, &QPushButton::clicked, this, [this] { protegido([this] { btnExcluirPontoClick(); }); });
    // A double-click opens the same edit as "Alterar Ponto".
    connect(lsvPontoSWOT, &QTreeWidget::itemDoubleClicked, this,
            [this] { protegido([this] { btnAlterarPontoClick(); }); });
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadSWOT::MontaQry(bool PreencherCampos)
{
    // The INNER joins mean an analysis whose regional, company or registering user is missing is
    // not listed. The bracketed aliases are the names SetVisible shows.
    QRY.add(QStringLiteral("Select ") + Top100()
            + QStringLiteral("S.idSWOT, S.dsSWOT, S.dtInicio, S.dtFim, S.dtRegistro, S.idUsuarioRegistro, S.idRegional,"))
        .add(QStringLiteral("       S.idEmpresa, U.nmUsuario, S.dsSWOT AS [SWOT], R.nmRegional AS [Regional],"))
        .add(QStringLiteral("       S.dtInicio AS [Dt. Início], S.dtFim AS [Dt. Fim], S.dtRegistro AS [Dt. Registro],"))
        .add(QStringLiteral("       E.nmRazaoSocial AS [Empresa]"))
        .add(QStringLiteral("From vltSWOT S WITH (NOLOCK)"))
        .add(QStringLiteral("INNER JOIN tbgRegional R WITH (NOLOCK) ON R.idRegional = S.idRegional"))
        .add(QStringLiteral("INNER JOIN tbgEmpresa E WITH (NOLOCK) ON E.idEmpresa = S.idEmpresa"))
        .add(QStringLiteral("INNER JOIN vwUsuario U WITH (NOLOCK) ON U.idUsuario = S.idUsuarioRegistro"))
        .add(QStringLiteral(" Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and S.idSWOT = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando()) {
        static const QStringList colunas{QStringLiteral("S.dsSWOT"), QStringLiteral("R.nmRegional"),
                                         QStringLiteral("E.nmRazaoSocial")};
        // A criterion outside the list falls back to S.dsSWOT.
        QRY.add(QStringLiteral(" and ") + colunas.value(Criterio(), colunas.first()) + QStringLiteral(" LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    }
    QRY.add(QStringLiteral(" Order by S.dsSWOT, R.nmRegional, E.nmRazaoSocial") + Limite100());
}

void TfrmCadSWOT::RetornaDados()
{
    // Each combo box is filled with a placeholder caption, the query's id and name columns, and
    // the id the form holds; SetFields selects the current key afterwards.
    MontaEscolha(CmbRegional, QStringLiteral(" -- SELECIONE A REGIONAL -- "),
          QStringLiteral("SELECT idRegional, nmRegional FROM tbgRegional WITH (NOLOCK) ORDER BY nmRegional"),
          QStringLiteral("idRegional"), QStringLiteral("nmRegional"), idRegional);
    MontaEscolha(CmbEmpresa, QStringLiteral(" -- SELECIONE A EMPRESA -- "),
          QStringLiteral("SELECT idEmpresa, nmRazaoSocial FROM tbgEmpresa WITH (NOLOCK) ORDER BY nmRazaoSocial"),
          QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"), idEmpresa);
}

void TfrmCadSWOT::SetVisible()
{
    AdicionaColuna(QStringLiteral("SWOT"), QStringLiteral("SWOT"), 220);
    AdicionaColuna(QStringLiteral("Regional"), QStringLiteral("Regional"), 120);
    AdicionaColuna(QStringLiteral("Dt. Início"), QStringLiteral("Dt. Início"), 82, TDateColumn);
    AdicionaColuna(QStringLiteral("Dt. Fim"), QStringLiteral("Dt. Fim"), 82, TDateColumn);
    AdicionaColuna(QStringLiteral("Dt. Registro"), QStringLiteral("Dt. Registro"), 82, TDateColumn);
    AdicionaColuna(QStringLiteral("Empresa"), QStringLiteral("Empresa"), 220);
}

void TfrmCadSWOT::PreencheParametros(TProcedimento &sp)
{
    TGeral &s = Sessao();
    // Regional and company come from the selected combo keys, which tbtGravaClick requires. The
    // registration time is taken from the server (DataServidor) and the registering user is the
    // session's user.
    sp.param(QStringLiteral("dsSWOT"), QMetaType::QString, edtDsSWOT->text())
        .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, edtDtInicio->valor())
        .param(QStringLiteral("dtFim"), QMetaType::QDateTime, edtDtFim->valor())
        .param(QStringLiteral("idRegional"), QMetaType::Int, Campos::ChaveEscolhida(CmbRegional))
        .param(QStringLiteral("idEmpresa"), QMetaType::Int, Campos::ChaveEscolhida(CmbEmpresa))
        .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, s.DataServidor())
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, s.idUsuario);
}

void TfrmCadSWOT::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idSWOT")).toInt();
    edtDsSWOT->setText(Campo(QStringLiteral("dsSWOT")).toString().trimmed());
    // The ids are kept in members so RetornaDados can use them and the combo boxes can be set
    // after the fields.
    idRegional = Campo(QStringLiteral("idRegional")).toInt();
    idEmpresa = Campo(QStringLiteral("idEmpresa")).toInt();
    edtDtInicio->defineValor(Campo(QStringLiteral("dtInicio")));
    edtDtFim->defineValor(Campo(QStringLiteral("dtFim")));
    // The label shows the user's name, then " | Em: ", then the registration time as dd/MM/yyyy
    // HH:mm:ss.
    lblUsuarioCadatroEData->setText(QStringLiteral("Atualizado por: ") + Campo(QStringLiteral("nmUsuario")).toString().trimmed()
                                    + QStringLiteral(" | Em: ")
                                    + Campo(QStringLiteral("dtRegistro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    Campos::SelecionaChave(CmbRegional, idRegional);
    Campos::SelecionaChave(CmbEmpresa, idEmpresa);
}

void TfrmCadSWOT::Foco()
{
    edtDsSWOT->setFocus();
    edtDsSWOT->selectAll();
}

// ---------------------------------------------------------------------------
// toolbar

void TfrmCadSWOT::tbtIncluiClick()
{
    // On a new record the label is cleared so it does not show the previous analysis's registrar.
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    if (!NaoInclui)
        lblUsuarioCadatroEData->clear();
}

void TfrmCadSWOT::tbtGravaClick()
{
    // No page callback is passed here, unlike the point register.
    if (!ExigeEscolhas({{CmbRegional, QStringLiteral("É obrigatório a escolha de uma Regional!")},
                        {CmbEmpresa, QStringLiteral("É obrigatório a escolha de uma Empresa!")}}))
        return;
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// ---------------------------------------------------------------------------
// page "Pontos"

void TfrmCadSWOT::CarregaPontos()
{
    // The list is cleared first, so an empty query or an unsaved analysis (ChaveID 0) shows an
    // empty list.
    lsvPontoSWOT->clear();
    if (QryVazia() || ChaveID <= 0)
        return;
    TConsulta q;
    // The joins are written in the WHERE clause, so a point whose type or objective is missing is
    // left out.
    q.add(QStringLiteral("SELECT PS.idPontoSWOT, PS.dsPonto, TS.nmTipo, O.nmObjetivo"))
        .add(QStringLiteral("FROM vltPontoSWOT PS WITH (NOLOCK), vltSWOT S WITH (NOLOCK), vltTipoSWOT TS WITH (NOLOCK),"))
        .add(QStringLiteral("     vltObjetivo O WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE S.idSWOT = PS.idSWOT AND PS.idTipoSWOT = TS.idTipoSWOT AND PS.idObjetivo = O.idObjetivo"))
        .add(QStringLiteral("  AND S.idSWOT = :swot"))
        .add(QStringLiteral("ORDER BY PS.dsPonto, TS.nmTipo, O.nmObjetivo"))
        .bind(QStringLiteral("swot"), ChaveID);
    q.abre();
    QFont negrito = lsvPontoSWOT->font();
    negrito.setBold(true);
    const QBrush verdeAzulado(QColor(0x00, 0x80, 0x80));
    while (q.proximo()) {
        auto *it = new QTreeWidgetItem(lsvPontoSWOT, {q.valor(1).toString().trimmed(), q.valor(2).toString().trimmed(),
                                                      q.valor(3).toString().trimmed()});
        // The point's id is kept in column 0 under Qt::UserRole, where the alter and delete
        // actions read it back.
        it->setData(0, Qt::UserRole, q.valor(0).toInt());
        // Every column of every row is drawn bold in teal.
        for (int c = 0; c < 3; ++c) {
            it->setFont(c, negrito);
            it->setForeground(c, verdeAzulado);
        }
    }
}

void TfrmCadSWOT::editaPonto(int idPontoSWOT)
{
    // The dialog receives the description as currently typed, the point's id (0 for a new point)
    // and the analysis key. The list is reloaded only when the dialog is accepted.
    auto *dlg = new TfrmEditaPontoSWOT;
    dlg->edtSWOT->setText(edtDsSWOT->text());
    dlg->idPontoSWOT = idPontoSWOT;
    dlg->idSWOT = ChaveID;
    dlg->centraliza(this);
    if (Fabrica::mostraModal(dlg) == QDialog::Accepted)
        CarregaPontos();
}

void TfrmCadSWOT::btnIncluirPontoClick()
{
    // An analysis that is not saved yet (ChaveID 0) cannot take points.
    if (QryVazia() || ChaveID <= 0)
        return;
    editaPonto(0);
}

void TfrmCadSWOT::btnAlterarPontoClick()
{
    QTreeWidgetItem *it = lsvPontoSWOT->currentItem();
    // The row must be both current and selected. Altering returns silently when it is not, while
    // deleting warns.
    if (!it || !it->isSelected())
        return;
    editaPonto(it->data(0, Qt::UserRole).toInt());
}

void TfrmCadSWOT::btnExcluirPontoClick()
{
    TGeral &s = Sessao();
    QTreeWidgetItem *it = lsvPontoSWOT->currentItem();
    if (!it || !it->isSelected()) {
        s.MSG_OK(QStringLiteral("Selecione um Ponto para excluir"), true);
        lsvPontoSWOT->setFocus();
        return;
    }
    // Any answer other than yes cancels.
    if (s.MSG_SIM_NAO(QStringLiteral("Dejesa realmente excluir este Ponto do SWOT?")) != IServicos::mrYes)
        return;
    TProcedimento sp(QStringLiteral("SPDvltPontoSWOT"));
    sp.param(QStringLiteral("idPontoSWOT"), QMetaType::Int, it->data(0, Qt::UserRole).toInt());
    try {
        // A failed delete shows the error, and the list is reloaded whether or not the delete
        // succeeded.
        sp.executaGravacao();
    } catch (const ErroVelto &e) {
        s.MSG_OK(QStringLiteral("Não foi possível excluir o Ponto do SWOT: \n\n") + e.mensagem(), true);
    }
    CarregaPontos();
}

bool TfrmCadSWOT::eventFilter(QObject *o, QEvent *e)
{
    if (o == lsvPontoSWOT) {
        // Only Delete with no modifier is taken and consumed here; Shift+Delete and similar keys
        // pass on.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete
            && static_cast<QKeyEvent *>(e)->modifiers() == Qt::NoModifier) {
            protegido([this] { btnExcluirPontoClick(); });
            return true;
        }
        // When the list gets focus with rows but no current item, the first row is made current
        // and selected, so Delete and "Alterar" have a target.
        if (e->type() == QEvent::FocusIn && lsvPontoSWOT->topLevelItemCount() > 0 && !lsvPontoSWOT->currentItem()) {
            lsvPontoSWOT->setCurrentItem(lsvPontoSWOT->topLevelItem(0));
            lsvPontoSWOT->topLevelItem(0)->setSelected(true);
        }
    }
    // Every other event, and every event for other objects, goes to the base filter.
    return TfrmCad_SPMestreDetalhe::eventFilter(o, e);
}
